#pragma once
// Taps on the world behind the UI: a finger lifted (on a phone) or the left mouse button released
// (on a computer) where no element of an overlay canvas lies calls 单击.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class TouchSystem : public engine::Component {
 public:
  std::function<void()> 单击;

  // The last TouchSystem created, while it lives.
  static TouchSystem* Instance() { return instance.get(); }

  void Awake() override;
  void Update() override { 检测松开输入(); }

  void 检测松开输入();
  // False when the point (screen pixels, origin bottom-left) lies on an overlay canvas's UI;
  // otherwise calls 单击 and answers true.
  bool CheckClickWithCanvas(engine::Vec2 screenPoint);

 private:
  void 触发单击() {
    if (单击) {
      auto fun = 单击;
      fun();
    }
  }
  static inline engine::Ref<TouchSystem> instance;
};
