#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/SoftLimiter.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tools/synth/Format.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

// A mono clip whose every sample differs, so a wrong offset or a lost voice shows in the output.
AudioClipPtr Ramp(const std::string& name, int frames, float peak = 0.25f) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = peak * static_cast<float>(i + 1) / frames;
  return AudioClip::Create(name, std::move(s), 1, kRate);
}

AudioClipPtr Seconds(const std::string& name, float seconds) {
  return Ramp(name, static_cast<int>(std::lround(seconds * kRate)));
}

struct AudioTest : ::testing::Test {
  ScopedLogCapture logs;
  World world;
  AudioEngine& audio = AudioEngine::Current();

  AudioSource* Source(const std::string& name) { return GameObject::Create(name)->AddComponent<AudioSource>(); }

  // The device callback's own mixing, into a stereo buffer at the clip rate (so a gain of 1 is exact).
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, -99.f);
    audio.Render(out.data(), frames);
    return out;
  }
  void StepSeconds(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) world.Step(1.f / 60.f);
  }
};

// ---------------------------------------------------------------------------------------------
// Mixer groups and exposed parameters

TEST_F(AudioTest, GroupFadersScaleTheirSourcesAndChildren) {
  ASSERT_EQ(audio.format().frequency, kRate);
  ASSERT_EQ(audio.format().channels, 2);
  auto mixer = AudioMixer::Create("MainMixer");
  auto master = mixer->AddGroup("Master");
  auto sfx = mixer->AddGroup("SFX", master);
  ASSERT_TRUE(mixer->Expose("Master", master));
  ASSERT_TRUE(mixer->Expose("SFXVolume", sfx));
  auto clip = Ramp("tap", 64);

  struct Case {
    float masterDb, sfxDb, gain;
  } cases[] = {
      {0, 0, 1.f},                  // unity passes samples unchanged
      {0, -80, 0.f},                // −80 dB is silence
      {0, -120, 0.f},               // and so is anything below it
      {-80, 0, 0.f},                // a parent's fader silences its children
      {0, -6.0206f, 0.5f},          // half the amplitude
      {-6.0206f, -6.0206f, 0.25f},  // faders multiply down the tree
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Master " << c.masterDb << " dB, SFX " << c.sfxDb << " dB");
    AudioSource* s = Source("Sfx");
    s->SetClip(clip);
    s->SetOutputAudioMixerGroup(sfx);
    s->Play();
    // Set after Play: a fader acts on sounds already playing.
    ASSERT_TRUE(mixer->SetFloat("Master", c.masterDb));
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", c.sfxDb));
    float read = 1;
    ASSERT_TRUE(mixer->GetFloat("SFXVolume", read));
    EXPECT_EQ(read, c.sfxDb);
    auto out = Mix(64);
    for (int i = 0; i < 64; ++i) {
      const float want = clip->sample(i, 0) * c.gain;
      ASSERT_NEAR(out[2 * i], want, 1e-5f) << "frame " << i;
      ASSERT_EQ(out[2 * i + 1], out[2 * i]) << "mono reaches both channels";
      if (c.gain == 1.f) { ASSERT_EQ(out[2 * i], clip->sample(i, 0)); }
    }
    Destroy(s->gameObject());
    world.Step(1.f / 60.f);
  }
}

TEST_F(AudioTest, UnknownParameterWarnsAndChangesNothing) {
  auto mixer = AudioMixer::Create("MainMixer");
  auto master = mixer->AddGroup("Master");
  mixer->Expose("Master", master);
  ASSERT_TRUE(mixer->SetFloat("Master", -10.f));
  float v = 123.f;
  EXPECT_FALSE(mixer->SetFloat("Musik", -80.f));
  EXPECT_FALSE(mixer->GetFloat("Musik", v));
  EXPECT_EQ(v, 123.f);
  EXPECT_EQ(logs->Count(LogLevel::Warning, "Audio mixer 'MainMixer' has no exposed parameter 'Musik'"), 2);
  ASSERT_TRUE(mixer->GetFloat("Master", v));
  EXPECT_EQ(v, -10.f);
  // A group of another mixer is refused the same way.
  auto other = AudioMixer::Create("Other")->AddGroup("Master");
  EXPECT_FALSE(mixer->Expose("Stray", other));
  EXPECT_EQ(mixer->AddGroup("Child", other), nullptr);
  EXPECT_EQ(mixer->exposedParameters(), std::vector<std::string>{"Master"});
}

