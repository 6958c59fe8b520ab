#pragma once
// Ogg Vorbis clips, decoded as they play. A piece of music stays compressed on disk and in memory:
// each voice that plays it has a decoder of its own, with a short window of decoded frames that
// moves along as the mixer reads it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OggVorbis_File;

namespace engine {

// A checked Ogg Vorbis file that voices stream from. The file stays open while the clip lives, so a
// rebuilt sound set renamed over it leaves the clip playing what it loaded.
class OggSource : public std::enable_shared_from_this<OggSource> {
 public:
  // Larger than any piece of the game's music by far; a file beyond it is no music of the game.
  static constexpr int64_t kMaxBytes = 64ll << 20;

  // Opens `path` and checks that it can be played from start to end: a plain file (not a link, a
  // device or a pipe), neither empty nor huge, an Ogg Vorbis stream whose headers decode and whose
  // last page is there. Null, with one warning naming the file, when it cannot.
  static std::shared_ptr<OggSource> Open(const std::string& path);
  ~OggSource();
  OggSource(const OggSource&) = delete;
  OggSource& operator=(const OggSource&) = delete;

  const std::string& path() const { return path_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int64_t frames() const { return frames_; }

  // A decoder met damage the header check could not see. From then on every voice of the clip is
  // silent, and the next ReportTrouble says so once. Any thread.
  void MarkBroken(std::string why) const;
  bool IsBroken() const { return state_.load(std::memory_order_acquire) != kSound; }

  // Writes one warning for each clip that broke since the last call. The main thread's, once a
  // frame: the audio thread never writes to the log.
  static void ReportTrouble();

  // Reads at `offset`; what pread gives. Any thread: every decoder reads the one descriptor.
  long ReadAt(void* into, std::size_t bytes, int64_t offset) const;
  int64_t size() const { return size_; }

 private:
  OggSource() = default;
  enum State : int { kSound, kBreaking, kBroken, kReported };

  std::string path_;
  int fd_ = -1;
  int64_t size_ = 0;
  int channels_ = 0;
  int frequency_ = 0;
  int64_t frames_ = 0;
  mutable std::atomic<int> state_{kSound};
  mutable std::string why_;  // written once, before state_ becomes kBroken
};

// Where one decoder reads: every decoder of a clip reads the one descriptor at its own offset.
struct OggReader {
  const OggSource* source = nullptr;
  int64_t offset = 0;
};

// One voice's decoder. Frames are asked for in the order a voice plays them: onwards, back to the
// start at a loop, or anywhere after a seek; each request outside the window decodes or seeks.
class OggCursor {
 public:
  explicit OggCursor(std::shared_ptr<const OggSource> source);
  ~OggCursor();
  OggCursor(const OggCursor&) = delete;
  OggCursor& operator=(const OggCursor&) = delete;

  // Frame `at` (0 ≤ at < frames) as one float per channel, valid until the next call; null once the
  // stream has failed, which the voice plays as silence.
  const float* Frame(int64_t at) {
    if (at >= start_ && at < start_ + count_) return window_.data() + (at - start_) * channels_;
    return Fetch(at);
  }
  // The clip's frame 0, which a loop's last frame leads into; null once the stream has failed.
  const float* FirstFrame();

  bool IsFailed() const { return failed_; }

 private:
  static constexpr int64_t kWindowFrames = 2048;

  const float* Fetch(int64_t at);
  bool OpenDecoder();
  // Decodes onwards from the decoder's place into the window; false on damage or an early end.
  bool Fill();
  const float* Fail(std::string why);

  std::shared_ptr<const OggSource> source_;
  OggReader reader_;
  std::unique_ptr<OggVorbis_File> file_;
  bool opened_ = false;
  bool failed_ = false;
  int channels_ = 1;
  int64_t next_ = 0;  // the frame the decoder gives next
  std::vector<float> window_;
  int64_t start_ = 0, count_ = 0;
  std::vector<float> first_;
};

}  // namespace engine
