#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// Quieter than this is silence: a fader at −80 dB gives exactly 0.
inline constexpr float kSilenceDecibels = -80.f;

// 10^(dB/20); at or below −80 dB (or NaN) exactly 0.
float DecibelsToLinear(float decibels);
// 20·log10(linear); −80 dB for linear ≤ 0.
float LinearToDecibels(float linear);

// A bus of a mixer. Its fader (decibels) scales every source routed to it and to its child groups.
// The fader is read by the audio thread while it mixes, so a change is heard at once.
class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  // The mixer the group belongs to; null once that mixer is gone.
  std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

  float volumeDecibels() const { return volumeDb_.load(std::memory_order_relaxed); }
  void SetVolumeDecibels(float dB) { volumeDb_.store(dB, std::memory_order_relaxed); }
  // Linear gain of this group and all its parents, multiplied.
  float gain() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer, std::shared_ptr<AudioMixerGroup> parent)
      : name_(std::move(name)), mixer_(std::move(mixer)), parent_(std::move(parent)) {}
  std::string name_;
  std::weak_ptr<AudioMixer> mixer_;
  std::shared_ptr<AudioMixerGroup> parent_;  // a child keeps its parents alive, never the other way round
  std::atomic<float> volumeDb_{0.f};
};

// A named mixer asset: groups in a tree and float parameters exposed by name, each bound to one
// group's fader, in decibels. Built from code:
//   auto mixer = AudioMixer::Create("MainMixer");
//   auto master = mixer->AddGroup("Master");
//   auto music = mixer->AddGroup("Music", master);
//   mixer->Expose("MusicVolume", music);
//   mixer->SetFloat("MusicVolume", -6.f);
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static std::shared_ptr<AudioMixer> Create(std::string name);

  const std::string& name() const { return name_; }

  // A new group under `parent` (a group of this mixer), or a root group without one. A name that is
  // already taken gives a warning and the existing group; a parent of another mixer gives a warning and null.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Binds parameter `parameter` to `group`'s fader; exposing a name again moves it to the new group.
  // False (with a warning) for a null group or a group of another mixer.
  bool Expose(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group);
  bool HasParameter(std::string_view parameter) const;
  std::vector<std::string> exposedParameters() const;

  // Decibels. An unknown parameter: false and a warning, nothing changes.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;

 private:
  bool NoParameter(std::string_view parameter) const;  // warns; false
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  bool Owns(const AudioMixerGroup* g) const;

  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> parameters_;
};

}  // namespace engine
