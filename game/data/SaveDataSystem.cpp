#include "game/data/SaveDataSystem.h"

#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/Asset.h"
#include "game/data/AtomicFile.h"
#include "game/util/StringExtensions.h"

bool SaveDataSystem::存档存在(const SaveData& obj) { return Asset::IsRecordFile(obj.文件保存路径()); }

namespace save_detail {

namespace {

// The player's only copy of a damaged file must survive the reset and the next save, which
// would otherwise overwrite it with the defaults. The copy gets a name of its own: an earlier
// copy, or anything planted at that name, is never written over.
bool KeepDamagedCopy(const SaveData& obj, const FileRead& read) {
  const std::string copyPath = obj.文件保存路径() + std::string(AtomicFile::kDamagedSuffix);
  std::string error;
  // A file past the bound may be of any size (a gigabyte planted there): copying it would cost as
  // much disk and time again, so it is moved aside whole, as it is.
  if (std::optional<std::string> copy = read.tooLarge ? AtomicFile::MoveAside(read.source, copyPath, &error)
                                                      : AtomicFile::KeepCopy(read.source, copyPath, &error)) {
    engine::Log::Warning(obj.文件名() + " 损坏的存档已另存为: " + *copy);
    return true;
  }
  engine::Log::Warning(obj.文件名() + " 损坏的存档无法另存: " + copyPath + " (" + error + ")");
  return false;
}

}  // namespace

FileRead ReadFile(const SaveData& obj) {
  FileRead read;
  const std::string name = obj.文件名();
  const std::string path = obj.文件保存路径();
  if (name.empty()) {
    obj.Log("获取存档失败:" + path);
    read.state = FileState::NoName;
    return read;
  }
  if (!Asset::IsPlainFileName(name)) {
    engine::Log::Error("存档文件名无效: " + StringExtensions::Excerpt(name));
    read.state = FileState::NoName;
    return read;
  }
  obj.Log("获取存档:" + path);
  read.source = path;
  AtomicFile::ReadStatus status = AtomicFile::Read(path, read.text, SaveData::MaxFileBytes, &read.error);
  if (status == AtomicFile::ReadStatus::Link && AtomicFile::IsBehindRefusedLink(path)) {
    // A folder on the way leads out of the data folder: said once already, where it was met.
    read.state = FileState::Refused;
    return read;
  }
  if (status == AtomicFile::ReadStatus::Link) {
    // A link is read only where it stays inside the data folder; one leading out of it is not
    // the game's to read, nor to copy.
    std::string target;
    switch (Asset::FollowLink(path, target)) {
      case Asset::LinkTarget::Inside:
        read.source = target;
        status = AtomicFile::Read(target, read.text, SaveData::MaxFileBytes, &read.error);
        break;
      case Asset::LinkTarget::Outside:
        read.state = FileState::Refused;
        read.error = "the file is a link leading out of the data folder; it is not read";
        return read;
      case Asset::LinkTarget::Nowhere: status = AtomicFile::ReadStatus::Missing; break;
    }
  }
  switch (status) {
    case AtomicFile::ReadStatus::Ok: read.state = FileState::Read; return read;
    // "No file" means what 存档存在 means: a folder, a pipe or a dangling link is no save file either.
    case AtomicFile::ReadStatus::Missing:
    case AtomicFile::ReadStatus::NotAFile:
    case AtomicFile::ReadStatus::Link:
      obj.Log(name + " 没有存档文件");
      read.state = FileState::Missing;
      return read;
    case AtomicFile::ReadStatus::TooLarge: read.tooLarge = true; break;
    case AtomicFile::ReadStatus::Failed: break;
  }
  read.state = FileState::Unreadable;
  return read;
}

void ReportLoaded(const SaveData& obj, std::string_view typeName) {
  obj.Log(fmt::format("{0} 存档加载成功,Type:[<color=#00F9FF>{1}</color>]", obj.文件名(), typeName));
}

bool ReportNoRecord(const SaveData& obj, const FileRead& read) {
  engine::Log::Warning(obj.文件名() + " 存档文件损坏");
  return KeepDamagedCopy(obj, read);
}

bool ReportFailure(const SaveData& obj, const FileRead& read, const std::string& message) {
  engine::Log::Error(obj.文件名() + " 加载存档时出错: " + message);
  return KeepDamagedCopy(obj, read);
}

void ReportRefused(const SaveData& obj, const FileRead& read) {
  if (AtomicFile::IsBehindRefusedLink(read.source)) obj.Log(obj.文件名() + " 未读取: " + read.error);
  else engine::Log::Error(obj.文件名() + " 加载存档时出错: " + read.error);
}

bool WriteFile(const SaveData& obj, const std::optional<std::string>& 保存文件名, const std::string& text,
               std::string_view typeName) {
  const std::string folder = obj.文件所处文件夹();
  const std::string name = 保存文件名 ? *保存文件名 : obj.文件名();
  if (!Asset::IsPlainFileName(name)) {
    engine::Log::Error(fmt::format("{0} 保存数据失败: {1} (存档文件名无效)", StringExtensions::Excerpt(obj.文件名()),
                                   StringExtensions::Excerpt(name)));
    return false;
  }
  const std::string path = folder + "/" + name;
  // Folders are made as the file is written, never through a link leading out of the data folder.
  const std::string playerFolder = Asset::PathData(std::string(SaveData::SaveFilesName), "FileData", "");
  bool made = false;
  if (AtomicFile::MakeFolders(playerFolder, &made) && made) obj.Log("创建目录: " + playerFolder);
  AtomicFile::MakeFolders(folder);  // a record kept anywhere else still gets its folder
  std::string error;
  if (!AtomicFile::Write(path, text, &error)) {
    // Behind a link refused (and reported) once already, the failure is no news.
    if (AtomicFile::IsBehindRefusedLink(path)) obj.Log(fmt::format("{0} 未保存: {1} ({2})", obj.文件名(), path, error));
    else engine::Log::Error(fmt::format("{0} 保存数据失败: {1} ({2})", obj.文件名(), path, error));
    return false;
  }
  obj.Log(fmt::format("{0} 保存数据成功,Type:[<color=#00F9FF>{1}</color>]", obj.文件名(), typeName));
  return true;
}

}  // namespace save_detail
