// The animation player: clips sampled forwards, backwards and paused at frame-exact times, the
// UI's tracks, what bad clips and speeds do, and the play and pose helpers the stars use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiAnimation.h"
#include "game/util/AnimationExtensions.h"

using namespace engine;
using anim::Animation;
using anim::AnimationClip;

namespace {

constexpr float kDt = 0.25f;  // exact in binary, so times land on keys exactly

// One second, x scale 0 → 1 linearly (y and z follow at 1).
std::shared_ptr<AnimationClip> Ramp(anim::WrapMode wrap = anim::WrapMode::Once) {
  auto clip = std::make_shared<AnimationClip>("Ramp", 1.f, wrap);
  clip->Add(anim::ScaleTrack("", {{0, {0, 1, 1}}, {1, {1, 1, 1}}}));
  return clip;
}

struct AnimationTest : ::testing::Test {
  World world;
  GameObject* go = nullptr;
  Animation* a = nullptr;
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    go = GameObject::Create("Star");
    a = go->AddComponent<Animation>();
    a->AddClip(Ramp());
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  float X() const { return go->transform()->localScale.x; }
  // x after each of `n` frames.
  std::vector<float> Frames(int n) {
    std::vector<float> xs;
    for (int i = 0; i < n; ++i) {
      world.Step(kDt);
      xs.push_back(X());
    }
    return xs;
  }
};

TEST_F(AnimationTest, ForwardsBackwardsAndPausedAtFrameExactTimes) {
  struct Case {
    const char* name;
    double startAt;  // normalised; < 0 keeps the state where it stands (0)
    float speed;
    std::vector<float> xs;
    bool stillMoving;
  };
  const Case cases[] = {
      {"forwards from the start, held at the end", -1, 1, {0.25f, 0.5f, 0.75f, 1, 1, 1}, false},
      {"backwards from the end, held at the start", 1, -1, {0.75f, 0.5f, 0.25f, 0, 0, 0}, false},
      {"half speed", -1, 0.5f, {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f}, true},
      {"paused in the middle", 0.5, 0, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a->state()->time = 0;
    a->speed = c.speed;
    ASSERT_TRUE(a->Play({}, c.startAt));
    EXPECT_EQ(Frames(6), c.xs);
    EXPECT_EQ(a->IsPlaying(), c.stillMoving);
  }
}

TEST_F(AnimationTest, AHeldOrDisabledPlayerWritesNothingAndGoesOnWhereItStopped) {
  a->Play();
  world.Step(kDt);
  a->speed = 0;
  world.Step(kDt);
  go->transform()->localScale.x = 9;  // someone else's value: a paused player leaves it alone
  world.Step(kDt);
  EXPECT_EQ(X(), 9);

  a->speed = 1;
  a->SetEnabled(false);
  world.Step(kDt);
  EXPECT_EQ(X(), 9);
  EXPECT_DOUBLE_EQ(a->state()->time, 0.25);
  a->SetEnabled(true);
  world.Step(kDt);
  EXPECT_FLOAT_EQ(X(), 0.5f);
  EXPECT_DOUBLE_EQ(a->state()->normalizedTime(), 0.5);
}

TEST_F(AnimationTest, ALoopStartsAgainForwardsButBackwardsStopsAtTheStart) {
  auto* loop = GameObject::Create("Loop")->AddComponent<Animation>();
  loop->AddClip(Ramp(anim::WrapMode::Loop));
  loop->Play({}, 0.5);
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    world.Step(kDt);
    xs.push_back(loop->transform()->localScale.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{0.75f, 0, 0.25f, 0.5f}));
  EXPECT_DOUBLE_EQ(loop->state()->normalizedTime(), 1.5);  // cycles count on

  loop->state()->time = 0.5;
  loop->speed = -1;
  world.Step(kDt);
  world.Step(kDt);
  world.Step(kDt);
  EXPECT_EQ(loop->transform()->localScale.x, 0);
  EXPECT_EQ(loop->state()->time, 0);
}

TEST_F(AnimationTest, KeysEaseAndUiTracksWriteTheirComponentsBelowThePlayer) {
  ui::CreateCanvas("Canvas");
  GameObject* root = ui::CreateUIObject("Root");
  GameObject* face = ui::CreateUIObject("Face", root);
  auto* image = face->AddComponent<ui::Image>();
  auto* group = root->AddComponent<ui::CanvasGroup>();
  auto lit = std::make_shared<render::Sprite>();
  auto dark = std::make_shared<render::Sprite>();

  auto clip = std::make_shared<AnimationClip>("Glow", 1.f);
  clip->Add(ui::GroupAlphaTrack("", {{0, 0}, {1, 1}}));
  clip->Add(ui::ColorTrack("Face", {{0, Color{1, 0, 0, 1}}, {1, Color{0, 0, 1, 0.5f}}}));
  clip->Add(ui::SpriteTrack("Face", {{0, dark}, {0.5f, lit}}));
  clip->Add(anim::RotationTrack("Face", {{0, 0, Ease::InQuad}, {1, 90}}));
  clip->Add(anim::PositionTrack("Face", {{0, {0, 0, 0}}, {1, {10, 20, 0}}}));
  auto* player = root->AddComponent<Animation>();
  player->AddClip(clip);
  player->Play();

  world.Step(kDt);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  EXPECT_FLOAT_EQ(image->color.r, 0.75f);
  EXPECT_FLOAT_EQ(image->color.a, 0.875f);
  EXPECT_EQ(image->sprite, dark);
  EXPECT_FLOAT_EQ(face->transform()->localEulerZ, 90 * EaseValue(Ease::InQuad, 0.25f));
  world.Step(kDt);
  EXPECT_EQ(image->sprite, lit);  // a frame shows from its own time on
  EXPECT_FLOAT_EQ(face->transform()->localPosition.y, 10);

  // Alpha alone keeps the colour's other channels.
  auto fade = std::make_shared<AnimationClip>("Fade", 1.f);
  fade->Add(ui::GraphicAlphaTrack("", {{0, 1}, {1, 0}}));
  auto* fader = face->AddComponent<Animation>();
  fader->AddClip(fade);
  player->Stop();
  fader->Play({}, 0.5);
  world.Step(0);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_FLOAT_EQ(image->color.b, 0.5f);
}

TEST_F(AnimationTest, BadClipsAndSpeedsAreNamedAndNeverCrash) {
  ScopedLogCapture log;
  // A track without keys could never write: it is left out, and the clip says so.
  auto empty = std::make_shared<AnimationClip>("Empty", 1.f);
  empty->Add(anim::ScaleTrack("", {}));
  EXPECT_TRUE(empty->tracks.empty());
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Warning, "'Empty': the scale track has no keys"));

  // No length: the pose is the first key's, the normalised time 0.
  auto flat = std::make_shared<AnimationClip>("Flat", std::numeric_limits<float>::quiet_NaN());
  flat->Add(anim::ScaleTrack("", {{0, {3, 3, 3}}}));
  auto* still = GameObject::Create("Still")->AddComponent<Animation>();
  still->AddClip(flat);
  still->AddClip(nullptr);
  still->Play({}, 1);
  world.Step(kDt);
  EXPECT_EQ(still->transform()->localScale.x, 3);
  EXPECT_EQ(still->state()->normalizedTime(), 0);
  EXPECT_FALSE(still->IsPlaying());

  // A speed that is not a number holds the pose, with one warning.
  a->Play({}, 0.5);
  a->speed = std::numeric_limits<float>::quiet_NaN();
  world.Step(kDt);
  world.Step(kDt);
  EXPECT_FLOAT_EQ(X(), 0.5f);
  EXPECT_EQ(log->Count(LogLevel::Warning, "Animation 'Star': its speed is not a number; it holds"), 1);

  // A track whose object is missing is named once; the others still play.
  auto lost = std::make_shared<AnimationClip>("Lost", 1.f);
  lost->Add(anim::ScaleTrack("Nowhere", {{0, {1, 1, 1}}, {1, {2, 2, 2}}}));
  lost->Add(anim::RotationTrack("", {{0, 0}, {1, 40}}));
  auto* p = GameObject::Create("Seeker")->AddComponent<Animation>();
  p->AddClip(lost);
  p->Play();
  world.Step(kDt);
  world.Step(kDt);
  EXPECT_FLOAT_EQ(p->transform()->localEulerZ, 20);
  EXPECT_EQ(log->Count(LogLevel::Warning,
                       "Animation 'Seeker': clip 'Lost' finds nothing to take its scale track at 'Nowhere'"),
            1);
  EXPECT_FALSE(p->Play("Missing"));
}

