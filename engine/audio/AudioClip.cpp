/*
 * Makes clips out of sample arrays, WAV data and Ogg files. Create and CreateFromInt16 check the
 * shape and keep the samples in the clip's own store; FromWavBytes parses and converts WAV bytes
 * and ends in one of those two. Load picks the cheapest way for a file: an Ogg source to stream
 * from, a read-only mapping for 16-bit samples, or FromWavBytes for every other WAV encoding. A
 * finished clip therefore has its samples behind int16_ or float_, or its source in stream_, and
 * Samples reads from whichever is set.
 */
#include "engine/audio/AudioClip.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "engine/audio/internal/OggStream.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Both limits are shared by ParseWav and ValidShape, so a WAV that parses also passes the shape
// check when its clip is created.
constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 768000;

// WAV numbers are little-endian; putting them together byte by byte works on any host and at any
// alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would not
  // fit after << 24.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
  uint16_t tag = 0;  // 1 PCM, 3 IEEE float
  int channels = 0;
  int frequency = 0;
  // Bytes of one frame across all channels: 4 for 16-bit stereo.
  int blockAlign = 0;
  int bits = 0;
};

// Reads one sample at `p`, which needs bits / 8 readable bytes. Integers are divided by half their
// range, so the lowest value becomes exactly -1 and the highest stays just below 1.
float DecodeSample(const uint8_t* p, const WavFormat& f) {
  if (f.tag == 3) {
    float v;
    // Copied rather than cast, because the sample may not be aligned for a float.
    std::memcpy(&v, p, 4);
    return v;
  }
  switch (f.bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.f;
    case 16: return static_cast<int16_t>(U16(p)) / 32768.f;
    case 24: {
      const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                         (static_cast<uint32_t>(p[2]) << 16);
      // Bytes 00 00 80 give u = 0x800000; shifted up, the top bit becomes the sign, and shifting
      // back down gives -8388608, which is -1 after the division.
      const int32_t v = static_cast<int32_t>(u << 8) >> 8;  // sign-extend the 24-bit value
      return static_cast<float>(v) / 8388608.f;
    }
    case 32: return static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
  }
  return 0.f;
}

// The samples of a WAV file, still in its bytes.
struct WavData {
  WavFormat format;
  // Borrowed from the bytes given to ParseWav, which must outlive this pointer.
  const uint8_t* samples = nullptr;
  std::size_t frames = 0;
};

// Walks the chunks; null, with the warning naming `what`, when the bytes are no sound we play.
std::optional<WavData> ParseWav(std::span<const uint8_t> bytes, const std::string& what) {
  auto fail = [&](std::string_view reason) -> std::optional<WavData> {
    Log::Warning(fmt::format("Audio clip '{}' could not be read: {}", what, reason));
    return std::nullopt;
  };
  const std::size_t n = bytes.size();
  const uint8_t* b = bytes.data();
  // The size field in bytes 4 to 7 is not consulted; the walk below is bounded by the real byte
  // count alone.
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return fail("not a WAV file");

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
    // Cannot wrap around, since the loop condition guarantees that body is at most n.
    const std::size_t avail = n - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return fail("broken format chunk");
      WavFormat f;
      f.tag = U16(b + body);
      f.channels = U16(b + body + 2);
      // Capped so that the cast to int cannot turn negative; a rate that large is then refused by
      // the kMaxFrequency check.
      f.frequency = static_cast<int>(std::min<uint32_t>(U32(b + body + 4), 0x7fffffff));
      f.blockAlign = U16(b + body + 12);
      f.bits = U16(b + body + 14);
      // WAVE_FORMAT_EXTENSIBLE carries the real format tag at the start of its sub-format GUID.
      if (f.tag == 0xFFFE) {
        // The sub-format GUID starts at offset 24, after the 16 basic bytes and 8 bytes of
        // extension fields, and is 16 bytes long, hence 40.
        if (size < 40 || avail < 40) return fail("broken extensible format chunk");
        f.tag = U16(b + body + 24);
      }
      fmtChunk = f;
    } else if (std::memcmp(id, "data", 4) == 0) {
      data = b + body;
      dataSize = size;
      // A data chunk that claims more than the file holds is cut to what is there, not refused.
      if (size > avail) {
        dataSize = avail;
        truncated = true;
      }
      // The walk ends at the samples, so a format chunk has to come before them; one placed after
      // is not seen and the file fails with "no format chunk".
      break;
    }
    if (size > avail) break;
    // A chunk of 5 bytes is followed by one pad byte, so the next header starts at body + 6.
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
  // Besides catching contradictory headers, this ensures blockAlign is not 0 before the division
  // below and that samples lie packed without gaps.
  if (f.blockAlign != bytesPerSample * f.channels) return fail("inconsistent block size");

  WavData w;
  w.format = f;
  w.samples = data;
  // Rounds down to whole frames: 10 bytes of 16-bit stereo give 2 frames, and the last 2 bytes are
  // dropped.
  w.frames = dataSize / static_cast<std::size_t>(f.blockAlign);
  if (truncated)
    Log::Warning(fmt::format("Audio clip '{}' is cut short; playing the {} whole frames it holds", what, w.frames));
  return w;
}

