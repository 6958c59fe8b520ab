#include "game/data/SaveData.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "game/data/Asset.h"
#include "game/data/AtomicFile.h"
#include "game/data/SaveDataSystem.h"

std::string SaveData::文件名() const { return 文件类名() + ".json"; }

std::string SaveData::文件所处文件夹() const { return Asset::PathData(std::string(SaveFilesName), "", ""); }

std::string SaveData::文件保存路径() const { return 文件所处文件夹() + "/" + 文件名(); }

bool SaveData::IsExists() const { return SaveDataSystem::存档存在(*this); }

void SaveData::等待存档() { 需要存档 = true; }

bool SaveData::Save(const std::optional<std::string>& 保存文件名) {
  const bool written = WriteRecord(保存文件名);
  // A record that did not reach its file stays marked, so the next periodic save tries again.
  需要存档 = !written;
  return written;
}

void SaveData::Load() { ReadRecord(); }

void SaveData::DeleteSave() {
  const std::string path = 文件保存路径();
  std::error_code ec;
  // Behind a link leading out of the data folder there is no file of this game to delete.
  if (AtomicFile::StaysInside(文件所处文件夹()) && std::filesystem::is_regular_file(path, ec)) {
    // A file that could not be removed is still there: saying it was deleted would be untrue.
    if (!std::filesystem::remove(path, ec) && ec)
      engine::Log::Error(文件类名() + " 存档删除失败: " + path + " (" + ec.message() + ")");
    else Log(文件类名() + " 存档已删除");
  } else {
    Log(文件类名() + " 没有存档文件可删除");
  }
}

void SaveData::Log(std::string_view str) const {
  if (显示Log) engine::Log::Info(str);
}
