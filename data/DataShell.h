#pragma once
// What the player data needs from the app shell and the lobby: floating tips, popups, the energy
// interval of the configuration and a refresh of the lobby's energy display. Every call goes
// through here, so that tests (and tools without a shell) can route them elsewhere.
#include <functional>
#include <string>

namespace DataShell {

// Routes set here replace the default of that call; an empty route means the default.
struct Routes {
  std::function<void(const std::string& str, float 持续时间)> 提示;
  std::function<void(const std::string& title, const std::string& info, const std::function<void()>& fun)> 弹窗;
  std::function<float()> 体力恢复间隔分钟;
  std::function<void()> 设置体力值;
};
Routes& routes();

// A floating tip (Global.提示).
void 提示(const std::string& str, float 持续时间 = 3.0f);
// A popup (Global.弹窗); fun runs on confirm.
void 弹窗(const std::string& title, const std::string& info, const std::function<void()>& fun = {});
// BasicConfig.基础配置.体力恢复间隔分钟 of the global configuration.
float 体力恢复间隔分钟();
// The lobby's 设置体力值, when the lobby exists.
void 设置体力值();

// Replaces the routes for the lifetime of the object (tests).
class ScopedRoutes {
 public:
  explicit ScopedRoutes(Routes r) : saved_(routes()) { routes() = std::move(r); }
  ~ScopedRoutes() { routes() = std::move(saved_); }
  ScopedRoutes(const ScopedRoutes&) = delete;
  ScopedRoutes& operator=(const ScopedRoutes&) = delete;

 private:
  Routes saved_;
};

}  // namespace DataShell
