/*
 * Turns named calls for the game's sounds into calls on the AudioSystem singleton. Each named
 * sound is a pointer to an AudioConfig member, and Clip reads that member from the config in use
 * when the call is made. Music loops and fades in over two seconds, while effects and the button
 * click play at full scale and normal pitch.
 */
#include "game/audio/AudioFile.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/AudioSystem.h"

namespace {

// The clip of the running system's config; null (the system then warns) when there is no config.
engine::AudioClipPtr Clip(const ::AudioSystem& sys, engine::AudioClipPtr AudioConfig::*clip) {
  return sys.AudioConfig ? (*sys.AudioConfig).*clip : nullptr;
}

void Music(engine::AudioClipPtr AudioConfig::*clip) {
  if (auto* sys = ::AudioSystem::Instance()) sys->StartRoutine(sys->CrossFadeMusic(Clip(*sys, clip), true, 2.f));
}

void Effect(engine::AudioClipPtr AudioConfig::*clip) {
  if (auto* sys = ::AudioSystem::Instance()) sys->PlaySFX(Clip(*sys, clip), 1.f, 1.f);
}

}  // namespace

::AudioSystem* AudioFile::AudioSystem() { return ::AudioSystem::Instance(); }

::AudioConfig* AudioFile::AudioConfig() {
  // Within these classes the plain name AudioSystem means this static method, so the global class
  // needs a leading ::.
  auto* sys = AudioSystem();
  return sys ? sys->AudioConfig.get() : nullptr;
}

bool AudioFile::正在播放音乐(const std::string& clipName) {
  auto* sys = AudioSystem();
  if (!sys || !sys->musicSource) return false;
  const auto& clip = sys->musicSource->clip();
  // Judged by the clip set on the music source. FadeOutMusic clears it, so the answer is false
  // once a stop has finished.
  return clip && clip->name() == clipName;
}

void AudioFile::停止音乐音效() {
  停止音乐();
  停止音效();
}

void AudioFile::停止音乐() {
  if (auto* sys = AudioSystem()) sys->StopMusic(0);
}

void AudioFile::停止音效() {
  if (auto* sys = AudioSystem()) sys->StartRoutine(sys->FadeOutSFX(0));
}

void AudioMusic::播放登录界面音乐() { Music(&::AudioConfig::登录界面bgm); }
void AudioMusic::播放主界面音乐() { Music(&::AudioConfig::主界面bgm); }
void AudioMusic::播放游戏界面音乐() { Music(&::AudioConfig::游戏界面bgm); }

void AudioSFX::游戏胜利音效() { Effect(&::AudioConfig::游戏胜利sfx); }
void AudioSFX::游戏失败音效() { Effect(&::AudioConfig::游戏失败sfx); }
void AudioSFX::点击黑块音效() { Effect(&::AudioConfig::点击黑块sfx); }
void AudioSFX::点击白块音效() { Effect(&::AudioConfig::点击白块sfx); }

void AudioUI::通用按钮点击音效() {
  if (auto* sys = AudioSystem()) sys->PlayUI(Clip(*sys, &::AudioConfig::通用按钮点击UI), 1.f, 1.f);
}
