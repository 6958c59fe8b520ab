// Effect buttons grow under the mouse with an overshoot, punch on a click and land exactly where
// they rest, never hover on a phone; press buttons fire at the moment their mode names, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/ui/EffectManager.h"
#include "game/ui/UIButtonBase.h"
#include "game/ui/UIPlatform.h"
#include "support/UiWorld.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Runs effect buttons and press buttons through queued mouse input and checks their scale, sound
// and click timing. Make builds a button of the wanted type and hooks its callbacks to the
// fixture's two counters; Watch and Run then advance game time frame by frame. Input is only
// queued by the tests, so nothing reaches a button until the following frame. A test that needs
// more than a count replaces ClickFun with its own callback.
struct EffectButtonTest : testsupport::UiWorld {
  int clicks = 0, sounds = 0;
  const Vec2 away{100, 100};
  void SetUp() override {
    UiWorld::SetUp();
    UIPlatform::手机模式 = false;
  }
  void TearDown() override {
    UIPlatform::手机模式 = false;
    UiWorld::TearDown();
  }
  // The Button goes on before T, and a test uses HasButton straight after Make without assigning
  // it. The if constexpr branches keep members and components that only one family of T has out of
  // the other's build.
  template <class T>
  T* Make(const char* name, Vec2 pos = {0, 0}) {
    GameObject* go = engine::ui::CreateUIObject(name, root());
    engine::ui::RectOf(go)->sizeDelta = {300, 120};
    engine::ui::RectOf(go)->SetAnchoredPosition(pos);
    go->AddComponent<engine::ui::Image>();
    if constexpr (std::is_base_of_v<BtnEffectManager, T>) go->AddComponent<engine::ui::Button>();
    T* b = go->AddComponent<T>();
    if constexpr (std::is_base_of_v<EffectManager, T>) b->Audio = [this] { ++sounds; };
    b->ClickFun = [this] { ++clicks; };
    return b;
  }
  // The x scale on every frame for `seconds`.
  std::vector<float> Watch(const engine::Component* c, float seconds) {
    std::vector<float> xs;
    const double end = engine::Time::timeAsDouble() + seconds;
    // The 1e-6 of slack stops rounding in the summed frame times from adding one more frame when
    // the clock lands a hair short of the end.
    while (engine::Time::timeAsDouble() < end - 1e-6) {
      Frame();
      xs.push_back(c->transform()->localScale.x);
    }
    return xs;
  }
};

TEST_F(EffectButtonTest, HoverGrowsWithOvershootAndAPunchLandsExactly) {
  auto* b = Make<BtnEffectManager>("Play");
  Frame();
  input().QueueMouseMove(CentreOf(b));
  auto grow = Watch(b, 0.4f);
  EXPECT_TRUE(b->是否悬停);
  EXPECT_GT(*std::max_element(grow.begin(), grow.end()), 1.2f + 0.01f);  // OutBack passes the mark
  EXPECT_FLOAT_EQ(grow.back(), 1.2f);
  // A click while hovered punches around the enlarged size and comes back to it exactly.
  QueueClick(CentreOf(b));
  auto punch = Watch(b, 0.4f);
  // The dip has to reach at least 0.03 below the hovered size, so under 1.17; a punch around the
  // resting size 1 would fail the later return to 1.2.
  EXPECT_LT(*std::min_element(punch.begin(), punch.end()), 1.2f - 0.03f);
  // Compared exactly, not with a float tolerance: a leftover from the punch would let the size
  // drift with repeated clicks.
  EXPECT_EQ(b->transform()->localScale.x, 1.2f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds, 1);
  input().QueueMouseMove(away);
  Watch(b, 0.4f);
  EXPECT_EQ(b->transform()->localScale.x, 1.0f);
  EXPECT_FALSE(b->是否悬停);
}

