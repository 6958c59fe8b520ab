// The swipe selector: options from labels and values, the rubber band, rounding to the nearest
// option, glides and their one event, drags through real pointer input, templates and layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/UI.h"
#include "game/ui/OptionsSwipeSelector.h"
#include "support/UiWorld.h"

using namespace engine;

namespace {

struct SelectorTest : testsupport::UiWorld {
  OptionsSwipeSelector* sel = nullptr;
  ui::RectTransform* strip = nullptr;
  std::vector<int32_t> events;

  // A 200 × 100 horizontal selector in the middle of the screen, with hand-placed labels.
  void Make(int labels = 3, bool withContent = true, Vec2 size = {200, 100}) {
    world.BeginBuild();
    GameObject* go = ui::CreateUIObject("Selector", root());
    ui::RectOf(go)->sizeDelta = size;
    go->AddComponent<ui::Image>()->color = Color(0, 0, 0, 0);
    sel = go->AddComponent<OptionsSwipeSelector>();
    if (withContent) {
      GameObject* c = ui::CreateUIObject("Content", go);
      strip = ui::RectOf(c);
      sel->content = strip;
      for (int i = 0; i < labels; ++i) {
        GameObject* item = ui::CreateUIObject("Item" + std::to_string(i), c);
        auto* t = ui::CreateUIObject("Label", item)->AddComponent<ui::Text>();
        t->raycastTarget = false;
      }
    }
    world.EndBuild();
    sel->OnSelectionChanged.AddListener([this](int32_t v) { events.push_back(v); });
    Frame();
  }
  float StripX() const { return strip->anchoredPosition().x; }
  // A drag by dx screen pixels: press, pass the drag threshold, move, release, each a frame.
  void Drag(float dx, bool release = true) {
    const Vec2 p = CentreOf(sel);
    input().QueueMouseButton(0, true, p);
    Frame();
    input().QueueMouseMove(p + Vec2(dx > 0 ? 20.f : -20.f, 0));  // the drag begins here
    Frame();
    input().QueueMouseMove(p + Vec2(dx > 0 ? 20.f : -20.f, 0) + Vec2(dx, 0));
    Frame();
    if (release) {
      input().QueueMouseButton(0, false, p + Vec2(dx > 0 ? 20.f : -20.f, 0) + Vec2(dx, 0));
      Frame();
    }
  }
};

TEST_F(SelectorTest, OptionsComeFromLabelsValuesOrTheDefaults) {
  struct Case {
    std::vector<std::string> labels;
    std::vector<int32_t> values;
    std::vector<std::string> wantLabels;
    std::vector<int32_t> wantValues;
  };
  const Case cases[] = {
      {{}, {}, {"30", "60", "90"}, {30, 60, 90}},
      {{"甲", "乙", "丙"}, {}, {"甲", "乙", "丙"}, {0, 1, 2}},
      {{"5", "x"}, {}, {"5", "x"}, {5, 1}},
      {{"8", "10"}, {1, 2, 3}, {"8", "10"}, {8, 10}},  // a count that differs: parsed instead
      {{"30格", "40格"}, {30, 40}, {"30格", "40格"}, {30, 40}},
      // The whole label must be a number of 32 bits; blanks around it and a sign may stand.
      {{"99999999999", " 7 ", "+8", "-3", "7格", "", "1e3", "0x10", "--2"},
       {},
       {"99999999999", " 7 ", "+8", "-3", "7格", "", "1e3", "0x10", "--2"},
       {0, 7, 8, -3, 4, 5, 6, 7, 8}},
  };
  Make();
  for (const Case& c : cases) {
    sel->SetOptions(c.labels, c.values, true);
    EXPECT_EQ(sel->optionLabels, c.wantLabels);
    EXPECT_EQ(sel->options, c.wantValues);
    EXPECT_EQ(sel->OptionCount(), static_cast<int>(c.wantValues.size()));
  }
  // Values alone give their decimal labels.
  sel->optionLabels.clear();
  sel->options = {4, -12};
  EXPECT_EQ(sel->OptionCount(), 2);
  EXPECT_EQ(sel->optionLabels, (std::vector<std::string>{"4", "-12"}));
  EXPECT_TRUE(events.empty());
}

TEST_F(SelectorTest, TheRubberBandRunsAheadThenFallsBehind) {
  const float over[] = {10, 50, 100, 200, 400, 1000};
  const float want[] = {12.7f, 56.2f, 101.5f, 174.8f, 284.7f, 493.7f};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(OptionsSwipeSelector::RubberBandOffset(over[i], 0.012f, 0.72f, 1.35f, 0), want[i], 0.1f) << over[i];
  EXPECT_EQ(OptionsSwipeSelector::RubberBandOffset(0, 0.012f, 0.72f, 1.35f, 0), 0);
  EXPECT_EQ(OptionsSwipeSelector::RubberBandOffset(-5, 0.012f, 0.72f, 1.35f, 0), 0);
  EXPECT_NEAR(OptionsSwipeSelector::RubberBandOffset(30, 0.012f, 0.72f, 1.35f, 50), 1.35f * 30, 1e-4);

  Make();  // three options, step 200: bounds [-200, 200]
  EXPECT_EQ(sel->ApplyRubberBandToPrimary(150, 200), 150);
  EXPECT_EQ(sel->ApplyRubberBandToPrimary(-200, 200), -200);
  EXPECT_NEAR(sel->ApplyRubberBandToPrimary(300, 200), 200 + 101.5f, 0.1f);
  EXPECT_NEAR(sel->ApplyRubberBandToPrimary(-210, 200), -200 - 12.7f, 0.1f);
}

TEST_F(SelectorTest, TheNearestOptionRoundsHalvesToEven) {
  Make(4);
  sel->SetOptions({"a", "b", "c", "d"}, true);
  Frame();
  ASSERT_EQ(sel->Step(), 200);
  // r = 1 − x / step.
  const struct {
    float x;
    int index;
  } cases[] = {{100, 0}, {-100, 2}, {-300, 2}, {300, 0}, {-90, 1}, {-5000, 3}, {5000, 0}};
  for (auto c : cases) {
    strip->SetAnchoredPosition({c.x, 0});
    EXPECT_EQ(sel->GetNearestIndexFromContent(), c.index) << c.x;
  }
}

TEST_F(SelectorTest, ADragGlidesToTheNearestOptionAndAnnouncesItAtTheEnd) {
  Make();
  ASSERT_EQ(sel->SelectedIndex(), 1);
  ASSERT_EQ(StripX(), 0);
  Drag(-130);                           // past half a step to the left: the next option
  EXPECT_EQ(sel->SelectedValue(), 90);  // already during the glide
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(sel->labelTexts[2]->fontStyle, ui::FontStyle::Bold);
  EXPECT_EQ(sel->labelTexts[2]->color, sel->labelSelectedColor);
  EXPECT_EQ(sel->labelTexts[1]->color, sel->labelNormalColor);
  Run(0.15f);
  EXPECT_TRUE(events.empty());
  Run(0.06f);  // 0.18 s and the last frame
  EXPECT_EQ(StripX(), -200);
  EXPECT_EQ(events, std::vector<int32_t>{90});

  // Beyond the last option: a longer glide back and no event, nothing changed.
  events.clear();
  Drag(-300);
  EXPECT_LT(StripX(), -200);
  Run(0.3f);
  EXPECT_NE(StripX(), -200);
  Run(0.08f);
  EXPECT_EQ(StripX(), -200);
  EXPECT_TRUE(events.empty());
}

TEST_F(SelectorTest, TheStripFollowsTheFingerInTheFrameOfTheMove) {
  Make();
  const Vec2 p = CentreOf(sel);
  input().QueueMouseButton(0, true, p);
  Frame();
  input().QueueMouseMove(p + Vec2(-20, 0));
  Frame();
  for (float dx : {-40.f, -90.f, -150.f}) {
    input().QueueMouseMove(p + Vec2(-20 + dx, 0));
    Frame();
    EXPECT_EQ(StripX(), dx);
  }
  EXPECT_EQ(sel->labelTexts[2]->fontStyle, ui::FontStyle::Bold);  // highlighted while dragging
  EXPECT_EQ(sel->SelectedIndex(), 1);                             // chosen only on release
  // The finger leaves the screen and comes up there.
  input().QueueMouseMove({-50, p.y});
  Frame();
  EXPECT_LT(StripX(), -200);
  input().QueueMouseButton(0, false, {-50, p.y});
  Run(0.4f);
  EXPECT_EQ(StripX(), -200);
  EXPECT_EQ(events, std::vector<int32_t>{90});
}

TEST_F(SelectorTest, OnAScreenSmallerThanTheDesignTheStripStillKeepsPaceWithTheFinger) {
  Screen::Set(540, 960);  // the canvas draws at half scale
  Make();
  const Vec2 p = CentreOf(sel);
  input().QueueMouseButton(0, true, p);
  Frame();
  input().QueueMouseMove(p + Vec2(-10, 0));
  Frame();
  input().QueueMouseMove(p + Vec2(-60, 0));
  Frame();
  EXPECT_NEAR(StripX(), -100, 1e-3);  // 50 screen pixels are 100 design units
}

TEST_F(SelectorTest, ADragThatBeginsDuringAGlideStopsItAndTheFingerDecides) {
  Make();
  sel->SetOptions({"8s", "10s", "12s", "14s"}, {8, 10, 12, 14}, true);
  Frame();
  ASSERT_TRUE(sel->SetSelectionByValue(14));  // a glide from x 0 to −400
  Run(0.05f);
  const Vec2 p = CentreOf(sel);
  input().QueueMouseButton(0, true, p);
  Frame();
  ASSERT_TRUE(sel->IsGliding());
  const float from = StripX();
  input().QueueMouseMove(p + Vec2(20, 0));  // the drag begins: the glide stops where it stands
  Frame();
  EXPECT_FALSE(sel->IsGliding());
  EXPECT_EQ(StripX(), from);
  input().QueueMouseMove(p + Vec2(20 - from, 0));  // back to option 1
  Frame();
  Frame();
  EXPECT_NEAR(StripX(), 0, 1e-3);  // no glide pulls it on
  input().QueueMouseButton(0, false, p + Vec2(20 - from, 0));
  Run(0.5f);
  // The finger's choice; compared with the value before both glides, nothing changed.
  EXPECT_EQ(sel->SelectedValue(), 10);
  EXPECT_EQ(StripX(), 0);
  EXPECT_TRUE(events.empty());

  // Stopped on its way to 14 and dragged on past it: the change is announced once.
  ASSERT_TRUE(sel->SetSelectionByValue(14));
  Run(0.05f);
  Drag(-500);
  Run(0.5f);
  EXPECT_EQ(sel->SelectedValue(), 14);
  EXPECT_EQ(StripX(), -400);
  EXPECT_EQ(events, std::vector<int32_t>{14});
}

// The ways besides a drag: the arrow keys' steps, the wheel's notches and a click on a neighbouring
// label each move one option with the usual glide, from the option chosen last, and stop at the
// ends; a click on the chosen label and the release of a drag add nothing.
TEST_F(SelectorTest, StepsTheWheelAndANeighbourClickEachMoveOneOption) {
  Make(5, true, {600, 100});
  sel->optionSpacingFollowsRootRect = false;
  sel->optionSpacingPixels = 200;
  sel->SetOptions({"a", "b", "c", "d", "e"}, {1, 2, 3, 4, 5}, true);
  Run(0.1f);
  ASSERT_EQ(sel->SelectedIndex(), 1);
  const Vec2 centre = CentreOf(sel);
  auto settle = [&] { Run(0.4f); };
  struct Step {
    const char* what;
    std::function<void()> act;
    int index;
  };
  const std::vector<Step> steps = {
      {"a step on", [&] { sel->StepBy(1); }, 2},
      {"two quick steps", [&] { sel->StepBy(1), Frame(), sel->StepBy(1); }, 4},
      {"a step past the end", [&] { sel->StepBy(1); }, 4},
      {"a wheel notch up", [&] { input().QueueMouseMove(centre), input().QueueWheel(1); }, 3},
      {"a wheel notch down", [&] { input().QueueMouseMove(centre), input().QueueWheel(-1); }, 4},
      {"half notches", [&] { input().QueueWheel(0.5f), Frame(), input().QueueWheel(0.5f); }, 3},
      {"a click on the left neighbour", [&] { Click(centre - Vec2(200, 0)); }, 2},
      {"a click on the right neighbour", [&] { Click(centre + Vec2(190, 10)); }, 3},
      {"a click on the chosen label", [&] { Click(centre + Vec2(40, 0)); }, 3},
      {"a drag and its release", [&] { Drag(-40); }, 3},
      {"steps back to the first", [&] { sel->StepBy(-5); }, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    events.clear();
    s.act();
    Frame();
    EXPECT_EQ(sel->SelectedIndex(), s.index);
    settle();
    EXPECT_EQ(StripX(), 200.f * (1 - static_cast<float>(s.index)));
    EXPECT_LE(events.size(), 2u);
  }
}

TEST_F(SelectorTest, SelectionByValueAndByLabel) {
  Make();
  EXPECT_FALSE(sel->SetSelectionByValue(45));
  EXPECT_FALSE(sel->SetSelectionByLabel(""));
  EXPECT_FALSE(sel->SetSelectionByLabel("６０"));
  EXPECT_FALSE(sel->IsGliding());
  EXPECT_TRUE(sel->SetSelectionByValue(60));  // the selected one: glides back, no event
  Run(0.3f);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(sel->SetSelectionByLabel("30"));
  Run(0.3f);
  EXPECT_EQ(StripX(), 200);
  EXPECT_EQ(sel->SelectedLabel(), "30");
  EXPECT_EQ(events, std::vector<int32_t>{30});
}

TEST_F(SelectorTest, WithoutAStripSelectionChangesAtOnce) {
  Make(0, false);
  EXPECT_TRUE(sel->SetSelectionByValue(90));
  EXPECT_EQ(events, std::vector<int32_t>{90});
  EXPECT_FALSE(sel->IsGliding());
}

TEST_F(SelectorTest, OneOptionMakesEveryDragAnOverscroll) {
  Make(1);
  sel->SetOptions({"only"}, {7}, true);
  Frame();
  ASSERT_EQ(StripX(), 200);
  Drag(-60);
  // Overscroll from the first pixel.
  EXPECT_NEAR(StripX(), 200 - OptionsSwipeSelector::RubberBandOffset(60, 0.012f, 0.72f, 1.35f, 0), 1e-3);
  Run(0.3f);
  EXPECT_NE(StripX(), 200);
  Run(0.08f);
  EXPECT_EQ(StripX(), 200);
  EXPECT_TRUE(events.empty());
}

TEST_F(SelectorTest, FewerOptionsMoveTheSelectionToTheLastWithoutAnEvent) {
  Make();
  sel->SetOptions({"a", "b", "c", "d", "e"}, true);
  ASSERT_TRUE(sel->SetSelectionByValue(4));
  Run(0.3f);
  events.clear();
  sel->SetOptions({"x", "y"}, {1, 2}, false);
  EXPECT_EQ(sel->SelectedValue(), 2);
  EXPECT_EQ(sel->defaultIndex, 1);
  Frame();  // the strip is placed again at the end of the frame
  EXPECT_EQ(StripX(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(SelectorTest, ATemplateMakesOneNamedItemPerOptionLaidOutAlongTheStrip) {
  world.BeginBuild();
  GameObject* go = ui::CreateUIObject("Selector", root());
  ui::RectOf(go)->sizeDelta = {1, 1};  // too small to measure: spacing 100
  sel = go->AddComponent<OptionsSwipeSelector>();
  strip = ui::RectOf(ui::CreateUIObject("Content", go));
  ui::CreateUIObject("Stale", strip->gameObject());
  sel->content = strip;
  sel->axis = OptionsSwipeAxis::竖向;
  sel->optionItemTemplate = Template([](GameObject* parent) {
    GameObject* item = ui::CreateUIObject("Item", parent);
    ui::CreateUIObject("Caption", item)->AddComponent<ui::Text>();
    return item;
  });
  world.EndBuild();
  Frame();
  sel->SetOptions({"30格", "40格", "50格", "60格"}, {30, 40, 50, 60}, true);
  Frame();
  ASSERT_EQ(sel->GeneratedRoots().size(), 4u);
  ASSERT_EQ(strip->gameObject()->childCount(), 4u);  // the old children are gone
  EXPECT_EQ(sel->Step(), 100);
  EXPECT_EQ(strip->sizeDelta.y, 400);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(sel->GeneratedRoots()[k]->name, "Option_" + std::to_string(k));
    EXPECT_EQ(sel->labelTexts[k]->text, sel->optionLabels[k]);
    EXPECT_EQ(ui::RectOf(sel->labelTexts[k].get())->anchoredPosition(), Vec2(0, 100.f * (k - 1)));
  }
  EXPECT_EQ(strip->anchoredPosition(), Vec2(0, 0));  // default index 1
  EXPECT_EQ(sel->SelectedValue(), 40);
}

}  // namespace
