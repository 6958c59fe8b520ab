/*
 * Applies the stored sound settings to the mixer and sources, and plays, fades and stops music,
 * effects and UI sounds. Start pushes the saved volumes and mutes once. Volumes go to the mixer by
 * group name, whereas mutes and fades act on the sources themselves, so a fade leaves the mixer
 * levels alone. Fades are routines that advance once a frame, and after each wait they check that
 * their source still exists.
 */
#include "game/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/AudioSourceEx.h"
#include "game/data/PlayersDataController.h"
#include "game/data/SettingData.h"

namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

::SettingData* AudioSystem::SettingData() const {
  auto* controller = PlayersDataController::Instance();
  return controller ? controller->SettingData.get() : nullptr;
}

void AudioSystem::Start() {
  // Without a player data controller (a bare test scene) the mixer keeps its own levels.
  ::SettingData* s = SettingData();
  if (!s) return;
  // Settings hold percentages: 50 becomes 0.5 here and about -6 dB in the mixer.
  SetMixerVolume("Master", static_cast<float>(s->MainVolume) / 100.f);
  SetMixerVolume("Music", static_cast<float>(s->MusicVolume) / 100.f);
  SetMixerVolume("UI", static_cast<float>(s->UIVolume) / 100.f);
  SetMixerVolume("SFX", static_cast<float>(s->SFXVolume) / 100.f);
  音乐静音(s->音乐静音);
  音效静音(s->音效静音);
}

void AudioSystem::Update() {
  if (!ShowData) return;
  for (const auto* source : {&musicSource, &sfxSource, &UISource})
    if (*source) (*source)->gameObject()->name = AudioSourceEx::GetStatusName(source->get());
}

// Zero has no logarithm, so silence is pinned at -80 dB. Otherwise 1 gives 0 dB and 0.1 gives -20
// dB.
float AudioSystem::LinearToDecibel(float linear) { return linear <= 0.f ? -80.f : 20.f * std::log10(linear); }

void AudioSystem::SetMixerVolume(const std::string& mixerName, float volume) {
  if (audioMixer) audioMixer->SetFloat(mixerName, LinearToDecibel(volume));
}

// Without an argument the flag is flipped. The resolved value is passed on, not the empty
// optional, so music and effects end up equal even if they differed before.
void AudioSystem::全部静音(std::optional<bool> b) {
  const bool value = b.value_or(!静音);
  静音 = value;
  音乐静音(value);
  音效静音(value);
}

void AudioSystem::音乐静音(std::optional<bool> b) {
  const bool value = b.value_or(!静音_音乐);
  静音_音乐 = value;
  if (musicSource) musicSource->SetMute(value);
  engine::Log::Info(std::string("音乐静音:") + BoolText(value));
}

void AudioSystem::音效静音(std::optional<bool> b) {
  // One flag covers both effect and UI sources. It is kept even when a source is absent.
  const bool value = b.value_or(!静音_音效);
  静音_音效 = value;
  if (sfxSource) sfxSource->SetMute(value);
  if (UISource) UISource->SetMute(value);
  engine::Log::Info(std::string("音效静音:") + BoolText(value));
}

void AudioSystem::PlayMusic(engine::AudioClipPtr clip, bool loop, float fadeTime) {
  StartRoutine(CrossFadeMusic(std::move(clip), loop, fadeTime));
}

void AudioSystem::StopMusic(float fadeTime) {
  std::string clipName;
  // Read before the routine starts, because FadeOutMusic clears the clip and a fade of 0 does so
  // within the call.
  if (musicSource && musicSource->clip()) clipName = musicSource->clip()->name();
  engine::Log::Warning("停止播放音乐: " + clipName);
  StartRoutine(FadeOutMusic(fadeTime));
}

void AudioSystem::PlaySFX(engine::AudioClipPtr clip, float volumeScale, float pitch) {
  if (!clip) {
    engine::Log::Warning("音效不存在!");
    return;
  }
  if (!sfxSource) return;
  // Pitch belongs to the source, not to this one sound, so it stays set until the next call
  // changes it.
  sfxSource->SetPitch(pitch);
  sfxSource->PlayOneShot(std::move(clip), volumeScale);
}

