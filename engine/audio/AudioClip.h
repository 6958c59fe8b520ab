#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class OggSource;

// A sound ready to mix: interleaved samples, either 16-bit (the game's own effects, held as they are
// stored, at half the size of floats) or float in [-1, 1]; or an Ogg Vorbis file (the music) that
// each voice decodes as it plays. A clip never changes after it is made, so the audio thread may
// read it while the game drops its last reference (voices hold their own).
class AudioClip {
 public:
  enum class Encoding { Int16, Float, Streamed };

  // `interleaved` holds frames × channels samples. Returns null (with a warning) on a bad shape:
  // channels outside 1..8, a frequency ≤ 0, or a sample count that is not whole frames.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                           int frequency);
  static std::shared_ptr<AudioClip> CreateFromInt16(std::string name, std::span<const int16_t> interleaved,
                                                    int channels, int frequency);
  // Reads a WAV file (PCM 8/16/24/32-bit or 32-bit float), or, for a name ending in .ogg, checks an
  // Ogg Vorbis file to stream from (engine/audio/internal/OggStream.h). A missing or unreadable
  // file gives a warning naming it and null; playing a null clip does nothing. The clip is named
  // after the file's stem.
  // 16-bit samples are not copied: the clip maps the file and the system reads it in as it is played,
  // so loading costs next to nothing and a sound never played takes no memory. The file must then
  // stay whole while the clip lives: replace it by renaming a new one over it, never by rewriting it.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Load(Application::assetsPath() + "/audio/" + fileName), where the build's sound set is written.
  static std::shared_ptr<AudioClip> LoadAsset(const std::string& fileName);
  // Decodes WAV bytes (copied into the clip); `what` names the source in warnings.
  static std::shared_ptr<AudioClip> FromWavBytes(std::span<const uint8_t> bytes, std::string name,
                                                 const std::string& what);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames per channel.
  int64_t frames() const { return frames_; }
  // Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.f; }

  Encoding encoding() const { return stream_ ? Encoding::Streamed : int16_ ? Encoding::Int16 : Encoding::Float; }
  // The interleaved samples in the clip's encoding; the other one is null, and both are for a
  // streamed clip.
  const int16_t* int16Samples() const { return int16_; }
  const float* floatSamples() const { return float_; }
  // The file a streamed clip is decoded from; null for the others.
  const std::shared_ptr<const OggSource>& stream() const { return stream_; }
  bool IsStreamed() const { return stream_ != nullptr; }
  // A sample of a clip held in memory; 0 for a streamed one, which Samples() decodes.
  float sample(int64_t frame, int channel) const {
    const std::size_t i = static_cast<std::size_t>(frame * channels_ + channel);
    return int16_ ? static_cast<float>(int16_[i]) * (1.f / 32768.f) : float_ ? float_[i] : 0.f;
  }
  // Every sample as a float (tests and tools; the mixer reads the clip's own encoding). A streamed
  // clip is decoded whole for it; silence from where its data is damaged.
  std::vector<float> Samples() const;

 private:
  AudioClip() = default;
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  int64_t frames_ = 0;
  std::vector<float> floatStore_;
  std::vector<int16_t> int16Store_;
  std::shared_ptr<const void> mapping_;  // the mapped file 16-bit samples are read from
  std::shared_ptr<const OggSource> stream_;
  const int16_t* int16_ = nullptr;
  const float* float_ = nullptr;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
