// Repeating decorative animations and the loading caption's dots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/ui/Ellipsis.h"
#include "game/ui/LumoAnimation.h"
#include "support/UiWorld.h"

using engine::GameObject;

namespace {

struct LumoTest : testsupport::UiWorld {
  struct Sample {
    double t;
    float v;
  };
  // The entry's value on every frame for `seconds`, from the component's creation.
  std::vector<Sample> Play(LumoAnimationInfo info, float seconds, GameObject* parent = nullptr) {
    GameObject* go = engine::ui::CreateUIObject("Lumo", parent ? parent : root());
    auto* lumo = go->AddComponent<LumoAnimation>();
    lumo->AnimationInfos.push_back(info);
    const double t0 = engine::Time::timeAsDouble();
    std::vector<Sample> out;
    while (engine::Time::timeAsDouble() - t0 < seconds) {
      Frame();
      float v = 0;
      switch (info.Type) {
        case LumoAnimationType::透明度: v = lumo->CanvasGroup()->alpha; break;
        case LumoAnimationType::缩放: v = go->transform()->localScale.x; break;
        case LumoAnimationType::旋转: {
          v = go->transform()->localEulerZ;
          for (auto* p = go->transform()->parent(); p; p = p->parent()) v += p->localEulerZ;
          break;
        }
      }
      out.push_back({engine::Time::timeAsDouble() - t0, v});
    }
    engine::Destroy(go);
    Frame();
    return out;
  }
  // The first time at or after `from` at which the value meets `pred`; -1 if never.
  template <class P>
  static double FirstAt(const std::vector<Sample>& s, double from, P pred) {
    for (const Sample& x : s)
      if (x.t >= from && pred(x.v)) return x.t;
    return -1;
  }
};

TEST_F(LumoTest, FadeInHoldsThroughItsIntervalThenJumpsBack) {
  LumoAnimationInfo fade{LumoAnimationType::透明度, 0.5f, 0, 1, 1, 0, false};
  auto s = Play(fade, 2.5f);
  // The group starts opaque; the first report (0) comes on the frame after the first.
  const double full = FirstAt(s, 0.05, [](float v) { return v == 1; });
  EXPECT_NEAR(full, 0.5, 0.06);
  const double again = FirstAt(s, full, [](float v) { return v < 0.05f; });
  EXPECT_NEAR(again - full, 1.0, 0.06);  // at 1 for the whole interval, then back to the start
  EXPECT_NEAR(FirstAt(s, again, [](float v) { return v == 1; }) - again, 0.5, 0.06);
}

TEST_F(LumoTest, ReversedRunGoesThereAndBackThenWaits) {
  LumoAnimationInfo fade{LumoAnimationType::透明度, 0.5f, 0, 1, 1, 0, true};
  auto s = Play(fade, 3.0f);
  const double top = FirstAt(s, 0.05, [](float v) { return v == 1; });
  const double bottom = FirstAt(s, top, [](float v) { return v == 0; });
  const double rising = FirstAt(s, bottom, [](float v) { return v > 0; });
  EXPECT_NEAR(top, 0.5, 0.06);
  EXPECT_NEAR(bottom - top, 0.5, 0.06);
  EXPECT_NEAR(rising - bottom, 1.0, 0.06);
}

TEST_F(LumoTest, ShortRunsTakeATenthAndScaleReturnsToItsStart) {
  // A run of 0 s plays exactly as one of 0.1 s.
  LumoAnimationInfo zero{LumoAnimationType::透明度, 0, 0, 1, 0.2f, 0, false};
  LumoAnimationInfo tenth = zero;
  tenth.Duration = 0.1f;
  const auto a = Play(zero, 0.2f), b = Play(tenth, 0.2f);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i].v, b[i].v, 1e-4) << i;
  LumoAnimationInfo pulse{LumoAnimationType::缩放, 0.1f, 1, 1.2f, 0.5f, 0, true};
  auto s = Play(pulse, 0.4f);
  const double big = FirstAt(s, 0, [](float v) { return v >= 1.2f - 1e-5f; });
  EXPECT_NEAR(big, 0.1, 0.04);
  EXPECT_NEAR(FirstAt(s, big, [](float v) { return v == 1; }) - big, 0.1, 0.04);
  EXPECT_EQ(s.back().v, 1);
}

TEST_F(LumoTest, RotationSetsTheWorldAngle) {
  GameObject* turned = engine::ui::CreateUIObject("Turned", root());
  turned->transform()->localEulerZ = 30;
  LumoAnimationInfo spin{LumoAnimationType::旋转, 1, 0, 90, 0, 0, false};
  auto s = Play(spin, 0.6f, turned);
  const double half = FirstAt(s, 0.5, [](float) { return true; });
  float atHalf = -1;
  for (const auto& x : s)
    if (x.t == half) atHalf = x.v;
  EXPECT_NEAR(atHalf, 45, 3);  // in the world, whatever the parent's turn
}

TEST_F(LumoTest, EllipsisAddsADotEveryHalfSecondAndWrapsAround) {
  GameObject* go = engine::ui::CreateUIObject("Hint", root());
  auto* e = go->AddComponent<Ellipsis>();
  e->Text = go->AddComponent<engine::ui::Text>();
  e->SetTitle("正在载入");
  Frame(0.02f);  // its first frame: fixed steps count from the next one
  std::vector<std::string> seen;
  for (int step = 1; step <= 100; ++step) {
    Frame(0.02f);
    if (step % 25 == 0) seen.push_back(e->Text->text);
    if (step % 25 == 24) { EXPECT_EQ(e->Text->text, step < 25 ? "正在载入" : seen.back()) << step; }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"正在载入.", "正在载入..", "正在载入...", "正在载入"}));
  Run(0.5f, 0.02f);
  e->SetTitle("墨未干");  // shown bare at once; the count goes on from where it was
  EXPECT_EQ(e->Text->text, "墨未干");
  Run(0.5f, 0.02f);
  EXPECT_EQ(e->Text->text, "墨未干..");
}

}  // namespace
