// The synthesised sound set, read back from the files the synthesiser writes. The files are made
// into a temporary folder by the same writer the build runs, so the suite never depends on whether
// the build has made its own copy yet.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/synth/Format.h"
#include "tools/synth/Writer.h"

namespace {

namespace fs = std::filesystem;
using synth::LengthClass;
using synth::SoundFile;

// What a file holds, read back by readers of the test's own rather than the engine's.
struct Wav {
  bool ok = false;
  bool ogg = false;
  std::string problem;
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<float> samples;  // interleaved, full scale = 1
  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
  float At(size_t frame, int ch) const {
    return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(ch)];
  }
};

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return {};
  std::vector<uint8_t> b(static_cast<size_t>(f.tellg()));
  f.seekg(0);
  f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return b;
}

Wav ReadWav(const fs::path& path) {
  Wav w;
  const std::vector<uint8_t> b = ReadBytes(path);
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    w.problem = "not a RIFF/WAVE file";
    return w;
  }
  if (Le(b, 4, 4) + 8 != b.size()) {
    w.problem = "RIFF size does not match the file";
    return w;
  }
  bool haveFmt = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    const size_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > b.size()) {
      w.problem = "chunk " + id + " runs past the end";
      return w;
    }
    if (id == "fmt " && size >= 16) {
      w.format = static_cast<int>(Le(b, body, 2));
      w.channels = static_cast<int>(Le(b, body + 2, 2));
      w.rate = static_cast<int>(Le(b, body + 4, 4));
      w.bits = static_cast<int>(Le(b, body + 14, 2));
      haveFmt = true;
    } else if (id == "data" && haveFmt && w.bits == 16) {
      w.samples.resize(size / 2);
      const uint8_t* p = b.data() + body;
      float* out = w.samples.data();
      for (size_t i = 0; i < size / 2; ++i) {
        out[i] = static_cast<float>(static_cast<int16_t>(p[2 * i] | (p[2 * i + 1] << 8))) / 32768.0f;
      }
      w.ok = true;
    }
    at = body + size + (size & 1);
  }
  if (!w.ok) w.problem = "no fmt chunk followed by 16-bit data";
  return w;
}

// The music through libvorbisfile's own file reader, decoded whole.
Wav ReadOgg(const fs::path& path) {
  Wav w;
  w.ogg = true;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    w.problem = "not an Ogg Vorbis file";
    return w;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  w.channels = info->channels;
  w.rate = static_cast<int>(info->rate);
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &link);
    if (n == 0) break;
    if (n < 0) {
      w.problem = "damaged Vorbis data";
      ov_clear(&vf);
      return w;
    }
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < w.channels; ++c) w.samples.push_back(pcm[c][i]);
  }
  w.ok = ov_streams(&vf) == 1 && ov_pcm_total(&vf, -1) == static_cast<ogg_int64_t>(w.Frames());
  if (!w.ok) w.problem = "the stream's length disagrees with what it decodes to";
  ov_clear(&vf);
  return w;
}

Wav ReadSound(const fs::path& path) { return path.extension() == ".ogg" ? ReadOgg(path) : ReadWav(path); }

bool IsLoop(const SoundFile& f) { return f.length == LengthClass::Loop; }
const std::vector<SoundFile> kMade = synth::MadeSounds();

class SoundSetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = fs::temp_directory_path() / ("tiles_soundset_" + std::to_string(::getpid()));
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
    wavs_.clear();
  }

  // Writes the chosen sounds once per run and reads them back.
  static void Prepare(const std::function<bool(const SoundFile&)>& which) {
    std::vector<SoundFile> missing;
    for (const SoundFile& f : kMade) {
      if (which(f) && !wavs_.count(f.fileName)) missing.push_back(f);
    }
    if (missing.empty()) return;
    std::string error;
    ASSERT_TRUE(synth::WriteSounds(folder_, missing, error)) << error;
    for (const SoundFile& f : missing) wavs_[f.fileName] = ReadSound(folder_ / f.fileName);
  }
  static const Wav& Get(const SoundFile& f) { return wavs_.at(f.fileName); }

  static inline fs::path folder_;
  static inline std::map<std::string_view, Wav> wavs_;
};

// The effects are 16-bit PCM WAV files, mapped and heard at once; the music is Ogg Vorbis.
TEST_F(SoundSetTest, EveryEffectIsA16BitPcmWavAndTheMusicOggVorbisOfItsLengthClass) {
  Prepare([](const SoundFile&) { return true; });
  for (const SoundFile& f : kMade) {
    SCOPED_TRACE(std::string(f.fileName));
    const Wav& w = Get(f);
    ASSERT_TRUE(w.ok) << w.problem;
    EXPECT_EQ(w.ogg, IsLoop(f));
    if (!w.ogg) {
      EXPECT_EQ(w.format, 1);
      EXPECT_EQ(w.bits, 16);
    }
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.channels, f.channels);
    const synth::SecondsRange range = synth::LengthRange(f.length);
    EXPECT_GE(w.Seconds(), range.min);
    EXPECT_LE(w.Seconds(), range.max);
  }
}

