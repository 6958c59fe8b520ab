#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <SDL.h>
#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/OggStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StopSignals.h"

namespace engine {

std::string_view ToString(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::Play: return "Play";
    case AudioEventKind::PlayOneShot: return "PlayOneShot";
    case AudioEventKind::Stop: return "Stop";
    case AudioEventKind::Pause: return "Pause";
    case AudioEventKind::UnPause: return "UnPause";
    case AudioEventKind::End: return "End";
  }
  return "?";
}

namespace {
// An empty clip name and a null source each match everything.
bool Matches(const AudioEvent& e, std::string_view clipName, const AudioSource* source) {
  return (clipName.empty() || e.clipName == clipName) && (!source || e.sourceId == source->id());
}
}  // namespace

std::vector<AudioEvent> AudioEventLog::Find(AudioEventKind kind, std::string_view clipName,
                                            const AudioSource* source) const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : events_)
    if (e.kind == kind && Matches(e, clipName, source)) out.push_back(e);
  return out;
}

int AudioEventLog::Count(AudioEventKind kind, std::string_view clipName, const AudioSource* source) const {
  int n = 0;
  for (const auto& [key, count] : bySource_) {
    const auto& [k, id, clip] = key;
    if (k == kind && (clipName.empty() || clip == clipName) && (!source || id == source->id())) n += count;
  }
  if (source) return n;
  for (const auto& [key, count] : retired_)
    if (key.first == kind && (clipName.empty() || key.second == clipName)) n += count;
  return n;
}

int AudioEventLog::CountStarts(std::string_view clipName, const AudioSource* source) const {
  // Main plays and one-shots are separate kinds; both count as a start.
  return Count(AudioEventKind::Play, clipName, source) + Count(AudioEventKind::PlayOneShot, clipName, source);
}

void AudioEventLog::Clear() {
  events_.clear();
  bySource_.clear();
  retired_.clear();
}

void AudioEventLog::Add(AudioEvent e) {
  ++bySource_[{e.kind, e.sourceId, e.clipName}];
  if (events_.size() >= kRecentEvents) events_.pop_front();
  events_.push_back(std::move(e));
}

void AudioEventLog::Retire(uint64_t sourceId) {
  for (auto it = bySource_.begin(); it != bySource_.end();) {
    const auto& [kind, id, clip] = it->first;
    if (id == sourceId) {
      retired_[{kind, clip}] += it->second;
      it = bySource_.erase(it);
    } else {
      ++it;
    }
  }
}

// While a device is open its callback mixes the voices on the audio thread; SDL holds this same lock
// around every callback, so the main thread takes it for each change.
struct AudioEngine::Lock {
  explicit Lock(const AudioEngine& e) : device(e.device_) {
    // Without a device there is no audio thread to keep out, so the lock does nothing.
    if (device) SDL_LockAudioDevice(device);
  }
  ~Lock() {
    if (device) SDL_UnlockAudioDevice(device);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  SDL_AudioDeviceID device;
};

// What opening a device gave: the device (0 for none) with its format, or the warning to show.
struct AudioEngine::Opened {
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec have{};
  std::string warning;
};

// An SDL thread rather than a std::thread: SDL frees the error text it keeps per thread only for
// its own threads.
struct AudioEngine::PendingOpen {
  AudioEngine* engine = nullptr;
  SDL_Thread* thread = nullptr;
  std::atomic<bool> done{false};
  Opened result;  // written by the thread before `done`

  static int Run(void* self) {
    engine::KeepStopSignalsOffThisThread();  // and off the device's thread, which inherits it
    auto* p = static_cast<PendingOpen*>(self);
    p->result = p->engine->OpenPaused();
    p->done.store(true, std::memory_order_release);
    return 0;
  }
  void Join() {
    if (thread) SDL_WaitThread(thread, nullptr);
    thread = nullptr;
  }
};

AudioEngine::AudioEngine(World& world) : world_(world) {
  format_ = MixFormat{44100, 2};
  // After input, before anything of the frame runs, so Update sees which sounds have ended.
  hook_ = world_.AddPhaseHook(
      FramePhase::Input, [this] { Tick(); }, 1000);
}

AudioEngine::~AudioEngine() {
  world_.RemovePhaseHook(hook_);
  // The callback uses this object and its voices, so it has to be stopped before the members are
  // destroyed.
  CloseDevice();
  // Sources may outlive the engine; clearing their pointer keeps them from reaching a destroyed
  // one.
  for (auto& [id, s] : sources_) s->engine_ = nullptr;
}

AudioEngine& AudioEngine::Current() { return World::Current().GetService<AudioEngine>(); }

bool AudioEngine::UseDevice() { return Current().OpenDevice(); }

void AudioEngine::UseDeviceInBackground() { Current().OpenDeviceInBackground(); }

void AudioEngine::UseNull() { Current().CloseDevice(); }

namespace {
#if defined(__linux__)
// ALSA's library prints its own lines to stderr while SDL probes for a device, several of them on a
// machine without sound, before the one warning the game gives. Its printing goes through a
// handler it lets be replaced; SDL loads the library itself, and loading it here first hands both
// the same copy. Where there is no ALSA nothing is loaded and nothing changes.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void QuietAudioLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    // Kept loaded for good: unloading it would bring the printing back.
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsa);
  });
}
#else
void QuietAudioLibraries() {}
#endif

