#include "game/data/ArchiveList.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "game/data/Asset.h"
#include "game/data/AtomicFile.h"

namespace fs = std::filesystem;

namespace ArchiveList {

namespace {

// A name of the list that stands for a record of the player folder: it stays inside the folder
// and a record file (not a link leading out of the data folder) is there.
bool IsArchive(const std::string& folder, const std::string& name) {
  return Asset::IsPlainFileName(name) && Asset::IsRecordFile(folder + "/" + name);
}

std::vector<std::string> Filter(const std::vector<std::string>& list, 存档模式 mode, int32_t fileMax,
                                const std::string& folder) {
  std::vector<std::string> kept;
  // A name that would reach outside the player folder is not an archive of this game.
  if (mode == 存档模式::栏位模式) {
    for (const std::string& name : list)
      if (name.empty() || IsArchive(folder, name)) kept.push_back(name);
    while (kept.size() < Cap(fileMax)) kept.emplace_back();
    kept.resize(Cap(fileMax));
  } else {
    for (const std::string& name : list)
      if (IsArchive(folder, name)) kept.push_back(name);
  }
  return kept;
}

}  // namespace

std::string Path() { return Asset::PathData(std::string(SaveData::SaveFilesName), "FileData.json", ""); }

std::string PlayerFolder() { return Asset::PathData(std::string(SaveData::SaveFilesName), "FileData", ""); }

std::vector<std::string> RecordFilesPresent() {
  const std::string folder = PlayerFolder();
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 5 && name.ends_with(".json") && IsArchive(folder, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), std::greater<>());
  return names;
}

bool Read(std::vector<std::string>& names) {
  const std::string path = Path();
  names.clear();
  engine::Log::Info("存档文件地址:" + path);
  struct stat st {};
  // Behind a link leading out of the data folder there is no list of this game's (said once, where
  // the link was met).
  if (AtomicFile::StaysInside(fs::path(path).parent_path().string()) && ::lstat(path.c_str(), &st) == 0) {
    if (std::optional<std::vector<std::string>> list = Asset::LoadJsonList<std::string>(
            std::string(SaveData::SaveFilesName), "FileData.json", "", SaveData::MaxFileBytes)) {
      names = std::move(*list);
      return true;
    }
    // The list only names files that are there anyway, so it can be made again from them.
    names = RecordFilesPresent();
    if (Asset::ToJsonFile(names, std::string(SaveData::SaveFilesName), "FileData.json", ""))
      engine::Log::Warning("存档列表无法读取,已按存档文件重建: " + path);
    else engine::Log::Warning("存档列表无法读取,本次按存档文件列出,但新的列表未能写入: " + path);
    return true;
  }
  engine::Log::Info("没有存档文件");
  return false;
}

std::vector<std::string> Matching(const std::vector<std::string>& names, 存档模式 mode, int32_t fileMax) {
  const std::string folder = PlayerFolder();
  std::vector<std::string> kept = Filter(names, mode, fileMax, folder);
  // A list that names no record of the folder (none at all, [], or only names of missing files or
  // of files outside it) must not hide the records that are there: a new default record would
  // stand in for the player's progress. Slots emptied on purpose are the player's choice and stay.
  const bool namesARecord = std::any_of(kept.begin(), kept.end(), [](const std::string& n) { return !n.empty(); });
  const bool emptiedSlots = mode == 存档模式::栏位模式 &&
                            std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
  if (!namesARecord && !emptiedSlots) {
    const std::vector<std::string> present = RecordFilesPresent();
    if (!present.empty()) {
      engine::Log::Warning("存档列表中没有可加载的存档,改按存档文件列出: " + Path());
      kept = Filter(present, mode, fileMax, folder);
    }
  }
  return kept;
}

}  // namespace ArchiveList
