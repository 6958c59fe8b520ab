// The energy stars: a row built lit or dark at once, Set lighting and darkening from the boundary
// within one clip length, the stars played in turn, and the faults of out-of-range and stale plays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/UI.h"
#include "game/lobby/StarController.h"
#include "game/scenes/UiTemplates.h"
#include "support/UiWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 64;  // exact steps
constexpr float kClip = 0.25f;   // 16 frames

// A star whose clip grows its scale from 0 (dark) to 1 (lit).
Template StarTemplate() {
  auto clip = std::make_shared<anim::AnimationClip>("Light", kClip);
  clip->Add(anim::ScaleTrack("", {{0, {0, 0, 1}}, {kClip, {1, 1, 1}}}));
  return Template([clip](GameObject* parent) {
    GameObject* go = ui::CreateUIObject("Star", parent);
    ui::RectOf(go)->sizeDelta = {60, 60};
    go->AddComponent<anim::Animation>()->AddClip(clip);
    go->AddComponent<Star>();
    return go;
  });
}

struct StarsTest : testsupport::UiWorld {
  StarController* row = nullptr;
  void SetUp() override {
    UiWorld::SetUp();
    GameObject* go = ui::CreateUIObject("Stars", root());
    go->AddComponent<ui::HorizontalLayoutGroup>()->spacing = 10;
    auto* fit = go->AddComponent<ui::ContentSizeFitter>();
    fit->horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    row = go->AddComponent<StarController>();
    row->StarTemplate = StarTemplate();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Frame(kDt);
  }
  float Scale(int i) const { return row->UIStars[i]->transform()->localScale.x; }
  std::vector<float> Scales() const {
    std::vector<float> out;
    for (int i = 0; i < row->MaxCount(); ++i) out.push_back(Scale(i));
    return out;
  }
  anim::Animation* Player(int i) const { return row->UIStars[i]->GetComponent<anim::Animation>(); }
};

TEST_F(StarsTest, InitBuildsThePosedRowAndSettlesOnceTwoFramesLater) {
  int settled = 0, stale = 0;
  row->Init(3, true, [&] { ++stale; });
  row->Init(5, true, [&] { ++settled; });
  // Posed in the very frame, before anything was drawn.
  EXPECT_EQ(row->MaxCount(), 5);
  EXPECT_EQ(row->Count(), 5);
  EXPECT_EQ(Scales(), std::vector<float>(5, 1.f));
  Step();
  EXPECT_EQ(settled, 0);
  Step();
  EXPECT_EQ(settled, 1);
  EXPECT_EQ(stale, 0);  // the older build never settles on its own
  EXPECT_FALSE(row->GetComponent<ui::HorizontalLayoutGroup>()->enabled());
  EXPECT_EQ(row->transform()->childCount(), 5u);  // the first build's stars are gone
  // Left to right, apart.
  EXPECT_LT(ui::RectOf(row->UIStars[0].get())->WorldRect().center().x,
            ui::RectOf(row->UIStars[4].get())->WorldRect().center().x);

  row->Init(4, false);
  EXPECT_EQ(row->Count(), 0);
  EXPECT_EQ(Scales(), std::vector<float>(4, 0.f));
}

TEST_F(StarsTest, InitWithoutATemplateSaysSoAndKeepsTheRow) {
  row->Init(2, true);
  ScopedLogCapture log;
  row->StarTemplate = Template();
  row->Init(5, false);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "StarController 'Stars' has no star template: no stars were made"));
  EXPECT_EQ(row->MaxCount(), 2);
  EXPECT_EQ(row->Count(), 2);
}

