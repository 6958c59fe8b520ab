#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/common/Singleton.h"
#include "game/shell/BasicConfig.h"
#include "game/ui/UIPlatform.h"

namespace engine::ui {
class Canvas;
}
class LoadPlane;

// The one object kept across scene changes; the way in to scene loading, tips and popups.
class Global : public Singleton<Global> {
 public:
  // True when the build runs on a phone (touch input); set before the global object's first frame.
  // The toolkit's own flag under the shell's name, so the buttons read what is set here.
  static inline bool& 手机模式 = UIPlatform::手机模式;

  engine::Ref<::LoadPlane> LoadPlane;
  // The canvas of the current scene; popups go under it.
  engine::Ref<engine::ui::Canvas> UICanvas;
  // The global object's own overlay layer: popups asked for while no scene canvas is current (the
  // splash, between scenes) go here, never to a missing parent.
  engine::Ref<engine::GameObject> popupLayer;

  // Load the lobby / the game behind the loading panel. Made once, never replaced.
  static const std::function<void()> 加载主场景;
  static const std::function<void()> 加载游戏场景;
  // Any scene behind the panel, the music and effects stopped first; the two above and the
  // development keys come this way.
  void 加载场景(const std::string& sceneName);
  // A scene is loading behind the panel: a request now would be ignored.
  static bool IsLoading();

  static const BasicConfig& 全局配置();

  // A floating tip, through the tip controller.
  static void 提示(const std::string& str, float 持续时间 = 3.0f);
  // A popup under the current scene's canvas (the overlay layer while there is none).
  static void 弹窗(const std::string& title, const std::string& info, std::function<void()> fun = {});
  static void 弹窗(const std::string& info, std::function<void()> fun = {});
  // Where a popup goes now: the current canvas, else the overlay layer; null without either.
  static engine::Transform* PopupParent();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool handedRoutes = false;
};

struct LoadScene {
  static constexpr const char* 主场景 = "MainScene";
  static constexpr const char* 游戏场景 = "GameScene";
};
