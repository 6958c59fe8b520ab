// Tab bars built from lists: tabs and pages, switching, the callback rule, transparent pages and
// a bar rebuilt after Clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "game/scenes/ToolkitTemplates.h"
#include "game/ui/ID_Tab.h"

using namespace engine;

namespace {

// A fresh World and a portrait canvas carry one bar per test, with separate parents for its tabs
// and its pages. Build passes captions to Init and then hangs a recorder on the Fun of each entry
// in Dic, so calls holds the names of the tabs whose callback ran, in order. The tests call Show
// on the tabs directly, without pointer input, and read page activity, CanvasGroup values and that
// record. Child counts are read after a World step, because destroyed children stay under their
// parents until the frame ends.
struct TabsTest : ::testing::Test {
  World world;
  ID_Tab* bar = nullptr;
  Transform* tabs = nullptr;
  Transform* pages = nullptr;
  std::vector<std::string> calls;

  void SetUp() override {
    Screen::Set(1080, 1920);
    ui::Canvas* canvas = ui::CreateCanvas("Canvas");
    GameObject* tabRow = ui::CreateUIObject("Tabs", canvas->gameObject());
    tabRow->AddComponent<ui::ToggleGroup>()->allowSwitchOff = true;
    GameObject* pageArea = ui::CreateUIObject("Pages", canvas->gameObject());
    tabs = tabRow->transform();
    pages = pageArea->transform();
    // Something the scene left under the parents, which the bar clears when it is created.
    ui::CreateUIObject("Placeholder", tabRow);
    // The bar starts up at EndBuild, and clearing the placeholder needs both parents by then, so
    // its fields are filled inside the build block.
    world.BeginBuild();
    bar = canvas->gameObject()->AddComponent<ID_Tab>();
    bar->ToggleTemplate = scenes::TabToggleTemplate();
    bar->ScrollViewTemplate = scenes::TabPageTemplate();
    bar->ToggleGroup = Ref<Transform>(tabs);
    bar->ScrollViewGroup = Ref<Transform>(pages);
    world.EndBuild();
  }

  void Build(const std::vector<std::string>& names) {
    bar->Init(names);
    for (auto& e : bar->Dic) {
      const std::string name = e.tab->gameObject()->name;
      // The name is captured by copy: the callback runs long after this pass of the loop, when a
      // reference to the local would dangle.
      e.tab->Fun = [this, name] { calls.push_back(name); };
    }
  }
  ID_TabToggle* Tab(int i) { return bar->Dic[i].tab.get(); }
  GameObject* Page(int i) { return bar->Dic[i].page->gameObject(); }
};

TEST_F(TabsTest, CaptionsMakeNamedTabsWithHiddenPages) {
  Build({"日", "月", "星"});
  world.Step(1 / 60.f);
  ASSERT_EQ(bar->Dic.size(), 3u);
  ASSERT_EQ(tabs->childCount(), 3u);  // the placeholder is gone
  const char* names[] = {"日", "月", "星"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Tab(i)->gameObject()->name, names[i]);
    EXPECT_EQ(Tab(i)->Texts[0]->text, names[i]);
    EXPECT_EQ(Page(i)->name, std::string(names[i]) + "_ScrollView");
    EXPECT_FALSE(Page(i)->activeSelf());
  }
}

TEST_F(TabsTest, SwitchingShowsOnePageAndRunsTheNewTabsCallbackOnce) {
  Build({"日", "月", "星"});
  Tab(0)->Show();  // the first tab's page has place 0: no callback the first time
  EXPECT_TRUE(Page(0)->activeSelf());
  EXPECT_TRUE(calls.empty());
  Tab(1)->Show();
  EXPECT_FALSE(Page(0)->activeSelf());
  EXPECT_TRUE(Page(1)->activeSelf());
  EXPECT_TRUE(Tab(1)->OtherActive->activeSelf());
  EXPECT_FALSE(Tab(0)->OtherActive->activeSelf());
  Tab(1)->Show();
  EXPECT_EQ(calls, std::vector<std::string>{"月"});
  // Going back to place 0 does run the callback; the exemption covers the bar's first switch, not
  // the tab. The record goes {} after tab 0, {月} after tab 1, unchanged by the repeated Show, then
  // {月, 日}.
  Tab(0)->Show();
  EXPECT_EQ(calls, (std::vector<std::string>{"月", "日"}));
  EXPECT_EQ(bar->curIndex, 0);
}

TEST_F(TabsTest, TransparentPagesStayActiveButInvisibleAndLetClicksThrough) {
  bar->透明模式 = true;
  Build({"日", "月"});
  Tab(1)->Show();
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    auto* group = Page(i)->GetComponent<ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Activity can't tell the pages apart in this mode. Page 0 stays active at alpha 0, so
    // blocksRaycasts must be off as well, or its unseen graphics would still catch clicks.
    EXPECT_TRUE(Page(i)->activeSelf());
    EXPECT_EQ(group->alpha, i == 1 ? 1.f : 0.f);
    EXPECT_EQ(group->blocksRaycasts, i == 1);
  }
}

TEST_F(TabsTest, ABarRebuiltAfterClearInTheSameFrameStartsAfresh) {
  Build({"日", "月", "星"});
  Tab(2)->Show();
  calls.clear();
  bar->Clear();
  EXPECT_TRUE(bar->Dic.empty());
  Build({"甲", "乙"});  // the old tabs are still there until the frame ends
  ASSERT_EQ(bar->Dic.size(), 2u);
  // The old bar stood at place 2. Had Clear kept that, this Show would count as a switch from
  // another tab and put 甲 into the record.
  Tab(0)->Show();
  EXPECT_TRUE(calls.empty());  // the new first tab, as in a new bar
  Tab(1)->Show();
  EXPECT_EQ(calls, std::vector<std::string>{"乙"});
  world.Step(1 / 60.f);
  // Three old tabs and two new ones shared the parent during the frame; after the step the two new
  // ones remain.
  EXPECT_EQ(tabs->childCount(), 2u);
  EXPECT_EQ(pages->childCount(), 2u);
  EXPECT_TRUE(Page(1)->activeSelf());
  EXPECT_FALSE(Page(0)->activeSelf());
}

TEST_F(TabsTest, ItemsCaptionedBySelectorAreMappedToTheirTabs) {
  struct Item {
    int id;
    std::string title;
    // The returned map is searched by the item itself, which needs an order. By id 三 (3) sorts
    // before 七 (7), the reverse of the list, so the check on Dic[0] can tell list order from map
    // order.
    bool operator<(const Item& o) const { return id < o.id; }
  };
  const std::vector<Item> items = {{7, "七"}, {3, "三"}};
  const auto map = bar->Init(items, [](const Item& i) { return i.title; });
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at(items[0])->gameObject()->name, "七");
  EXPECT_EQ(map.at(items[1])->gameObject()->name, "三");
  EXPECT_EQ(bar->Dic[0].tab.get(), map.at(items[0]));  // bar order follows the list
}

}  // namespace
