/*
 * Replaces files by way of a temporary neighbour and reads them back under a size limit, using
 * POSIX calls directly. Write must keep its order: write, sync, close, rename, then sync the
 * folder. Each failure before the rename has taken effect removes the temporary file and leaves
 * the target alone. Both operations report through a status and an optional error string.
 */
#include "data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace {

std::string Reason(int err) { return std::strerror(err); }

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// "a.json" gives ".", "/a.json" gives "/", and "/d/a.json" gives "/d".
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
  ::fsync(fd);  // some file systems refuse to sync a folder; the file itself is already safe
  ::close(fd);
}

}  // namespace

std::string AtomicFile::TempPathFor(const std::string& path) { return path + ".tmp"; }

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string* error) {
  // A path ending in a slash would otherwise put a file named ".tmp" inside that folder.
  if (path.empty() || path.back() == '/') {
    SetError(error, "no file name in the path");
    return false;
  }
  const std::string temp = TempPathFor(path);
  // O_TRUNC discards what an interrupted write left behind. The file sits in the target's folder
  // because rename cannot cross file systems.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, fmt::format("cannot create {}: {}", temp, Reason(errno)));
    return false;
  }
  auto fail = [&](std::string what) {
    // Saved first, since close and unlink may overwrite errno.
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, fmt::format("{}: {}", what, Reason(err)));
    return false;
  };
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // write may accept only part of the text, so the loop advances by n; an interrupted call is
    // simply repeated.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + temp);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Without this sync, the rename could reach the disk before the contents, and a power cut could
  // leave an empty file under the real name.
  if (::fsync(fd) != 0) return fail("cannot sync " + temp);
  // A failed close does not go through fail, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    SetError(error, fmt::format("cannot close {}: {}", temp, Reason(err)));
    return false;
  }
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
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    SetError(error, Reason(err));
    return err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    SetError(error, Reason(err));
    return ReadStatus::Failed;
  }
  // Opening a folder read-only succeeds, so it has to be refused here.
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetError(error, Reason(EISDIR));
    return ReadStatus::Failed;
  }
  // The test for a positive size keeps a negative value from turning huge in the unsigned cast. A
  // file of exactly maxBytes is accepted.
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
    // Checked after each block, so out exceeds the limit by at most 64 KiB before it is cleared.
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
