// The animation step of one frame with 100 players running at once, each a looping clip of
// scale, rotation and a canvas group's alpha on UI objects. `per_object` is the time of the
// step divided by the number of players.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiAnimation.h"

using namespace engine;

namespace {

constexpr int kObjects = 100;
constexpr float kFrame = 1.0f / 60.0f;

void BM_AnimationStep(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  ui::Canvas* canvas = ui::CreateCanvas("Canvas");
  auto clip = std::make_shared<anim::AnimationClip>("Pulse", 1.2f, anim::WrapMode::Loop);
  clip->Add(anim::ScaleTrack("", {{0, {1, 1, 1}}, {0.3f, {1.2f, 1.2f, 1}, Ease::OutQuad}, {1.2f, {1, 1, 1}}}));
  clip->Add(anim::RotationTrack("", {{0, -5}, {0.6f, 5}, {1.2f, -5}}));
  clip->Add(ui::GroupAlphaTrack("", {{0, 0.4f}, {0.6f, 1}, {1.2f, 0.4f}}));
  auto& system = anim::AnimationSystem::Current();
  for (int i = 0; i < kObjects; ++i) {
    GameObject* go = ui::CreateUIObject("Star", canvas->gameObject());
    go->AddComponent<ui::CanvasGroup>();
    auto* a = go->AddComponent<anim::Animation>();
    a->AddClip(clip);
    a->Play({}, (i % 10) / 10.0);
  }
  system.StepAll(kFrame);
  for (auto _ : state) system.StepAll(kFrame);
  if (system.Count() != kObjects) state.SkipWithError("players went missing");
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_AnimationStep);

}  // namespace

BENCHMARK_MAIN();
