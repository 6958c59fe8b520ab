#include "game/data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace {

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::string_view kSuffixLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
// Names tried before giving up: a handful is plenty unless something keeps planting them.
constexpr int kNameAttempts = 100;

AtomicFile::SyncFunction gSync = ::fsync;

int Sync(int fd) { return gSync(fd); }

std::string Reason(int err) { return std::strerror(err); }

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The rename itself lives in the folder's entry list; syncing the folder makes it survive a power cut.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  Sync(fd);  // some file systems refuse to sync a folder; the file itself is already safe
  ::close(fd);
}

// The name KeepCopy tries the `n`th time; IsDamagedCopyName knows the same numbering.
std::string CopyCandidate(const std::string& copyPath, int n) {
  return n == 0 ? copyPath : fmt::format("{}.{}", copyPath, n);
}

std::string RandomSuffix() {
  thread_local std::mt19937_64 rng(
      std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::string s(kTempSuffixLength, 'x');
  for (char& c : s) c = kSuffixLetters[rng() % kSuffixLetters.size()];
  return s;
}

// Creates a file that was not there before: never an existing file, never through a link.
int CreateExclusive(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Opens an existing regular file for reading without following a link at the path and without
// waiting for a writer should a pipe have been put there.
int OpenRegular(const std::string& path, AtomicFile::ReadStatus& status, std::string* error, struct stat& st) {
  // Looked at first, so that a device is never even opened (opening some has effects of its
  // own); the checks on the open file below close the gap to a swap in the meantime.
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    const bool link = S_ISLNK(st.st_mode);
    status = link ? AtomicFile::ReadStatus::Link : AtomicFile::ReadStatus::NotAFile;
    SetError(error, link ? "a symbolic link, not followed" : "not a regular file");
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    status = err == ENOENT  ? AtomicFile::ReadStatus::Missing
             : err == ELOOP ? AtomicFile::ReadStatus::Link
                            : AtomicFile::ReadStatus::Failed;
    SetError(error, err == ELOOP ? std::string("a symbolic link, not followed") : Reason(err));
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    status = AtomicFile::ReadStatus::Failed;
    SetError(error, Reason(err));
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    status = AtomicFile::ReadStatus::NotAFile;
    SetError(error, "not a regular file");
    return -1;
  }
  status = AtomicFile::ReadStatus::Ok;
  return fd;
}

bool WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads up to `size` bytes at `offset`; the count read, or -1.
ssize_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset) {
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, size, offset);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

// Whether the regular file at `path` holds exactly the bytes of the open file `fd`.
bool SameBytes(int fd, const struct stat& fdStat, const std::string& path) {
  AtomicFile::ReadStatus status;
  struct stat st {};
  const int other = OpenRegular(path, status, nullptr, st);
  if (other < 0) return false;
  bool same = st.st_size == fdStat.st_size;
  char a[16 * 1024];
  char b[sizeof a];
  for (off_t at = 0; same && at < fdStat.st_size;) {
    const ssize_t n = ReadAt(fd, a, sizeof a, at);
    if (n <= 0 || ReadAt(other, b, static_cast<std::size_t>(n), at) != n ||
        std::memcmp(a, b, static_cast<std::size_t>(n)) != 0)
      same = false;
    at += n > 0 ? n : 0;
  }
  ::close(other);
  return same;
}

// Copies the whole open file `from` into the open file `to`.
bool CopyBytes(int from, int to, std::string& why) {
  char buffer[64 * 1024];
  for (off_t at = 0;;) {
    const ssize_t n = ReadAt(from, buffer, sizeof buffer, at);
    if (n == 0) return true;
    if (n < 0) {
      why = "cannot read: " + Reason(errno);
      return false;
    }
    if (!WriteAll(to, buffer, static_cast<std::size_t>(n))) {
      why = "cannot write: " + Reason(errno);
      return false;
    }
    at += n;
  }
}

}  // namespace

bool AtomicFile::IsTempFileName(std::string_view name) {
  if (name.size() < kTempMarker.size() + kTempSuffixLength + 1) return false;
  const std::size_t at = name.size() - kTempSuffixLength - kTempMarker.size();
  if (name.substr(at, kTempMarker.size()) != kTempMarker) return false;
  return name.substr(at + kTempMarker.size()).find_first_not_of(kSuffixLetters) == std::string_view::npos;
}

