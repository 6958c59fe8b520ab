#include "engine/audio/internal/OggStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 768000;
// The largest page Ogg allows: its header, a full segment table and 255 segments of 255 bytes.
constexpr int64_t kMaxPage = 27 + 255 + 255 * 255;

size_t ReadCallback(void* into, size_t size, size_t count, void* self) {
  auto* r = static_cast<OggReader*>(self);
  const size_t want = size * count;
  if (want == 0) return 0;
  const long got = r->source->ReadAt(into, want, r->offset);
  if (got < 0) {
    if (errno == 0) errno = EIO;  // vorbisfile tells a failed read from the end by errno
    return 0;
  }
  r->offset += got;
  return static_cast<size_t>(got) / size;
}

int SeekCallback(void* self, ogg_int64_t offset, int whence) {
  auto* r = static_cast<OggReader*>(self);
  int64_t base = 0;
  if (whence == SEEK_CUR) base = r->offset;
  else if (whence == SEEK_END) base = r->source->size();
  else if (whence != SEEK_SET) return -1;
  const int64_t to = base + offset;
  if (to < 0 || to > r->source->size()) return -1;
  r->offset = to;
  return 0;
}

long TellCallback(void* self) { return static_cast<long>(static_cast<OggReader*>(self)->offset); }

// The descriptor belongs to the source, not to any one decoder.
const ov_callbacks kCallbacks{ReadCallback, SeekCallback, nullptr, TellCallback};

std::string_view OpenError(int code) {
  switch (code) {
    case OV_EREAD: return "the file cannot be read";
    case OV_ENOTVORBIS: return "it holds no Vorbis sound";
    case OV_EVERSION: return "its Vorbis version is unknown";
    case OV_EBADHEADER: return "its Vorbis headers are damaged";
    default: return "its Vorbis stream is damaged";
  }
}

// The checksum of an Ogg page: CRC-32 with the polynomial 0x04c11db7, unreflected, from 0.
uint32_t PageCrc(const uint8_t* page, size_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];  // the checksum's own field counts as zero
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
  }
  return crc;
}

// The frames up to the end of the stream, from the whole page, its checksum right, that the bytes
// end with and that marks the end of its stream; -1 when they end otherwise. A file cut short ends
// inside a page or after one that is not the last.
int64_t EndOfLastPage(const std::vector<uint8_t>& tail) {
  const size_t n = tail.size();
  for (size_t at = n < 27 ? 0 : n - 26; at-- > 0;) {
    if (std::memcmp(tail.data() + at, "OggS", 4) == 0 && tail[at + 4] == 0) {
      const size_t segments = tail[at + 26];
      if (at + 27 + segments <= n) {
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s) body += tail[at + 27 + s];
        if (at + 27 + segments + body == n) {
          const uint8_t* page = tail.data() + at;
          const uint32_t stored = static_cast<uint32_t>(page[22]) | static_cast<uint32_t>(page[23]) << 8 |
                                  static_cast<uint32_t>(page[24]) << 16 | static_cast<uint32_t>(page[25]) << 24;
          if ((page[5] & 0x04) == 0 || PageCrc(page, n - at) != stored) return -1;
          uint64_t granule = 0;
          for (int i = 7; i >= 0; --i) granule = granule << 8 | page[6 + i];
          return static_cast<int64_t>(granule);
        }
      }
    }
  }
  return -1;
}

struct Trouble {
  std::mutex mu;
  std::vector<std::shared_ptr<const OggSource>> sources;
  std::atomic<bool> any{false};
};

Trouble& Troubled() {
  static Trouble t;
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// OggSource

std::shared_ptr<OggSource> OggSource::Open(const std::string& path) {
  auto fail = [&](std::string_view reason) -> std::shared_ptr<OggSource> {
    Log::Warning(fmt::format("Audio clip '{}' could not be read: {}", path, reason));
    return nullptr;
  };
  // Not following a link at the file's own name, and not waiting on a pipe planted there.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) {
      Log::Warning(fmt::format("Audio clip '{}' not found", path));
      return nullptr;
    }
    if (errno == ELOOP) return fail("it is a link, and music is read from plain files only");
    return fail(fmt::format("the file cannot be opened ({})", std::strerror(errno)));
  }
  std::shared_ptr<OggSource> s(new OggSource());
  s->path_ = path;
  s->fd_ = fd;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("it is not a plain file");
  s->size_ = st.st_size;
  if (s->size_ == 0) return fail("the file is empty");
  if (s->size_ > kMaxBytes)
    return fail(fmt::format("the file is {} bytes, more than music can be ({} MB)", s->size_, kMaxBytes >> 20));

  char magic[4] = {};
  if (s->ReadAt(magic, 4, 0) != 4) return fail("the file cannot be read");
  if (std::memcmp(magic, "RIFF", 4) == 0) return fail("it is a WAV file, not Ogg Vorbis");
  if (std::memcmp(magic, "OggS", 4) != 0) return fail("not an Ogg Vorbis file");
  std::vector<uint8_t> tail(static_cast<size_t>(std::min(s->size_, kMaxPage)));
  const int64_t tailAt = s->size_ - static_cast<int64_t>(tail.size());
  if (s->ReadAt(tail.data(), tail.size(), tailAt) != static_cast<long>(tail.size()))
    return fail("the file cannot be read");
  const int64_t end = EndOfLastPage(tail);
  if (end < 0) return fail("the file is cut short");

  OggReader reader{s.get(), 0};
  OggVorbis_File vf;
  if (const int rc = ov_open_callbacks(&reader, &vf, nullptr, 0, kCallbacks); rc != 0) return fail(OpenError(rc));
  const vorbis_info* info = ov_info(&vf, -1);
  const long links = ov_streams(&vf);
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  ov_clear(&vf);
  if (links != 1) return fail("it holds more than one stream");
  if (channels < 1 || channels > kMaxChannels) return fail(fmt::format("{} channels", channels));
  if (rate <= 0 || rate > kMaxFrequency) return fail(fmt::format("sample rate {}", rate));
  if (total <= 0) return fail("it holds no sound");
  // The game's music starts at the stream's first frame, so its length is where its last page ends;
  // a first page of sound that is damaged would make it shorter, and every loop early.
  if (total != end) return fail("its first pages of sound are damaged");
  s->channels_ = channels;
  s->frequency_ = static_cast<int>(rate);
  s->frames_ = total;
  return s;
}

