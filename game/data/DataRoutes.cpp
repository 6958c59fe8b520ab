#include "game/data/DataRoutes.h"

#include "engine/core/Log.h"

namespace DataRoutes {

Routes& routes() {
  static Routes r;
  return r;
}

// Nothing said to the player is lost while no shell listens: it reaches the log, as the shell's
// own tips do until their widgets exist.
void 提示(const std::string& str, float 持续时间) {
  if (routes().提示) return routes().提示(str, 持续时间);
  engine::Log::Info(str);
}

void 弹窗(const std::string& title, const std::string& info, const std::function<void()>& fun) {
  if (routes().弹窗) return routes().弹窗(title, info, fun);
  engine::Log::Info(title == info ? info : title + ": " + info);
}

float 体力恢复间隔分钟() {
  if (routes().体力恢复间隔分钟) return routes().体力恢复间隔分钟();
  return kDefaultEnergyRecoveryMinutes;
}

void 设置体力值() {
  if (routes().设置体力值) routes().设置体力值();
}

}  // namespace DataRoutes
