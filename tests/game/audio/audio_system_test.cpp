#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/SoftLimiter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/AudioFile.h"
#include "game/audio/AudioSourceEx.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/GameAudio.h"
#include "game/audio/SoundSet.h"
#include "game/data/PlayersDataController.h"
#include "support/SaveTestSupport.h"

using engine::AudioClipPtr;
using engine::AudioEngine;
using engine::AudioEventKind;
using engine::AudioSource;
using engine::LogLevel;

namespace {

AudioClipPtr Tone(const std::string& name, float seconds) {
  std::vector<float> s(static_cast<std::size_t>(seconds * 8000), 0.1f);
  return engine::AudioClip::Create(name, std::move(s), 1, 8000);
}

// Short synthetic clips named after their roles, so a test reads which clip went where.
std::shared_ptr<AudioConfig> TestConfig() {
  auto c = std::make_shared<AudioConfig>();
  c->通用按钮点击UI = Tone("click", 0.1f);
  c->登录界面bgm = Tone("start_bgm", 10);
  c->主界面bgm = Tone("lobby_bgm", 10);
  c->游戏界面bgm = Tone("game_bgm", 10);
  c->游戏胜利sfx = Tone("win", 1);
  c->游戏失败sfx = Tone("lose", 1);
  c->点击黑块sfx = Tone("black", 0.5f);
  c->点击白块sfx = Tone("white", 0.5f);
  return c;
}

// Plays the lobby music before its first frame, as the lobby's scene controller does.
struct LobbyStub : engine::Component {
  void Start() override { AudioMusic::播放主界面音乐(); }
};

struct AudioSystemTest : savetest::DataFolderTest {
  engine::World world;
  engine::ScopedLogCapture log;
  AudioEngine& audio = AudioEngine::Current();
  AudioSystem* sys = nullptr;

  void TearDown() override {
    world.Shutdown();  // the controller's exit save goes into the data folder while it still exists
    DataFolderTest::TearDown();
  }