bool AtomicFile::IsDamagedCopyName(std::string_view name) {
  const std::size_t at = name.rfind(kDamagedSuffix);
  if (at == std::string_view::npos || at == 0) return false;  // a copy is named after its file
  std::string_view number = name.substr(at + kDamagedSuffix.size());
  if (number.empty()) return true;
  // ".1", ".2", ... written as KeepCopy writes them: decimal digits, no sign, no leading zero.
  if (number.size() < 2 || number[0] != '.' || number[1] == '0') return false;
  return number.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

AtomicFile::SyncFunction AtomicFile::SetSyncFunction(SyncFunction sync) {
  const SyncFunction replaced = gSync;
  gSync = sync ? sync : ::fsync;
  return replaced;
}

void AtomicFile::RemoveTempFiles(const std::string& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    const bool folder = std::filesystem::is_directory(it->symlink_status(e));
    if (!folder && IsTempFileName(it->path().filename().string())) stale.push_back(it->path());
  }
  for (const std::filesystem::path& p : stale) ::unlink(p.c_str());
}

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string* error) {
  if (path.empty() || path.back() == '/') {
    SetError(error, "no file name in the path");
    return false;
  }
  // A fresh name each time: whatever stands at a fixed name (a link, someone else's file) is
  // never opened, let alone written through.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
    temp = path + std::string(kTempMarker) + RandomSuffix();
    fd = CreateExclusive(temp);
    if (fd < 0 && errno != EEXIST) {
      SetError(error, fmt::format("cannot create {}: {}", temp, Reason(errno)));
      return false;
    }
  }
  if (fd < 0) {
    SetError(error, fmt::format("cannot create a temporary file beside {}: every name tried was taken", path));
    return false;
  }
  auto fail = [&](std::string what) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, fmt::format("{}: {}", what, Reason(err)));
    return false;
  };
  if (!WriteAll(fd, text.data(), text.size())) return fail("cannot write " + temp);
  if (Sync(fd) != 0) return fail("cannot sync " + temp);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    SetError(error, fmt::format("cannot close {}: {}", temp, Reason(err)));
    return false;
  }
  // rename replaces the entry at `path` itself: a link standing there goes, its target stays.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    SetError(error, fmt::format("cannot replace {}: {}", path, Reason(err)));
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

AtomicFile::ReadStatus AtomicFile::Read(const std::string& path, std::string& out, std::size_t maxBytes,
                                        std::string* error) {
  out.clear();
  ReadStatus status;
  struct stat st {};
  const int fd = OpenRegular(path, status, error, st);
  if (fd < 0) return status;
  if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    SetError(error, fmt::format("the file is too large ({} bytes, at most {})", st.st_size, maxBytes));
    return ReadStatus::TooLarge;
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      out.clear();
      SetError(error, Reason(err));
      return ReadStatus::Failed;
    }
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > maxBytes) {  // the file grew while it was read
      ::close(fd);
      out.clear();
      SetError(error, fmt::format("the file is too large (more than {} bytes)", maxBytes));
      return ReadStatus::TooLarge;
    }
  }
  ::close(fd);
  return ReadStatus::Ok;
}

std::optional<std::string> AtomicFile::KeepCopy(const std::string& from, const std::string& copyPath,
                                                std::string* error) {
  ReadStatus status;
  struct stat st {};
  std::string why;
  const int src = OpenRegular(from, status, &why, st);
  if (src < 0) {
    SetError(error, fmt::format("cannot read {}: {}", from, why));
    return std::nullopt;
  }
  for (int n = 0; n < kNameAttempts; ++n) {
    const std::string candidate = CopyCandidate(copyPath, n);
    const int dst = CreateExclusive(candidate);
    if (dst < 0) {
      const int err = errno;
      if (err != EEXIST) {
        ::close(src);
        SetError(error, fmt::format("cannot create {}: {}", candidate, Reason(err)));
        return std::nullopt;
      }
      // Taken: by the same bytes kept at an earlier start, or by anything else (a link included,
      // which SameBytes does not follow).
      if (SameBytes(src, st, candidate)) {
        ::close(src);
        return candidate;
      }
      continue;
    }
    const bool copied = CopyBytes(src, dst, why) &&
                        (Sync(dst) == 0 || (why = "cannot sync: " + Reason(errno), false));
    const bool closed = ::close(dst) == 0;
    if (!copied || !closed) {
      if (copied) why = "cannot close: " + Reason(errno);
      ::unlink(candidate.c_str());
      ::close(src);
      SetError(error, fmt::format("{} {}", candidate, why));
      return std::nullopt;
    }
    // The copy's own bytes are synced; its name reaches the disk with the folder's next sync,
    // which the save that replaces the damaged file beside it makes before anything is lost.
    ::close(src);
    return candidate;
  }
  ::close(src);
  SetError(error, fmt::format("every name for a copy of {} was taken", from));
  return std::nullopt;
}
