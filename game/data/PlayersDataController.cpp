#include "game/data/PlayersDataController.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/StopSignals.h"
#include "engine/core/Time.h"
#include "game/data/ArchiveList.h"
#include "game/data/Asset.h"
#include "game/data/AtomicFile.h"
#include "game/data/Players_EnergySystem.h"
#include "game/data/SaveClock.h"

extern char** environ;

namespace fs = std::filesystem;

namespace Game_PlayersDataSystem {

void PlayersDataController::Awake() {
  Singleton<PlayersDataController>::Awake();
  if (IsDestroy()) return;
  StartRoutine(线程_自动存档());
  初始化所有存档();
  // On the first start no archive names a file: without one, the exit save would have nowhere
  // to go and the whole first session would be lost.
  if (std::none_of(所有存档.begin(), 所有存档.end(), [](const std::string& n) { return !n.empty(); })) 新建一个存档();
  DestroyFun = [this] { 被销毁(); };
}

void PlayersDataController::Start() { Players_EnergySystem::应用启动离线体力累计(PlayersSaveData); }

void PlayersDataController::Update() {
  每秒([this] {
    if (PlayersSaveData) Players_EnergySystem::体力恢复计算(PlayersSaveData);
  });
}

void PlayersDataController::每秒(const std::function<void()>& action) {
  // Real time: the energy clock keeps running while the game is paused or slowed down.
  IntervalTime_ += engine::Time::unscaledDeltaTime();
  if (IntervalTime_ >= 1.0f) {
    IntervalTime_ -= 1.0f;
    if (action) action();
  }
}

engine::Routine PlayersDataController::线程_自动存档() {
  for (;;) {
    co_await engine::Seconds{SaveInterval};
    if (SettingData && SettingData->需要存档) SettingData->Save();
    if (PlayersSaveData && PlayersSaveData->需要存档) PlayersSaveData->Save();
  }
}

void PlayersDataController::被销毁() {
  // A change waiting for the next auto-save would be lost to a session shorter than its interval.
  if (SettingData && SettingData->需要存档) SettingData->Save();
  if (!PlayersSaveData) return;
  PlayersSaveData->上次离线时间 = SaveClock::UtcNow().ToInvariantString();
  PlayersSaveData->Save();
}

void PlayersDataController::初始化所有存档() {
  // What a save cut short by a crash left behind is of no use: the file it was for is whole.
  AtomicFile::RemoveTempFiles(Asset::PathData(std::string(SaveData::SaveFilesName), "", ""));
  AtomicFile::RemoveTempFiles(ArchiveList::PlayerFolder());
  所有存档 = 检查符合的存档();
  保存存档列表();
  if (SettingData) {
    SettingData->Load();
    // A damaged settings file comes back marked once its bytes are kept in a copy: the defaults
    // go over it at once, so the next start does not meet the same damage again.
    if (SettingData->需要存档) SettingData->Save();
  }
  if (是否有存档() && PlayersSaveData) {
    PlayersSaveData->FileName = 所有存档[0];
    PlayersSaveData->Load();
  }
}

bool PlayersDataController::CheckArchives(std::vector<std::string>& names) { return ArchiveList::Read(names); }

std::vector<std::string> PlayersDataController::检查符合的存档() {
  std::vector<std::string> names;
  CheckArchives(names);
  return ArchiveList::Matching(names, 模式, FileMax);
}

void PlayersDataController::保存存档列表() {
  if (所有存档.size() > ArchiveList::Cap(FileMax)) 所有存档.resize(ArchiveList::Cap(FileMax));
  Asset::ToJsonFile(所有存档, std::string(SaveData::SaveFilesName), "FileData", ".json");
}

void PlayersDataController::加载最近的存档() {
  // After 清空存档 the list is empty: there is no newest name to read, so say so and keep the record.
  if (所有存档.empty()) {
    engine::Log::Warning("没有可加载的存档");
    return;
  }
  加载指定存档(所有存档[0]);
}

void PlayersDataController::加载指定存档(const std::string& saveName) {
  if (!PlayersSaveData) PlayersSaveData = std::make_shared<::PlayersSaveData>();
  PlayersSaveData->FileName = saveName;
  PlayersSaveData->Load();
}

void PlayersDataController::OpenSaveFile() {
  const std::string folder = Asset::PathData(std::string(SaveData::SaveFilesName), "", "");
  char program[] = "xdg-open";
  std::string arg = folder;
  char* argv[] = {program, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    engine::Log::Warning("无法打开文件夹: " + folder);
    return;
  }
  // Reap the viewer's launcher without holding up the frame.
  std::thread([pid] {
    engine::KeepStopSignalsOffThisThread();
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

// Answers whether the record reached its file: a failed write must not read as a save. A record
// without a file name has no file of its own (the path would be the folder), so it is refused.
bool PlayersDataController::存档() {
  if (!PlayersSaveData || PlayersSaveData->FileName.empty()) return false;
  const bool written = PlayersSaveData->Save();
  保存存档列表();
  return written;
}

bool PlayersDataController::自动存档() { return 栏位存档(0); }

// A slot outside the list is refused with an error rather than written past the end of it.
bool PlayersDataController::SlotInRange(int32_t index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < 所有存档.size()) return true;
  engine::Log::Error(fmt::format("存档栏位不存在: {0} (共 {1} 个)", index, 所有存档.size()));
  return false;
}

bool PlayersDataController::栏位存档(int32_t index) {
  if (!SlotInRange(index)) return false;
  if (!PlayersSaveData) PlayersSaveData = std::make_shared<::PlayersSaveData>();
  const std::string name = SaveClock::LocalNow().ToFileStamp() + ".json";
  PlayersSaveData->FileName = name;
  const bool written = PlayersSaveData->Save();
  所有存档[static_cast<std::size_t>(index)] = name;
  保存存档列表();
  return written;
}

bool PlayersDataController::栏位删除(int32_t index) {
  if (!SlotInRange(index)) return false;
  所有存档[static_cast<std::size_t>(index)].clear();
  保存存档列表();
  return true;
}

void PlayersDataController::清空无用存档(const std::vector<std::string>& names) {
  const std::string folder = ArchiveList::PlayerFolder();
  std::error_code ec;
  // Never the files behind a link leading out of the data folder.
  if (!fs::is_directory(folder, ec) || !AtomicFile::StaysInside(folder)) return;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (it->is_regular_file(e)) files.push_back(it->path());
  }
  for (const fs::path& file : files) {
    if (std::find(names.begin(), names.end(), file.filename().string()) != names.end()) continue;
    // The copy kept of a damaged record may be the player's only copy of their progress.
    if (AtomicFile::IsDamagedCopyName(file.filename().string())) continue;
    std::error_code e;
    if (!fs::remove(file, e) && e) engine::Log::Error("删除存档失败: " + file.string() + " (" + e.message() + ")");
  }
}

void PlayersDataController::清空存档() {
  PlayersSaveData = std::make_shared<::PlayersSaveData>();
  所有存档.clear();
  Asset::ClearDirectoryContents(PlayersSaveData->文件所处文件夹());
  保存存档列表();
}

void PlayersDataController::新建一个存档() {
  PlayersSaveData = std::make_shared<::PlayersSaveData>(
      ::PlayersSaveData::新数据(SaveClock::LocalNow(), SaveClock::UtcNow()));
  if (模式 == 存档模式::栏位模式) {
    栏位存档(0);
  } else {
    所有存档.insert(所有存档.begin(), PlayersSaveData->FileName);
    存档();
  }
}

}  // namespace Game_PlayersDataSystem
