#pragma once
// All of the game's sound: music with a fade-in, overlapping effect and UI one-shots, each on its own
// source routed through the mixer whose exposed volumes come from the settings, and the two mute
// switches. Sits under the global object so that it outlives every scene.
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/audio/AudioConfig.h"
#include "game/common/Singleton.h"

class SettingData;

class AudioSystem final : public Singleton<AudioSystem> {
 public:
  // Scene values, set when the object is built.
  std::shared_ptr<::AudioConfig> AudioConfig;
  // Exposes "Master", "Music", "UI" and "SFX", in decibels.
  std::shared_ptr<engine::AudioMixer> audioMixer;
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::AudioSource> sfxSource;
  engine::Ref<engine::AudioSource> UISource;

  bool 静音 = false;       // the last value of 全部静音
  bool 静音_音乐 = false;  // the music source's mute as last set here
  bool 静音_音效 = false;  // the effect and UI sources' mute as last set here
  // Development aid: the three sources' objects are renamed every frame to show their state.
  bool ShowData = false;

  // The player data controller's settings record; null while there is no controller.
  ::SettingData* SettingData() const;

  // Applies the settings' volumes and mute switches (the settings are loaded by then).
  void Start() override;
  void Update() override;

  // `volume` is linear, 0 to 1.
  void SetMixerVolume(const std::string& mixerName, float volume);

  // Without a value each switch toggles its own flag.
  void 全部静音(std::optional<bool> b = std::nullopt);
  void 音乐静音(std::optional<bool> b = std::nullopt);
  void 音效静音(std::optional<bool> b = std::nullopt);

  void PlayMusic(engine::AudioClipPtr clip, bool loop, float fadeTime);
  void StopMusic(float fadeTime);
  void PlaySFX(engine::AudioClipPtr clip, float volumeScale, float pitch);
  // Through a temporary source of its own: outside the mixer and the mute switches.
  void PlaySFXAtPosition(engine::AudioClipPtr clip, engine::Vec3 position, float volume);
  void StopSFX(float fadeTime);
  void PlayUI(engine::AudioClipPtr clip, float volumeScale, float pitch);
  void StopUI(float fadeTime);

  // The routines behind the calls above, hosted here (start them with StartRoutine on this system).
  // A later call never cancels a running one.
  // Switches the music with a fade-in; the old music is cut, not faded. The same clip already playing
  // is left alone.
  engine::Routine CrossFadeMusic(engine::AudioClipPtr newClip, bool loop, float fadeTime);
  // Then the music is stopped, its volume back to 1 and its clip cleared.
  engine::Routine FadeOutMusic(float fadeTime);
  // Then the source is stopped and its clip cleared; its volume stays where the fade left it.
  engine::Routine FadeOutSFX(float fadeTime);
  engine::Routine FadeOutUI(float fadeTime);

 private:
  static float LinearToDecibel(float linear);
  // The fade shared by the effect and UI sources.
  engine::Routine FadeOutOneShots(engine::Ref<engine::AudioSource> source, float fadeTime, const char* doneText);
  static engine::Routine FadeDown(engine::Ref<engine::AudioSource> source, float fadeTime);
};