// ---------------------------------------------------------------------------------------------
// Sources

TEST_F(AudioTest, MutedSourcePlaysNothingButStillCountsAsPlaying) {
  auto clip = Seconds("music", 0.5f);
  AudioSource* s = Source("Music");
  s->SetClip(clip);
  s->SetMute(true);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  auto out = Mix(256);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.f; }));
  EXPECT_TRUE(s->IsPlaying());
  // Unmuting is heard at once, from where the muted sound had got to.
  s->SetMute(false);
  out = Mix(1);
  EXPECT_EQ(out[0], clip->sample(256, 0));
  s->SetMute(true);
  // A muted sound keeps time and ends when it would have.
  StepSeconds(0.45);
  EXPECT_TRUE(s->IsPlaying());
  StepSeconds(0.1);
  EXPECT_FALSE(s->IsPlaying());
  auto plays = audio.log().Find(AudioEventKind::Play, "music", s);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].mute);
  EXPECT_EQ(plays[0].gain, 0.f);
}

TEST_F(AudioTest, OneShotsInARowOverlapAndSum) {
  auto clip = Ramp("tile_black", 400);
  AudioSource* s = Source("Sfx");
  s->PlayOneShot(clip);
  auto first = Mix(100);
  s->PlayOneShot(clip);
  auto overlap = Mix(100);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(first[2 * i], clip->sample(i, 0));
    ASSERT_FLOAT_EQ(overlap[2 * i], clip->sample(100 + i, 0) + clip->sample(i, 0)) << "frame " << i;
  }
  EXPECT_EQ(audio.log().Count(AudioEventKind::PlayOneShot, "tile_black", s), 2);
  // The volume scale of each one-shot applies on top of the source's volume.
  s->Stop();
  s->SetVolume(0.5f);
  s->PlayOneShot(clip, 0.5f);
  EXPECT_FLOAT_EQ(Mix(1)[0], clip->sample(0, 0) * 0.25f);
}

TEST_F(AudioTest, OneTimeSoundEndsByItselfAfterItsLength) {
  auto clip = Seconds("lose", 0.5f);
  AudioSource* s = Source("Sfx");
  s->SetClip(clip);
  s->Play();
  s->PlayOneShot(Seconds("tap", 0.25f));
  StepSeconds(0.3);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->time(), 0.3f, 1e-3f);
  EXPECT_EQ(audio.log().Count(AudioEventKind::End, "tap", s), 1);
  StepSeconds(0.25);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->time(), 0.f);
  EXPECT_EQ(audio.log().Count(AudioEventKind::End, "lose", s), 1);
  EXPECT_EQ(audio.voiceCount(), 0u);
  // Through the mixer too: the end of the clip is followed by silence, not a repeat.
  s->Play();
  auto out = Mix(static_cast<int>(clip->frames()) + 10);
  EXPECT_EQ(out[2 * (clip->frames() - 1)], clip->sample(clip->frames() - 1, 0));
  EXPECT_EQ(out[2 * clip->frames()], 0.f);
  world.Step(1.f / 60.f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingAndWraps) {
  auto clip = Seconds("music_game", 0.5f);
  AudioSource* s = Source("Music");
  s->SetClip(clip);
  s->SetLoop(true);
  s->Play();
  StepSeconds(2.1);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
  EXPECT_EQ(audio.log().Count(AudioEventKind::End), 0);
  // Switching loop off lets the sound end at its next end.
  s->SetLoop(false);
  StepSeconds(0.5);
  EXPECT_FALSE(s->IsPlaying());
  // Through the mixer: the last frame runs straight into the first, again and again.
  auto shortLoop = Ramp("loop", 100);
  AudioSource* l = Source("Loop");
  l->SetClip(shortLoop);
  l->SetLoop(true);
  l->Play();
  auto out = Mix(250);
  for (int i = 0; i < 250; ++i) ASSERT_EQ(out[2 * i], shortLoop->sample(i % 100, 0)) << "frame " << i;
  EXPECT_TRUE(l->IsPlaying());
}