  AudioSystem* Make(std::shared_ptr<AudioConfig> config = TestConfig()) {
    sys = CreateGameAudioSystem(engine::GameObject::Create("Global"), std::move(config));
    return sys;
  }
  AudioSource* music() const { return sys->musicSource.get(); }
  AudioSource* sfx() const { return sys->sfxSource.get(); }
  AudioSource* ui() const { return sys->UISource.get(); }
  float Db(const char* parameter) const {
    float db = 99;
    EXPECT_TRUE(sys->audioMixer->GetFloat(parameter, db)) << parameter;
    return db;
  }
  // The audio system's own information lines (the data controller has its own).
  std::vector<std::string> Infos() {
    std::vector<std::string> out;
    for (auto& t : log->Texts(LogLevel::Info))
      if (t.starts_with("音乐静音") || t.starts_with("音效静音")) out.push_back(t);
    return out;
  }
  std::vector<std::string> Warnings() { return log->Texts(LogLevel::Warning); }
};

using Strings = std::vector<std::string>;

TEST_F(AudioSystemTest, FactoryRoutesThreeSourcesThroughTheGameMixer) {
  Make();
  ASSERT_EQ(AudioSystem::Instance(), sys);
  EXPECT_EQ(AudioFile::AudioSystem(), sys);
  EXPECT_EQ(AudioFile::AudioConfig(), sys->AudioConfig.get());
  EXPECT_EQ(sys->audioMixer->exposedParameters().size(), 4u);
  for (const char* p : {"Master", "Music", "UI", "SFX"}) EXPECT_EQ(Db(p), 0.f) << p;
  struct {
    AudioSource* source;
    const char* group;
  } routes[] = {{music(), "Music"}, {sfx(), "SFX"}, {ui(), "UI"}};
  for (auto& r : routes) {
    ASSERT_NE(r.source, nullptr);
    ASSERT_TRUE(r.source->outputAudioMixerGroup());
    EXPECT_EQ(r.source->outputAudioMixerGroup()->name(), r.group);
    EXPECT_EQ(r.source->outputAudioMixerGroup()->parent()->name(), "Master");
    EXPECT_EQ(r.source->gameObject()->parent(), sys->gameObject());
  }
  world.Step(0.02f);
  EXPECT_TRUE(audio.log().events().empty());  // nothing plays by itself

  // A second system is a duplicate: it goes, and the factory hands back the one in charge.
  EXPECT_EQ(CreateGameAudioSystem(nullptr, TestConfig()), sys);
  world.Step(0.02f);
  EXPECT_EQ(AudioSystem::Instance(), sys);
}

TEST_F(AudioSystemTest, GameSoundSetFillsEveryClip) {
  auto config = LoadGameAudioConfig();
  const AudioClipPtr AudioConfig::*slots[] = {
      &AudioConfig::通用按钮点击UI, &AudioConfig::登录界面bgm, &AudioConfig::主界面bgm,   &AudioConfig::游戏界面bgm,
      &AudioConfig::游戏胜利sfx,    &AudioConfig::游戏失败sfx, &AudioConfig::点击黑块sfx, &AudioConfig::点击白块sfx};
  for (std::size_t i = 0; i < sounds::kSoundSet.size(); ++i) {
    const auto& f = sounds::kSoundSet[i];
    const AudioClipPtr& clip = (*config).*slots[i];
    // What no scene plays is not made: silence, without a word.
    if (!sounds::IsMade(f)) {
      EXPECT_FALSE(clip) << f.configField;
      continue;
    }
    ASSERT_TRUE(clip) << f.configField;
    EXPECT_EQ(clip->IsStreamed(), sounds::IsStreamed(f)) << f.configField;
    std::string stem(f.fileName.substr(0, f.fileName.rfind('.')));
    EXPECT_EQ(clip->name(), stem) << f.configField;
    EXPECT_EQ(clip->channels(), f.channels) << f.configField;
  }
  EXPECT_TRUE(Warnings().empty());
}

// Every group at 100, the game's music and a tap every 60 ms for 30 seconds: the taps alone pile far
// past full scale, yet no sample gets there and the peaks stay near the top; a tap at rest comes out
// as loud as the synthesiser made it.
TEST_F(AudioSystemTest, TheGameMixNeverReachesFullScaleAndATapAtRestKeepsItsLevel) {
  Make(LoadGameAudioConfig());
  const AudioClipPtr tap = sys->AudioConfig->点击黑块sfx, bgm = sys->AudioConfig->游戏界面bgm;
  ASSERT_TRUE(tap && bgm);
  for (const char* p : {"Master", "Music", "UI", "SFX"}) ASSERT_EQ(Db(p), 0.f) << p;
  const int channels = audio.format().channels, rate = audio.format().frequency;
  auto peakOf = [&](int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames * channels));
    audio.Render(out.data(), frames);
    float peak = 0.f;
    for (float x : out) peak = std::max(peak, std::abs(x));
    return peak;
  };
  float made = 0.f;
  for (float x : tap->Samples()) made = std::max(made, std::abs(x));
  const int gap = static_cast<int>(std::lround(0.060 * rate));
  float piled = 0.f;  // the steady train of taps as a plain sum would play it
  for (int64_t at = 0; at < gap; ++at) {
    float sum = 0.f;
    for (int64_t f = at; f < tap->frames(); f += gap) sum += tap->sample(f, 0);
    piled = std::max(piled, std::abs(sum));
  }
  ASSERT_GT(piled, 1.f);

  AudioSFX::点击黑块音效();
  EXPECT_NEAR(20.f * std::log10(peakOf(static_cast<int>(tap->frames())) / made), 0.f, 0.5f);

  music()->SetClip(bgm);
  music()->SetLoop(true);
  music()->Play();
  float peak = 0.f;
  for (int i = 0; i * 0.060 < 30.0; ++i) {
    AudioSFX::点击黑块音效();
    peak = std::max(peak, peakOf(gap));
  }
  EXPECT_LT(peak, 1.f);
  EXPECT_GT(peak, engine::SoftLimiter::kKnee) << "turned down as far as needed, no further";
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(AudioSystemTest, FirstFrameAppliesTheSettingsVolumesAndMutes) {
  auto* controller = engine::GameObject::Create("Data")->AddComponent<PlayersDataController>();
  Make();
  auto& s = *controller->SettingData;
  s.MainVolume = 100;
  s.MusicVolume = 0;
  s.UIVolume = 50;
  s.SFXVolume = 1;
  s.音乐静音 = true;
  s.音效静音 = false;
  ASSERT_EQ(sys->SettingData(), &s);
  log->Clear();
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(Db("Master"), 0.f);
  EXPECT_FLOAT_EQ(Db("Music"), -80.f);
  EXPECT_NEAR(Db("UI"), -6.0206f, 1e-4f);
  EXPECT_NEAR(Db("SFX"), -40.f, 1e-4f);
  EXPECT_TRUE(music()->mute());
  EXPECT_FALSE(sfx()->mute() || ui()->mute());
  EXPECT_TRUE(sys->静音_音乐);
  EXPECT_EQ(Infos(), (Strings{"音乐静音:True", "音效静音:False"}));
}