std::string NoDevice() {
  return fmt::format("No audio device could be opened: {}; the game stays silent", SDL_GetError());
}
}  // namespace

AudioEngine::Opened AudioEngine::OpenPaused() {
  Opened o;
  QuietAudioLibraries();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    o.warning = NoDevice();
    return o;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms: a tap is heard at once
  want.callback = &AudioEngine::DeviceCallback;
  want.userdata = this;
  // Any rate the device likes: the mixer resamples. SDL converts channels and sample format. A
  // device opens paused, so nothing reads the voices until Adopt.
  o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &o.have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (o.device == 0) {
    o.warning = NoDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return o;
}

bool AudioEngine::Adopt(const Opened& o) {
  if (o.device == 0) {
    Log::Warning(o.warning);
    return false;
  }
  // The callback is still paused, so nothing reads the voices while the format changes.
  format_ = MixFormat{o.have.freq, o.have.channels};
  device_ = o.device;
  SDL_PauseAudioDevice(o.device, 0);
  Log::Info(fmt::format("Audio device open: {} Hz, {} channels", o.have.freq, o.have.channels));
  return true;
}

bool AudioEngine::OpenDevice() {
  FinishBackgroundOpen(true);
  if (device_) return true;
  return Adopt(OpenPaused());
}

void AudioEngine::OpenDeviceInBackground() {
  if (device_ || pending_) return;
  pending_ = std::make_unique<PendingOpen>();
  pending_->engine = this;
  pending_->thread = SDL_CreateThread(&PendingOpen::Run, "audio open", pending_.get());
  if (!pending_->thread) {
    // No thread to spare: open it here after all.
    pending_.reset();
    OpenDevice();
  }
}

void AudioEngine::FinishBackgroundOpen(bool wait) {
  if (!pending_ || (!wait && !pending_->done.load(std::memory_order_acquire))) return;
  pending_->Join();
  const Opened result = pending_->result;
  pending_.reset();
  Adopt(result);
}

void AudioEngine::CloseDevice() {
  if (pending_) {
    // A device that opened meanwhile is closed unused.
    pending_->Join();
    if (pending_->result.device) {
      SDL_CloseAudioDevice(pending_->result.device);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    pending_.reset();
  }
  if (!device_) return;
  // Closing waits for a running callback, so the voices are the main thread's alone afterwards.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  format_ = MixFormat{44100, 2};
}

void AudioEngine::DeviceCallback(void* self, uint8_t* stream, int len) {
  auto* e = static_cast<AudioEngine*>(self);
  const int channels = std::max(1, e->format_.channels);
  const int frames = len / static_cast<int>(sizeof(float) * static_cast<std::size_t>(channels));
  MixVoices(e->voices_, reinterpret_cast<float*>(stream), frames, e->format_, e->limiter_);
}

void AudioEngine::Render(float* out, int frames) {
  if (device_) {
    Log::Error("AudioEngine::Render called while the device is mixing");
    return;
  }
  MixVoices(voices_, out, frames, format_, limiter_);
}

std::size_t AudioEngine::voiceCount() const {
  Lock lock(*this);
  return voices_.size();
}

void AudioEngine::Tick() {
  FinishBackgroundOpen(false);
  OggSource::ReportTrouble();
  std::vector<Voice> ended;
  {
    Lock lock(*this);
    if (!device_) {
      const double dt = world_.time().unscaledDeltaTime;
      for (Voice& v : voices_) AdvanceVoice(v, dt);
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (it->finished) {
        ended.push_back(std::move(*it));
        it = voices_.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (!IsRecording()) return;
  for (const Voice& v : ended) {
    auto it = sources_.find(v.sourceId);
    if (it != sources_.end()) Record(AudioEventKind::End, *it->second, v.clip, v.volumeScale);
  }
}

void AudioEngine::Record(AudioEventKind kind, const AudioSource& s, const AudioClipPtr& clip, float volumeScale) {
  if (!IsRecording()) return;
  AudioEvent e;
  e.kind = kind;
  e.sourceId = s.id();
  e.sourceName = s.gameObject() ? s.gameObject()->name : s.name;
  e.clip = clip;
  e.clipName = clip ? clip->name() : std::string();
  e.volume = s.volume();
  e.volumeScale = volumeScale;
  e.mute = s.mute();
  e.pitch = s.pitch();
  e.loop = kind == AudioEventKind::PlayOneShot ? false : s.loop();
  e.group = s.outputAudioMixerGroup() ? s.outputAudioMixerGroup()->name() : std::string();
  e.gain = s.mute() ? 0.f
                    : s.volume() * volumeScale * (s.outputAudioMixerGroup() ? s.outputAudioMixerGroup()->gain() : 1.f);
  e.frame = world_.time().frameCount;
  e.time = world_.time().unscaledTime;
  log_.Add(std::move(e));
}

// A voice that is already in the list may only be refreshed under Lock.
void AudioEngine::Refresh(Voice& v, const AudioSource& s) const {
  v.group = s.outputAudioMixerGroup();
  // The group's gain is left out here, unlike in Record. Keeping volumeScale on the voice lets a
  // later volume change be applied afresh: scale 0.8 gives 0.4 at volume 0.5 and 0.8 at volume 1.
  v.gain = s.mute() ? 0.f : s.volume() * v.volumeScale;
  v.pitch = s.pitch();
  if (!v.oneShot) v.loop = s.loop();
}

Voice AudioEngine::MakeVoice(const AudioSource& s, AudioClipPtr clip, bool oneShot, float volumeScale) const {
  if (clip && clip->IsStreamed())
    Log::Info(fmt::format("Audio clip '{}' streams from {}", clip->name(), clip->stream()->path()));
  Voice v;
  v.clip = std::move(clip);
  v.oneShot = oneShot;
  v.volumeScale = volumeScale;
  v.sourceId = s.id();
  Refresh(v, s);
  return v;
}

uint64_t AudioEngine::Register(AudioSource* s) {
  // Ids count upward and are not handed out again, so an old event cannot match a newer source.
  const uint64_t id = nextId_++;
  sources_[id] = s;
  return id;
}

void AudioEngine::Unregister(uint64_t id) {
  StopVoices(id, false);
  sources_.erase(id);
  log_.Retire(id);
}

// The source must have a clip; it is used here without a null check.
void AudioEngine::PlayMain(const AudioSource& s, double startSeconds) {
  Voice v = MakeVoice(s, s.clip(), false, 1.f);
  // Limited in seconds first, then turned into frames: 1.5 s at 44100 Hz is frame 66150.
  v.position = std::clamp(startSeconds, 0.0, static_cast<double>(s.clip()->length())) * s.clip()->frequency();
  {
    Lock lock(*this);
    // A source has at most one main voice, while its one-shots play on. Removing and adding under
    // one lock means the callback sees either the old voice or the new one.
    std::erase_if(voices_, [&](const Voice& o) { return o.sourceId == s.id() && !o.oneShot; });
    voices_.push_back(std::move(v));
  }
  Record(AudioEventKind::Play, s, s.clip(), 1.f);
}

// Adds a voice without touching the source's others, so one-shots overlap.
void AudioEngine::PlayOneShot(const AudioSource& s, AudioClipPtr clip, float volumeScale) {
  Voice v = MakeVoice(s, clip, true, volumeScale);
  {
    Lock lock(*this);
    voices_.push_back(std::move(v));
  }
  Record(AudioEventKind::PlayOneShot, s, clip, volumeScale);
}

bool AudioEngine::StopVoices(uint64_t id, bool mainOnly) {
  Lock lock(*this);
  bool any = false;
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.sourceId != id || (mainOnly && v.oneShot)) return false;
    // A voice that has finished but still waits for Tick is removed without counting as stopped.
    any = any || !v.finished;
    return true;
  });
  return any;
}

bool AudioEngine::SetPaused(uint64_t id, bool paused) {
  Lock lock(*this);
  bool changed = false;
  for (Voice& v : voices_)
    if (v.sourceId == id && v.paused != paused && !v.finished) {
      v.paused = paused;
      changed = true;
    }
  return changed;
}

// Voices hold copies of the source's settings, so a change is heard only after this call; it
// reaches running one-shots as well.
void AudioEngine::RefreshSource(const AudioSource& s) {
  Lock lock(*this);
  for (Voice& v : voices_)
    if (v.sourceId == s.id()) Refresh(v, s);
}

bool AudioEngine::IsPlaying(uint64_t id) const {
  Lock lock(*this);
  return std::any_of(voices_.begin(), voices_.end(),
                     [id](const Voice& v) { return v.sourceId == id && !v.finished && !v.paused; });
}

bool AudioEngine::HasVoices(uint64_t id) const {
  Lock lock(*this);
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.sourceId == id && !v.finished; });
}

// Seconds into the clip, or -1 when no unfinished main voice exists; paused ones still answer.
double AudioEngine::MainPosition(uint64_t id) const {
  Lock lock(*this);
  for (const Voice& v : voices_)
    if (v.sourceId == id && !v.oneShot && !v.finished) return v.position / v.clip->frequency();
  return -1;
}

// True means a main voice was found, even if the seek ended it; Tick then removes it. Times before
// the start or past the end are limited to the clip.
bool AudioEngine::SeekMain(uint64_t id, double seconds) {
  Lock lock(*this);
  for (Voice& v : voices_)
    if (v.sourceId == id && !v.oneShot && !v.finished) {
      v.position = std::clamp(seconds * v.clip->frequency(), 0.0, static_cast<double>(v.clip->frames()));
      // A seek to the very end of a one-time sound ends it; a loop starts over.
      if (v.position >= static_cast<double>(v.clip->frames())) {
        if (v.loop) v.position = 0;
        else v.finished = true;
      }
      return true;
    }
  return false;
}

}  // namespace engine
