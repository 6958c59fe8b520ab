#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: interleaved float samples in [-1, 1]. A clip never changes after it is made, so the
// audio thread may read it while the game drops its last reference (voices hold their own).
class AudioClip {
 public:
  // `interleaved` holds frames × channels samples. Returns null (with a warning) on a bad shape:
  // channels outside 1..8, a frequency ≤ 0, or a sample count that is not whole frames.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                           int frequency);
  static std::shared_ptr<AudioClip> CreateFromInt16(std::string name, std::span<const int16_t> interleaved,
                                                    int channels, int frequency);
  // Reads a WAV file (PCM 8/16/24/32-bit or 32-bit float). A missing or unreadable file gives a warning
  // naming it and null; playing a null clip does nothing. The clip is named after the file's stem.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Load(Application::assetsPath() + "/audio/" + fileName), where the build's sound set is written.
  static std::shared_ptr<AudioClip> LoadAsset(const std::string& fileName);
  // Decodes WAV bytes; `what` names the source in warnings.
  static std::shared_ptr<AudioClip> FromWavBytes(std::span<const uint8_t> bytes, std::string name,
                                                 const std::string& what);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames per channel.
  int64_t frames() const { return frames_; }
  // Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.f; }
  const std::vector<float>& data() const { return data_; }
  float sample(int64_t frame, int channel) const { return data_[static_cast<std::size_t>(frame * channels_ + channel)]; }

 private:
  AudioClip() = default;
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  int64_t frames_ = 0;
  std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
