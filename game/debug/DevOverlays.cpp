#include "game/debug/DevOverlays.h"

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/shell/GlobalSystem.h"

namespace ui = engine::ui;

void DevOverlays::Update() {
  if (GlobalSystem::IsRelease()) return;
  // Looked up once: a name lookup every frame was a tenth of a resting frame.
  static const engine::KeyCode frameRate = engine::KeyFromName(kFrameRateKey), touches = engine::KeyFromName(kTouchKey),
                               toolkit = engine::KeyFromName(kToolkitKey);
  if (engine::Input::GetKeyDown(frameRate)) ToggleFrameRate();
  if (engine::Input::GetKeyDown(touches)) ToggleTouches();
  if (engine::Input::GetKeyDown(toolkit) && openToolkit) openToolkit();
}

ui::Canvas* DevOverlays::OverlayCanvas() {
  if (canvas_) return canvas_.get();
  ui::Canvas* c = ui::CreateCanvas("Dev Overlay Canvas", {1080, 1920}, 0.5f, gameObject());
  // Over every scene's canvases, and never in the way of their clicks.
  c->sortingOrder = 30000;
  if (auto* caster = c->gameObject()->GetComponent<ui::GraphicRaycaster>()) caster->SetEnabled(false);
  canvas_ = engine::Ref<ui::Canvas>(c);
  return c;
}

void DevOverlays::ToggleFrameRate() {
  if (frameRate_) {
    frameRate_->gameObject()->SetActive(!frameRate_->gameObject()->activeSelf());
    return;
  }
  engine::GameObject* go = ui::CreateUIObject("FPS", OverlayCanvas()->gameObject());
  auto* rt = ui::RectOf(go);
  rt->SetAnchors({1, 1}, {1, 1});
  rt->pivot = {1, 1};
  rt->SetAnchoredPosition({-20, -20});
  rt->sizeDelta = {360, 180};
  auto* text = go->AddComponent<ui::Text>();
  text->fontSize = 32;
  text->alignment = ui::TextAnchor::UpperRight;
  text->raycastTarget = false;
  auto* fps = go->AddComponent<FPSController>();
  fps->fpsText = engine::Ref<ui::Text>(text);
  fps->showMinMax = true;
  frameRate_ = engine::Ref<FPSController>(fps);
}

void DevOverlays::ToggleTouches() {
  if (touches_) {
    touches_->ToggleDisplay(!touches_->gameObject()->activeSelf());
    return;
  }
  engine::GameObject* go = ui::CreateUIObject("Touch Info", OverlayCanvas()->gameObject());
  ui::RectOf(go)->sizeDelta = {0, 0};
  auto* display = go->AddComponent<TouchInfoDisplay>();
  display->showTouchHistory = true;
  touches_ = engine::Ref<TouchInfoDisplay>(display);
}