bool ValidShape(const std::string& name, std::size_t samples, int channels, int frequency) {
  // The channel range is tested first, so the remainder is never taken by 0. Five samples in 2
  // channels are refused; no samples at all pass and make a clip of 0 frames.
  if (channels < 1 || channels > kMaxChannels || frequency <= 0 || frequency > kMaxFrequency ||
      samples % static_cast<std::size_t>(channels) != 0) {
    Log::Warning(fmt::format("Audio clip '{}' not created: {} samples, {} channels, {} Hz is not a valid sound", name,
                             samples, channels, frequency));
    return false;
  }
  return true;
}

// Samples that can be read in place: 16-bit little-endian PCM, aligned for int16 reads.
bool ReadableInPlace(const WavData& w) {
  // In a mapped file the alignment follows from the layout: the mapping starts on a page, and
  // chunk bodies begin at even offsets thanks to the padding.
  return std::endian::native == std::endian::little && w.format.tag == 1 && w.format.bits == 16 &&
         reinterpret_cast<uintptr_t>(w.samples) % alignof(int16_t) == 0;
}

// A whole file mapped read-only; unmapped with its last owner.
struct MappedFile {
  // mmap reports failure with MAP_FAILED rather than null, so that value stands for "nothing
  // mapped" and keeps the destructor from unmapping.
  void* address = MAP_FAILED;
  std::size_t size = 0;
  ~MappedFile() {
    if (address != MAP_FAILED) munmap(address, size);
  }
  std::span<const uint8_t> bytes() const { return {static_cast<const uint8_t*>(address), size}; }
};

// Null when the file cannot be opened or mapped, is not a regular file, or is empty, as mmap
// refuses a length of 0.
std::shared_ptr<MappedFile> MapFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto m = std::make_shared<MappedFile>();
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    m->size = static_cast<std::size_t>(st.st_size);
    // The mapping stays valid after the descriptor is closed below.
    m->address = mmap(nullptr, m->size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);
  return m->address == MAP_FAILED ? nullptr : m;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
  if (!ValidShape(name, interleaved.size(), channels, frequency)) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = static_cast<int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
  clip->floatStore_ = std::move(interleaved);
  // Points into the clip's own vector, so it is taken after the move, and the store must not be
  // resized afterwards.
  clip->float_ = clip->floatStore_.data();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateFromInt16(std::string name, std::span<const int16_t> interleaved,
                                                      int channels, int frequency) {
  if (!ValidShape(name, interleaved.size(), channels, frequency)) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = static_cast<int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
  // The caller's span is copied here, so it need not outlive the call.
  clip->int16Store_.assign(interleaved.begin(), interleaved.end());
  clip->int16_ = clip->int16Store_.data();
  return clip;
}

std::vector<float> AudioClip::Samples() const {
  const std::size_t n = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_);
  if (stream_) {
    // Starts as silence, so when the cursor gives no frame and the loop stops, the rest of the
    // result stays 0 at full length.
    std::vector<float> out(n, 0.f);
    OggCursor cursor(stream_);
    for (int64_t f = 0; f < frames_; ++f) {
      const float* s = cursor.Frame(f);
      if (!s) break;
      std::copy(s, s + channels_, out.begin() + f * channels_);
    }
    return out;
  }
  if (float_) return std::vector<float>(float_, float_ + n);
  std::vector<float> out(n);
  // The same scale as sample(): -16384 becomes -0.5.
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(int16_[i]) * (1.f / 32768.f);
  return out;
}

