#pragma once
// What the player data needs from the layers above it: floating tips, popups, the energy interval
// of the configuration and a refresh of the lobby's energy display. The data layer knows none of
// them; the global object hands the routes over at start-up, the lobby adds its refresh while it
// exists, and tests route them wherever they like.
#include <functional>
#include <string>

namespace DataRoutes {

// An empty route falls back to the behaviour named at its call below.
struct Routes {
  std::function<void(const std::string& str, float 持续时间)> 提示;
  std::function<void(const std::string& title, const std::string& info, const std::function<void()>& fun)> 弹窗;
  std::function<float()> 体力恢复间隔分钟;
  std::function<void()> 设置体力值;
};
Routes& routes();

// A floating tip (Global.提示); without a route it goes to the log.
void 提示(const std::string& str, float 持续时间 = 3.0f);
// A popup (Global.弹窗); fun runs on confirm. Without a route it goes to the log.
void 弹窗(const std::string& title, const std::string& info, const std::function<void()>& fun = {});
// BasicConfig.基础配置.体力恢复间隔分钟 of the global configuration; without a route, the default
// of a new configuration asset.
float 体力恢复间隔分钟();
inline constexpr float kDefaultEnergyRecoveryMinutes = 5.0f;
// The lobby's 设置体力值, when the lobby exists; without a route nothing is shown.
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

}  // namespace DataRoutes
