// Popups: one press closes them and runs at most one callback, the check box reaches only the
// form that asks for it, extra buttons keep their order, and a hidden parent takes them away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/scenes/Theme.h"
#include "game/scenes/UiTemplates.h"
#include "game/ui/PopTipSystem.h"
#include "support/UiWorld.h"

using engine::GameObject;

namespace {

// Opens popups through PopTipSystem, presses their buttons with queued clicks and checks which
// callbacks ran and whether the popup is gone. SetUp registers the templates the popups are built
// from, so it has to come before any of them is opened. Callbacks made by Note write their name
// into ran, which records both which ones ran and in what order. A popup needs one frame after
// opening before its buttons respond, and tests hold it by Ref to see it destroyed.
struct PopupTest : testsupport::UiWorld {
  std::vector<std::string> ran;
  void SetUp() override {
    UiWorld::SetUp();
    scenes::RegisterUiTemplates();
  }
  // The name is copied into the callback, but the list is reached through this, so a callback must
  // not outlive the fixture.
  std::function<void()> Note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
  PopTip* Plain(std::function<void()> fun) {
    PopTip* pop = PopTipSystem::弹窗(root()->transform(), "恢复体力", "还差一点", std::move(fun));
    // An EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    EXPECT_NE(pop, nullptr);
    Frame();  // its buttons are wired before its first frame
    return pop;
  }
  // Lists the visible buttons in child order. The extra buttons all share the name OtherBtn, so
  // they are told apart by their caption; the others go by their object name.
  static std::vector<std::string> ActiveButtonsOf(const PopTip* pop) {
    std::vector<std::string> names;
    for (auto& ch : pop->Main->gameObject()->children())
      if (ch->activeSelf())
        names.push_back(ch->name == "OtherBtn" ? ch->FindChild("Text")->GetComponent<engine::ui::Text>()->text
                                               : ch->name);
    return names;
  }
};

TEST_F(PopupTest, ShowsTitleAndRichBodyUnderItsParentAtOnce) {
  PopTip* pop = PopTipSystem::弹窗(root()->transform(), "体力不足", "<size=36><color=#3F6B54>00:42</color></size>");
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->gameObject()->parent(), root());
  // No frame has run since the call, so the texts must be filled in by the call itself.
  EXPECT_EQ(pop->Title->text, "体力不足");
  EXPECT_TRUE(pop->Info->supportRichText);
  EXPECT_FALSE(pop->Toggle->gameObject()->activeSelf());
}

// The card wears the game's one seal, the picture the lobby shows, not a square of its colour.
TEST_F(PopupTest, TheCardWearsTheGamesSeal) {
  PopTip* pop = Plain({});
  GameObject* seal = pop->gameObject()->FindChild("Card/Seal");
  ASSERT_NE(seal, nullptr);
  EXPECT_EQ(seal->GetComponent<engine::ui::Image>()->sprite, theme::SealSprite());
}