TEST_F(AnimationTest, PlayGoesOnOrRunsBackFromTheEndAndToTestPosesAtOnce) {
  // A pose without a frame: the pose is there before the next frame is drawn, and holds.
  a->SetEnabled(false);
  AnimationExtensions::ToTest(a, 0.25f);
  EXPECT_TRUE(a->enabled());
  EXPECT_EQ(a->speed, 0);
  EXPECT_FLOAT_EQ(X(), 0.25f);
  world.Step(kDt);
  EXPECT_FLOAT_EQ(X(), 0.25f);

  // Forwards from where it stands.
  AnimationExtensions::Play(a);
  EXPECT_EQ(a->speed, 1);
  EXPECT_EQ(Frames(4), (std::vector<float>{0.5f, 0.75f, 1, 1}));

  // Backwards: from the end, whatever the time was, down to the start and no further.
  AnimationExtensions::ToTest(a, 0.5f);
  AnimationExtensions::Play(a, true);
  EXPECT_EQ(a->speed, -1);
  EXPECT_EQ(Frames(5), (std::vector<float>{0.75f, 0.5f, 0.25f, 0, 0}));
  EXPECT_DOUBLE_EQ(a->state()->normalizedTime(), 0);

  AnimationExtensions::ToTest(a, -3);  // before the start is the start
  EXPECT_EQ(X(), 0);
  AnimationExtensions::Play(nullptr);
  AnimationExtensions::ToTest(nullptr);
}

}  // namespace
