#pragma once
// Owns the player's record and the settings record for the whole life of the application: loads
// them at creation, credits the energy earned while the application was closed, regenerates
// energy once per real second, auto-saves changed records, and stamps and saves the player's
// record when it is destroyed, with the settings when they changed since their last save. A
// damaged settings file is written over with the defaults as soon as its copy is kept. Also
// manages the list of save files ("Save/FileData.json").
//
// Place it on an object kept across scene changes (SceneManager::DontDestroyOnLoad); the exit
// save runs in its destruction, which World::Shutdown reaches at exit.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/common/Singleton.h"
#include "game/data/PlayersSaveData.h"
#include "game/data/SaveData.h"
#include "game/data/SettingData.h"

namespace Game_PlayersDataSystem {

class PlayersDataController final : public Singleton<PlayersDataController> {
 public:
  // Scene values; set them before the component wakes (while the scene is being built).
  float SaveInterval = 60;  // game-time seconds between two auto-save checks
  int32_t FileMax = 6;      // the archive list keeps at most this many names
  存档模式 模式 = 存档模式::无限模式;
  std::vector<std::string> 所有存档;  // player record file names, newest first
  std::shared_ptr<::PlayersSaveData> PlayersSaveData = std::make_shared<::PlayersSaveData>();
  std::shared_ptr<::SettingData> SettingData = std::make_shared<::SettingData>();

  bool 是否有存档() const { return !所有存档.empty(); }
  float IntervalTime() const { return IntervalTime_; }

  void Awake() override;
  void Start() override;
  void Update() override;

  void 初始化所有存档();
  // Reads the archive list file into names; false when there is none.
  bool CheckArchives(std::vector<std::string>& names);
  std::vector<std::string> 检查符合的存档();
  void 加载最近的存档();
  void 加载指定存档(const std::string& saveName);
  // Opens the save folder in the system's file viewer.
  void OpenSaveFile();
  // The saves answer whether the record reached its file (false and an error in the log when the
  // write failed or the slot is outside the list), never a plain true.
  bool 存档();
  bool 自动存档();
  bool 栏位存档(int32_t index);
  bool 栏位删除(int32_t index);
  void 清空无用存档(const std::vector<std::string>& names);
  void 清空存档();
  void 新建一个存档();

 private:
  void 保存存档列表();
  engine::Routine 线程_自动存档();
  void 被销毁();
  void 每秒(const std::function<void()>& action);
  bool SlotInRange(int32_t index) const;

  float IntervalTime_ = 0;
};

}  // namespace Game_PlayersDataSystem

// Every screen reaches the controller by its plain name.
using Game_PlayersDataSystem::PlayersDataController;
