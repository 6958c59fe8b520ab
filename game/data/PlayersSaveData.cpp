#include "game/data/PlayersSaveData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/data/Asset.h"
#include "game/data/DataRoutes.h"
#include "game/util/StringExtensions.h"

std::string PlayersSaveData::文件所处文件夹() const {
  return Asset::PathData(std::string(SaveFilesName), "FileData", "");
}

int32_t PlayersSaveData::上次的空记录块数() const {
  for (const GameRecord& r : 最佳游戏记录)
    if (r.mode == 游戏mode::空) return r.块数;
  return 0;
}

bool PlayersSaveData::Save(const std::optional<std::string>& 保存文件名) {
  LastSaveTime = SaveClock::LocalNow().ToInvariantString();
  return SaveRecord<PlayersSaveData>::Save(保存文件名);
}

void PlayersSaveData::Load() {
  const std::string name = FileName;
  ReadRecord();
  // A reset record (file missing or damaged) and a file without its FileName would both leave the
  // record with no file to be written to: every save of the session would fail and its results
  // be lost. Such a record goes back into the file it was loaded from.
  // A name in the file that would lead out of the folder is not taken either, and is said so
  // once here rather than at every save that would otherwise go to the wrong place.
  if (!FileName.empty() && !Asset::IsPlainFileName(FileName))
    engine::Log::Warning(
        fmt::format("{0} 存档中的 FileName 无效,已忽略: {1}", name, StringExtensions::Excerpt(FileName)));
  if (FileName.empty() || !Asset::IsPlainFileName(FileName)) FileName = name;
}

void PlayersSaveData::数据改变(const std::function<void(PlayersSaveData&)>& fun) {
  // Only the energy of the snapshot is ever compared, so that is all the snapshot keeps.
  const int32_t before = Energy.体力;
  if (fun) fun(*this);
  体力改变(before, Energy.体力);
  等待存档();
}

PlayersSaveData PlayersSaveData::新数据(const DateTime& dateTime, std::optional<DateTime> utc) {
  PlayersSaveData record;
  const std::string stamp = dateTime.ToInvariantString();
  record.FileName = dateTime.ToFileStamp() + ".json";
  record.Time = stamp;
  record.LastSaveTime = stamp;
  record.上次离线时间 = utc.value_or(SaveClock::UtcNow()).ToInvariantString();
  record.PlayerName = "新存档";
  return record;
}

bool PlayersSaveData::点数改变提示(int32_t newV, int32_t oldV, const std::string& str) const {
  if (newV == oldV) return false;
  const int64_t diff = int64_t{newV} - oldV;
  const std::string text = fmt::format("#{0} {1}{2}#", str, diff > 0 ? "+" : "-", diff < 0 ? -diff : diff);
  const engine::Color colour = diff > 0 ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
  DataRoutes::提示(StringExtensions::ReplaceColorAdvanced(text, "#", colour), 3.0f);
  Log(fmt::format("{0}前后对比:{1}=>{2}", str, oldV, newV));
  return true;
}

void PlayersSaveData::获得金币(int32_t 数量) {
  数据改变([数量](PlayersSaveData& r) { r.金币 += 数量; });
}

void PlayersSaveData::体力改变(int32_t, int32_t) { DataRoutes::设置体力值(); }

void PlayersSaveData::是否新纪录(游戏mode mode, int32_t 块数, float 时间, int32_t 分数) {
  GameRecord* entry = nullptr;
  for (GameRecord& r : 最佳游戏记录)
    if (r.mode == mode) {
      entry = &r;
      break;
    }
  if (entry == nullptr) {
    最佳游戏记录.push_back(GameRecord{mode, 块数, 时间, 分数});
    return;
  }
  switch (mode) {
    case 游戏mode::道:
      if (时间 < entry->时间) entry->时间 = 时间;
      break;
    case 游戏mode::空:
      if (块数 > entry->块数 || (块数 == entry->块数 && 时间 < entry->时间)) {
        entry->块数 = 块数;
        entry->时间 = 时间;
      }
      break;
    case 游戏mode::悟:
      if (块数 > entry->块数) entry->块数 = 块数;
      break;
  }
}
