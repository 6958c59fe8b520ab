#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 768000;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
  uint16_t tag = 0;  // 1 PCM, 3 IEEE float
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Plain reason text for the warning; the caller adds the file's name.
struct WavError {
  std::string reason;
};

float DecodeSample(const uint8_t* p, const WavFormat& f) {
  if (f.tag == 3) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
  }
  switch (f.bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.f;
    case 16: return static_cast<int16_t>(U16(p)) / 32768.f;
    case 24: {
      const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                         (static_cast<uint32_t>(p[2]) << 16);
      const int32_t v = static_cast<int32_t>(u << 8) >> 8;  // sign-extend the 24-bit value
      return static_cast<float>(v) / 8388608.f;
    }
    case 32: return static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
  }
  return 0.f;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
  if (channels < 1 || channels > kMaxChannels || frequency <= 0 || frequency > kMaxFrequency ||
      interleaved.size() % static_cast<std::size_t>(channels) != 0) {
    Log::Warning(fmt::format("Audio clip '{}' not created: {} samples, {} channels, {} Hz is not a valid sound",
                             name, interleaved.size(), channels, frequency));
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = static_cast<int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
  clip->data_ = std::move(interleaved);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateFromInt16(std::string name, std::span<const int16_t> interleaved,
                                                      int channels, int frequency) {
  std::vector<float> data(interleaved.size());
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = interleaved[i] / 32768.f;
  return Create(std::move(name), std::move(data), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const uint8_t> bytes, std::string name,
                                                   const std::string& what) {
  auto fail = [&](std::string_view reason) -> std::shared_ptr<AudioClip> {
    Log::Warning(fmt::format("Audio clip '{}' could not be read: {}", what, reason));
    return nullptr;
  };
  const std::size_t n = bytes.size();
  const uint8_t* b = bytes.data();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return fail("not a WAV file");

  std::optional<WavFormat> fmtChunk;
  const uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  bool truncated = false;
  // Chunks are walked by their own sizes, each checked against what is really left of the file.
  std::size_t at = 12;
  while (at + 8 <= n) {
    const uint8_t* id = b + at;
    const std::size_t size = U32(b + at + 4);
    const std::size_t body = at + 8;
    const std::size_t avail = n - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return fail("broken format chunk");
      WavFormat f;
      f.tag = U16(b + body);
      f.channels = U16(b + body + 2);
      f.frequency = static_cast<int>(std::min<uint32_t>(U32(b + body + 4), 0x7fffffff));
      f.blockAlign = U16(b + body + 12);
      f.bits = U16(b + body + 14);
      // WAVE_FORMAT_EXTENSIBLE carries the real format tag at the start of its sub-format GUID.
      if (f.tag == 0xFFFE) {
        if (size < 40 || avail < 40) return fail("broken extensible format chunk");
        f.tag = U16(b + body + 24);
      }
      fmtChunk = f;
    } else if (std::memcmp(id, "data", 4) == 0) {
      data = b + body;
      dataSize = size;
      if (size > avail) {
        dataSize = avail;
        truncated = true;
      }
      break;
    }
    if (size > avail) break;
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!fmtChunk) return fail("no format chunk");
  if (!data) return fail("no sample data");
  const WavFormat& f = *fmtChunk;
  const bool pcm = f.tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool ieee = f.tag == 3 && f.bits == 32;
  if (!pcm && !ieee) return fail(fmt::format("unsupported encoding (format {}, {} bits)", f.tag, f.bits));
  if (f.channels < 1 || f.channels > kMaxChannels) return fail(fmt::format("{} channels", f.channels));
  if (f.frequency <= 0 || f.frequency > kMaxFrequency) return fail(fmt::format("sample rate {}", f.frequency));
  const int bytesPerSample = f.bits / 8;
  if (f.blockAlign != bytesPerSample * f.channels) return fail("inconsistent block size");

  const std::size_t frames = dataSize / static_cast<std::size_t>(f.blockAlign);
  if (truncated)
    Log::Warning(fmt::format("Audio clip '{}' is cut short; playing the {} whole frames it holds", what, frames));
  std::vector<float> samples(frames * static_cast<std::size_t>(f.channels));
  if (f.tag == 1 && f.bits == 16) {
    // The game's own sound set is 16-bit; half a minute of stereo music is millions of samples.
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8))) / 32768.f;
  } else {
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = DecodeSample(data + i * bytesPerSample, f);
  }
  return Create(std::move(name), std::move(samples), f.channels, f.frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Warning(fmt::format("Audio clip '{}' not found", path));
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  const auto size = std::filesystem::file_size(path, ec);
  std::vector<uint8_t> bytes(ec ? 0 : static_cast<std::size_t>(size));
  if (!in || ec || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Log::Warning(fmt::format("Audio clip '{}' could not be read: the file cannot be opened", path));
    return nullptr;
  }
  return FromWavBytes(bytes, std::filesystem::path(path).stem().string(), path);
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fileName) {
  return Load(Application::assetsPath() + "/audio/" + fileName);
}

}  // namespace engine