OggSource::~OggSource() {
  if (fd_ >= 0) ::close(fd_);
}

long OggSource::ReadAt(void* into, std::size_t bytes, int64_t offset) const {
  for (;;) {
    const ssize_t n = ::pread(fd_, into, bytes, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

void OggSource::MarkBroken(std::string why) const {
  int expected = kSound;
  if (!state_.compare_exchange_strong(expected, kBreaking, std::memory_order_acq_rel)) return;
  why_ = std::move(why);
  state_.store(kBroken, std::memory_order_release);
  Trouble& t = Troubled();
  {
    std::lock_guard lock(t.mu);
    // The source outlives every clip and voice that broke it until its warning is out.
    t.sources.push_back(shared_from_this());
  }
  t.any.store(true, std::memory_order_release);
}

void OggSource::ReportTrouble() {
  Trouble& t = Troubled();
  if (!t.any.exchange(false, std::memory_order_acq_rel)) return;
  std::vector<std::shared_ptr<const OggSource>> sources;
  {
    std::lock_guard lock(t.mu);
    sources.swap(t.sources);
  }
  for (const auto& s : sources) {
    int expected = kBroken;
    if (s->state_.compare_exchange_strong(expected, kReported, std::memory_order_acq_rel))
      Log::Warning(fmt::format("Audio clip '{}' could not be played on: {}; it stays silent", s->path_, s->why_));
  }
}

// ---------------------------------------------------------------------------------------------
// OggCursor

OggCursor::OggCursor(std::shared_ptr<const OggSource> source) : source_(std::move(source)) {
  channels_ = std::max(1, source_->channels());
  window_.resize(static_cast<size_t>(kWindowFrames * channels_));
}

OggCursor::~OggCursor() {
  if (opened_) ov_clear(file_.get());
}

const float* OggCursor::Fail(std::string why) {
  failed_ = true;
  count_ = 0;
  source_->MarkBroken(std::move(why));
  return nullptr;
}

bool OggCursor::OpenDecoder() {
  reader_ = OggReader{source_.get(), 0};
  file_ = std::make_unique<OggVorbis_File>();
  if (const int rc = ov_open_callbacks(&reader_, file_.get(), nullptr, 0, kCallbacks); rc != 0) {
    Fail(std::string(OpenError(rc)));
    return false;
  }
  opened_ = true;
  next_ = 0;
  if (!Fill() || count_ == 0) {
    Fail("it ends before its first sound");
    return false;
  }
  first_.assign(window_.begin(), window_.begin() + channels_);
  return true;
}

bool OggCursor::Fill() {
  start_ = next_;
  count_ = 0;
  while (count_ < kWindowFrames) {
    float** pcm = nullptr;
    int link = 0;
    const long n = ov_read_float(file_.get(), &pcm, static_cast<int>(kWindowFrames - count_), &link);
    if (n == 0) break;
    if (n < 0) return false;
    const int channels = channels_;
    float* to = window_.data() + count_ * channels;
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) *to++ = pcm[c][i];
    count_ += n;
  }
  next_ += count_;
  return true;
}

const float* OggCursor::Fetch(int64_t at) {
  if (failed_) return nullptr;
  if (source_->IsBroken()) {
    failed_ = true;  // another voice found the damage and said so
    return nullptr;
  }
  if (!opened_ && !OpenDecoder()) return nullptr;
  if (at >= start_ && at < start_ + count_) return window_.data() + (at - start_) * channels_;
  // Onwards within reach is decoded through; back (a loop's start) or far ahead is a seek.
  if (at < next_ || at >= next_ + kWindowFrames) {
    if (ov_pcm_seek(file_.get(), at) != 0)
      return Fail(fmt::format("it cannot be sought to {:.2f} s", static_cast<double>(at) / source_->frequency()));
    next_ = at;
  }
  while (at >= next_) {
    if (!Fill()) {
      return Fail(fmt::format("its data is damaged at {:.2f} s", static_cast<double>(start_) / source_->frequency()));
    }
    if (count_ == 0) {
      return Fail(fmt::format("it ends at {:.2f} s of its {:.2f} s", static_cast<double>(next_) / source_->frequency(),
                              static_cast<double>(source_->frames()) / source_->frequency()));
    }
  }
  return window_.data() + (at - start_) * channels_;
}

const float* OggCursor::FirstFrame() {
  if (failed_) return nullptr;
  if (!opened_ && !OpenDecoder()) return nullptr;
  return first_.data();
}

}  // namespace engine
