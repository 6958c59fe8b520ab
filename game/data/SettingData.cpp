#include "game/data/SettingData.h"

#include "game/data/SaveDataSystem.h"

void SettingData::数据改变(const std::function<void(SettingData&)>& fun) { SaveDataSystem::数据改变(*this, fun); }

void SettingData::数据改变存档(const std::function<void(SettingData&)>& fun) {
  数据改变(fun);
  Save();
}