TEST_F(AudioSystemTest, WithoutDataControllerTheFirstFrameLeavesEverythingAsIs) {
  Make();
  sys->audioMixer->SetFloat("Music", -12.f);
  world.Step(0.02f);
  EXPECT_EQ(sys->SettingData(), nullptr);
  EXPECT_EQ(Db("Music"), -12.f);
  EXPECT_FALSE(music()->mute());
  EXPECT_TRUE(Infos().empty());
}

TEST_F(AudioSystemTest, LeavingTheGameStopsAtOnceAndTheLobbyFadesItsMusicInOverTwoSeconds) {
  Make();
  AudioMusic::播放游戏界面音乐();
  world.StepSeconds(3, 0.25f);
  AudioSFX::游戏胜利音效();
  ASSERT_TRUE(music()->IsPlaying() && sfx()->IsPlaying());
  ASSERT_EQ(music()->volume(), 1.f);
  log->Clear();

  // The scene change: both stop within the call.
  AudioFile::停止音乐();
  AudioFile::停止音效();
  EXPECT_FALSE(music()->IsPlaying());
  EXPECT_FALSE(music()->clip());
  EXPECT_EQ(music()->volume(), 1.f);
  EXPECT_FALSE(sfx()->IsPlaying());
  EXPECT_EQ(Warnings(), (Strings{"停止播放音乐: game_bgm", "停止播放所有音效"}));
  EXPECT_FALSE(AudioFile::正在播放音乐("game_bgm"));

  // The lobby's first frame starts its music silent; each 0.25 s of game time adds an eighth.
  engine::GameObject::Create("MainScene")->AddComponent<LobbyStub>();
  const float expected[] = {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1, 1};
  for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(music()->volume(), expected[frame]) << "frame " << frame;
  }
  EXPECT_TRUE(AudioFile::正在播放音乐("lobby_bgm"));
  EXPECT_TRUE(music()->loop());
  EXPECT_EQ(audio.log().Count(AudioEventKind::Play, "lobby_bgm", music()), 1);

  // The same music asked for again: nothing restarts.
  const float at = music()->time();
  AudioMusic::播放主界面音乐();
  world.Step(0.25f);
  EXPECT_EQ(audio.log().Count(AudioEventKind::Play, "lobby_bgm", music()), 1);
  EXPECT_EQ(music()->volume(), 1.f);
  EXPECT_NEAR(music()->time(), at + 0.25f, 1e-3f);

  // Another piece cuts the old one and fades in from silence again.
  AudioMusic::播放登录界面音乐();
  EXPECT_EQ(music()->volume(), 0.f);
  EXPECT_TRUE(AudioFile::正在播放音乐("start_bgm"));
  EXPECT_EQ(audio.log().Count(AudioEventKind::Stop, "lobby_bgm", music()), 1);
}