TEST_F(EffectButtonTest, PhoneHasNoHoverButStillPunchesAndSounds) {
  UIPlatform::手机模式 = true;
  auto* b = Make<BtnEffectManager>("Play");
  Frame();
  input().QueueMouseMove(CentreOf(b));
  auto hover = Watch(b, 0.3f);
  // The maximum over all watched frames is exactly 1, so the button did not grow even for a single
  // frame.
  EXPECT_EQ(*std::max_element(hover.begin(), hover.end()), 1.0f);
  EXPECT_FALSE(b->是否悬停);
  QueueClick(CentreOf(b));
  auto punch = Watch(b, 0.4f);
  EXPECT_LT(*std::min_element(punch.begin(), punch.end()), 0.97f);
  EXPECT_EQ(b->transform()->localScale.x, 1.0f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds, 1);
}

TEST_F(EffectButtonTest, ANonInteractableButtonNeitherGrowsNorPunchesNorClicks) {
  auto* b = Make<BtnEffectManager>("Play");
  b->HasButton->SetInteractable(false);
  Frame();
  input().QueueMouseMove(CentreOf(b));
  Watch(b, 0.3f);
  QueueClick(CentreOf(b));
  auto after = Watch(b, 0.3f);
  EXPECT_EQ(*std::max_element(after.begin(), after.end()), 1.0f);
  EXPECT_EQ(*std::min_element(after.begin(), after.end()), 1.0f);
  // Neither counter can go below zero, so a zero sum means that neither callback ran.
  EXPECT_EQ(clicks + sounds, 0);
}

TEST_F(EffectButtonTest, DisabledLookStillClicks) {
  auto* b = Make<UI_Button>("Play");
  GameObject* label = engine::ui::CreateUIObject("Text", b->gameObject());
  b->ButtonText = label->AddComponent<engine::ui::Text>();
  b->默认文字 = "开始";
  b->失效文字 = "体力不足";
  b->Disable(true);
  EXPECT_FLOAT_EQ(b->GetComponent<engine::ui::Image>()->color.a, 0.235f);
  EXPECT_FLOAT_EQ(b->ButtonText->color.a, 0.235f);
  EXPECT_EQ(b->ButtonText->text, "体力不足");
  Frame();
  Click(CentreOf(b));
  EXPECT_EQ(clicks, 1);
  b->Disable();  // toggles back
  EXPECT_EQ(b->ButtonText->text, "开始");
  EXPECT_FLOAT_EQ(b->ButtonText->color.a, 1);
}

// Presses: down at 0, up `upAfter` later; the click must come once, inside [from, to] seconds.
TEST_F(EffectButtonTest, PressModesFireOnceWhenTheirModeSays) {
  // One press: dt is the frame length, upAfter the time from press to release, moveBetween adds a
  // small pointer move while the button is down. The bounds from and to are read only when a click
  // is expected.
  struct Case {
    const char* what;
    UIButtonTriggerMode mode;
    float dt;
    float upAfter;
    bool moveBetween;
    int fires;
    float from, to;  // after the press
  };
  // At 1/60 s frames the middle mode must fire 0.05 to 0.15 s after the press. With 0.2 s frames
  // the first frame after the press is already past that window, so the click may come late,
  // between 0.2 and 0.6 s, but must not be lost.
  const Case cases[] = {
      {"start, before shrinking", UIButtonTriggerMode::动画开始, 1 / 60.f, 0.5f, false, 1, 0, 0},
      {"middle", UIButtonTriggerMode::动画中间, 1 / 60.f, 0.5f, false, 1, 0.05f, 0.15f},
      {"middle on slow frames fires at the end", UIButtonTriggerMode::动画中间, 0.2f, 0.6f, false, 1, 0.2f, 0.6f},
      {"end", UIButtonTriggerMode::动画结束, 1 / 60.f, 0.5f, false, 1, 0.2f, 0.25f},
      {"precise, on release", UIButtonTriggerMode::精准按下, 1 / 60.f, 0.3f, false, 1, 0.3f, 0.3f + 1 / 60.f},
      {"precise, moved: nothing", UIButtonTriggerMode::精准按下, 1 / 60.f, 0.3f, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* b = Make<UIButtonBase>(c.what);
    b->Mode = c.mode;
    std::vector<double> at;
    float scaleAtFire = -1;
    // Takes the place of the counting callback from Make, since this test needs the moment of each
    // click and the scale at that moment.
    b->ClickFun = [&] {
      at.push_back(engine::Time::timeAsDouble());
      scaleAtFire = b->transform()->localScale.x;
    };
    Frame();
    const Vec2 p = CentreOf(b);
    input().QueueMouseButton(0, true, p);
    Frame(c.dt);
    const double pressed = engine::Time::timeAsDouble();
    // Start mode must click within the press frame, before any shrinking. The initial -1 makes
    // this fail as well if no click has come yet.
    if (c.mode == UIButtonTriggerMode::动画开始) { EXPECT_EQ(scaleAtFire, 1.0f); }
    if (c.moveBetween) {
      input().QueueMouseMove(p + Vec2{3, 0});
      Frame(c.dt);
    }
    // The frame spent on the move is taken off so the release stays upAfter behind the press: 0.3
    // - 0.0167 - 0.0001 is about 0.2832 s for the moved case. The 1e-4 keeps rounding from costing
    // an extra frame.
    Run(c.upAfter - (c.moveBetween ? c.dt : 0) - 1e-4f, c.dt);
    // The release is at the pressed point again, so in the moved case it is the move in between
    // that cancels the click, not where the finger ends. The next frame delivers it, hence the
    // one-frame window of the precise case.
    input().QueueMouseButton(0, false, p);
    Run(0.7f, c.dt);
    // Has to be an ASSERT: at[0] below may only be read if the click really came.
    ASSERT_EQ(static_cast<int>(at.size()), c.fires);
    if (c.fires) {
      EXPECT_GE(at[0] - pressed, c.from - 1e-4);
      EXPECT_LE(at[0] - pressed, c.to + 1e-4);
    }
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1.0f);
    // Each case's button sits at the same place and its callback refers to this iteration's
    // locals, so it must go before the next case starts.
    engine::Destroy(b->gameObject());
  }
}