TEST_F(SoundSetTest, PeaksStayUnderMinusOneDecibelWithoutDcAndNoClipIsSilent) {
  Prepare([](const SoundFile&) { return true; });
  for (const SoundFile& f : kMade) {
    SCOPED_TRACE(std::string(f.fileName));
    const Wav& w = Get(f);
    ASSERT_TRUE(w.ok) << w.problem;
    float peak = 0;
    for (float x : w.samples) peak = std::max(peak, std::abs(x));
    EXPECT_LE(peak, 0.891f);
    EXPECT_GE(peak, 0.25f);
    for (int ch = 0; ch < w.channels; ++ch) {
      double mean = 0;
      for (size_t i = 0; i < w.Frames(); ++i) mean += w.At(i, ch);
      EXPECT_LT(std::abs(mean / static_cast<double>(w.Frames())), 1e-3) << "channel " << ch;
    }
  }
}

// An effect must neither start with a step (a click as it begins) nor be cut off while sounding.
TEST_F(SoundSetTest, EffectsRampUpFromSilenceAndEndInSilence) {
  Prepare([](const SoundFile& f) { return !IsLoop(f); });
  for (const SoundFile& f : kMade) {
    if (IsLoop(f)) continue;
    SCOPED_TRACE(std::string(f.fileName));
    const Wav& w = Get(f);
    ASSERT_TRUE(w.ok) << w.problem;
    ASSERT_GT(w.Frames(), 441u);
    float peak = 0, opening = 0, closing = 0;
    for (size_t i = 0; i < w.Frames(); ++i) peak = std::max(peak, std::abs(w.At(i, 0)));
    for (size_t i = 0; i < 22; ++i) opening = std::max(opening, std::abs(w.At(i, 0)));  // first 0.5 ms
    for (size_t i = w.Frames() - 44; i < w.Frames(); ++i) closing = std::max(closing, std::abs(w.At(i, 0)));
    EXPECT_LT(std::abs(w.At(0, 0)), 1e-3f);
    EXPECT_LT(opening, 0.2f * peak) << "no attack ramp";
    EXPECT_LT(closing, 0.01f * peak) << "cut off while sounding";
    EXPECT_LT(std::abs(w.At(w.Frames() - 1, 0)), 1e-3f);
  }
}

// Played on repeat, the step from the last frame to the first must look like any other step: no
// jump, no kink, and no dip in loudness (a loop faded out and in would pass the first two). Read as
// the player hears it, after compression.
TEST_F(SoundSetTest, MusicLoopsJoinSeamlessly) {
  Prepare(IsLoop);
  for (const SoundFile& f : kMade) {
    if (!IsLoop(f)) continue;
    const Wav& w = Get(f);
    ASSERT_TRUE(w.ok) << w.problem;
    const size_t n = w.Frames();
    for (int ch = 0; ch < w.channels; ++ch) {
      SCOPED_TRACE(std::string(f.fileName) + " channel " + std::to_string(ch));
      // One period and a few frames of the next, as the player hears it on repeat.
      std::vector<double> x(n + 2);
      for (size_t i = 0; i < n + 2; ++i) x[i] = w.At(i % n, ch);
      const double* p = x.data();
      double d1 = 0, d2 = 0, all = 0;
      for (size_t i = 2; i < n; ++i) {
        const double step = p[i] - p[i - 1], kink = p[i] - 2 * p[i - 1] + p[i - 2];
        d1 += step * step;
        d2 += kink * kink;
        all += p[i] * p[i];
      }
      const double rmsStep = std::sqrt(d1 / static_cast<double>(n)), rmsKink = std::sqrt(d2 / static_cast<double>(n));
      EXPECT_LE(std::abs(p[n] - p[n - 1]), 4 * rmsStep + 1e-4) << "jump at the join";
      EXPECT_LE(std::abs(p[n] - 2 * p[n - 1] + p[n - 2]), 4 * rmsKink + 1e-4) << "kink at the join";
      EXPECT_LE(std::abs(p[n + 1] - 2 * p[n] + p[n - 1]), 4 * rmsKink + 1e-4) << "kink after the join";
      const size_t quarter = 11025;  // a quarter of a second each side
      double around = 0;
      for (size_t i = n - quarter; i < n; ++i) around += p[i] * p[i];
      for (size_t i = 0; i < quarter; ++i) around += p[i] * p[i];
      EXPECT_GE(std::sqrt(around / (2 * quarter)), 0.2 * std::sqrt(all / static_cast<double>(n))) << "dip at the join";
    }
  }
}