TEST_F(AudioSystemTest, MuteSwitchesToggleTheirSourcesAndLog) {
  Make();
  struct Step {
    std::function<void()> call;
    bool music, effects;
    const char* line;
  } steps[] = {
      {[&] { sys->音乐静音(); }, true, false, "音乐静音:True"},
      {[&] { sys->音乐静音(); }, false, false, "音乐静音:False"},
      {[&] { sys->音效静音(true); }, false, true, "音效静音:True"},
      {[&] { sys->音效静音(true); }, false, true, "音效静音:True"},  // a given value sets, never toggles
      {[&] { sys->音效静音(); }, false, false, "音效静音:False"},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    log->Clear();
    steps[i].call();
    EXPECT_EQ(music()->mute(), steps[i].music) << i;
    EXPECT_EQ(sfx()->mute(), steps[i].effects) << i;
    EXPECT_EQ(ui()->mute(), steps[i].effects) << i;
    EXPECT_EQ(sys->静音_音乐, steps[i].music) << i;
    EXPECT_EQ(sys->静音_音效, steps[i].effects) << i;
    EXPECT_EQ(Infos(), Strings{steps[i].line}) << i;
  }

  // Mute all toggles its own flag and sets both switches to it.
  sys->音乐静音(true);
  log->Clear();
  sys->全部静音();
  EXPECT_TRUE(sys->静音 && music()->mute() && sfx()->mute() && ui()->mute());
  sys->全部静音();
  EXPECT_FALSE(sys->静音 || music()->mute() || sfx()->mute() || ui()->mute());
  EXPECT_EQ(Infos(), (Strings{"音乐静音:True", "音效静音:True", "音乐静音:False", "音效静音:False"}));

  // Muted effects still play, unheard.
  sys->音效静音(true);
  AudioSFX::点击黑块音效();
  AudioUI::通用按钮点击音效();
  auto shots = audio.log().Find(AudioEventKind::PlayOneShot);
  ASSERT_EQ(shots.size(), 2u);
  for (auto& e : shots) EXPECT_TRUE(e.mute && e.gain == 0.f) << e.clipName;
}

TEST_F(AudioSystemTest, ShortcutsPlayTheirClipsOnTheirSources) {
  Make();
  struct {
    void (*call)();
    const char* clip;
    AudioSource* source;
  } cases[] = {
      {AudioSFX::游戏胜利音效, "win", sfx()},     {AudioSFX::游戏失败音效, "lose", sfx()},
      {AudioSFX::点击黑块音效, "black", sfx()},   {AudioSFX::点击白块音效, "white", sfx()},
      {AudioUI::通用按钮点击音效, "click", ui()},
  };
  for (auto& c : cases) {
    audio.log().Clear();
    c.call();
    ASSERT_EQ(audio.log().events().size(), 1u) << c.clip;
    const auto& e = audio.log().events()[0];
    EXPECT_EQ(e.kind, AudioEventKind::PlayOneShot) << c.clip;
    EXPECT_EQ(e.clipName, c.clip);
    EXPECT_EQ(e.sourceId, c.source->id()) << c.clip;
    EXPECT_EQ(e.volumeScale, 1.f) << c.clip;
    EXPECT_EQ(e.pitch, 1.f) << c.clip;
  }

  // The same tile sound twice in a row: two voices at once, the first not cut.
  sfx()->Stop();
  ui()->Stop();
  ASSERT_EQ(audio.voiceCount(), 0u);
  audio.log().Clear();
  sys->PlaySFX(sys->AudioConfig->点击黑块sfx, 0.5f, 1.5f);
  world.Step(0.1f);
  sys->PlaySFX(sys->AudioConfig->点击黑块sfx, 0.5f, 1.5f);
  EXPECT_EQ(audio.log().Count(AudioEventKind::PlayOneShot, "black", sfx()), 2);
  EXPECT_EQ(audio.log().Count(AudioEventKind::Stop), 0);
  EXPECT_EQ(audio.voiceCount(), 2u);
  EXPECT_EQ(sfx()->pitch(), 1.5f);
  EXPECT_EQ(audio.log().events().back().volumeScale, 0.5f);
}

