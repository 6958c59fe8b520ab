// Music streamed from Ogg Vorbis files: mixed as the device mixes it, from files made by the
// synthesiser's own encoder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/OggStream.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tools/synth/Ogg.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 512;  // the device's buffer

// A stereo loop whose every partial fits a whole number of periods into it, so it joins seamlessly
// as made; quiet enough that the output limiter leaves it as it is.
synth::Clip LoopClip(int frames) {
  synth::Clip c;
  c.channels = 2;
  c.pcm.resize(static_cast<size_t>(frames) * 2);
  const double turns[2][2] = {{220.0, 331.0}, {165.0, 440.0}};  // about these many hertz
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / frames;
    for (int ch = 0; ch < 2; ++ch) {
      double x = 0;
      for (double hz : turns[ch]) x += 0.1 * std::sin(2 * M_PI * std::round(hz * frames / kRate) * t);
      c.pcm[static_cast<size_t>(i) * 2 + ch] = synth::ToPcm(static_cast<float>(x));
    }
  }
  return c;
}

std::string Bytes(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A WAV file of one silent frame.
std::string WavFile() {
  std::string b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](uint32_t v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
  };
  b += "RIFF";
  u32(38);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(2);
  u16(0);
  return b;
}

// Where each Ogg page starts.
std::vector<size_t> Pages(const std::string& ogg) {
  std::vector<size_t> at;
  for (size_t p = ogg.find("OggS"); p != std::string::npos; p = ogg.find("OggS", p + 1)) at.push_back(p);
  return at;
}

// The last frame a page completes.
int64_t Granule(const std::string& ogg, size_t page) {
  int64_t g = 0;
  for (int i = 7; i >= 0; --i) g = g << 8 | static_cast<uint8_t>(ogg[page + 6 + static_cast<size_t>(i)]);
  return g;
}

struct OggStreamTest : ::testing::Test {
  ScopedLogCapture logs;
  World world;
  AudioEngine& audio = AudioEngine::Current();
  fs::path dir = fs::temp_directory_path() / ("tiles_ogg_" + std::to_string(::getpid()));
  static constexpr int kFrames = 3 * kRate;
  std::string good = Bytes(synth::EncodeOgg(LoopClip(kFrames), "loop.ogg"));

  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string p = (dir / name).string();
    Put(p, bytes);
    return p;
  }
  AudioSource* Loop(const AudioClipPtr& clip) {
    auto* s = GameObject::Create("Music")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
    s->Play();
    return s;
  }
  // `frames` of the device's output, mixed a buffer at a time as its callback does.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int at = 0; at < frames; at += kBuffer) audio.Render(out.data() + at * 2, std::min(kBuffer, frames - at));
    return out;
  }
  std::vector<std::string> Warnings() { return logs.sink().Texts(LogLevel::Warning); }
};

TEST_F(OggStreamTest, AStreamedLoopJoinsSeamlesslyRoundAfterRound) {
  const AudioClipPtr clip = AudioClip::Load(Write("loop.ogg", good));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->encoding(), AudioClip::Encoding::Streamed);
  EXPECT_EQ(clip->name(), "loop");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), kRate);
  ASSERT_EQ(clip->frames(), kFrames);  // not a frame of padding at either end
  const std::vector<float> decoded = clip->Samples();
  const synth::Clip made = LoopClip(kFrames);
  for (size_t i = 0; i < decoded.size(); i += 97) ASSERT_NEAR(decoded[i], made.pcm[i] / 32768.f, 0.05f) << i;

  Loop(clip);
  const std::vector<float> out = Mix(3 * kFrames);
  // Round after round the stream is the clip from its start: no gap, no repeat, no step.
  for (int i = 0; i < 3 * kFrames; ++i)
    for (int ch = 0; ch < 2; ++ch)
      ASSERT_EQ(out[static_cast<size_t>(i) * 2 + ch], decoded[static_cast<size_t>(i % kFrames) * 2 + ch])
          << "frame " << i << " channel " << ch;
  // And the clip's last frame leads into its first as any frame into the next.
  for (int ch = 0; ch < 2; ++ch) {
    double steps = 0;
    for (int i = 1; i < kFrames; ++i) {
      const double d = decoded[static_cast<size_t>(i) * 2 + ch] - decoded[static_cast<size_t>(i - 1) * 2 + ch];
      steps += d * d;
    }
    const double join = out[static_cast<size_t>(kFrames) * 2 + ch] - out[static_cast<size_t>(kFrames - 1) * 2 + ch];
    EXPECT_LE(std::abs(join), 4 * std::sqrt(steps / kFrames)) << "channel " << ch;
  }
  EXPECT_TRUE(Warnings().empty());
}

// The null backend keeps time without decoding; a device taking over later, a seek or a muted
// stretch find the decoder where the voice is by then. The file may be replaced meanwhile: a
// rebuilt set is renamed over the old one.
TEST_F(OggStreamTest, TheDecoderFollowsTheVoiceWhereverItIs) {
  const std::string path = Write("loop.ogg", good);
  const AudioClipPtr clip = AudioClip::Load(path);
  ASSERT_NE(clip, nullptr);
  const std::vector<float> decoded = clip->Samples();
  fs::rename(Write("other.ogg", Bytes(synth::EncodeOgg(LoopClip(kRate), "other.ogg"))), path);

  AudioSource* s = Loop(clip);
  auto expectFrom = [&](int from, const std::vector<float>& out) {
    for (size_t i = 0; i < out.size(); ++i)
      ASSERT_EQ(out[i], decoded[(static_cast<size_t>(from) * 2 + i) % decoded.size()]) << "frame " << from + i / 2;
  };
  s->SetTime(1.5f);  // far ahead
  expectFrom(66150, Mix(4 * kBuffer));
  s->SetTime(0.25f);  // back
  expectFrom(11025, Mix(kBuffer));
  s->SetTime(2.75f);  // round the end
  expectFrom(121275, Mix(12000));
  s->SetMute(true);
  Mix(kRate / 2);
  s->SetMute(false);
  expectFrom((121275 + 12000 + kRate / 2) % kFrames, Mix(kBuffer));
  EXPECT_TRUE(Warnings().empty());
}