// The music is as loud as a tile tap heard over a second, so that neither buries the other.
TEST_F(SoundSetTest, MusicIsAsLoudAsATapHeardOverASecond) {
  auto needed = [](const SoundFile& f) { return IsLoop(f) || f.role == synth::SoundRole::BlackTile; };
  Prepare(needed);
  auto rms = [](const Wav& w, size_t frames) {
    double sq = 0;
    for (size_t i = 0; i < std::min(frames, w.Frames()) * static_cast<size_t>(w.channels); ++i)
      sq += w.samples[i] * w.samples[i];
    return std::sqrt(sq / static_cast<double>(frames * static_cast<size_t>(w.channels)));
  };
  const Wav& tap = Get(synth::FindSound(synth::SoundRole::BlackTile));
  ASSERT_TRUE(tap.ok) << tap.problem;
  const double tapDb = 20 * std::log10(rms(tap, 44100));
  for (const SoundFile& f : kMade) {
    if (!IsLoop(f)) continue;
    const Wav& w = Get(f);
    ASSERT_TRUE(w.ok) << w.problem;
    EXPECT_NEAR(20 * std::log10(rms(w, w.Frames())), tapDb, 1.5) << f.fileName;
  }
}

// Builds must be reproducible: a second rendering gives the same bytes as the written file.
TEST_F(SoundSetTest, RenderingTwiceGivesTheSameBytes) {
  auto cheap = [](const SoundFile& f) { return !IsLoop(f) || f.role == synth::SoundRole::MusicGame; };
  Prepare(cheap);
  for (const SoundFile& f : kMade) {
    if (!cheap(f)) continue;
    SCOPED_TRACE(std::string(f.fileName));
    EXPECT_TRUE(ReadBytes(folder_ / f.fileName) == synth::Encode(f, synth::RenderSound(f.role)));
  }
}

// Compression keeps the music: what the file decodes to is the rendered piece, sample for sample in
// place, with only a little noise beside it (a shifted, swapped or resampled stream is far off).
TEST_F(SoundSetTest, TheCompressedMusicDecodesToTheRenderedPiece) {
  const SoundFile& f = synth::FindSound(synth::SoundRole::MusicGame);
  Prepare([&](const SoundFile& g) { return g.role == f.role; });
  const Wav& w = Get(f);
  ASSERT_TRUE(w.ok) << w.problem;
  const synth::Clip rendered = synth::RenderSound(f.role);
  ASSERT_EQ(w.samples.size(), rendered.pcm.size());
  double signal = 0, noise = 0;
  for (size_t i = 0; i < w.samples.size(); ++i) {
    const double x = rendered.pcm[i] / 32768.0, d = w.samples[i] - x;
    signal += x * x;
    noise += d * d;
  }
  EXPECT_GT(10 * std::log10(signal / noise), 20.0);
}

// What no scene plays is not made, and a rebuilt folder holds the current set alone: the install
// copies the whole folder.
TEST(SoundSetWriter, LeavesOutWhatIsNotMadeAndClearsEarlierSets) {
  EXPECT_FALSE(sounds::IsMade(synth::FindSound(synth::SoundRole::MusicStart)));
  const fs::path folder = fs::temp_directory_path() / ("tiles_soundset_prune_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const char* old : {"music_start.wav", "music_lobby.wav", "click.wav.tmp"}) std::ofstream(folder / old) << "old";
  std::ofstream(folder / "notes.txt") << "kept";
  std::vector<SoundFile> effects;
  for (const SoundFile& f : kMade)
    if (!IsLoop(f)) effects.push_back(f);
  std::string error;
  // The whole set would render the music too; the clearing is the same after any list.
  ASSERT_TRUE(synth::WriteSounds(folder, effects, error)) << error;
  ASSERT_TRUE(synth::ClearOtherSounds(folder, effects));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> want{"notes.txt"};
  for (const SoundFile& f : effects) want.emplace_back(f.fileName);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names, want);
  fs::remove_all(folder);
}

TEST(SoundSetWriter, ReportsAFolderItCannotCreate) {
  const fs::path file = fs::temp_directory_path() / ("tiles_soundset_file_" + std::to_string(::getpid()));
  std::ofstream(file) << "not a folder";
  std::string error;
  EXPECT_FALSE(synth::WriteSoundSet(file / "audio", error));
  EXPECT_NE(error.find("cannot create folder"), std::string::npos) << error;
  fs::remove(file);
}

}  // namespace