// Hours of play must not grow what the silent backend holds: after the first thousand tile
// sounds, nine thousand more leave it holding exactly as much, while its counts stay exact.
TEST_F(AudioSystemTest, TenThousandTapSoundsHoldNoMoreThanAThousand) {
  auto config = TestConfig();
  config->点击黑块sfx = Tone("black", 0.1f);
  Make(config);
  struct Held {
    std::size_t events, counters, voices;
    bool operator==(const Held&) const = default;
  };
  auto held = [&] { return Held{audio.log().heldEvents(), audio.log().heldCounters(), audio.voiceCount()}; };
  std::optional<Held> afterAThousand;
  for (int tap = 1; tap <= 10000; ++tap) {
    AudioSFX::点击黑块音效();
    world.Step(1.0f / 30);  // each tap's sound (0.1 s) ends a few frames later
    if (tap == 1000) afterAThousand = held();
  }
  for (int i = 0; i < 10; ++i) world.Step(1.0f / 30);
  const Held end = held();
  EXPECT_EQ(end.events, afterAThousand->events);
  EXPECT_LE(end.events, engine::AudioEventLog::kRecentEvents);
  EXPECT_EQ(end.counters, afterAThousand->counters);
  EXPECT_LE(end.voices, afterAThousand->voices);
  EXPECT_EQ(audio.log().CountStarts("black"), 10000);
  EXPECT_EQ(audio.log().Count(AudioEventKind::End, "black"), 10000);
  EXPECT_EQ(audio.log().Find(AudioEventKind::PlayOneShot, "black").size() +
                audio.log().Find(AudioEventKind::End, "black").size(),
            end.events);
}

TEST_F(AudioSystemTest, MissingClipsAndMusicWarnAndPlayNothing) {
  auto config = TestConfig();
  config->主界面bgm = nullptr;
  config->点击白块sfx = nullptr;
  config->通用按钮点击UI = nullptr;
  Make(config);
  struct {
    std::function<void()> call;
    const char* warning;
  } cases[] = {
      {[] { AudioFile::停止音乐(); }, "停止播放音乐: "},  // nothing after the text without a clip
      {[] { AudioMusic::播放主界面音乐(); }, "音乐不存在!"}, {[&] { sys->PlayMusic(nullptr, true, 2); }, "音乐不存在!"},
      {[] { AudioSFX::点击白块音效(); }, "音效不存在!"},     {[] { AudioUI::通用按钮点击音效(); }, "音效不存在!"},
      {[&] { sys->PlaySFX(nullptr, 1, 2); }, "音效不存在!"},
  };
  for (auto& c : cases) {
    log->Clear();
    c.call();
    EXPECT_EQ(Warnings(), Strings{c.warning});
  }
  EXPECT_EQ(audio.log().CountStarts(), 0);
  EXPECT_EQ(sfx()->pitch(), 1.f);  // an absent clip changes nothing, not even the pitch
}

TEST_F(AudioSystemTest, NoAudioSystemMakesEveryShortcutANoOp) {
  for (auto call :
       {AudioFile::停止音乐音效, AudioMusic::播放主界面音乐, AudioSFX::游戏失败音效, AudioUI::通用按钮点击音效})
    call();
  EXPECT_EQ(AudioFile::AudioSystem(), nullptr);
  EXPECT_EQ(AudioFile::AudioConfig(), nullptr);
  EXPECT_FALSE(AudioFile::正在播放音乐("lobby_bgm"));
  EXPECT_TRUE(log->Texts().empty());
}

