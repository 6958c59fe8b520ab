#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioEngine;

// Plays sounds into the current world's AudioEngine. It has one main sound (`clip`, started by Play,
// which may loop) and any number of one-shots on top (PlayOneShot), all following the source's volume,
// mute, pitch and output group as these change. Disabling the component or its object stops it.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // Started when the component is enabled (first time included), if a clip is set by then.
  bool playOnAwake = true;

  const AudioClipPtr& clip() const { return clip_; }
  // A different clip stops the main sound (one-shots carry on).
  void SetClip(AudioClipPtr clip);

  bool loop() const { return loop_; }
  void SetLoop(bool on);
  // 0..1, clamped.
  float volume() const { return volume_; }
  void SetVolume(float v);
  // Playback speed and pitch together: 2 is an octave up and twice as fast.
  float pitch() const { return pitch_; }
  void SetPitch(float p);
  // A muted source plays nothing but keeps time: it still counts as playing and ends when it would.
  bool mute() const { return mute_; }
  void SetMute(bool on);

  // The mixer group the source is heard through; null plays straight to the output.
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

  // The main sound from the start (or from a time set while stopped). Without a clip nothing happens;
  // on a disabled source it warns and does nothing.
  void Play();
  // The main sound and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // A one-time sound over whatever already plays; several overlap. `volumeScale` multiplies the volume.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);

  // The main sound or a one-shot is sounding (also while muted); false while paused.
  bool IsPlaying() const;
  // Seconds into the main sound; 0 when it is not playing.
  float time() const;
  // Seeks the playing main sound, or sets where the next Play starts.
  void SetTime(float seconds);

  uint64_t id() const { return id_; }

  // Plays `clip` once on a temporary object at `position` that removes itself when the sound ends. It
  // is routed to no group and ignores every other source's mute. The game is flat and has no
  // listener, so the position places the object only.
  static AudioSource* PlayClipAtPoint(AudioClipPtr clip, Vec3 position, float volume = 1.f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay() const;  // warns when it cannot
  friend class AudioEngine;
  AudioEngine* engine_ = nullptr;
  uint64_t id_ = 0;
  AudioClipPtr clip_;
  std::shared_ptr<AudioMixerGroup> group_;
  bool loop_ = false;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool mute_ = false;
  float pendingStart_ = 0.f;
};

}  // namespace engine