TEST_F(AudioTest, StopPauseAndDisableCoverOneShotsToo) {
  auto clip = Seconds("win", 1.f);
  AudioSource* s = Source("Sfx");
  s->SetClip(clip);
  s->Play();
  s->PlayOneShot(clip);
  StepSeconds(0.2);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  StepSeconds(2.0);  // paused sounds hold still
  EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
  auto out = Mix(32);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.f; }));
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(audio.voiceCount(), 0u);

  s->Play();
  s->PlayOneShot(clip);
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(audio.voiceCount(), 0u);
  s->Play();  // a disabled source warns and stays silent
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(logs->ContainsSubstring(LogLevel::Warning, "Can not play a disabled audio source"));
  // Turned back on, playOnAwake starts the clip again.
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  // A destroyed source leaves nothing behind.
  Destroy(s->gameObject());
  world.Step(1.f / 60.f);
  EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioTest, RecordingBackendLogsEveryPlayWithItsSourceClipVolumeAndMute) {
  auto mixer = AudioMixer::Create("MainMixer");
  auto master = mixer->AddGroup("Master");
  auto sfxGroup = mixer->AddGroup("SFX", master);
  mixer->Expose("SFX", sfxGroup);
  mixer->SetFloat("SFX", -6.0206f);
  auto music = Source("Music");
  auto sfx = Source("Sfx");
  sfx->SetOutputAudioMixerGroup(sfxGroup);
  auto lose = Seconds("lose", 1.f);
  music->SetClip(Seconds("music_game", 1.f));
  music->SetLoop(true);
  music->Play();
  world.Step(1.f / 60.f);
  music->Stop();
  sfx->SetVolume(0.8f);
  sfx->PlayOneShot(lose, 0.5f);

  const AudioEventLog& log = audio.log();
  EXPECT_EQ(log.Count(AudioEventKind::PlayOneShot, "lose", sfx), 1);
  EXPECT_EQ(log.Count(AudioEventKind::PlayOneShot, "lose", music), 0);
  EXPECT_EQ(log.CountStarts("music_game", music), 1);
  EXPECT_EQ(log.Count(AudioEventKind::Stop, {}, music), 1);
  ASSERT_EQ(log.events().size(), 3u);
  EXPECT_EQ(log.events()[0].kind, AudioEventKind::Play);
  EXPECT_TRUE(log.events()[0].loop);
  const AudioEvent& e = log.events()[2];
  EXPECT_EQ(e.sourceName, "Sfx");
  EXPECT_EQ(e.clip, lose);
  EXPECT_FLOAT_EQ(e.volume, 0.8f);
  EXPECT_FLOAT_EQ(e.volumeScale, 0.5f);
  EXPECT_FALSE(e.mute);
  EXPECT_EQ(e.group, "SFX");
  EXPECT_NEAR(e.gain, 0.8f * 0.5f * 0.5f, 1e-4f);
  EXPECT_EQ(e.frame, 1);
}

TEST_F(AudioTest, PlayClipAtPointCleansUpAfterItself) {
  auto* s = AudioSource::PlayClipAtPoint(Seconds("win", 0.1f), Vec3{1, 2, 0}, 0.5f);
  ASSERT_NE(s, nullptr);
  Ref<GameObject> go(s->gameObject());
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(audio.log().CountStarts("win"), 1);
  StepSeconds(0.2);
  EXPECT_FALSE(go);
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vec3{}), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Clips from files

struct WavSpec {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = kRate;
  uint16_t bits = 16;
};

