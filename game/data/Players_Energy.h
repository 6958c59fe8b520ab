#pragma once
// The energy a run costs: current points, the maximum and the seconds counted towards the next
// point. Stored inside the player's record (PlayersSaveData::Energy).
#include <cstdint>
#include <functional>
#include <string>

class PlayersSaveData;

struct Players_Energy {
  int32_t 体力 = 5;
  int32_t 体力上限 = 5;
  int32_t 体力恢复累计秒 = 0;

  template <class V>
  void Fields(V& v) {
    v("体力", 体力);
    v("体力上限", 体力上限);
    v("体力恢复累计秒", 体力恢复累计秒);
  }

  bool 体力可补() const { return 体力 < 体力上限; }
  // The configured interval in whole seconds, at least 1; read anew on every use.
  static int32_t 体力恢复间隔秒();
  int32_t 下次恢复倒计时() const;
  std::string 下次恢复倒计时mmss() const;

  // Each operation takes the record that holds this energy: changes go through its 数据改变.
  void 扣除体力(PlayersSaveData& record, int32_t num, const std::function<void()>& fun = {});
  int32_t 增加体力(PlayersSaveData& record, int32_t num);
  void 体力恢复计算(PlayersSaveData& record);
  void 应用启动离线体力累计(PlayersSaveData& record);

  bool operator==(const Players_Energy&) const = default;
};