void AudioSystem::PlaySFXAtPosition(engine::AudioClipPtr clip, engine::Vec3 position, float volume) {
  engine::AudioSource::PlayClipAtPoint(std::move(clip), position, volume);
}

void AudioSystem::StopSFX(float fadeTime) { StartRoutine(FadeOutSFX(fadeTime)); }

void AudioSystem::PlayUI(engine::AudioClipPtr clip, float volumeScale, float pitch) {
  if (!clip) {
    engine::Log::Warning("音效不存在!");
    return;
  }
  if (!UISource) return;
  UISource->SetPitch(pitch);
  UISource->PlayOneShot(std::move(clip), volumeScale);
}

void AudioSystem::StopUI(float fadeTime) { StartRoutine(FadeOutUI(fadeTime)); }

engine::Routine AudioSystem::CrossFadeMusic(engine::AudioClipPtr newClip, bool loop, float fadeTime) {
  if (!newClip) {
    engine::Log::Warning("音乐不存在!");
    co_return;
  }
  engine::Ref<engine::AudioSource> music = musicSource;
  if (!music) co_return;
  if (music->IsPlaying()) {
    // Asking for the clip already playing leaves it running without a restart, and the new loop
    // and fade values are ignored. For another clip the old one stops at once and only the new one
    // fades in.
    if (music->clip() == newClip) co_return;
    music->Stop();
  }
  music->SetClip(newClip);
  music->SetLoop(loop);
  music->Play();
  float t = 0;
  while (music) {
    // With fadeTime 2 the volume is 0 at the start, 0.5 after one second and 1 from two seconds
    // on. A fadeTime of 0 goes straight to full volume, so the division never sees zero.
    if (t < fadeTime) {
      music->SetVolume(Clamp01(t / fadeTime));
      co_await engine::NextFrame{};
      t += engine::Time::deltaTime();
    } else {
      music->SetVolume(1.f);
      co_return;
    }
  }
}

engine::Routine AudioSystem::FadeOutMusic(float fadeTime) {
  engine::Ref<engine::AudioSource> music = musicSource;
  if (!music) co_return;
  co_await FadeDown(music, fadeTime);
  if (!music) co_return;
  music->Stop();
  // Restored only after Stop, or the faded music would be heard again at full volume.
  music->SetVolume(1.f);
  music->SetClip(nullptr);
}

engine::Routine AudioSystem::FadeOutSFX(float fadeTime) {
  // The text is held as a bare pointer while the fade waits, so it must outlive the routine, as a
  // literal does.
  return FadeOutOneShots(sfxSource, fadeTime, "停止播放所有音效");
}

engine::Routine AudioSystem::FadeOutUI(float fadeTime) {
  return FadeOutOneShots(UISource, fadeTime, "停止播放所有UI音效");
}

engine::Routine AudioSystem::FadeOutOneShots(engine::Ref<engine::AudioSource> source, float fadeTime,
                                             const char* doneText) {
  if (!source) co_return;
  co_await FadeDown(source, fadeTime);
  if (!source) co_return;
  source->Stop();
  source->SetClip(nullptr);
  engine::Log::Warning(doneText);
}

// From the source's volume down to 0 over fadeTime of game time. A fade of 0 finishes within the
// call, so a stop without fade takes effect at once.
engine::Routine AudioSystem::FadeDown(engine::Ref<engine::AudioSource> source, float fadeTime) {
  // The source must exist on entry; both callers check that first. The fade scales the current
  // volume: from 0.8 over 2 seconds, it is at 0.4 after one.
  const float start = source->volume();
  float t = 0;
  while (t < fadeTime) {
    source->SetVolume(start * (1.f - Clamp01(t / fadeTime)));
    co_await engine::NextFrame{};
    // The source may be destroyed during the wait, so it is checked before the next volume write,
    // and the callers check again before they stop it.
    if (!source) co_return;
    t += engine::Time::deltaTime();
  }
}
