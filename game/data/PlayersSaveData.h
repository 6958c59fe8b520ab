#pragma once
// The player's save record: file identity and time stamps, energy, coins and diamonds, and the
// best result of every game mode. One file per record in Save/FileData, named by FileName.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/GameTypes.h"
#include "game/data/GameRecord.h"
#include "game/data/Players_Energy.h"
#include "game/data/SaveClock.h"
#include "game/data/SaveRecord.h"

class PlayersSaveData final : public SaveRecord<PlayersSaveData> {
 public:
  static constexpr std::string_view TypeName = "PlayersSaveData";

  std::string FileName;      // "yyyyMMdd_HHmmss.json": the file in Save/FileData, and its archive name
  std::string Time;          // local creation time, invariant form
  std::string LastSaveTime;  // local time of the last save, invariant form
  std::string 上次离线时间;  // UTC time the application last ended, invariant form
  std::string PlayerName;
  Players_Energy Energy;
  int32_t 金币 = 0;
  int32_t 钻石 = 0;
  std::vector<GameRecord> 最佳游戏记录;  // at most one entry per mode, in the order first won

  template <class V>
  void Fields(V& v) {
    v("FileName", FileName);
    v("Time", Time);
    v("LastSaveTime", LastSaveTime);
    v("上次离线时间", 上次离线时间);
    v("PlayerName", PlayerName);
    v("Energy", Energy);
    v("金币", 金币);
    v("钻石", 钻石);
    v("最佳游戏记录", 最佳游戏记录);
  }

  std::string 文件名() const override { return FileName; }
  std::string 文件所处文件夹() const override;

  int32_t 体力() const { return Energy.体力; }
  void 体力(int32_t v) { Energy.体力 = v; }
  int32_t 体力上限() const { return Energy.体力上限; }
  void 体力上限(int32_t v) { Energy.体力上限 = v; }
  int32_t 下次恢复倒计时() const { return Energy.下次恢复倒计时(); }
  std::string 下次恢复倒计时mmss() const { return Energy.下次恢复倒计时mmss(); }
  // 块数 of the 空 best record; 0 without one.
  int32_t 上次的空记录块数() const;

  // Stamps LastSaveTime (local time), then writes the record.
  bool Save(const std::optional<std::string>& 保存文件名 = std::nullopt) override;
  // The base load. A record reset because its file was missing or damaged, or read from a file
  // that names no FileName, keeps the name it was loaded under, so that it is saved back into its
  // own file rather than nowhere.
  void Load() override;

  // Applies a change and marks the record for saving; the lobby's energy display is refreshed.
  void 数据改变(const std::function<void(PlayersSaveData&)>& fun = {});

  // A new record created at local time dateTime; its 上次离线时间 is the UTC time utc (by default
  // the clock's UTC now), as the offline energy rule reads it as UTC.
  static PlayersSaveData 新数据(const DateTime& dateTime, std::optional<DateTime> utc = std::nullopt);

  // A coloured tip with the difference; false (and nothing shown) when the values are equal.
  bool 点数改变提示(int32_t newV, int32_t oldV, const std::string& str) const;
  void 获得金币(int32_t 数量);
  // Energy changed: refreshes the lobby's energy display when the lobby exists.
  void 体力改变(int32_t oldVal, int32_t newVal);
  // Keeps the best result of the mode. Does not mark the record for saving.
  void 是否新纪录(游戏mode mode, int32_t 块数, float 时间, int32_t 分数);
};