std::string WavBytes(const WavSpec& f, const std::string& payload) {
  std::string b;
  auto u16 = [&](uint32_t v) { b.push_back(char(v & 0xff)), b.push_back(char((v >> 8) & 0xff)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
  b += "RIFF";
  u32(static_cast<uint32_t>(36 + payload.size()));
  b += "WAVEfmt ";
  u32(16);
  u16(f.tag);
  u16(f.channels);
  u32(f.rate);
  u32(f.rate * f.channels * f.bits / 8);
  u16(f.channels * f.bits / 8);
  u16(f.bits);
  b += "data";
  u32(static_cast<uint32_t>(payload.size()));
  return b + payload;
}

struct ClipFileTest : AudioTest {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tiles_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string p = (dir / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

TEST_F(ClipFileTest, ReadsPcmAndFloatWav) {
  // 16-bit stereo: two frames.
  std::string pcm16;
  for (int16_t v : {int16_t(16384), int16_t(-32768), int16_t(0), int16_t(32767)})
    pcm16.push_back(char(v & 0xff)), pcm16.push_back(char((v >> 8) & 0xff));
  auto clip = AudioClip::Load(Write("tap.wav", WavBytes({1, 2, 22050, 16}, pcm16)));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "tap");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->frames(), 2);
  EXPECT_FLOAT_EQ(clip->length(), 2.f / 22050);
  EXPECT_EQ(clip->Samples(), (std::vector<float>{0.5f, -1.f, 0.f, 32767 / 32768.f}));
  // Kept as stored: 16-bit samples are never widened to floats.
  EXPECT_EQ(clip->encoding(), AudioClip::Encoding::Int16);

  std::string pcm8{char(0), char(128), char(192)};
  auto c8 = AudioClip::Load(Write("u8.wav", WavBytes({1, 1, kRate, 8}, pcm8)));
  ASSERT_NE(c8, nullptr);
  EXPECT_EQ(c8->Samples(), (std::vector<float>{-1.f, 0.f, 0.5f}));

  float fl[2] = {0.25f, -0.75f};
  auto cf = AudioClip::Load(Write("f.wav", WavBytes({3, 1, kRate, 32}, std::string(reinterpret_cast<char*>(fl), 8))));
  ASSERT_NE(cf, nullptr);
  EXPECT_EQ(cf->Samples(), (std::vector<float>{0.25f, -0.75f}));
}

TEST_F(ClipFileTest, AFileClipMixesItsOwnSamplesEvenAfterItsFileIsReplaced) {
  std::string pcm;
  std::vector<float> want;
  for (int i = 0; i < 600; ++i) {
    const int16_t v = static_cast<int16_t>(i * 13 - 3900);
    pcm.push_back(char(v & 0xff)), pcm.push_back(char((v >> 8) & 0xff));
    want.push_back(v / 32768.f);
  }
  const std::string path = Write("ramp.wav", WavBytes({1, 1, kRate, 16}, pcm));
  auto clip = AudioClip::Load(path);
  ASSERT_NE(clip, nullptr);
  // A rebuilt sound set renames new files over the old ones; a clip still plays what it loaded.
  fs::rename(Write("new.wav", WavBytes({1, 1, kRate, 16}, std::string(1200, '\x40'))), path);
  fs::remove(path);
  Source("Sfx")->PlayOneShot(clip);
  const std::vector<float> out = Mix(600);
  for (int i = 0; i < 600; ++i) ASSERT_EQ(out[2 * i], want[static_cast<std::size_t>(i)]) << "frame " << i;
}

TEST_F(ClipFileTest, MissingOrNonAudioFileGivesWarningAndNullClip) {
  const std::string good = WavBytes({}, std::string(8, '\0'));
  struct Case {
    const char* file;
    std::string bytes;  // not written when empty: the file is missing
  } cases[] = {
      {"missing.wav", ""},
      {"notes.wav", "this is not a sound\n"},
      {"short.wav", "RIFF"},
      {"nodata.wav", good.substr(0, 36)},
      {"adpcm.wav", WavBytes({2, 1, kRate, 4}, "abcd")},
      {"zero_channels.wav", WavBytes({1, 0, kRate, 16}, "abcd")},
      {"huge_chunk.wav", good.substr(0, 12) + "fmt " + std::string("\xff\xff\xff\x7f", 4) + "xx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = c.bytes.empty() ? (dir / c.file).string() : Write(c.file, c.bytes);
    logs->Clear();
    auto clip = AudioClip::Load(path);
    EXPECT_EQ(clip, nullptr);
    EXPECT_TRUE(logs->ContainsSubstring(LogLevel::Warning, path));
  }
  // A null clip plays as nothing.
  AudioSource* s = Source("Sfx");
  s->SetClip(AudioClip::LoadAsset("no_such_sound.wav"));
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(audio.log().CountStarts(), 0);
  // A data chunk cut short plays what it holds.
  auto cut = AudioClip::Load(Write("cut.wav", good.substr(0, good.size() - 3)));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->frames(), 2);
}

TEST_F(AudioTest, TheGameSoundSetLoads) {
  const fs::path folder = fs::path(Application::assetsPath()) / "audio";
  if (!fs::exists(folder / synth::kSoundSet[0].fileName)) GTEST_SKIP() << "no sound set in " << folder;
  for (const synth::SoundFile& f : synth::kSoundSet) {
    if (!sounds::IsMade(f)) continue;
    SCOPED_TRACE(std::string(f.fileName));
    auto clip = AudioClip::LoadAsset(std::string(f.fileName));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), synth::kSampleRate);
    EXPECT_EQ(clip->channels(), f.channels);
    // The music streams; an effect is mapped as stored, ready at once.
    EXPECT_EQ(clip->encoding(), sounds::IsStreamed(f) ? AudioClip::Encoding::Streamed : AudioClip::Encoding::Int16);
    const auto range = synth::LengthRange(f.length);
    EXPECT_GE(clip->length(), range.min);
    EXPECT_LE(clip->length(), range.max);
  }
}