TEST_F(AudioSystemTest, TimedFadeOutsStepDownWithGameTime) {
  Make();
  sys->PlayMusic(sys->AudioConfig->游戏界面bgm, true, 0);
  EXPECT_EQ(music()->volume(), 1.f);  // no fade: full at once
  sys->PlaySFX(sys->AudioConfig->游戏胜利sfx, 1, 1);
  sys->PlayUI(sys->AudioConfig->登录界面bgm, 1, 1);  // long enough to outlast the fades
  sfx()->SetVolume(0.8f);

  sys->StopMusic(1);
  sys->StopSFX(0.5f);
  EXPECT_EQ(music()->volume(), 1.f);
  EXPECT_FLOAT_EQ(sfx()->volume(), 0.8f);
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(music()->volume(), 0.75f);
  EXPECT_FLOAT_EQ(sfx()->volume(), 0.4f);
  world.Step(0.25f);  // the effects' fade is over: stopped where the fade left them
  EXPECT_FALSE(sfx()->IsPlaying());
  EXPECT_FLOAT_EQ(sfx()->volume(), 0.4f);
  EXPECT_FLOAT_EQ(music()->volume(), 0.5f);
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(music()->volume(), 0.25f);
  EXPECT_TRUE(music()->IsPlaying());
  world.Step(0.25f);
  EXPECT_FALSE(music()->IsPlaying());
  EXPECT_FALSE(music()->clip());
  EXPECT_EQ(music()->volume(), 1.f);

  EXPECT_TRUE(ui()->IsPlaying());  // stopping the effects leaves the UI sounds alone
  log->Clear();
  sys->StopUI(0);
  EXPECT_FALSE(ui()->IsPlaying());
  EXPECT_EQ(Warnings(), Strings{"停止播放所有UI音效"});
}

TEST_F(AudioSystemTest, PositionalEffectPlaysOutsideTheMixerAndTheMutes) {
  Make();
  sys->音效静音(true);
  sys->PlaySFXAtPosition(sys->AudioConfig->游戏胜利sfx, {1, 2, 0}, 0.5f);
  auto plays = audio.log().Find(AudioEventKind::Play, "win");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FALSE(plays[0].mute);
  EXPECT_TRUE(plays[0].group.empty());
  EXPECT_NE(plays[0].sourceId, sfx()->id());
  EXPECT_EQ(plays[0].volume, 0.5f);
}

TEST(AudioSourceExTest, GroupVolumeAndStatusName) {
  engine::World world;
  auto mixer = CreateGameAudioMixer();
  auto* source = engine::GameObject::Create("s")->AddComponent<AudioSource>();
  EXPECT_EQ(AudioSourceEx::GetMixerGroupVolume(nullptr), 0);
  EXPECT_EQ(AudioSourceEx::GetMixerGroupVolume(source), 0);  // no output group

  source->SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
  struct {
    float decibels;
    int percent;
  } levels[] = {{0, 100}, {-20, 10}, {-80, 0}, {6, 199}, {-6.03f, 49}};
  for (auto& l : levels) {
    mixer->SetFloat("Music", l.decibels);
    EXPECT_EQ(AudioSourceEx::GetMixerGroupVolume(source), l.percent) << l.decibels;
  }
  // Every whole setting reads back as itself, though its float decibels are a hair off.
  for (int setting = 1; setting <= 100; ++setting) {
    mixer->SetFloat("Music", 20.f * std::log10(static_cast<float>(setting) / 100.f));
    EXPECT_EQ(AudioSourceEx::GetMixerGroupVolume(source), setting);
  }
  mixer->SetFloat("Music", 0);
  EXPECT_EQ(AudioSourceEx::GetStatusName(source), "Music_100");
  source->SetClip(Tone("lobby_bgm", 0.1f));
  EXPECT_EQ(AudioSourceEx::GetStatusName(source), "Music_100_lobby_bgm");

  // A group whose name no parameter carries reads as 0.
  auto other = engine::AudioMixer::Create("Other");
  auto group = other->AddGroup("Voice");
  other->Expose("VoiceVolume", group);
  source->SetOutputAudioMixerGroup(group);
  EXPECT_EQ(AudioSourceEx::GetMixerGroupVolume(source), 0);
  EXPECT_EQ(AudioSourceEx::GetStatusName(source), "Voice_0_lobby_bgm");
}

TEST_F(AudioSystemTest, ShowDataRenamesTheSourcesEachFrame) {
  Make();
  sys->ShowData = true;
  AudioMusic::播放主界面音乐();
  sys->audioMixer->SetFloat("SFX", -20.f);
  world.Step(0.02f);
  EXPECT_EQ(music()->gameObject()->name, "Music_100_lobby_bgm");
  EXPECT_EQ(sfx()->gameObject()->name, "SFX_10");
  EXPECT_EQ(ui()->gameObject()->name, "UI_100");
}

}  // namespace
