#pragma once
// The one way save data reaches the disk. A file is never rewritten in place: the new text goes
// to a temporary file beside it, is flushed and synced, and only then renamed over the old file,
// so a crash, a kill or a full disk at any moment leaves either the old file or the new one,
// never a torn or empty one.
#include <cstddef>
#include <string>
#include <string_view>

class AtomicFile {
 public:
  // Replaces the file at `path` with `text`. The folder must exist. On failure the old file is
  // untouched, the temporary file is removed, and `error` (when given) says what went wrong.
  static bool Write(const std::string& path, std::string_view text, std::string* error = nullptr);

  // The temporary file that Write uses for `path` (left behind only by a crash mid-write; the
  // next write of the same file replaces it).
  static std::string TempPathFor(const std::string& path);

  enum class ReadStatus { Ok, Missing, TooLarge, Failed };
  // Reads the whole file; a file larger than `maxBytes` is not read.
  static ReadStatus Read(const std::string& path, std::string& out, std::size_t maxBytes,
                         std::string* error = nullptr);
};
