#pragma once
// The settings record: four volumes and three switches, in Save/SettingData.json.
#include <cstdint>
#include <functional>
#include <string_view>

#include "game/data/SaveRecord.h"

class SettingData final : public SaveRecord<SettingData> {
 public:
  static constexpr std::string_view TypeName = "SettingData";

  int32_t MainVolume = 100;
  int32_t MusicVolume = 100;
  int32_t SFXVolume = 100;
  int32_t UIVolume = 100;
  bool 音乐静音 = false;
  bool 音效静音 = false;
  bool 自定义游戏 = false;  // the lobby's 道 and 悟 buttons open their options panels

  template <class V>
  void Fields(V& v) {
    v("MainVolume", MainVolume);
    v("MusicVolume", MusicVolume);
    v("SFXVolume", SFXVolume);
    v("UIVolume", UIVolume);
    v("音乐静音", 音乐静音);
    v("音效静音", 音效静音);
    v("自定义游戏", 自定义游戏);
  }

  // Applies a change and marks the record; the next periodic save writes it.
  void 数据改变(const std::function<void(SettingData&)>& fun = {});
  // The same, then written at once.
  void 数据改变存档(const std::function<void(SettingData&)>& fun = {});
};
