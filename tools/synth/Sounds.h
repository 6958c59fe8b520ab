#pragma once
// The game's eight sounds. The music is three pieces for zheng over a soft reed drone, all on the
// D pentatonic scale: the start screen spare and airy with a xiao, the lobby warm with a walking low
// string, the game steadier, with a pulse of drum and wood block to tap along to. The effects keep
// to the same instruments and the same scale.
#include <stdexcept>
#include <vector>

#include "tools/synth/Format.h"
#include "tools/synth/Mixing.h"

namespace synth {

// A loop of `bars` bars at `bpm`, with room for the last notes to ring on before they are folded back.
struct LoopFrame {
  double bpm;
  int bars;
  double Beat() const { return 60.0 / bpm; }
  double Eighth() const { return Beat() / 2; }
  double Bar() const { return Beat() * 4; }
  size_t Frames() const { return ToSamples(Bar() * bars); }
  Mix MakeMix() const { return Mix(Frames() + ToSamples(10.0), Frames()); }
  // A melody that doesn't fill its bars would drift against the others and against the loop.
  Score Parse(std::string_view text, int stepsPerBar = 8) const {
    Score s = ParseScore(text, Bar() / stepsPerBar);
    if (s.steps != bars * stepsPerBar) throw std::logic_error("score does not fill its bars");
    return s;
  }
};

// 羽 mode on B, 60 beats a minute, eight bars: a xiao line with long breaths between phrases, a zheng
// that opens the piece and answers from high up, a drone moving only twice.
inline Stereo MusicStart() {
  const LoopFrame f{60.0, 8};
  Mix mix = f.MakeMix();
  const Score xiao = f.Parse(R"(
    0 0 0 0 0 0 0 0    | 3/ - - 5 6 - - -   | 5 6 1' 6~ - - 3 -  | 2~ - - - - - 0 0 |
    0 0 3 5 6 - 1' -   | 2' - 1' 6 5~ - - - | 3 - 5 3 2 - 1 -    | 6,~ - - - - - 0 0 )");
  const Score zheng = f.Parse(R"(
    6,,! - 3, - 6, - 3 - | 0 0 0 0 0 0 0 0    | 0 0 0 0 0 0 0 0    | 0 0 0 0 0 0 6'? 5'? |
    3'~ - - - 0 0 0 0    | 0 0 0 0 0 0 0 0    | 0 0 0 0 0 0 6? 5?  | 0 0 0 0 5, - 3, -   )");
  const Score bass = f.Parse(R"(
    0 0 0 0 0 0 0 0    | 0 0 0 0 0 0 0 0    | 6,, - - - - - - -  | 0 0 0 0 0 0 0 0 |
    1, - - - - - - -   | 0 0 0 0 0 0 0 0    | 2, - - - - - - -   | 0 0 0 0 0 0 0 0 )");
  PlayXiao(mix, xiao, 0.0, 0, {0.55f, 0.1f, 0.2f, 0.45f}, 101);
  PlayZheng(mix, zheng, 0.0, 0, {0.5f, 4.0f, 0.15f}, {0.6f, 0.0f, 0.45f, 0.35f}, 102);
  PlayZheng(mix, bass, 0.0, 0, {0.35f, 4.5f, 0.2f}, {0.45f, -0.1f, 0.0f, 0.25f}, 103);
  const double b = f.Bar();
  PlayPad(mix, {{0, 4 * b, {-15, -8, -3}}, {4 * b, 2 * b, {-12, -5}}, {6 * b, 2 * b, {-10, -3}}}, 3.0,
          {0.065f, 0.0f, 0.0f, 0.3f}, 104);
  return FinishLoop(mix, f.Frames(), {0.75, 0.35f, 2500.0, 0.6f, 3.4, 4500.0, 0.03, 1.25, 0.8f});
}

// 宫 mode on D, 80 beats a minute, twelve bars: the zheng sings over a low string walking root, fifth,
// octave, fifth; the xiao joins for the second half.
inline Stereo MusicLobby() {
  const LoopFrame f{80.0, 12};
  Mix mix = f.MakeMix();
  const Score melody = f.Parse(R"(
    1'! - 6 5 3 - 5 -  | 6 5 3 2 1~ - - -   | 6, 1 2 3 2 - 1 6,  | 3/ - - - 0 0 5 6   |
    2'! - 1' 6 5 - 6 1' | 2' - 3' 2' 1'~ - 6 - | 5 - 6 5 3 - 2 3  | 5~ - - - 0 0 0 0   |
    3'/ - 2' 1' 6 - 1' - | 2' 1' 6 5 6~ - - - | 5 6 1' 2' 3' - 2' 1' | 2'~ - - - 1' 6 5 6 )");
  const Score walk = f.Parse(R"(
    1,, - 5,, - 1, - 5,, - | 1,, - 5,, - 1, - 5,, - | 6,, - 3, - 6, - 3, - | 6,, - 3, - 6, - 3, - |
    2,, - 6,, - 2, - 6,, - | 2,, - 6,, - 2, - 6,, - | 5,, - 2, - 5, - 2, - | 5,, - 2, - 5, - 2, - |
    6,, - 3, - 6, - 3, - | 6,, - 3, - 6, - 3, - | 5,, - 2, - 5, - 2, - | 5,, - 2, - 5, - 2, - )");
  const Score xiao = f.Parse(R"(
    0 0 0 0 0 0 0 0 | 0 0 0 0 0 0 0 0 | 0 0 0 0 0 0 0 0 | 0 0 0 0 0 0 0 0 |
    0 0 0 0 0 0 0 0 | 0 0 0 0 0 0 0 0 | 0 0 0 0 0 0 0 0 | 0 0 0 0 0 0 0 0 |
    6 - - - 5 - - - | 3 - - - 2 - 3 - | 5 - - - 6 - - - | 5~ - - - - - 0 0 )");
  PlayZheng(mix, melody, 0.0, 0, {0.55f, 3.0f, 0.14f}, {0.6f, 0.05f, 0.25f, 0.3f}, 201);
  PlayZheng(mix, walk, 0.0, 0, {0.3f, 1.6f, 0.2f, 3.0, 0.01, 0.15f}, {0.32f, -0.2f, 0.0f, 0.2f}, 202);
  PlayXiao(mix, xiao, 0.0, 0, {0.32f, -0.25f, 0.1f, 0.4f}, 203);
  const double b = f.Bar();
  PlayPad(mix,
          {{0, 2 * b, {-12, -5}},
           {2 * b, 2 * b, {-15, -8}},
           {4 * b, 2 * b, {-10, -3}},
           {6 * b, 2 * b, {-17, -10}},
           {8 * b, 2 * b, {-15, -8}},
           {10 * b, 2 * b, {-17, -10}}},
          2.5, {0.08f, 0.0f, 0.0f, 0.25f}, 204);
  return FinishLoop(mix, f.Frames(), {1.125, 0.25f, 2800.0, 0.5f, 2.6, 5000.0, 0.02, 1.0, 0.7f});
}

// 徵-coloured, 100 beats a minute, twelve bars: running eighths on the zheng, a muted low string on
// every eighth, a soft drum on one and three and a wood block on two and four.
inline Stereo MusicGame() {
  const LoopFrame f{100.0, 12};
  Mix mix = f.MakeMix();
  const Score melody = f.Parse(R"(
    5 6 1' 2' 3' - 2' 1'  | 6 1' 5 - 3 - 5 -      | 6 - 3' 2' 1' 6 5 6 | 3~ - - - 2 3 5 6 |
    2' - 1' 2' 3' 5' 3' 2' | 1' 6 5 6 2'~ - - -   | 5 6 5 3 2 3 5 6    | 5~ - - - 0 0 5 6 |
    1' - 6 1' 2' - 3'/ -  | 5' - 3' 2' 1'~ - 6 - | 5 6 1' 6 5 3 2 3   | 2 - 3 - 1 - 2 3  )");
  const Score ostinato = f.Parse(R"(
    1,,! 5,, 1, 5,, 1,, 5,, 1, 5,, | 1,,! 5,, 1, 5,, 1,, 5,, 1, 5,, |
    6,,! 3, 6, 3, 6,, 3, 6, 3,     | 6,,! 3, 6, 3, 6,, 3, 6, 3,     |
    2,,! 6,, 2, 6,, 2,, 6,, 2, 6,, | 2,,! 6,, 2, 6,, 2,, 6,, 2, 6,, |
    5,,! 2, 5, 2, 5,, 2, 5, 2,     | 5,,! 2, 5, 2, 5,, 2, 5, 2,     |
    1,,! 5,, 1, 5,, 1,, 5,, 1, 5,, | 1,,! 5,, 1, 5,, 1,, 5,, 1, 5,, |
    5,,! 2, 5, 2, 5,, 2, 5, 2,     | 5,,! 2, 5, 2, 5,, 2, 5, 2,     )");
  PlayZheng(mix, melody, 0.0, 0, {0.6f, 2.4f, 0.13f, 5.0, 0.006}, {0.62f, 0.05f, 0.18f, 0.25f}, 301);
  PlayZheng(mix, ostinato, 0.0, 0, {0.25f, 0.7f, 0.22f, 1.5, 0.004, 0.15f}, {0.3f, -0.15f, 0.0f, 0.12f}, 302);
  const double beat = f.Beat();
  Rng rng(303);
  for (int bt = 0; bt < f.bars * 4; ++bt) {
    const double t = bt * beat + 0.004 * rng.Bipolar();
    if (bt % 2 == 0) {
      const float accent = bt % 4 == 0 ? 1.0f : 0.7f;
      mix.Add(Drum(62.0, 0.45, 0.7f * accent, SeedOf(304, static_cast<uint64_t>(bt))), std::max(0.0, t),
              {0.5f, 0.0f, 0.0f, 0.12f});
    } else {
      mix.Add(Wood(1180.0, 0.08, 1.0f, SeedOf(305, static_cast<uint64_t>(bt))), std::max(0.0, t),
              {0.09f, 0.3f, 0.0f, 0.2f});
    }
  }
  const double b = f.Bar();
  PlayPad(mix,
          {{0, 2 * b, {-12, -5}},
           {2 * b, 2 * b, {-15, -8}},
           {4 * b, 2 * b, {-10, -3}},
           {6 * b, 2 * b, {-17, -10}},
           {8 * b, 2 * b, {-12, -5}},
           {10 * b, 2 * b, {-17, -10}}},
          2.0, {0.065f, 0.0f, 0.0f, 0.2f}, 306);
  return FinishLoop(mix, f.Frames(), {0.45, 0.2f, 3000.0, 0.5f, 2.0, 5500.0, 0.015, 0.9, 0.6f});
}

// A soft knock on wood.
inline std::vector<float> Click() {
  Mix mix(ToSamples(0.065), 0);
  mix.Add(Wood(1050.0, 0.065, 1.0f, 401), 0.0, {});
  return FinishOneShot(mix, {}, 0.02);
}

// A bright struck A5 (徵 of D): it sits on top of every piece.
inline std::vector<float> TileBlack() {
  Mix mix(ToSamples(0.7), 0);
  mix.Add(StruckString(PitchHz(19), 0.7, 1.0f, 501), 0.0, {});
  return FinishOneShot(mix, {}, 0.2);
}

// A dull thud: a low knock with a puff of dark noise, over in a moment.
inline std::vector<float> TileWhite() {
  const double seconds = 0.16;
  const size_t n = ToSamples(seconds);
  std::vector<float> thud(n);
  Rng rng(601);
  Biquad dark = Biquad::LowPass(320.0, 0.8);
  double phase = 0.0, body = 1.0, puff = 1.0;
  const double kBody = std::exp(-kDt / 0.045), kPuff = std::exp(-kDt / 0.015);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    phase += 85.0 * (1.0 + 0.8 * std::exp(-t / 0.02)) * kDt;
    thud[i] = static_cast<float>(body * Sine(phase) + 0.9 * puff * dark.Tick(rng.Bipolar()));
    body *= kBody;
    puff *= kPuff;
  }
  Mix mix(n, 0);
  mix.Add(thud, 0.0, {});
  return FinishOneShot(mix, {}, 0.05);
}

// A zheng glissando up the scale (刮奏) opening onto a high octave with a chime in it.
inline std::vector<float> Win() {
  const double seconds = 2.6;
  Mix mix(ToSamples(seconds), 0);
  static constexpr int kRun[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
  double t = 0.0, gap = 0.055;
  uint64_t k = 0;
  for (int semis : kRun) {
    Pluck p;
    p.freq = PitchHz(semis);
    p.amp = 0.45f + 0.04f * static_cast<float>(k);
    p.t60 = 1.4;
    p.brightness = 0.65f;
    p.seed = SeedOf(701, k++);
    mix.Add(Zheng(p), t, {0.8f, -0.5f + 0.1f * static_cast<float>(k), 0.15f, 0.3f});
    t += gap;
    gap *= 0.9;
  }
  const double top = t + 0.06;
  for (int semis : {12, 19, 24}) {
    Pluck p;
    p.freq = PitchHz(semis);
    p.amp = semis == 24 ? 1.0f : 0.7f;
    p.t60 = 2.8;
    p.brightness = 0.6f;
    p.ornament = semis == 24 ? Ornament::Vibrato : Ornament::None;
    p.seed = SeedOf(702, static_cast<uint64_t>(semis));
    mix.Add(Zheng(p), top, {0.9f, 0.0f, 0.25f, 0.35f});
  }
  mix.Add(Chime(PitchHz(24), 2.0, 1.0f), top + 0.01, {0.25f, 0.0f, 0.3f, 0.4f});
  return FinishOneShot(mix, {0.24, 0.3f, 3500.0, 0.5f, 2.0, 5000.0, 0.02, 1.0, 0.5f}, 0.6);
}

// Three muted notes falling to the 宫, which slips down further, over a low gong.
inline std::vector<float> Lose() {
  const double seconds = 1.9;
  Mix mix(ToSamples(seconds), 0);
  static constexpr int kFall[] = {7, 4, 2, 0};
  double t = 0.0;
  uint64_t k = 0;
  for (int semis : kFall) {
    const bool last = semis == 0;
    Pluck p;
    p.freq = PitchHz(semis);
    p.amp = last ? 1.0f : 0.75f;
    p.t60 = last ? 1.8 : 0.9;
    p.brightness = 0.15f;
    p.position = 0.22f;
    p.ornament = last ? Ornament::SlideDown : Ornament::None;
    p.bend = PentatonicStepDown(semis);
    p.noteSeconds = 0.55;
    p.seed = SeedOf(801, k++);
    mix.Add(Zheng(p), t, {0.8f, 0.0f, 0.0f, 0.25f});
    t += 0.2;
  }
  mix.Add(Gong(PitchHz(-12), 1.3, 1.0f, 802), 0.6, {0.6f, 0.0f, 0.0f, 0.3f});
  return FinishOneShot(mix, {0.3, 0.2f, 2000.0, 0.5f, 1.8, 3500.0, 0.02, 1.0, 0.5f}, 0.5);
}

// How loud each sound sits. Music as loud as a tile tap heard over a second (about -18.5 dB RMS), so
// neither buries the other; the click quietest.
inline Level LevelOf(SoundRole role) {
  switch (role) {
    case SoundRole::ButtonClick: return {0.55f};
    case SoundRole::MusicStart:
    case SoundRole::MusicLobby:
    case SoundRole::MusicGame: return {0.85f, 0.119f, 0.65f};
    case SoundRole::GameWon: return {0.85f};
    case SoundRole::GameLost: return {0.85f};
    case SoundRole::BlackTile: return {0.8f};
    case SoundRole::WhiteTile: return {0.8f};
  }
  return {};
}

inline Clip RenderSound(SoundRole role) {
  const Level level = LevelOf(role);
  switch (role) {
    case SoundRole::ButtonClick: return ToClip(Click(), level);
    case SoundRole::MusicStart: return ToClip(MusicStart(), level);
    case SoundRole::MusicLobby: return ToClip(MusicLobby(), level);
    case SoundRole::MusicGame: return ToClip(MusicGame(), level);
    case SoundRole::GameWon: return ToClip(Win(), level);
    case SoundRole::GameLost: return ToClip(Lose(), level);
    case SoundRole::BlackTile: return ToClip(TileBlack(), level);
    case SoundRole::WhiteTile: return ToClip(TileWhite(), level);
  }
  throw std::logic_error("unknown sound role");
}

}  // namespace synth