// ---------------------------------------------------------------------------------------------
// The output limiter

TEST(SoftLimiter, BendsOnlyWhatPassesTheKneeAndComesBackToRest) {
  SoftLimiter limiter;
  auto run = [&](std::vector<float> frames) {
    limiter.Process(frames.data(), static_cast<int>(frames.size() / 2), 2, kRate);
    return frames;
  };
  const std::vector<float> quiet{0.1f, -0.3f, SoftLimiter::kKnee, -SoftLimiter::kKnee, 0.f, 0.5f};
  EXPECT_EQ(run(quiet), quiet) << "below the knee nothing changes";

  // Far past full scale, and a fault upstream: everything ends under the ceiling, a frame's channels
  // share one gain, and what cannot be sound (not a number, infinite, absurdly large) is silence.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const auto loud = run({4.f, 1.f, -50.f, 0.5f, 1e30f, -1e30f, nan, 0.2f, inf, -inf, 0.95f, -0.95f});
  for (float x : loud) EXPECT_LE(std::abs(x), SoftLimiter::kCeiling);
  EXPECT_FLOAT_EQ(loud[1], loud[0] / 4);
  EXPECT_FLOAT_EQ(loud[3], -loud[2] / 100);
  EXPECT_LT(loud[7], 0.2f * 0.02f) << "the gain holds after a peak and recovers only over the release";
  for (int i : {4, 5, 6, 8, 9}) EXPECT_EQ(loud[i], 0.f) << "sample " << i;

  // The gain recovers over the release and quiet sound passes bit for bit again.
  run(std::vector<float>(static_cast<std::size_t>(2 * kRate * 3), 0.f));
  EXPECT_EQ(limiter.gain(), 1.f);
  EXPECT_EQ(run(quiet), quiet);

  // The curve rises all the way, joins the straight line at the knee and never passes the ceiling.
  float last = 0.f;
  for (float level = 0.05f; level < 100.f; level *= 1.1f) {
    const float y = SoftLimiter::Curve(level);
    EXPECT_GE(y, last) << level;
    EXPECT_LE(y, SoftLimiter::kCeiling) << level;
    last = y;
  }
  EXPECT_NEAR(SoftLimiter::Curve(SoftLimiter::kKnee + 1e-3f), SoftLimiter::kKnee + 1e-3f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// The device backend

struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
    if (const char* o = std::getenv(name.c_str())) old = o;
    ::setenv(name.c_str(), value, 1);
  }
  ~ScopedEnv() { old ? ::setenv(name.c_str(), old->c_str(), 1) : ::unsetenv(name.c_str()); }
};

