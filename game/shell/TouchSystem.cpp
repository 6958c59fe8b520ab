/*
 * Polls for releases in Update and raycasts each one through the UI before it counts as a tap on
 * the world. The phone mode flag picks touches or the mouse, never both in one call.
 */
#include "game/shell/TouchSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/UIPlatform.h"

void TouchSystem::Awake() { instance = engine::Ref<TouchSystem>(this); }

void TouchSystem::检测松开输入() {
  if (!单击) return;
  if (UIPlatform::手机模式) {
    if (engine::Input::touchCount() == 0) return;
    // A copy: the tap action may change anything, this frame's touches included.
    const std::vector<engine::Touch> touches = engine::Input::touches();
    // Fingers lifted in the same frame are checked one by one, so 单击 can run several times.
    for (const engine::Touch& t : touches) {
      if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) continue;
      engine::Log::Info("触摸");
      CheckClickWithCanvas(t.position);
    }
    return;
  }
  if (engine::Input::GetMouseButtonUp(0)) CheckClickWithCanvas(engine::Input::mousePosition());
}

bool TouchSystem::CheckClickWithCanvas(engine::Vec2 screenPoint) {
  std::vector<engine::ui::RaycastResult> hits;
  // Without an event system the list stays empty and the tap counts as one on the world.
  if (auto* es = engine::ui::EventSystem::CurrentOrNull()) hits = es->RaycastAll(screenPoint);
  for (const auto& hit : hits) {
    engine::GameObject* go = hit.gameObject.get();
    if (!go) continue;
    auto* canvas = go->GetComponentInParent<engine::ui::Canvas>();
    if (canvas && canvas->rootCanvas()->renderMode == engine::ui::RenderMode::ScreenSpaceOverlay) return false;
  }
  触发单击();
  return true;
}