TEST_F(EffectButtonTest, EachPressDuringAnAnimationFiresItsOwnClick) {
  auto* b = Make<UIButtonBase>("Repeat");
  b->Mode = UIButtonTriggerMode::动画结束;
  Frame();
  QueueClick(CentreOf(b));
  // End mode takes at least 0.2 s to fire, so after 0.05 s the second press lands in the middle of
  // the first animation.
  Run(0.05f);
  QueueClick(CentreOf(b));
  Run(0.5f);
  EXPECT_EQ(clicks, 2);
}

TEST_F(EffectButtonTest, DisabledPressButtonsIgnorePressesAndHover) {
  auto* b = Make<UIButton>("Box");
  GameObject* box = engine::ui::CreateUIObject("Frame", b->gameObject());
  b->BoxImage.Image = box->AddComponent<engine::ui::Image>();
  // The three states differ in green, 1, 0.9 and 0.5, so the checks below need to read only
  // color.g.
  b->BoxImage.Default = engine::Color::white();
  b->BoxImage.Hover = engine::Color{1, 0.9f, 0.6f, 1};
  b->BoxImage.Disable = engine::Color{0.5f, 0.5f, 0.5f, 1};
  b->CanvasGroup = b->gameObject()->AddComponent<engine::ui::CanvasGroup>();
  // This mode clicks in the press frame itself, so a press that got through would show at once.
  b->Mode = UIButtonTriggerMode::动画开始;
  b->Disable(true);
  EXPECT_FLOAT_EQ(b->CanvasGroup->alpha, 0.2f);
  EXPECT_EQ(b->BoxImage.Image->color.g, 0.5f);
  Frame();
  input().QueueMouseMove(CentreOf(b) + Vec2{0, 10});
  Click(CentreOf(b));
  Run(0.3f);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->IsHover);
  EXPECT_EQ(b->BoxImage.Image->color.g, 0.5f);
  b->Disable(false);  // the hover it ignored is not made up for
  EXPECT_FLOAT_EQ(b->CanvasGroup->alpha, 1);
  EXPECT_EQ(b->BoxImage.Image->color.g, 1.0f);
  // Hover begins when the pointer enters, and it is already over the button, so it has to leave
  // first and come back.
  MoveTo(away);
  MoveTo(CentreOf(b));
  EXPECT_TRUE(b->IsHover);
  EXPECT_FLOAT_EQ(b->BoxImage.Image->color.g, 0.9f);
}

}  // namespace
