#pragma once
// The first scene's controllers. StartScene waits 60 fixed steps, so that every object of the
// first scene has been created and has had its first frame, then starts the scene once.
// LoginScene is the splash: the notice fades in and out, then each logo, then the lobby loads.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"

class StartScene : public engine::Component {
 public:
  int32_t frameCount = 0;
  bool hasStarted = false;

  // Called once, on the 61st fixed step.
  virtual void 场景启动() {}
  void FixedUpdate() override;
};

class LoginScene : public StartScene {
 public:
  // In showing order.
  std::vector<std::shared_ptr<engine::render::Sprite>> Logos;
  // The logo area; its object carries the image that shows the current logo.
  engine::Ref<engine::ui::CanvasGroup> LogoGroup;
  // The notice shown before the logos.
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;

  void Awake() override;
  void 场景启动() override;

  void 提示动画结束();
  void 展示Logo();
  void 展示Logo结束();
  int32_t LogoIndex() const { return logoIndex; }

 private:
  void ShowLogoAt(int32_t index);
  int32_t logoIndex = 0;
};
