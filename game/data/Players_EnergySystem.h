#pragma once
// The energy operations on a player's record (forwarded to its Energy); an absent record does nothing.
#include <cstdint>
#include <functional>
#include <memory>

class PlayersSaveData;

class Players_EnergySystem {
 public:
  static void 扣除体力(PlayersSaveData* self, int32_t num, const std::function<void()>& fun = {});
  // 体力 afterwards; 0 for an absent record.
  static int32_t 增加体力(PlayersSaveData* self, int32_t num);
  static void 体力恢复计算(PlayersSaveData* self);
  static void 应用启动离线体力累计(PlayersSaveData* self);

  static void 扣除体力(const std::shared_ptr<PlayersSaveData>& self, int32_t num,
                       const std::function<void()>& fun = {}) {
    扣除体力(self.get(), num, fun);
  }
  static int32_t 增加体力(const std::shared_ptr<PlayersSaveData>& self, int32_t num) {
    return 增加体力(self.get(), num);
  }
  static void 体力恢复计算(const std::shared_ptr<PlayersSaveData>& self) { 体力恢复计算(self.get()); }
  static void 应用启动离线体力累计(const std::shared_ptr<PlayersSaveData>& self) { 应用启动离线体力累计(self.get()); }
};