// `name` becomes the clip's name, while `what` appears only in the parser's warnings, so Load can
// pass the full path there.
std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const uint8_t> bytes, std::string name,
                                                   const std::string& what) {
  const std::optional<WavData> w = ParseWav(bytes, what);
  if (!w) return nullptr;
  const WavFormat& f = w->format;
  const std::size_t count = w->frames * static_cast<std::size_t>(f.channels);
  const uint8_t* data = w->samples;
  // 8- and 16-bit samples fit 16 bits exactly; wider ones keep their precision as floats.
  if (f.tag == 1 && (f.bits == 8 || f.bits == 16)) {
    std::vector<int16_t> samples(count);
    if (f.bits == 16) {
      for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    } else {
      // Unsigned bytes with their middle at 128 are spread over the 16-bit range: 0 becomes
      // -32768, 128 becomes 0 and 255 becomes 32512.
      for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
    }
    return CreateFromInt16(std::move(name), samples, f.channels, f.frequency);
  }
  const int bytesPerSample = f.bits / 8;
  std::vector<float> samples(count);
  // Only 24-bit and 32-bit samples get here, so the step is 3 or 4 bytes.
  for (std::size_t i = 0; i < count; ++i) samples[i] = DecodeSample(data + i * bytesPerSample, f);
  return Create(std::move(name), std::move(samples), f.channels, f.frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string name = std::filesystem::path(path).stem().string();
  // The comparison is case-sensitive; any other extension is read as WAV.
  if (std::filesystem::path(path).extension() == ".ogg") {
    std::shared_ptr<OggSource> source = OggSource::Open(path);
    if (!source) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = source->channels();
    clip->frequency_ = source->frequency();
    clip->frames_ = source->frames();
    // Moved last, because the lines above still read from `source`.
    clip->stream_ = std::move(source);
    return clip;
  }
  std::error_code ec;
  // The error_code overload does not throw, so a missing file, a directory and a failed lookup all
  // end in this warning.
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Warning(fmt::format("Audio clip '{}' not found", path));
    return nullptr;
  }
  // MapFile gives null for an empty file, which would be reported as one that cannot be opened;
  // parsing no bytes gives the warning "not a WAV file" instead.
  if (std::filesystem::file_size(path, ec) == 0 && !ec) return FromWavBytes({}, std::move(name), path);
  const std::shared_ptr<MappedFile> file = MapFile(path);
  if (!file) {
    Log::Warning(fmt::format("Audio clip '{}' could not be read: the file cannot be opened", path));
    return nullptr;
  }
  const std::optional<WavData> w = ParseWav(file->bytes(), path);
  if (!w) return nullptr;
  // The samples are converted into the clip's own memory here, so the mapping can go when this
  // function returns.
  if (!ReadableInPlace(*w)) return FromWavBytes(file->bytes(), std::move(name), path);
  const std::size_t count = w->frames * static_cast<std::size_t>(w->format.channels);
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = w->format.channels;
  clip->frequency_ = w->format.frequency;
  clip->frames_ = static_cast<int64_t>(w->frames);
  clip->int16_ = reinterpret_cast<const int16_t*>(w->samples);
  // Keeps the pages alive for int16_; without this owner the file would be unmapped on return and
  // the pointer would dangle.
  clip->mapping_ = file;
  // Read ahead in the background, so the first buffers of a sound find its samples in memory.
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // madvise needs a page-aligned start. With 4096-byte pages and samples at offset 44, this rounds
  // down to the start of the mapping; the end needs no rounding.
  const uintptr_t from = reinterpret_cast<uintptr_t>(w->samples) & ~(page - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(w->samples) + count * sizeof(int16_t);
  // Only a hint, so its result is ignored: if it fails, the pages are still read in on first
  // access.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_WILLNEED);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fileName) {
  return Load(Application::assetsPath() + "/audio/" + fileName);
}

}  // namespace engine
