// Views and their controller: fades, slides in waves, hidden places on the canvas's own design
// size, taps blocked or let through, click-off, and the two ways of switching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UI.h"
#include "game/ui/UIView.h"
#include "game/ui/UIViewController.h"
#include "support/UiWorld.h"

using namespace engine;

namespace {

// Views run on a real canvas, driven by Show, Close and clicks, while the tests read the
// CanvasGroup, the Status and the places of the sliding elements. A view takes the place an
// element has at build time as its shown place, so elements are made and placed before MakeView.
// The waiting times follow from a show fade of 0.35 s and a close of 0.2 s: a shorter Run looks
// into the animation, a longer one past it. ControllerTest adds a controller that switches among
// such views.
struct ViewsTest : testsupport::UiWorld {
  // A full-screen panel with a button behind nothing else; elements are added by the tests.
  UIView* MakeView(const std::string& name, bool initShow, std::vector<ViewChild> childs = {}) {
    // InitShow and Childs must be set before EndBuild, where the view puts itself and its elements
    // into their first state; tests read that state without running a frame.
    world.BeginBuild();
    GameObject* go = ui::CreateUIObject(name, root());
    ui::RectOf(go)->StretchToParent();
    auto* view = go->AddComponent<UIView>();
    view->InitShow = initShow;
    view->Childs = std::move(childs);
    world.EndBuild();
    return view;
  }
  // Elements hang under the root beside the view, not inside it, so the view's alpha doesn't fade
  // them and their position alone tells whether they are out.
  GameObject* Element(const std::string& name, Vec2 pos, Vec2 size = {200, 100}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* go = ui::CreateUIObject(name, root());
    auto* rt = ui::RectOf(go);
    rt->sizeDelta = size;
    rt->pivot = pivot;
    rt->SetAnchoredPosition(pos);
    return go;
  }
  // The elements in next form the following wave: on a show they start after this one has arrived,
  // on a close they leave together with it.
  static ViewChild Child(GameObject* go, HideDirection d, std::vector<ViewChild> next = {}) {
    ViewChild c;
    c.elementObject = go;
    c.Direction = d;
    c.NextChilds = std::move(next);
    return c;
  }
  static Vec2 Pos(GameObject* go) { return ui::RectOf(go)->anchoredPosition(); }
  static float Alpha(UIView* v) { return v->CanvasGroup->alpha; }
  static bool Blocks(UIView* v) { return v->CanvasGroup->blocksRaycasts; }
};

TEST_F(ViewsTest, HiddenPlacesLieJustBeyondTheCanvasItsDesignSizeNames) {
  struct Case {
    Vec2 reference;
    HideDirection dir;
    // A negative size is that of a stretched element and counts as the design size plus the value:
    // −100 on a width of 1920 gives 1820, hence the 1820 * 0.5 in the third case.
    Vec2 size, pivot;
    // Sideways the element clears half the design width, up and down the whole height, plus its
    // own part beyond the pivot. On 1080 × 1920 with size 200 × 100 and a centred pivot, left is
    // −(540 + 100) = −640 and down is −(1920 + 50) = −1970. With pivot x 0 nothing reaches left of
    // the pivot, so right is 540. The other coordinate keeps its shown value, 20 or 30.
    Vec2 hidden;
    Vec2 anchor{0.5f, 0.5f};
  };
  // A landscape design keeps the classic numbers; the game's portrait design moves every element
  // fully off its own screen, "down" included (it used to stop in the middle of the screen).
  const Case cases[] = {
      {{1920, 1080}, HideDirection::左, {200, 100}, {0.5f, 0.5f}, {-1060, 30}},
      {{1920, 1080}, HideDirection::右, {200, 100}, {0.5f, 0.5f}, {1060, 30}},
      {{1920, 1080}, HideDirection::左, {-100, 100}, {0.5f, 0.5f}, {-(1820 * 0.5f + 960), 30}},
      {{1920, 1080}, HideDirection::上, {200, 100}, {0.5f, 0.5f}, {20, 1130}},
      {{1080, 1920}, HideDirection::左, {200, 100}, {0.5f, 0.5f}, {-640, 30}},
      {{1080, 1920}, HideDirection::右, {200, 100}, {0, 0.5f}, {540, 30}},
      {{1080, 1920}, HideDirection::上, {200, 100}, {0.5f, 0.5f}, {20, 1970}},
      {{1080, 1920}, HideDirection::下, {200, 100}, {0.5f, 0.5f}, {20, -1970}},
      {{1080, 1920}, HideDirection::下, {200, -1900}, {0.5f, 1}, {20, -1920}},
      // Anchored at a corner, an element waits where one anchored at the middle would.
      {{1080, 1920}, HideDirection::右, {200, 100}, {0.5f, 0.5f}, {1180, 30}, {0, 1}},
      {{1080, 1920}, HideDirection::左, {200, 100}, {0.5f, 0.5f}, {-1180, 30}, {1, 0}},
      {{1080, 1920}, HideDirection::下, {200, 100}, {0.5f, 0.5f}, {20, -2930}, {0, 1}},
  };
  for (const Case& c : cases) {
    // The design size must be in place before MakeView, since the hidden places are worked out as
    // the view is built.
    canvas->GetComponent<ui::CanvasScaler>()->referenceResolution = c.reference;
    GameObject* e = Element("E", {20, 30}, c.size, c.pivot);
    // An anchor off the middle shifts the result by its distance from the middle: with anchor x 0
    // on a width of 1080, right becomes 640 + 540 = 1180; with anchor y 1 on a height of 1920,
    // down becomes −1970 − 960 = −2930.
    ui::RectOf(e)->SetAnchors(c.anchor, c.anchor);
    UIView* v = MakeView("V", false, {Child(e, c.dir)});
    SCOPED_TRACE(testing::Message() << EnumName(c.dir) << " on " << c.reference.x << "x" << c.reference.y
                                    << ", anchored at " << c.anchor.x << "," << c.anchor.y);
    EXPECT_NEAR(Pos(e).x, c.hidden.x, 1e-3);
    EXPECT_NEAR(Pos(e).y, c.hidden.y, 1e-3);
    // The view has already moved the element away, so the shown place must have been stored before
    // that.
    EXPECT_EQ(v->AllChilds()[0]->ShowPosition, Vec3(20, 30, 0));
    Destroy(v->gameObject());
    Destroy(e);
    Frame();
  }
}

TEST_F(ViewsTest, AHiddenViewFadesInOverItsDurationAndItsWavesArriveInTurn) {
  GameObject* first = Element("First", {0, 300});
  GameObject* second = Element("Second", {0, 100});
  UIView* v = MakeView("V", false, {Child(first, HideDirection::左, {Child(second, HideDirection::右)})});
  EXPECT_EQ(v->Status, ShowStatus::隐藏);
  EXPECT_FALSE(v->IsShow);
  EXPECT_EQ(Alpha(v), 0);
  EXPECT_FALSE(Blocks(v));
  int shownEnds = 0;
  v->ShowAnimationEndFun = [&] { ++shownEnds; };

  v->Show();
  EXPECT_TRUE(v->IsShow);
  EXPECT_EQ(v->Status, ShowStatus::动画中);
  EXPECT_FALSE(Blocks(v));  // raycasts change only when the fade ends
  // Time advances in whole frames, so the values halfway are checked with some room.
  Run(0.175f);
  EXPECT_NEAR(Alpha(v), 0.5f, 0.06f);
  EXPECT_NEAR(Pos(first).x, -320, 40);  // halfway from −640 to 0
  EXPECT_FLOAT_EQ(Pos(second).x, 640);  // its wave has not begun
  Run(0.2f);
  EXPECT_EQ(Alpha(v), 1);
  EXPECT_EQ(v->Status, ShowStatus::展示);
  EXPECT_TRUE(Blocks(v));
  EXPECT_EQ(Pos(first), Vec2(0, 300));
  // About 0.525 s in: the second wave set off when the first arrived, near 0.35 s, and needs as
  // long again.
  Run(0.15f);
  EXPECT_GT(Pos(second).x, 0);
  EXPECT_LT(Pos(second).x, 640);  // the second wave is under way
  Run(0.3f);
  EXPECT_EQ(Pos(second), Vec2(0, 100));
  EXPECT_EQ(shownEnds, 1);

  v->Show();  // already shown: nothing
  Run(0.5f);
  EXPECT_EQ(shownEnds, 1);
}

TEST_F(ViewsTest, ClosingSlidesEveryWaveOutTogetherAndBlocksTapsUntilItEnds) {
  GameObject* first = Element("First", {0, 300});
  GameObject* second = Element("Second", {0, 100});
  int clicks = 0;
  GameObject* behind = Element("Behind", {0, -400}, {300, 300});
  behind->AddComponent<ui::Image>();
  behind->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
  UIView* v = MakeView("V", true, {Child(first, HideDirection::左, {Child(second, HideDirection::下)})});
  // A CanvasGroup catches no clicks by itself; this Image gives them something to hit. The view
  // was made after the button, so it lies on top.
  v->gameObject()->AddComponent<ui::Image>()->color = Color(1, 1, 1, 1);  // the panel covers the button
  int closeEnds = 0;
  v->CloseAnimationEndFun = [&] { ++closeEnds; };
  Frame();
  Click(CentreOf(behind));
  EXPECT_EQ(clicks, 0);

  v->Close();
  Run(0.1f);
  Click(CentreOf(behind));  // still covered while it fades
  EXPECT_EQ(clicks, 0);
  EXPECT_LT(Pos(first).x, 0);
  EXPECT_LT(Pos(second).y, 100);  // both left at once
  Run(0.15f);
  // At least 0.25 s have passed, more than the 0.2 s a close takes, and both waves are out: a
  // close doesn't add up their times as a show does.
  EXPECT_EQ(v->Status, ShowStatus::隐藏);
  EXPECT_EQ(Alpha(v), 0);
  EXPECT_EQ(Pos(first).x, -640);
  EXPECT_EQ(Pos(second).y, -1970);
  EXPECT_EQ(closeEnds, 1);
  // The Image is still on the panel; the click reaches the button because the end of the close
  // turned blocksRaycasts off.
  Click(CentreOf(behind));
  EXPECT_EQ(clicks, 1);

  v->Close();  // already closed: nothing
  Run(0.3f);
  EXPECT_EQ(closeEnds, 1);
}

TEST_F(ViewsTest, StaticSwitchRefusesACloseDuringTheShowAndAFreeViewFollowsTheLastCall) {
  UIView* fixed = MakeView("Fixed", false);
  fixed->StaticSwitch = true;
  fixed->Show();
  Run(0.1f);
  // Refused because the show is still running and StaticSwitch is on: IsShow stays true and the
  // fade goes on to its end.
  fixed->Close();
  EXPECT_TRUE(fixed->IsShow);
  Run(0.4f);
  EXPECT_EQ(fixed->Status, ShowStatus::展示);
  EXPECT_EQ(Alpha(fixed), 1);

  UIView* free = MakeView("Free", false);
  free->Show();
  Run(0.1f);
  free->Close();  // accepted: the running fade turns round
  Run(0.5f);
  // After a close during the show, IsShow, alpha and raycasts follow the last call while Status
  // reads 展示. Code that wants to know what was asked last must read IsShow.
  EXPECT_FALSE(free->IsShow);
  EXPECT_EQ(free->Status, ShowStatus::展示);  // the show's fade ended last, and its hook decides
  EXPECT_EQ(Alpha(free), 0);
  EXPECT_FALSE(Blocks(free));
}

TEST_F(ViewsTest, ShowingAHiddenViewAtOnceBringsItsElementsToTheirShownPlaces) {
  GameObject* e = Element("E", {40, 300});
  UIView* v = MakeView("V", false, {Child(e, HideDirection::下)});
  int ends = 0;
  v->ShowAnimationEndFun = [&] { ++ends; };
  // Makes sure the element starts away from its place, or the check after the call would prove
  // nothing.
  ASSERT_NE(Pos(e), Vec2(40, 300));
  v->ApplyInstantVisibleState(true);
  EXPECT_EQ(Pos(e), Vec2(40, 300));
  EXPECT_EQ(Alpha(v), 1);
  EXPECT_TRUE(Blocks(v));
  EXPECT_EQ(v->Status, ShowStatus::展示);
  // No frame runs between these calls: element, alpha, raycasts and Status are all set within the
  // call, both ways.
  v->ApplyInstantVisibleState(false);
  EXPECT_EQ(Pos(e).y, -1970);
  v->ApplyInstantVisibleState(true);
  EXPECT_EQ(Pos(e), Vec2(40, 300));
  EXPECT_EQ(ends, 0);  // no callbacks
}

TEST_F(ViewsTest, APressOutsideTheTargetClosesAnIdleShownViewOnly) {
  GameObject* box = Element("Box", {0, 0}, {400, 400});
  box->AddComponent<ui::Image>();
  UIView* v = MakeView("V", false);
  box->SetParent(v->gameObject());
  v->ClickOff.On = true;
  v->ClickOff.RayCastTarget = box;
  v->Show();
  Frame();
  // The box covers the middle 400 units of a canvas 1080 wide, x from 340 to 740, so this point
  // lies well outside it. The press is ignored because the show has run for a single frame.
  Click({100, 100});  // during the show: ignored
  Run(0.4f);
  ASSERT_EQ(v->Status, ShowStatus::展示);
  Click(CentreOf(box));  // inside
  EXPECT_TRUE(v->IsShow);
  Click({100, 100});
  EXPECT_FALSE(v->IsShow);
}

struct ControllerTest : ViewsTest {
  UIViewController* controller = nullptr;
  std::vector<UIView*> views;
  // All views are built hidden, so whatever is visible later was shown by the controller or by the
  // test. The closing Run covers the first frame, in which the controller shows its initial view,
  // and that view's whole fade; tests begin at rest.
  void Build(int n, bool closeThenShow) {
    for (int i = 0; i < n; ++i) views.push_back(MakeView("View" + std::to_string(i), false));
    world.BeginBuild();
    controller = ui::CreateUIObject("Controller", root())->AddComponent<UIViewController>();
    for (UIView* v : views) controller->views.emplace_back(v);
    controller->closeThenShow = closeThenShow;
    world.EndBuild();
    Run(0.5f);
  }
};

TEST_F(ControllerTest, TheFirstFrameShowsTheInitialViewAndASwitchCrossesOver) {
  Build(3, false);
  EXPECT_EQ(controller->Current(), views[0]);
  EXPECT_EQ(views[0]->Status, ShowStatus::展示);
  controller->SwitchTo(2);
  EXPECT_EQ(controller->Current(), views[2]);
  EXPECT_EQ(controller->CurrentIndex, 2);
  EXPECT_FALSE(views[0]->IsShow);
  EXPECT_TRUE(views[2]->IsShow);
  Run(0.1f);
  EXPECT_GT(Alpha(views[0]), 0);  // fading out while the target fades in
  EXPECT_GT(Alpha(views[2]), 0);
  Run(0.4f);
  EXPECT_EQ(Alpha(views[0]), 0);
  EXPECT_EQ(Alpha(views[2]), 1);

  // With three views the valid places are 0 to 2, so −1 and 3 are the nearest wrong ones. They are
  // ignored and the current view stays.
  for (int bad : {-1, 3, 99}) controller->SwitchTo(bad);
  EXPECT_EQ(controller->Current(), views[2]);

  // The current view, closed from outside, is shown again and nothing else closes.
  views[2]->Close();
  // Opened past the controller, which still holds views[2] as current. SwitchTo(2) therefore finds
  // its target already current and has no other view to close.
  views[1]->Show();
  Run(0.5f);
  controller->SwitchTo(2);
  EXPECT_TRUE(views[2]->IsShow);
  EXPECT_TRUE(views[1]->IsShow);

  // Goes through the whole list: views[1] was never current and is closed too.
  controller->HideAll();
  EXPECT_EQ(controller->Current(), nullptr);
  EXPECT_FALSE(views[1]->IsShow || views[2]->IsShow);
  controller->SwitchTo(0);
  EXPECT_TRUE(views[0]->IsShow);
}

TEST_F(ControllerTest, AViewOutsideTheListIsRefusedWithAWarning) {
  Build(2, false);
  UIView* stranger = MakeView("Stranger", false);
  auto sink = std::make_shared<MemoryLogSink>();
  Log::AddSink(sink);
  controller->SwitchTo(stranger);
  // The sink comes off before the checks, so it holds what the refused switch logged and nothing
  // from later. The entry's context is the name of the controller's object.
  Log::RemoveSink(sink);
  EXPECT_TRUE(sink->Contains(LogLevel::Warning, "UIViewController: 目标不在 views 列表中: Stranger"));
  EXPECT_EQ(sink->Entries().at(0).context, "Controller");
  EXPECT_FALSE(stranger->IsShow);
  EXPECT_EQ(controller->Current(), views[0]);
}

TEST_F(ControllerTest, CloseThenShowWaitsForTheCloseAndLendsTheEndActionBack) {
  Build(2, true);
  int ownEnds = 0;
  // The controller waits for the close through this same slot. The view's own action must still
  // run at that close, once, and be in the slot again afterwards.
  views[0]->CloseAnimationEndFun = [&] { ++ownEnds; };
  controller->SwitchTo(1);
  EXPECT_FALSE(views[0]->IsShow);
  EXPECT_FALSE(views[1]->IsShow);
  EXPECT_EQ(controller->Current(), views[0]);
  Run(0.15f);
  EXPECT_FALSE(views[1]->IsShow);
  Run(0.1f);  // the close has ended (0.2 s and its last frame)
  EXPECT_TRUE(views[1]->IsShow);
  EXPECT_EQ(controller->Current(), views[1]);
  EXPECT_EQ(controller->CurrentIndex, 0);  // only immediate switches set it
  EXPECT_EQ(ownEnds, 1);
  // The view is now shown and closed without the controller. The action borrowed for the switch is
  // gone, so this close runs the view's own action and leaves views[1] alone.
  views[0]->Show();
  Run(0.4f);
  views[0]->Close();
  Run(0.3f);
  EXPECT_EQ(ownEnds, 2);  // its own action is back in place
  EXPECT_TRUE(views[1]->IsShow);
}

TEST_F(ControllerTest, ACurrentViewThatRefusesToCloseShowsTheTargetAfterItsNextClose) {
  Build(2, true);
  views[0]->StaticSwitch = true;
  // The view is at rest and shown, so Show alone would do nothing. Closing it fully and showing it
  // for one frame puts it into the animation, where StaticSwitch refuses a close.
  views[0]->Close();
  Run(0.3f);
  views[0]->Show();
  Frame();
  ASSERT_EQ(views[0]->Status, ShowStatus::动画中);
  controller->SwitchTo(1);  // the close is refused mid-show
  // The refused close ends nothing, so the target stays hidden even after the show is over. The
  // switch stays pending on the view's close action, and the next close that is accepted completes
  // it.
  Run(0.5f);
  EXPECT_FALSE(views[1]->IsShow);
  views[0]->Close();
  Run(0.3f);
  EXPECT_TRUE(views[1]->IsShow);
  EXPECT_EQ(controller->Current(), views[1]);
}

TEST_F(ControllerTest, SwitchingInOrderWrapsAndWithoutInitialStateTheShownViewIsCurrent) {
  Build(3, false);
  controller->initialIndex = 2;
  // Steps initialIndex first and then switches to it: from 2, the last of three, it wraps to 0,
  // and the next call gives 1.
  controller->按顺序切换();
  EXPECT_EQ(controller->initialIndex, 0);
  EXPECT_EQ(controller->Current(), views[0]);
  controller->按顺序切换();
  EXPECT_EQ(controller->Current(), views[1]);
  EXPECT_EQ(controller->GetView(5), nullptr);

  UIView* a = MakeView("A", false);
  UIView* b = MakeView("B", true);
  world.BeginBuild();
  auto* plain = ui::CreateUIObject("Plain", root())->AddComponent<UIViewController>();
  plain->applyInitialStateOnStart = false;
  // With no initial state to apply, the first frame looks for a view that is already shown. The
  // empty Ref is passed over in that search, yet it keeps its place and counts in ViewCount.
  plain->views = {Ref<UIView>(a), Ref<UIView>(), Ref<UIView>(b)};
  world.EndBuild();
  Frame();
  EXPECT_EQ(plain->Current(), b);
  EXPECT_FALSE(a->IsShow);
  EXPECT_EQ(plain->ViewCount(), 3);
}

}  // namespace
