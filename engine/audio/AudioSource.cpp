/*
 * Holds one source's settings and turns its calls into requests to the AudioEngine, which owns the
 * voices and finds them by the source's id. The constructor registers the source and the
 * destructor unregisters it. Setters store the value first and then call RefreshSource, which
 * reads it back from the source for voices already sounding. A start time set while nothing can be
 * sought waits in pendingStart_ for the next Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Removes PlayClipAtPoint's object once its sound is over.
class OneShotAudioReaper : public Component {
 public:
  void LateUpdate() override {
    auto* s = GetComponent<AudioSource>();
    if (!s || !s->IsPlaying()) Destroy(gameObject());
  }
};

// NaN and negative amounts mean nothing sensible; they play as silence.
float NonNegative(float v) { return v > 0.f ? v : 0.f; }

}  // namespace

AudioSource::AudioSource() {
  engine_ = &World::Current().GetService<AudioEngine>();
  id_ = engine_->Register(this);
}

AudioSource::~AudioSource() {
  if (engine_) engine_->Unregister(id_);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again returns here, so it does not cut off the sound.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (engine_) engine_->StopVoices(id_, true);
}

void AudioSource::SetLoop(bool on) {
  loop_ = on;
  if (engine_) engine_->RefreshSource(*this);
}

void AudioSource::SetVolume(float v) {
  // NonNegative comes first because std::min would let NaN through: 1.7 becomes 1, NaN becomes 0.
  volume_ = std::min(NonNegative(v), 1.f);
  if (engine_) engine_->RefreshSource(*this);
}

void AudioSource::SetPitch(float p) {
  // Only NaN fails p == p. Zero and negative pitches are stored as given, and MixVoices skips a
  // voice whose step is not positive.
  pitch_ = p == p ? p : 1.f;
  if (engine_) engine_->RefreshSource(*this);
}

void AudioSource::SetMute(bool on) {
  mute_ = on;
  if (engine_) engine_->RefreshSource(*this);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
  group_ = std::move(group);
  if (engine_) engine_->RefreshSource(*this);
}

bool AudioSource::CanPlay() const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning("Can not play a disabled audio source", this);
  return false;
}

void AudioSource::Play() {
  if (!clip_ || !engine_) return;
  if (!CanPlay()) return;
  // Taken after CanPlay, so a refused Play keeps the start time, and used once: after SetTime(3)
  // on a stopped source, the first Play starts at 3 and the next at 0.
  const float start = std::exchange(pendingStart_, 0.f);
  engine_->PlayMain(*this, start);
}

void AudioSource::Stop() {
  pendingStart_ = 0.f;
  if (!engine_) return;
  engine_->StopVoices(id_, false);
  engine_->Record(AudioEventKind::Stop, *this, clip_, 1.f);
}

void AudioSource::Pause() {
  // Recorded only when a voice changed state, so pausing twice logs one event.
  if (engine_ && engine_->SetPaused(id_, true)) engine_->Record(AudioEventKind::Pause, *this, clip_, 1.f);
}

void AudioSource::UnPause() {
  if (engine_ && engine_->SetPaused(id_, false)) engine_->Record(AudioEventKind::UnPause, *this, clip_, 1.f);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || !engine_) return;
  if (!CanPlay()) return;
  engine_->PlayOneShot(*this, std::move(clip), NonNegative(volumeScale));
}

bool AudioSource::IsPlaying() const { return engine_ && engine_->IsPlaying(id_); }

float AudioSource::time() const {
  if (!engine_) return 0.f;
  const double t = engine_->MainPosition(id_);
  return t < 0 ? 0.f : static_cast<float>(t);
}

void AudioSource::SetTime(float seconds) {
  const float t = NonNegative(seconds);
  if (engine_ && engine_->SeekMain(id_, t)) return;
  pendingStart_ = t;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  // With no voices Stop is skipped, which logs no event and keeps pendingStart_.
  if (engine_ && engine_->HasVoices(id_)) Stop();
}

void AudioSource::OnDestroy() {
  if (engine_) engine_->StopVoices(id_, false);
}

AudioSource* AudioSource::PlayClipAtPoint(AudioClipPtr clip, Vec3 position, float volume) {
  if (!clip) return nullptr;
  GameObject* go = GameObject::Create("One shot audio");
  go->transform()->SetPosition(position);
  auto* s = go->AddComponent<AudioSource>();
  // Keeps an OnEnable that comes after SetClip from starting the sound a second time.
  s->playOnAwake = false;
  s->SetClip(std::move(clip));
  s->SetVolume(volume);
  s->Play();
  // Added after Play, because the reaper destroys the object at any LateUpdate that finds the
  // source not playing.
  go->AddComponent<OneShotAudioReaper>();
  return s;
}

}  // namespace engine
