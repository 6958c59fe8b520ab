// Cost of one device callback: the software mixer on a buffer, no device. The game's worst moment is a
// burst of overlapping effect one-shots over the music, all through mixer groups; loud enough, the
// burst keeps the output limiter at work on every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/internal/AudioMix.h"

using namespace engine;

namespace {

// 16-bit, as the game's own sounds are held.
AudioClipPtr Tone(int channels, float seconds, float amplitude = 0.05f) {
  const int frames = static_cast<int>(44100 * seconds);
  std::vector<int16_t> s(static_cast<std::size_t>(frames * channels));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(std::lround(32767 * amplitude * std::sin(static_cast<float>(i) * 0.031f)));
  return AudioClip::CreateFromInt16("tone", s, channels, 44100);
}

// args: one-shots, output rate, one-shot amplitude in percent; plus one looping stereo music voice.
void BM_MixOneShots(benchmark::State& state) {
  const int oneShots = static_cast<int>(state.range(0));
  const MixFormat fmt{static_cast<int>(state.range(1)), 2};
  const float amplitude = static_cast<float>(state.range(2)) / 100.f;
  constexpr int kFrames = 512;  // the device buffer asked for

  auto mixer = AudioMixer::Create("MainMixer");
  auto master = mixer->AddGroup("Master");
  auto sfx = mixer->AddGroup("SFX", master);
  auto music = mixer->AddGroup("Music", master);
  mixer->Expose("SFX", sfx);
  mixer->SetFloat("SFX", -6.f);

  auto effect = Tone(1, 1.0f, amplitude);
  std::vector<Voice> voices;
  for (int i = 0; i < oneShots; ++i) {
    Voice v;
    v.clip = effect;
    v.group = sfx;
    v.oneShot = true;
    v.position = i * 1000.0;  // started at different moments, all overlapping
    voices.push_back(v);
  }
  Voice bgm;
  bgm.clip = Tone(2, 30.f);
  bgm.group = music;
  bgm.loop = true;
  voices.push_back(bgm);

  std::vector<float> out(kFrames * 2);
  SoftLimiter limiter;
  for (auto _ : state) {
    MixVoices(voices, out.data(), kFrames, fmt, limiter);
    benchmark::DoNotOptimize(out.data());
    for (Voice& v : voices)
      if (v.finished) v.finished = false, v.position = 0;
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  // Share of real time the callback takes: its cost over the buffer's duration.
  state.counters["buffer_ms"] = 1000.0 * kFrames / fmt.frequency;
}

}  // namespace

BENCHMARK(BM_MixOneShots)
    ->Args({16, 44100, 5})
    ->Args({16, 48000, 5})
    ->Args({1, 44100, 5})
    ->Args({16, 44100, 80})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
