/*
 * Does the disk and log work of loading and saving that does not depend on the record type; the
 * header's templates do the JSON work around it. A load starts with ReadFile, which sorts the
 * outcome into a FileState, and the Report functions then log how the parse went and keep a copy
 * of damaged files. A save hands its finished text to WriteFile. Nothing is remembered between
 * calls.
 */
#include "data/SaveDataSystem.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "data/Asset.h"
#include "data/AtomicFile.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

// The error_code overload turns a failed lookup into false instead of an exception.
bool SaveDataSystem::存档存在(const SaveData& obj) {
  std::error_code ec;
  return fs::is_regular_file(obj.文件保存路径(), ec);
}

namespace save_detail {

namespace {

// The player's only copy of a damaged file must survive the reset and the next save, which
// would otherwise overwrite it with the defaults.
void KeepDamagedCopy(const SaveData& obj) {
  const std::string path = obj.文件保存路径();
  const std::string copy = path + ".damaged";
  std::error_code ec;
  if (!fs::exists(path, ec) || fs::is_directory(path, ec)) return;
  // One copy is kept per record, so newer damage replaces the older copy: SettingData.json goes to
  // SettingData.json.damaged each time.
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
  if (ec)
    engine::Log::Warning(obj.文件名() + " 损坏的存档无法另存: " + copy + " (" + ec.message() + ")");
  else
    engine::Log::Warning(obj.文件名() + " 损坏的存档已另存为: " + copy);
}

}  // namespace

FileState ReadFile(const SaveData& obj, std::string& text, std::string& error) {
  const std::string name = obj.文件名();
  const std::string path = obj.文件保存路径();
  // NoName makes the caller return without handing over a record, so the live object keeps its
  // values; Missing would reset it to defaults.
  if (name.empty()) {
    obj.Log("获取存档失败:" + path);
    return FileState::NoName;
  }
  if (!Asset::IsPlainFileName(name)) {
    engine::Log::Error("存档文件名无效: " + name);
    return FileState::NoName;
  }
  obj.Log("获取存档:" + path);
  // "No file" means what 存档存在 means: a folder standing at the path is not a save file either.
  const AtomicFile::ReadStatus status = SaveDataSystem::存档存在(obj)
                                            ? AtomicFile::Read(path, text, engine::json::kMaxTextBytes, &error)
                                            : AtomicFile::ReadStatus::Missing;
  switch (status) {
    case AtomicFile::ReadStatus::Ok:
      return FileState::Read;
    case AtomicFile::ReadStatus::Missing:
      obj.Log(name + " 没有存档文件");
      return FileState::Missing;
    // The caller passes `error` to ReportFailure, which copies the file aside before the record
    // falls back to defaults.
    default:
      return FileState::Unreadable;
  }
}

void ReportLoaded(const SaveData& obj, std::string_view typeName) {
  obj.Log(fmt::format("{0} 存档加载成功,Type:[<color=#00F9FF>{1}</color>]", obj.文件名(), typeName));
}

void ReportNoRecord(const SaveData& obj) {
  engine::Log::Warning(obj.文件名() + " 存档文件损坏");
  KeepDamagedCopy(obj);
}

void ReportFailure(const SaveData& obj, const std::string& message) {
  engine::Log::Error(obj.文件名() + " 加载存档时出错: " + message);
  KeepDamagedCopy(obj);
}

bool WriteFile(const SaveData& obj, const std::optional<std::string>& 保存文件名, const std::string& text,
               std::string_view typeName) {
  const std::string folder = obj.文件所处文件夹();
  // An empty string is not the same as no value: it is taken as the name and has to pass the check
  // below.
  const std::string name = 保存文件名 ? *保存文件名 : obj.文件名();
  if (!Asset::IsPlainFileName(name)) {
    engine::Log::Error(fmt::format("{0} 保存数据失败: {1} (存档文件名无效)", obj.文件名(), name));
    return false;
  }
  const std::string path = folder + "/" + name;
  std::error_code ec;
  Asset::PathData(folder, "", "");  // makes the folder that holds the record's folder
  const std::string playerFolder = Asset::PathData(std::string(SaveData::SaveFilesName), "FileData", "");
  if (!fs::is_directory(playerFolder, ec)) {
    std::error_code made;
    if (fs::create_directories(playerFolder, made)) obj.Log("创建目录: " + playerFolder);
  }
  // ec is not looked at; the write below alone decides success.
  fs::create_directories(folder, ec);  // a record kept anywhere else still gets its folder
  std::string error;
  if (!AtomicFile::Write(path, text, &error)) {
    engine::Log::Error(fmt::format("{0} 保存数据失败: {1} ({2})", obj.文件名(), path, error));
    return false;
  }
  obj.Log(fmt::format("{0} 保存数据成功,Type:[<color=#00F9FF>{1}</color>]", obj.文件名(), typeName));
  return true;
}

}  // namespace save_detail
