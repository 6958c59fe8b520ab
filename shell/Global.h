#pragma once
#include <functional>
#include <string>

#include "common/Singleton.h"
#include "engine/core/Object.h"
#include "shell/BasicConfig.h"

namespace engine::ui {
class Canvas;
}
class LoadPlane;

// The one object kept across scene changes; the way in to scene loading, tips and popups.
class Global : public Singleton<Global> {
 public:
  // True when the build runs on a phone (touch input); set before the global object's first frame.
  static inline bool 手机模式 = false;

  ::LoadPlane* LoadPlane = nullptr;
  engine::Ref<engine::ui::Canvas> UICanvas;

  // Load the lobby / the game behind the loading panel. Made once, never replaced.
  static const std::function<void()> 加载主场景;
  static const std::function<void()> 加载游戏场景;

  static const BasicConfig& 全局配置();

  // A floating tip.
  static void 提示(const std::string& str, float 持续时间 = 3.0f);
  // A popup under the current scene's canvas.
  static void 弹窗(const std::string& title, const std::string& info, std::function<void()> fun = {});
  static void 弹窗(const std::string& info, std::function<void()> fun = {});

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void 加载场景(const std::string& sceneName);
  bool handedRoutes = false;
};

struct LoadScene {
  static constexpr const char* 主场景 = "MainScene";
  static constexpr const char* 游戏场景 = "GameScene";
};
