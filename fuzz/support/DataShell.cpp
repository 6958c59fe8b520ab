// The data's way to the shell, for builds without the shell: every call takes its route when one
// is set and otherwise does nothing (no tip, no popup, the configuration's default interval).
#include "data/DataShell.h"

namespace DataShell {

Routes& routes() {
  static Routes r;
  return r;
}

void 提示(const std::string& str, float 持续时间) {
  if (routes().提示) routes().提示(str, 持续时间);
}

void 弹窗(const std::string& title, const std::string& info, const std::function<void()>& fun) {
  if (routes().弹窗) routes().弹窗(title, info, fun);
}

float 体力恢复间隔分钟() { return routes().体力恢复间隔分钟 ? routes().体力恢复间隔分钟() : 5.0f; }

void 设置体力值() {
  if (routes().设置体力值) routes().设置体力值();
}

}  // namespace DataShell