// Damage in the middle of a file that loaded well: the voice plays up to it, then falls silent and
// stays silent round after round, another voice of the clip is silent from the start, and the
// frame loop says so once.
TEST_F(OggStreamTest, DamageInTheStreamIsSilenceAndOneWarning) {
  const AudioClipPtr whole = AudioClip::Load(Write("whole.ogg", good));
  ASSERT_NE(whole, nullptr);
  const std::vector<float> decoded = whole->Samples();
  // A byte of a page of sound that is neither the first nor the last, past the first third.
  std::string damaged = good;
  const std::vector<size_t> pages = Pages(good);
  ASSERT_GE(pages.size(), 5u);  // the two of the headers, three of sound
  size_t page = pages[pages.size() - 2];
  for (size_t i = 3; i + 1 < pages.size(); ++i)
    if (Granule(good, pages[i - 1]) > kFrames / 3) {
      page = pages[i];
      break;
    }
  damaged[page + 100] = static_cast<char>(damaged[page + 100] ^ 0x5a);
  const std::string path = Write("damaged.ogg", damaged);
  const AudioClipPtr clip = AudioClip::Load(path);
  ASSERT_NE(clip, nullptr) << "the damage is past what loading reads";
  EXPECT_TRUE(Warnings().empty());

  Loop(clip);
  const std::vector<float> out = Mix(2 * kFrames);
  int silentFrom = 0;
  for (int i = 2 * kFrames - 1;
       i >= 0 && out[static_cast<size_t>(i) * 2] == 0 && out[static_cast<size_t>(i) * 2 + 1] == 0; --i)
    silentFrom = i;
  EXPECT_GT(silentFrom, kFrames / 4) << "it plays up to the damage";
  EXPECT_LT(silentFrom, kFrames) << "and is silent from it, round after round";
  for (int i = 0; i < silentFrom - 2 * kRate / 10; ++i)
    ASSERT_EQ(out[static_cast<size_t>(i) * 2], decoded[static_cast<size_t>(i) * 2]) << "frame " << i;

  EXPECT_TRUE(Warnings().empty()) << "the audio thread writes no log";
  world.Step(1.f / 60.f);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find(path), std::string::npos) << Warnings()[0];
  EXPECT_NE(Warnings()[0].find("stays silent"), std::string::npos) << Warnings()[0];

  Loop(clip);
  for (float x : Mix(kFrames / 2)) ASSERT_EQ(x, 0.f);
  for (int i = 0; i < 10; ++i) world.Step(1.f / 60.f);
  EXPECT_EQ(Warnings().size(), 1u);
}

// A file that cannot be played from start to end is no clip: silence, one warning naming it, and
// nothing read from where it leads. Every case is checked before a decoder ever starts on it.
TEST_F(OggStreamTest, AFileThatIsNoWholeOggVorbisIsSilenceWithOneWarning) {
  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::vector<size_t> pages = Pages(good);
  ASSERT_GE(pages.size(), 3u);
  std::string headers = good;
  headers[pages[1] + 40] = static_cast<char>(headers[pages[1] + 40] ^ 0x21);  // the comment and codebook page
  std::string opening = good;
  opening[pages[2] + 100] = static_cast<char>(opening[pages[2] + 100] ^ 0x21);  // the first page of sound
  struct Case {
    const char* file;
    std::function<void(const std::string& path)> make;
  } cases[] = {
      {"missing.ogg", [](const std::string&) {}},
      {"empty.ogg", [](const std::string& p) { Put(p, ""); }},
      {"half.ogg", [&](const std::string& p) { Put(p, good.substr(0, good.size() / 2)); }},
      {"short_by_one.ogg", [&](const std::string& p) { Put(p, good.substr(0, good.size() - 1)); }},
      {"headers_only.ogg", [&](const std::string& p) { Put(p, good.substr(0, pages[2])); }},
      {"noise.ogg", [&](const std::string& p) { Put(p, noise); }},
      {"noise_after_magic.ogg", [&](const std::string& p) { Put(p, "OggS" + noise); }},
      {"damaged_headers.ogg", [&](const std::string& p) { Put(p, headers); }},
      {"damaged_opening.ogg", [&](const std::string& p) { Put(p, opening); }},
      {"wave.ogg", [](const std::string& p) { Put(p, WavFile()); }},
      {"link.ogg", [&](const std::string& p) { fs::create_symlink(Write("target.ogg", good), p); }},
      {"huge.ogg",
       [&](const std::string& p) {
         Put(p, good);
         fs::resize_file(p, OggSource::kMaxBytes + 1);  // sparse: nothing more is written
       }},
      {"folder.ogg", [](const std::string& p) { fs::create_directory(p); }},
      {"pipe.ogg", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (dir / c.file).string();
    c.make(path);
    logs->Clear();
    const AudioClipPtr clip = AudioClip::Load(path);
    EXPECT_EQ(clip, nullptr);
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
  }
  // A null clip plays as nothing.
  AudioSource* s = Loop(nullptr);
  EXPECT_FALSE(s->IsPlaying());
  for (float x : Mix(kBuffer)) ASSERT_EQ(x, 0.f);
}

}  // namespace
