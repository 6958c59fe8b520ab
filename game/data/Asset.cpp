#include "game/data/Asset.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"

namespace fs = std::filesystem;

std::string Asset::Combine(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (part.front() == '/' || out.empty()) {
      out = part;
    } else {
      if (out.back() != '/') out += '/';
      out += part;
    }
  }
  return out;
}

std::string Asset::PathData(const std::string& file, const std::string& fileName, const std::string& extension) {
  const std::string path = Combine({engine::Application::persistentDataPath(), file, fileName + extension});
  const fs::path folder = fs::path(path).parent_path();
  // Never through a link leading out of the data folder. A folder that cannot be made shows up as
  // a failed read or write of the file, which is logged there.
  if (!folder.empty()) AtomicFile::MakeFolders(folder.string());
  return path;
}

bool Asset::WriteText(const std::string& path, const std::string& text) {
  std::string error;
  if (AtomicFile::Write(path, text, &error)) return true;
  // Behind a link refused (and reported) once already, the failure is no news.
  if (AtomicFile::IsBehindRefusedLink(path)) engine::Log::Info("未写入: " + path + " (" + error + ")");
  else engine::Log::Error("写入文件失败: " + path + " (" + error + ")");
  return false;
}

bool Asset::ReadExisting(const std::string& path, std::string& text, std::size_t maxBytes) {
  std::string error;
  switch (AtomicFile::Read(path, text, maxBytes, &error)) {
    case AtomicFile::ReadStatus::Ok: return true;
    case AtomicFile::ReadStatus::Missing: engine::Log::Warning("文件不存在"); return false;
    default:
      if (AtomicFile::IsBehindRefusedLink(path)) engine::Log::Info("未读取: " + path + " (" + error + ")");
      else engine::Log::Warning("JSON 文件无法读取: " + path + " (" + error + ")");
      return false;
  }
}

std::optional<std::string> Asset::StringJsonText(const std::string& name) {
  const std::string path = engine::Application::persistentDataPath() + "/json/" + name + ".json";
  engine::Log::Warning(path);
  std::string text;
  if (!ReadExisting(path, text)) return std::nullopt;
  return text;
}

// The clean-ups remove by plain paths: never behind a link that leads out of the data folder.
void Asset::DeleteFile(const std::string& file, const std::string& name, const std::string& extension) {
  const std::string path = PathData(file, name, extension);
  if (!AtomicFile::StaysInside(fs::path(path).parent_path().string())) return;
  std::error_code ec;
  fs::remove(path, ec);
}

void Asset::DeleteDirectoryInfo(const std::string& file) {
  const std::string dir = PathData(file, "", "");
  engine::Log::Warning(dir);
  if (!AtomicFile::StaysInside(dir)) return;
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  for (const fs::directory_entry& entry : entries) {
    std::error_code e;
    if (entry.is_directory(e)) {
      fs::remove_all(entry.path(), e);
    } else {
      engine::Log::Warning(entry.path().string());
      fs::remove(entry.path(), e);
    }
  }
}

void Asset::ClearDirectoryContents(const std::string& targetDir) {
  std::error_code ec;
  if (!fs::is_directory(targetDir, ec)) {
    engine::Log::Warning("目录不存在: " + targetDir);
    return;
  }
  if (!AtomicFile::StaysInside(targetDir)) return;
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  for (fs::directory_iterator it(targetDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    (it->is_directory(e) ? folders : files).push_back(it->path());
  }
  for (const fs::path& f : files) {
    std::error_code e;
    if (!fs::remove(f, e) && e) engine::Log::Error("删除文件失败: " + f.string() + " (" + e.message() + ")");
  }
  for (const fs::path& d : folders) {
    std::error_code e;
    fs::remove_all(d, e);
    if (e) engine::Log::Error("删除目录失败: " + d.string() + " (" + e.message() + ")");
  }
  engine::Log::Info("已清空目录内容: " + targetDir);
}

bool Asset::IsPlainFileName(std::string_view name) {
  constexpr std::string_view kSeparators("/\\\0", 3);
  // Longer than a file name may be, no save could ever be written under it; named like the
  // writer's temporary files, it would be cleared away at the next start.
  constexpr std::size_t kMaxNameBytes = 255;
  return !name.empty() && name.size() <= kMaxNameBytes && name != "." && name != ".." &&
         name.find_first_of(kSeparators) == std::string_view::npos && !AtomicFile::IsTempFileName(name);
}

Asset::LinkTarget Asset::FollowLink(const std::string& path, std::string& target) {
  std::error_code ec;
  const fs::path resolved = fs::canonical(path, ec);
  if (ec) return LinkTarget::Nowhere;
  const fs::path data = fs::canonical(engine::Application::persistentDataPath(), ec);
  if (ec) return LinkTarget::Outside;
  // Inside means below the data folder itself, compared part by part after every link is resolved.
  auto d = data.begin();
  auto r = resolved.begin();
  for (; d != data.end(); ++d, ++r)
    if (r == resolved.end() || *r != *d) return LinkTarget::Outside;
  if (r == resolved.end()) return LinkTarget::Outside;  // the data folder itself
  target = resolved.string();
  return LinkTarget::Inside;
}

bool Asset::IsRecordFile(const std::string& path) {
  struct stat st {};
  if (!AtomicFile::StaysInside(fs::path(path).parent_path().string()) || ::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISREG(st.st_mode)) return true;
  if (!S_ISLNK(st.st_mode)) return false;
  std::string target;
  std::error_code ec;
  return FollowLink(path, target) == LinkTarget::Inside && fs::is_regular_file(target, ec);
}
