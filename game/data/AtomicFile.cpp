#include "game/data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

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

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace fs = std::filesystem;

// An open folder, closed with the object.
class Folder {
 public:
  Folder() = default;
  explicit Folder(int fd) : fd_(fd) {}
  Folder(Folder&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Folder& operator=(Folder&& o) noexcept {
    if (this != &o) {
      Close();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  ~Folder() { Close(); }
  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

enum class Walk { Ok, Missing, Outside, Failed };

struct Opened {
  Folder folder;
  Walk status = Walk::Failed;
  int err = 0;  // errno of a failure
};

// Links met on the way to a folder, and the folder they lead to, before a walk gives up: the
// system's own limit.
constexpr int kMaxLinkHops = 40;
// Folders one walk may make: far more than any path of the game has, yet an end should something
// keep taking each new folder away again.
constexpr int kMaxFoldersMade = 1000;

std::mutex gRefusedMutex;
// The links refused so far, by their plain absolute path, with where each led: one planted again
// at the same place but leading elsewhere is news.
std::set<std::pair<std::string, std::string>> gRefused;

// Whether the plain absolute `path` is `folder` or lies below it.
bool Within(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) break;  // a trailing separator: nothing follows
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// The parts of `folder` below the data folder in use, when it lies there. Paths elsewhere (a
// script the player names, a test's own folder) are nobody's business here.
bool PartsBelowData(const std::string& folder, std::string& root, std::vector<std::string>& parts) {
  root = engine::Application::knownPersistentDataPath();
  if (root.empty()) return false;
  const fs::path p = fs::path(folder).lexically_normal();
  if (!p.is_absolute() || !Within(p, fs::path(root))) return false;
  const fs::path below = p.lexically_relative(fs::path(root));
  for (const fs::path& part : below)
    if (!part.empty() && part != ".") parts.push_back(part.string());
  return true;
}

void ReportRefused(const std::string& root, const std::string& linkPath, const std::string& target) {
  {
    std::lock_guard lock(gRefusedMutex);
    if (!gRefused.emplace(linkPath, target).second) return;
  }
  const std::string inside = fs::path(linkPath).lexically_relative(fs::path(root)).string();
  engine::Log::Error(fmt::format("数据文件夹中的 {} 是通向数据文件夹之外的链接 (-> {})，不跟随：游戏不在那里读写文件",
                                 engine::Excerpt(inside, 80), engine::Excerpt(target, 100)));
}

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string Joined(const std::string& root, const std::vector<std::string>& parts, std::size_t count) {
  std::string out = root;
  for (std::size_t i = 0; i < count; ++i) out += "/" + parts[i];
  return out;
}

// Walks from the data folder `root` to the folder `parts` name, one folder at a time and never
// through a link: a link that stays inside the data folder is taken by walking again along the
// folders it resolves to, which hold no link; one that leads out of it ends the walk (reported
// once). With `create`, missing folders are made on the way.
Opened WalkFolders(const std::string& root, std::vector<std::string> parts, bool create, bool* made) {
  Opened out;
  // The data folder itself is the player's choice, links in its own path included.
  if (create) {
    std::error_code ec;
    if (fs::create_directories(root, ec) && made) *made = true;
  }
  Folder at(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!at) {
    out.err = errno;
    out.status = out.err == ENOENT ? Walk::Missing : Walk::Failed;
    return out;
  }
  std::string realRoot;
  int hops = 0, makes = 0;
  for (std::size_t i = 0; i < parts.size();) {
    const char* part = parts[i].c_str();
    const int next = ::openat(at.fd(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next >= 0) {
      at = Folder(next);
      ++i;
      continue;
    }
    const int err = errno;
    if (err == ENOENT && create && ++makes <= kMaxFoldersMade) {
      if (::mkdirat(at.fd(), part, 0755) == 0) {
        if (made) *made = true;
      } else if (errno != EEXIST) {  // EEXIST: made meanwhile, or a dangling link, which the next try sees
        out.err = errno;
        return out;
      }
      continue;
    }
    struct stat st {};
    if (::fstatat(at.fd(), part, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
      out.err = err;
      out.status = err == ENOENT ? Walk::Missing : Walk::Failed;
      return out;
    }
    const std::string linkPath = Joined(root, parts, i + 1);
    if (realRoot.empty()) realRoot = RealPath(root);
    std::string target = RealPath(linkPath);
    const bool dangling = target.empty();
    if (dangling) {
      // Where it would lead, read from the link itself.
      char text[PATH_MAX];
      const ssize_t n = ::readlinkat(at.fd(), part, text, sizeof text - 1);
      const std::string to = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
      target = (fs::path(to).is_absolute() ? fs::path(to) : fs::path(RealPath(Joined(root, parts, i))) / to)
                   .lexically_normal()
                   .string();
    }
    if (realRoot.empty() || !Within(fs::path(target), fs::path(realRoot))) {
      ReportRefused(root, linkPath, target);
      out.status = Walk::Outside;
      out.err = ELOOP;
      return out;
    }
    if (dangling || ++hops > kMaxLinkHops) {
      out.err = dangling ? ENOENT : ELOOP;
      out.status = dangling ? Walk::Missing : Walk::Failed;
      return out;
    }
    // Inside: the folders it resolves to, then the rest of the way.
    std::vector<std::string> again;
    for (const fs::path& p : fs::path(target).lexically_relative(fs::path(realRoot)))
      if (!p.empty() && p != ".") again.push_back(p.string());
    again.insert(again.end(), parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end());
    parts = std::move(again);
    i = 0;
    at = Folder(::open(realRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!at) {
      out.err = errno;
      return out;
    }
  }
  out.folder = std::move(at);
  out.status = Walk::Ok;
  return out;
}

// The open folder `folder`: walked from the data folder when it lies in it, else as the system
// finds it.
Opened OpenFolder(const std::string& folder, bool create = false, bool* made = nullptr) {
  std::string root;
  std::vector<std::string> parts;
  if (PartsBelowData(folder, root, parts)) return WalkFolders(root, std::move(parts), create, made);
  Opened out;
  if (create) {
    std::error_code ec;
    if (fs::create_directories(folder, ec) && made) *made = true;
  }
  out.folder = Folder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!out.folder) {
    out.err = errno;
    out.status = out.err == ENOENT ? Walk::Missing : Walk::Failed;
    return out;
  }
  out.status = Walk::Ok;
  return out;
}

std::string WalkReason(const Opened& o) {
  return o.status == Walk::Outside
             ? std::string("a folder on the way is a link leading out of the data folder; not followed")
             : Reason(o.err);
}

// The rename itself lives in the folder's entry list; syncing the folder makes it survive a power cut.
void SyncFolder(const Folder& folder) {
  Sync(folder.fd());  // some file systems refuse to sync a folder; the file itself is already safe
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
int CreateExclusive(const Folder& folder, const std::string& name) {
  return ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Opens an existing regular file for reading without following a link at the path, or a link
// leading out of the data folder on the way to it, and without waiting for a writer should a
// pipe have been put there.
int OpenRegular(const std::string& path, AtomicFile::ReadStatus& status, std::string* error, struct stat& st) {
  const Opened at = OpenFolder(FolderOf(path));
  if (!at.folder) {
    status = at.status == Walk::Missing   ? AtomicFile::ReadStatus::Missing
             : at.status == Walk::Outside ? AtomicFile::ReadStatus::Link
                                          : AtomicFile::ReadStatus::Failed;
    SetError(error, WalkReason(at));
    return -1;
  }
  const std::string name = NameOf(path);
  // Looked at first, so that a device is never even opened (opening some has effects of its
  // own); the checks on the open file below close the gap to a swap in the meantime.
  if (::fstatat(at.folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
    const bool link = S_ISLNK(st.st_mode);
    status = link ? AtomicFile::ReadStatus::Link : AtomicFile::ReadStatus::NotAFile;
    SetError(error, link ? "a symbolic link, not followed" : "not a regular file");
    return -1;
  }
  const int fd = ::openat(at.folder.fd(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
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
  const Opened at = OpenFolder(folder);
  if (!at.folder) return;
  // The listing gets a descriptor of its own; the removals go through the walked folder.
  const int listing = ::dup(at.folder.fd());
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir)) {
    struct stat st {};
    if (IsTempFileName(e->d_name) && ::fstatat(at.folder.fd(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISDIR(st.st_mode))
      stale.emplace_back(e->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlinkat(at.folder.fd(), name.c_str(), 0);
}

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string* error) {
  if (path.empty() || path.back() == '/') {
    SetError(error, "no file name in the path");
    return false;
  }
  const Opened at = OpenFolder(FolderOf(path));
  const std::string name = NameOf(path);
  std::string temp;
  if (!at.folder) {
    temp = path + std::string(kTempMarker) + RandomSuffix();
    SetError(error, fmt::format("cannot create {}: {}", temp, WalkReason(at)));
    return false;
  }
  const Folder& folder = at.folder;
  // A fresh name each time: whatever stands at a fixed name (a link, someone else's file) is
  // never opened, let alone written through.
  std::string tempName;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
    tempName = name + std::string(kTempMarker) + RandomSuffix();
    temp = FolderOf(path) + "/" + tempName;
    fd = CreateExclusive(folder, tempName);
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
    ::unlinkat(folder.fd(), tempName.c_str(), 0);
    SetError(error, fmt::format("{}: {}", what, Reason(err)));
    return false;
  };
  if (!WriteAll(fd, text.data(), text.size())) return fail("cannot write " + temp);
  if (Sync(fd) != 0) return fail("cannot sync " + temp);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlinkat(folder.fd(), tempName.c_str(), 0);
    SetError(error, fmt::format("cannot close {}: {}", temp, Reason(err)));
    return false;
  }
  // rename replaces the entry at `path` itself: a link standing there goes, its target stays.
  if (::renameat(folder.fd(), tempName.c_str(), folder.fd(), name.c_str()) != 0) {
    const int err = errno;
    ::unlinkat(folder.fd(), tempName.c_str(), 0);
    SetError(error, fmt::format("cannot replace {}: {}", path, Reason(err)));
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool AtomicFile::MakeFolders(const std::string& folder, bool* made, std::string* error) {
  if (made) *made = false;
  const Opened at = OpenFolder(folder, true, made);
  if (at.folder) return true;
  SetError(error, fmt::format("cannot make the folder {}: {}", folder, WalkReason(at)));
  return false;
}

bool AtomicFile::StaysInside(const std::string& folder) { return OpenFolder(folder).status != Walk::Outside; }

bool AtomicFile::IsBehindRefusedLink(const std::string& path) {
  const std::string plain = fs::path(path).lexically_normal().string();
  std::lock_guard lock(gRefusedMutex);
  for (const auto& [link, target] : gRefused)
    if (plain.compare(0, link.size(), link) == 0 && (plain.size() == link.size() || plain[link.size()] == '/'))
      return true;
  return false;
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
  const Opened at = OpenFolder(FolderOf(copyPath));
  if (!at.folder) {
    ::close(src);
    SetError(error, fmt::format("cannot create {}: {}", copyPath, WalkReason(at)));
    return std::nullopt;
  }
  for (int n = 0; n < kNameAttempts; ++n) {
    const std::string candidate = CopyCandidate(copyPath, n);
    const int dst = CreateExclusive(at.folder, NameOf(candidate));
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
      ::unlinkat(at.folder.fd(), NameOf(candidate).c_str(), 0);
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

std::optional<std::string> AtomicFile::MoveAside(const std::string& from, const std::string& copyPath,
                                                 std::string* error) {
  const Opened source = OpenFolder(FolderOf(from));
  const Opened at = OpenFolder(FolderOf(copyPath));
  if (!source.folder || !at.folder) {
    SetError(error, fmt::format("cannot move {} aside: {}", from, WalkReason(source.folder ? at : source)));
    return std::nullopt;
  }
  const std::string name = NameOf(from);
  struct stat st {};
  if (::fstatat(source.folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, fmt::format("cannot move {} aside: not a regular file", from));
    return std::nullopt;
  }
  for (int n = 0; n < kNameAttempts; ++n) {
    const std::string candidate = CopyCandidate(copyPath, n);
    // Never over a name that is taken: an earlier copy, or anything planted there.
    if (::renameat2(source.folder.fd(), name.c_str(), at.folder.fd(), NameOf(candidate).c_str(), RENAME_NOREPLACE) ==
        0) {
      SyncFolder(at.folder);
      if (FolderOf(from) != FolderOf(copyPath)) SyncFolder(source.folder);
      return candidate;
    }
    if (errno != EEXIST) {
      SetError(error, fmt::format("cannot move {} to {}: {}", from, candidate, Reason(errno)));
      return std::nullopt;
    }
  }
  SetError(error, fmt::format("every name for a copy of {} was taken", from));
  return std::nullopt;
}
