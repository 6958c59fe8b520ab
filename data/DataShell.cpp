#include "data/DataShell.h"

#include "shell/Global.h"

namespace DataShell {

Routes& routes() {
  static Routes r;
  return r;
}

void 提示(const std::string& str, float 持续时间) {
  if (routes().提示) return routes().提示(str, 持续时间);
  Global::提示(str, 持续时间);
}

void 弹窗(const std::string& title, const std::string& info, const std::function<void()>& fun) {
  if (routes().弹窗) return routes().弹窗(title, info, fun);
  Global::弹窗(title, info, fun);
}

float 体力恢复间隔分钟() {
  if (routes().体力恢复间隔分钟) return routes().体力恢复间隔分钟();
  return Global::全局配置().基础配置.体力恢复间隔分钟;
}

void 设置体力值() {
  if (routes().设置体力值) return routes().设置体力值();
  // The lobby's display joins here once the lobby scene controller exists:
  //   if (MainScene* lobby = MainScene::Instance()) lobby->设置体力值();
}

}  // namespace DataShell
