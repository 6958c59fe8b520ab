#include "game/data/XOREncryptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/AtomicFile.h"

namespace {

std::string Reason(int err) { return std::strerror(err); }

void Fail(const std::string& what) { engine::Log::Error("XOR加密失败: " + what); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The two files of one run. The output is a temporary file beside the real output until Commit
// renames it into place; destroying the object before that (a failure, an abandoned routine)
// closes both files and removes the temporary one.
class XorFiles {
 public:
  XorFiles() = default;
  XorFiles(const XorFiles&) = delete;
  XorFiles& operator=(const XorFiles&) = delete;
  ~XorFiles() {
    if (out_ >= 0) ::close(out_);
    if (in_ >= 0) ::close(in_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }

  std::uint64_t length() const { return length_; }

  bool Open(const std::string& input, const std::string& output) {
    input_ = input;
    output_ = output;
    // Files of the data folder are reached as the records are: never behind a link that leads out.
    for (const std::string* path : {&input, &output})
      if (!AtomicFile::StaysInside(FolderOf(*path))) return Failed("路径经过通向数据文件夹之外的链接 ", *path, ELOOP);
    in_ = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    if (in_ < 0) return FailedErrno("无法打开输入文件 ", input);
    struct stat st {};
    if (::fstat(in_, &st) != 0) return FailedErrno("无法读取输入文件 ", input);
    if (S_ISDIR(st.st_mode)) return Failed("输入路径是文件夹 ", input, EISDIR);
    length_ = static_cast<std::uint64_t>(st.st_size);
    ::posix_fadvise(in_, 0, 0, POSIX_FADV_SEQUENTIAL);

    struct stat old {};
    bool replacing = false;
    if (::stat(output.c_str(), &old) == 0) {
      if (S_ISDIR(old.st_mode)) return Failed("输出路径是文件夹 ", output, EISDIR);
      // The permission bits count even for a user who may write anything: a file marked
      // read-only stays as it is.
      if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(output.c_str(), W_OK) != 0)
        return Failed("输出文件是只读的 ", output, EACCES);
      replacing = true;
    } else if (errno != ENOENT) {
      return FailedErrno("无法访问输出路径 ", output);
    }

    std::random_device rd;
    for (int attempt = 0; attempt < 16 && out_ < 0; ++attempt) {
      const std::string candidate = fmt::format("{}.xor-{:08x}{:08x}.tmp", output, rd(), rd());
      out_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (out_ >= 0) temp_ = candidate;
      else if (errno != EEXIST) return FailedErrno("无法在输出文件夹中创建临时文件 ", candidate);
    }
    if (out_ < 0) return Failed("无法在输出文件夹中创建临时文件 ", output, EEXIST);
    if (replacing && ::fchmod(out_, old.st_mode & 07777) != 0) return FailedErrno("无法设置临时文件的权限 ", temp_);
    return true;
  }

  // Reads until `size` bytes are in or the input ends; -1 on a read error (logged).
  long long Read(std::uint8_t* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(in_, data + got, size - got);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        FailedErrno("读取输入文件出错 ", input_);
        return -1;
      }
      got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
  }

  bool Write(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(out_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return FailedErrno("写入临时文件出错 ", temp_);
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  // Syncs and closes the output, closes the input, and renames the output into place.
  bool Commit() {
    if (::fsync(out_) != 0) return FailedErrno("无法同步临时文件 ", temp_);
    const int out = std::exchange(out_, -1);
    if (::close(out) != 0) return FailedErrno("无法关闭临时文件 ", temp_);
    ::close(std::exchange(in_, -1));
    if (::rename(temp_.c_str(), output_.c_str()) != 0) return FailedErrno("无法替换输出文件 ", output_);
    temp_.clear();
    // The rename lives in the folder's entry list; syncing the folder makes it outlast a power cut.
    const int dir = ::open(FolderOf(output_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }

 private:
  // errno is read before anything else can change it.
  static bool FailedErrno(const char* what, const std::string& path) {
    const int err = errno;
    return Failed(what, path, err);
  }
  static bool Failed(const char* what, const std::string& path, int err) {
    Fail(std::string(what) + path + " (" + Reason(err) + ")");
    return false;
  }

  int in_ = -1;
  int out_ = -1;
  std::string temp_;
  std::string input_;
  std::string output_;
  std::uint64_t length_ = 0;
};

// data[i] ^= key[i] over n bytes, a machine word at a time (the optimiser at -O2 leaves the plain
// byte loop as it is).
void XorInto(std::uint8_t* data, const std::uint8_t* key, std::size_t n) {
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= n; i += sizeof(std::uint64_t)) {
    std::uint64_t a, k;
    std::memcpy(&a, data + i, sizeof a);
    std::memcpy(&k, key + i, sizeof k);
    a ^= k;
    std::memcpy(data + i, &a, sizeof a);
  }
  for (; i < n; ++i) data[i] ^= key[i];
}

// The key bytes, or nothing (logged) for an empty key.
bool KeyBytes(std::vector<std::uint8_t>& key) {
  key.assign(XOREncryptor::XorKey.begin(), XOREncryptor::XorKey.end());
  if (!key.empty()) return true;
  Fail("XOR密钥不能为空");
  return false;
}

}  // namespace

engine::Routine XOREncryptor::EncryptFileXORStreaming(std::string inputPath, std::string outputPath,
                                                      std::function<void(const std::vector<std::uint8_t>&)> onSuccess) {
  std::vector<std::uint8_t> key;
  if (!KeyBytes(key)) co_return;
  std::vector<std::uint8_t> buffer(kChunkBytes);
  // The key laid out over a chunk and one key length more, so that a chunk starting at any key
  // offset is combined in one straight pass the compiler can vectorise.
  std::vector<std::uint8_t> pad(kChunkBytes + key.size());
  for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = key[i % key.size()];

  XorFiles files;
  if (!files.Open(inputPath, outputPath)) co_return;
  const std::uint64_t length = files.length();
  std::uint64_t total = 0;
  for (;;) {
    const long long count = files.Read(buffer.data(), buffer.size());
    if (count < 0) co_return;
    if (count == 0) break;
    XorInto(buffer.data(), pad.data() + total % key.size(), static_cast<std::size_t>(count));
    if (!files.Write(buffer.data(), static_cast<std::size_t>(count))) co_return;
    total += static_cast<std::uint64_t>(count);
    if (total % kChunkBytes == 0 || total == length) co_await engine::NextFrame{};
  }
  if (!files.Commit()) co_return;
  if (onSuccess) onSuccess(buffer);
}

engine::Routine XOREncryptor::EncryptFirst1KB(std::string inputPath, std::string outputPath,
                                              std::function<void(bool)> onSuccess) {
  std::vector<std::uint8_t> key;
  if (!KeyBytes(key)) co_return;
  std::vector<std::uint8_t> head(kHeadBytes);
  std::vector<std::uint8_t> chunk(kCopyBytes);

  XorFiles files;
  if (!files.Open(inputPath, outputPath)) co_return;
  const std::uint64_t length = files.length();
  const long long headCount = files.Read(head.data(), head.size());
  if (headCount < 0) co_return;
  for (long long i = 0; i < headCount; ++i) head[i] ^= key[static_cast<std::size_t>(i) % key.size()];
  if (!files.Write(head.data(), static_cast<std::size_t>(headCount))) co_return;
  std::uint64_t position = static_cast<std::uint64_t>(headCount);

  if (position < length) {
    for (;;) {
      const long long count = files.Read(chunk.data(), chunk.size());
      if (count < 0) co_return;
      if (count == 0) break;
      if (!files.Write(chunk.data(), static_cast<std::size_t>(count))) co_return;
      const std::uint64_t before = position;
      position += static_cast<std::uint64_t>(count);
      // The head makes the output's size 1 KiB off every multiple of 16 KiB, so it never lands
      // exactly on a 16 MiB mark: wait whenever it passes one.
      if (position / kCopyStepBytes != before / kCopyStepBytes) co_await engine::NextFrame{};
      const float percent = static_cast<float>(position) / static_cast<float>(length) * 100.f;
      engine::Log::Info(fmt::format("1kb加密进度: {:.1f}%", percent));
    }
  }
  if (!files.Commit()) co_return;
  if (onSuccess) onSuccess(true);
}