TEST_F(StarsTest, SetDownThenUpWithinOneClipLengthEndsLitAndWhole) {
  row->Init(5, true);
  Step(2);
  ScopedLogCapture log;
  row->Set(3);
  EXPECT_EQ(row->Count(), 3);  // at once, before the stars have moved
  EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{"5/5 => 3/5", "减少 4", "减少 3"}));
  Step(8);  // half a clip: both darkening
  EXPECT_FLOAT_EQ(Scale(3), 0.5f);
  EXPECT_FLOAT_EQ(Scale(4), 0.5f);

  log->Clear();
  row->Set(5);
  EXPECT_EQ(row->Count(), 5);
  EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{"3/5 => 5/5", "增加 3", "增加 4"}));
  // The darkening's own switch-off falls due now; it must not stop the lighting halfway.
  Step(10);
  EXPECT_TRUE(Player(3)->enabled());
  EXPECT_GT(Scale(3), 0.5f);
  Step(8);
  EXPECT_EQ(Scales(), std::vector<float>(5, 1.f));
  EXPECT_FALSE(Player(3)->enabled());  // switched off once its clip had run; the pose stays
  EXPECT_FALSE(Player(4)->enabled());
  EXPECT_EQ(row->UIStars[4]->gameObject()->GetSiblingIndex(), 4);  // the last one played is drawn on top
}

TEST_F(StarsTest, SetClampsAndNeverChangesTheMaximum) {
  row->Init(5, false);
  Step(2);
  ScopedLogCapture log;
  row->Set(7);
  EXPECT_EQ(row->Count(), 5);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "0/5 => 5/5"));
  row->Set(-2);
  EXPECT_EQ(row->Count(), 0);
  log->Clear();
  row->Set(2, 6);
  EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{"0/5 => 2/6"}));
  EXPECT_EQ(row->Count(), 0);
  EXPECT_EQ(row->MaxCount(), 5);
}

TEST_F(StarsTest, ShowStarPlaysInTurnHalfAClipApartAndKeepsTheCountTrue) {
  row->Init(5, false);
  Step(2);
  std::vector<double> starts(5, -1);
  bool done = false;
  const double t0 = Time::timeAsDouble();
  row->ShowStar(3, false, [&] { done = true; });
  for (int f = 0; f < 60; ++f) {
    for (int i = 0; i < 5; ++i)
      if (starts[i] < 0 && Player(i)->enabled() && Player(i)->IsPlaying()) starts[i] = Time::timeAsDouble() - t0;
    Step();
  }
  EXPECT_EQ(starts[0], 0);
  EXPECT_NEAR(starts[1], kClip / 2, kDt);
  EXPECT_NEAR(starts[2], kClip, kDt);
  EXPECT_EQ(starts[3], -1);
  EXPECT_TRUE(done);
  EXPECT_EQ(row->Count(), 3);
  EXPECT_EQ(Scales(), (std::vector<float>{1, 1, 1, 0, 0}));

  // From the right end, darkening; more than the row holds is clamped and said.
  ScopedLogCapture log;
  done = false;
  row->ShowStar(9, true, [&] { done = true; });
  Step(60);
  EXPECT_TRUE(done);
  EXPECT_EQ(row->Count(), 0);
  EXPECT_EQ(Scales(), std::vector<float>(5, 0.f));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "StarController 'Stars': 9 stars asked for, 5 there"));
}

// The game's own star: every frame of its clip changes the picture, and once the star has
// settled nothing is drawn again.
TEST_F(StarsTest, ALightingStarIsDrawnWhileItsClipRunsAndNotOnceItRests) {
  std::string err;
  auto renderer = render::OffscreenRenderer::Create(1080, 1920, &err);
  ASSERT_TRUE(renderer) << err;
  render::DrawList list;
  const auto draw = [&] {
    Step();
    ui::UISystem::Current().BuildDrawList(list);
    return renderer->Render(list);
  };
  row->StarTemplate = scenes::StarTemplate(56);
  row->Init(1, false);
  for (int i = 0; i < 4; ++i) draw();
  ASSERT_FALSE(draw());  // at rest

  row->Set(1);
  const float clip = row->UIStars[0]->AnimationTime();
  ASSERT_GT(clip, 0);
  int drawn = 0;
  const int frames = static_cast<int>(clip / kDt);
  for (int i = 0; i < frames; ++i) drawn += draw() ? 1 : 0;
  EXPECT_EQ(drawn, frames);
  draw();  // the switch-off frame
  EXPECT_FALSE(draw());
  EXPECT_FALSE(draw());
}

}  // namespace