TEST_F(PopupTest, FirstPressClosesLaterPressesInTheSameFrameDoNothing) {
  struct Case {
    const char* what;
    std::vector<const char*> presses;  // buttons pressed, all in one frame
    std::vector<std::string> ran;
  };
  const Case cases[] = {
      {"confirm twice", {"Button_Success", "Button_Success"}, {"ok"}},
      {"confirm then close", {"Button_Success", "Button_Close"}, {"ok"}},
      {"close then confirm", {"Button_Close", "Button_Success"}, {}},
      {"close alone never confirms", {"Button_Close"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ran.clear();
    PopTip* pop = Plain(Note("ok"));
    // Taken before the presses: pop dangles once the popup is destroyed, while the Ref can still
    // be asked.
    engine::Ref<GameObject> go(pop->gameObject());
    // Every press is queued before the one Frame below, so the later one arrives while the closing
    // popup may still be there to receive it.
    for (const char* b : c.presses) QueueClick(CentreOf(pop->Main->gameObject()->FindChild(b)));
    Frame();
    EXPECT_EQ(ran, c.ran);
    EXPECT_FALSE(go);
  }
  // Confirm without a callback still closes.
  PopTip* bare = Plain({});
  engine::Ref<GameObject> go(bare->gameObject());
  Click(CentreOf(bare->Button_Success.get()));
  EXPECT_FALSE(go);
}

TEST_F(PopupTest, CheckBoxReachesOnlyTheToggleForm) {
  std::vector<bool> got;
  for (bool tick : {false, true}) {
    PopTip* pop = PopTipSystem::弹窗Toggle(root()->transform(), "看广告", "恢复五点体力",
                                           [&](bool on) { got.push_back(on); });
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->Toggle->gameObject()->activeSelf());
    Frame();
    // The box starts unticked, so one click ticks it; the callback must then receive true, and
    // false on the pass without the click.
    if (tick) Click(CentreOf(pop->Toggle.get()));
    Click(CentreOf(pop->Button_Success.get()));
  }
  EXPECT_EQ(got, (std::vector<bool>{false, true}));
  // A plain popup with a ticked (hidden) box: the caller's action runs and knows nothing of it.
  PopTip* plain = Plain(Note("plain"));
  // Set in code because the box is hidden in this form and cannot be clicked.
  plain->Toggle->SetIsOn(true);
  Click(CentreOf(plain->Button_Success.get()));
  EXPECT_EQ(ran, (std::vector<std::string>{"plain"}));
}

TEST_F(PopupTest, ExtraButtonsInOrderThenCloseAndEachClosesOnce) {
  PopTip* none = PopTipSystem::弹窗Other(root()->transform(), "只有正文", {});
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(ActiveButtonsOf(none), (std::vector<std::string>{"Button_Close"}));
  // This form takes no title, so the title must be emptied, not left with the template's text.
  EXPECT_EQ(none->Title->text, "");

  PopTip* pop = PopTipSystem::弹窗Other(root()->transform(), "选一个",
                                        {{"甲", Note("甲")}, {"乙", {}}, {"丙", Note("丙")}});
  EXPECT_EQ(ActiveButtonsOf(pop), (std::vector<std::string>{"甲", "乙", "丙", "Button_Close"}));
  Frame();
  engine::Ref<GameObject> go(pop->gameObject());
  // The extra buttons start at child 1 of Main, so 甲, 乙 and 丙 are children 1, 2 and 3, with the
  // close button after them.
  auto* kids = &pop->Main->gameObject()->children();
  QueueClick(CentreOf((*kids)[3].get()));  // 丙
  QueueClick(CentreOf((*kids)[1].get()));  // 甲, same frame: too late
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"丙"}));
  EXPECT_FALSE(go);

  // An entry without an action still closes its popup.
  PopTip* again = PopTipSystem::弹窗Other(root()->transform(), "再选", {{"乙", {}}});
  Frame();
  engine::Ref<GameObject> go2(again->gameObject());
  Click(CentreOf(again->Main->gameObject()->child(1)));
  EXPECT_FALSE(go2);
  // CloseNull leaves no way out but a choice.
  PopTip* forced = PopTipSystem::弹窗Other(root()->transform(), "必选", {{"甲", {}}});
  // Takes away the close button, so only the entries are left to press.
  forced->CloseNull();
  EXPECT_EQ(ActiveButtonsOf(forced), (std::vector<std::string>{"甲"}));
}

TEST_F(PopupTest, HiddenParentTakesThePopupWithoutAnyCallback) {
  GameObject* panel = engine::ui::CreateUIObject("Panel", root());
  engine::ui::RectOf(panel)->StretchToParent();
  PopTip* pop = PopTipSystem::弹窗(panel->transform(), "t", "i", Note("ok"));
  Frame();
  engine::Ref<GameObject> go(pop->gameObject());
  // Hiding the panel, not the popup, must be enough to destroy the popup, and that counts as
  // neither confirming nor choosing, so ran stays empty.
  panel->SetActive(false);
  Frame();
  EXPECT_FALSE(go);
  EXPECT_TRUE(ran.empty());
}

TEST_F(PopupTest, ACallbackMayOpenTheNextPopup) {
  PopTip* second = nullptr;
  // Opens the second popup from inside the first one's confirm, while the first is still closing;
  // that closing must not take the new one along, though both share a parent.
  PopTip* first = Plain([&] { second = PopTipSystem::弹窗(root()->transform(), "获得奖励", "获得奖励"); });
  engine::Ref<GameObject> go(first->gameObject());
  Click(CentreOf(first->Button_Success.get()));
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(go);
  EXPECT_TRUE(second->IsAlive());
  EXPECT_EQ(second->Title->text, "获得奖励");
}

TEST_F(PopupTest, MissingTemplateOrParentGivesNoPopupAndSaysWhy) {
  engine::ScopedLogCapture log;
  EXPECT_EQ(PopTipSystem::弹窗(nullptr, "t", "i"), nullptr);
  // From here on the parent is valid, so the two failures that follow can only come from the
  // missing template.
  engine::Resources::Remove(PopTipSystem::TemplatePath);
  EXPECT_EQ(PopTipSystem::弹窗(root()->transform(), "t", "i"), nullptr);
  EXPECT_EQ(PopTipSystem::弹窗Other(root()->transform(), "i", {{"甲", {}}}), nullptr);
  EXPECT_TRUE(log->ContainsSubstring(engine::LogLevel::Error, "Import/PopTip/PopTip"));
  EXPECT_TRUE(log->ContainsSubstring(engine::LogLevel::Error, "父节点"));
  Frame();
  // A failed call must not leave a half-built popup under the root.
  EXPECT_EQ(root()->childCount(), 0u);
  // Puts back the template removed above, since Resources is shared beyond this test.
  scenes::RegisterUiTemplates();
}

}  // namespace
