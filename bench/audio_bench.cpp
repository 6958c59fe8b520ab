// Cost of one device callback: the software mixer on a buffer, no device. The game's worst moment is a
// burst of overlapping effect one-shots over the music, all through mixer groups; loud enough, the
// burst keeps the output limiter at work on every frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/internal/AudioMix.h"
#include "tools/synth/Mixing.h"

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

// The game's music as the build makes it, streamed from its Ogg file, and the same piece as 16-bit
// WAV, mapped as the music was before and the effects still are.
AudioClipPtr GameMusic(bool streamed) {
  const std::string ogg = std::string(TILES_BUILD_DIR) + "/assets/audio/music_game.ogg";
  AudioClipPtr clip = AudioClip::Load(ogg);
  if (!clip || streamed) return clip;
  const std::vector<float> samples = clip->Samples();
  const std::string wav =
      (std::filesystem::temp_directory_path() / ("tiles_bench_music_" + std::to_string(::getpid()) + ".wav")).string();
  {
    std::ofstream f(wav, std::ios::binary);
    auto put = [&f](uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) f.put(static_cast<char>(v >> (8 * i)));
    };
    const uint32_t channels = static_cast<uint32_t>(clip->channels()), data = static_cast<uint32_t>(samples.size() * 2);
    f << "RIFF";
    put(36 + data, 4);
    f << "WAVEfmt ";
    put(16, 4), put(1, 2), put(channels, 2), put(44100, 4), put(44100 * channels * 2, 4), put(channels * 2, 2);
    put(16, 2);
    f << "data";
    put(data, 4);
    for (float x : samples) put(static_cast<uint16_t>(synth::ToPcm(x)), 2);
  }
  clip = AudioClip::Load(wav);
  std::filesystem::remove(wav);  // the mapping keeps the pages
  return clip;
}

// arg: 0 the music mapped from WAV, 1 streamed from Ogg. The loop plays on across the iterations,
// through its wrap; `buffer_%` is the callback's share of the buffer's own duration.
void BM_MixMusic(benchmark::State& state) {
  const bool streamed = state.range(0) == 1;
  const MixFormat fmt{44100, 2};
  constexpr int kFrames = 512;
  auto mixer = AudioMixer::Create("MainMixer");
  auto music = mixer->AddGroup("Music", mixer->AddGroup("Master"));
  Voice bgm;
  bgm.clip = GameMusic(streamed);
  if (!bgm.clip) {
    state.SkipWithError("no music in the build's assets");
    return;
  }
  bgm.group = music;
  bgm.loop = true;
  std::vector<Voice> voices;
  voices.push_back(bgm);
  std::vector<float> out(kFrames * 2);
  SoftLimiter limiter;
  MixVoices(voices, out.data(), kFrames, fmt, limiter);  // the decoder opens at the first buffer
  for (auto _ : state) {
    MixVoices(voices, out.data(), kFrames, fmt, limiter);
    benchmark::DoNotOptimize(out.data());
  }
  const double bufferSeconds = static_cast<double>(kFrames) / fmt.frequency;
  state.counters["buffer_%"] = benchmark::Counter(static_cast<double>(state.iterations()) * bufferSeconds / 100,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(streamed ? "streamed Ogg" : "mapped WAV");
}

}  // namespace

BENCHMARK(BM_MixMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_MixOneShots)
    ->Args({16, 44100, 5})
    ->Args({16, 48000, 5})
    ->Args({1, 44100, 5})
    ->Args({16, 44100, 80})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
