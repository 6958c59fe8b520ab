// Cost of the tween manager's per-frame pass with 10,000 tweens running at once.
// `per_tween` is the time of one frame divided by the number of tweens in it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

void Report(benchmark::State& state, int perFrame) {
  // An inverted rate prints as seconds per tween (shown in ns).
  state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * perFrame,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::vector<Transform*> MakeTransforms(int n) {
  std::vector<Transform*> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back(GameObject::Create("T")->transform());
  return out;
}

// Engine shortcuts: scale, local x and rotation on transforms, endless yoyo loops so the count
// stays at 10,000.
void BM_ShortcutTweens(benchmark::State& state) {
  World world;
  Tweens& tweens = Tweens::Current();
  auto ts = MakeTransforms(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    const float d = 0.5f + static_cast<float>(i % 17) * 0.1f;
    switch (i % 3) {
      case 0: TweenScale(ts[i], 1.5f, d).SetLoops(-1, LoopType::Yoyo); break;
      case 1: TweenLocalMoveX(ts[i], 100, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine); break;
      case 2: TweenLocalRotateZ(ts[i], 90, d).SetLoops(-1).SetEase(Ease::OutBack); break;
    }
  }
  tweens.Update(kFrame, kFrame);
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  if (tweens.ActiveCount() != kTweens) state.SkipWithError("tweens ended early");
  Report(state, kTweens);
}
BENCHMARK(BM_ShortcutTweens);

// Getter/setter tweens (two std::function calls each per frame), with an update callback.
void BM_GenericTweens(benchmark::State& state) {
  World world;
  Tweens& tweens = Tweens::Current();
  std::vector<float> values(kTweens, 0.f);
  float sink = 0;
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 10.f, 1.f + static_cast<float>(i % 7) * 0.1f)
        .SetLoops(-1, LoopType::Yoyo)
        .OnUpdate([v, &sink] { sink += *v; });
  }
  tweens.Update(kFrame, kFrame);
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  benchmark::DoNotOptimize(sink);
  Report(state, kTweens);
}
BENCHMARK(BM_GenericTweens);

// Sequences of two tweens and an interval (as the UI's pulsing and swinging widgets build them):
// 5,000 sequences, 10,000 tweens.
void BM_SequencedTweens(benchmark::State& state) {
  World world;
  Tweens& tweens = Tweens::Current();
  auto ts = MakeTransforms(kTweens / 2);
  for (Transform* t : ts) {
    tweens.NewSequence()
        .Append(TweenLocalRotateZ(t, 15, 0.25f).SetEase(Ease::InOutSine))
        .Append(TweenLocalRotateZ(t, -15, 0.25f).SetEase(Ease::InOutSine))
        .AppendInterval(0.5f)
        .SetLoops(-1)
        .SetTarget(t);
  }
  tweens.Update(kFrame, kFrame);
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  Report(state, kTweens);
}
BENCHMARK(BM_SequencedTweens);

// Churn: 10,000 short tweens made, run to their end and discarded, every frame one batch.
void BM_CreateRunAndDiscard(benchmark::State& state) {
  World world;
  Tweens& tweens = Tweens::Current();
  auto ts = MakeTransforms(kTweens);
  for (auto _ : state) {
    for (Transform* t : ts) TweenScale(t, 2.f, 0.01f);
    tweens.Update(kFrame, kFrame);
  }
  Report(state, kTweens);
}
BENCHMARK(BM_CreateRunAndDiscard);

}  // namespace

BENCHMARK_MAIN();