TEST_F(AudioTest, NoDeviceFallsBackToTheNullBackend) {
  ScopedEnv env("SDL_AUDIODRIVER", "no_such_driver");
  AudioSource* s = Source("Sfx");
  EXPECT_FALSE(AudioEngine::UseDevice());
  EXPECT_TRUE(logs->ContainsSubstring(LogLevel::Warning, "No audio device"));
  EXPECT_FALSE(audio.IsUsingDevice());
  s->PlayOneShot(Seconds("tap", 0.1f));
  EXPECT_EQ(audio.log().CountStarts("tap"), 1);
  StepSeconds(0.2);
  EXPECT_FALSE(s->IsPlaying());
}

// A machine whose sound system has no such device: the game says so in one warning of its own, and
// the sound library, asked for a device it does not know, prints nothing of its own on the way.
TEST_F(AudioTest, AMissingDeviceIsOneWarningAndNoLibraryNoise) {
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  ScopedEnv device("AUDIODEV", "no_such_pcm_device");
  const bool console = Log::ConsoleEnabled();
  Log::SetConsoleEnabled(false);
  const std::string caught = (std::filesystem::temp_directory_path() / "tiles-audio-stderr.txt").string();
  std::fflush(stderr);
  const int saved = ::dup(2);
  std::FILE* sink = std::fopen(caught.c_str(), "w");
  ASSERT_NE(sink, nullptr);
  ::dup2(::fileno(sink), 2);
  const bool opened = AudioEngine::UseDevice();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(sink);
  Log::SetConsoleEnabled(console);
  std::ifstream in(caught);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(caught);
  if (opened) GTEST_SKIP() << "the sound system opened a device after all";
  EXPECT_EQ(printed, "");
  int warnings = 0;
  for (const LogEntry& e : logs->Entries()) warnings += e.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(logs->ContainsSubstring(LogLevel::Warning, "No audio device"));
}

// A device opened in the background: the frames go on meanwhile on the null backend, and a sound
// started before the device is there carries over to it; without a device the null backend stays.
TEST_F(AudioTest, ADeviceOpenedInTheBackgroundTakesOverTheSoundsAlreadyPlaying) {
  for (const char* driver : {"no_such_driver", "dummy"}) {
    SCOPED_TRACE(driver);
    ScopedEnv env("SDL_AUDIODRIVER", driver);
    logs->Clear();
    AudioSource* s = Source("Music");
    s->SetClip(Seconds("bgm", 30.f));
    s->Play();
    AudioEngine::UseDeviceInBackground();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.IsOpeningDevice() && std::chrono::steady_clock::now() < until) {
      world.Step(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(audio.IsOpeningDevice());
    const bool dummy = std::string(driver) == "dummy";
    if (dummy && !audio.IsUsingDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_EQ(audio.IsUsingDevice(), dummy);
    EXPECT_EQ(logs->ContainsSubstring(LogLevel::Warning, "No audio device"), !dummy);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(audio.voiceCount(), 1u);
    AudioEngine::UseNull();
    Destroy(s->gameObject());
    world.Step(1.f / 60.f);
  }
}

// SDL's dummy driver runs the real callback on its own thread at real-time pace, without a sound card.
TEST_F(AudioTest, DeviceBackendKeepsTimeOnTheAudioThread) {
  ScopedEnv env("SDL_AUDIODRIVER", "dummy");
  if (!AudioEngine::UseDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_TRUE(audio.IsUsingDevice());
  EXPECT_FALSE(audio.IsRecording());
  auto mixer = AudioMixer::Create("MainMixer");
  auto master = mixer->AddGroup("Master");
  mixer->Expose("Master", master);
  AudioSource* s = Source("Sfx");
  s->SetOutputAudioMixerGroup(master);
  s->PlayOneShot(Seconds("tap", 0.1f));
  s->PlayOneShot(Seconds("tap", 0.1f));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (s->IsPlaying() && std::chrono::steady_clock::now() < until) {
    mixer->SetFloat("Master", -20.f);  // changes while the callback runs
    s->SetVolume(0.5f);
    world.Step(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(s->IsPlaying());
  world.Step(1.f / 60.f);  // the frame loop clears what the device finished
  EXPECT_EQ(audio.voiceCount(), 0u);
  AudioEngine::UseNull();
  EXPECT_FALSE(audio.IsUsingDevice());
  EXPECT_EQ(audio.format().frequency, kRate);
}

}  // namespace
