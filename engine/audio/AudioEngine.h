#pragma once
// The world's audio service: the voices of every AudioSource and the backend that makes them heard.
//
// Two backends. The null backend (the default: headless runs and tests) makes no sound, moves every
// voice on by the frame's unscaled delta so sounds end on time, and records every play, one-shot, stop,
// pause and natural end in a bounded log tests can query. The device backend (UseDevice) mixes the same voices
// on SDL's audio thread with MixVoices; a machine without sound keeps the null backend.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/internal/AudioMix.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

enum class AudioEventKind { Play, PlayOneShot, Stop, Pause, UnPause, End };
std::string_view ToString(AudioEventKind kind);

struct AudioEvent {
  AudioEventKind kind = AudioEventKind::Play;
  uint64_t sourceId = 0;
  std::string sourceName;  // the source's object name at the time
  AudioClipPtr clip;       // null for Stop/Pause/UnPause of a source without a clip
  std::string clipName;
  float volume = 1;       // the source's volume
  float volumeScale = 1;  // a one-shot's scale; 1 otherwise
  bool mute = false;
  float pitch = 1;
  bool loop = false;
  std::string group;  // output group's name; empty when none
  float gain = 1;     // what reaches the output: 0 when muted, else volume × scale × group gains
  int64_t frame = 0;
  double time = 0;  // unscaled seconds
};

// What the null backend heard. Queries take an empty clip name or a null source as "any".
//
// A run may last for hours and play a sound at every tap, so the record is bounded: the most
// recent events are kept whole (events, Find), and every event ever added is counted (Count,
// CountStarts) in counters that exist once per source, clip and kind. A source that is gone
// leaves its counts to the totals over all sources and takes its counters with it.
class AudioEventLog {
 public:
  static constexpr std::size_t kRecentEvents = 512;

  // The most recent events, oldest first.
  const std::deque<AudioEvent>& events() const { return events_; }
  // Among the recent events.
  std::vector<AudioEvent> Find(AudioEventKind kind, std::string_view clipName = {},
                               const AudioSource* source = nullptr) const;
  // Among every event since the last Clear.
  int Count(AudioEventKind kind, std::string_view clipName = {}, const AudioSource* source = nullptr) const;
  // Play and PlayOneShot together: how often a sound was started.
  int CountStarts(std::string_view clipName = {}, const AudioSource* source = nullptr) const;
  void Clear();
  void Add(AudioEvent e);
  // The source with this id is gone: its counts join those of sources gone before it.
  void Retire(uint64_t sourceId);

  // What the record holds: events kept whole, and counters.
  std::size_t heldEvents() const { return events_.size(); }
  std::size_t heldCounters() const { return bySource_.size() + retired_.size(); }

 private:
  std::deque<AudioEvent> events_;
  std::map<std::tuple<AudioEventKind, uint64_t, std::string>, int> bySource_;
  std::map<std::pair<AudioEventKind, std::string>, int> retired_;
};

class AudioEngine : public Service {
 public:
  explicit AudioEngine(World& world);
  ~AudioEngine() override;

  // The current world's engine.
  static AudioEngine& Current();
  // Opens the default output device on the current world's engine. False, with a warning, when no
  // device can be opened: the null backend stays. Sounds already playing carry over either way.
  static bool UseDevice();
  // As UseDevice without waiting for it: finding and opening a device can take a good part of a
  // second, so it happens on a thread of its own while the null backend keeps time. At the first
  // frame after it opened, the voices move over to it; without a device the null backend stays
  // (with UseDevice's warning).
  static void UseDeviceInBackground();
  // Back to the null backend (closes the device if one is open, or waits for one being opened).
  static void UseNull();

  bool OpenDevice();
  void OpenDeviceInBackground();
  void CloseDevice();
  bool IsUsingDevice() const { return device_ != 0; }
  // A background open has not finished yet.
  bool IsOpeningDevice() const { return pending_ != nullptr; }
  // The output the voices are mixed for: the device's, or 44100 Hz stereo with the null backend.
  MixFormat format() const { return format_; }

  // Mixes the next `frames` of output (frames × format().channels floats) from every voice: exactly
  // what the device callback does. With the null backend tests and tools call it directly; it consumes
  // playback as a device would. With a device open it must not be called (the device is mixing).
  void Render(float* out, int frames);

  // The null backend's record. The device backend records nothing.
  AudioEventLog& log() { return log_; }
  bool IsRecording() const { return device_ == 0; }
  std::size_t voiceCount() const;

 private:
  friend class AudioSource;
  struct Lock;
  struct Opened;
  struct PendingOpen;

  void Tick();
  void Record(AudioEventKind kind, const AudioSource& s, const AudioClipPtr& clip, float volumeScale);
  Voice MakeVoice(const AudioSource& s, AudioClipPtr clip, bool oneShot, float volumeScale) const;
  void Refresh(Voice& v, const AudioSource& s) const;

  // Used by AudioSource.
  uint64_t Register(AudioSource* s);
  void Unregister(uint64_t id);
  void PlayMain(const AudioSource& s, double startSeconds);
  void PlayOneShot(const AudioSource& s, AudioClipPtr clip, float volumeScale);
  // Ends the source's voices (only the main one when `mainOnly`); true if one was sounding.
  bool StopVoices(uint64_t id, bool mainOnly);
  // True if a voice changed state.
  bool SetPaused(uint64_t id, bool paused);
  void RefreshSource(const AudioSource& s);
  bool IsPlaying(uint64_t id) const;
  bool HasVoices(uint64_t id) const;
  double MainPosition(uint64_t id) const;  // seconds; < 0 when there is no main voice
  bool SeekMain(uint64_t id, double seconds);

  static void DeviceCallback(void* self, uint8_t* stream, int len);
  // Opens a device (paused) that mixes this engine's voices; any thread.
  Opened OpenPaused();
  // Starts mixing on an opened device, or warns when there is none; main thread.
  bool Adopt(const Opened& o);
  // Takes over a background open that finished; with `wait`, waits for it first.
  void FinishBackgroundOpen(bool wait);

  World& world_;
  int hook_ = 0;
  uint32_t device_ = 0;
  MixFormat format_{};
  std::vector<Voice> voices_;  // guarded by the device lock while a device is open
  SoftLimiter limiter_;        // the audio thread's, like the voices
  std::unordered_map<uint64_t, AudioSource*> sources_;
  uint64_t nextId_ = 1;
  AudioEventLog log_;
  std::unique_ptr<PendingOpen> pending_;
};

}  // namespace engine
