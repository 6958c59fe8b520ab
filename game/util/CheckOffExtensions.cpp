#include "game/util/CheckOffExtensions.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UISystem.h"

namespace CheckOffExtensions {

void CheckOff(const ClickOff& clickOff, const std::function<void()>& fun) {
  if (!clickOff.On || !engine::Input::GetMouseButtonDown(0)) return;
  // The event system's RaycastAll is the UI system's raycast over every caster; going to the UI
  // system directly keeps the test working in a scene that has no event system object.
  std::vector<engine::ui::RaycastResult> hits;
  if (engine::ui::UISystem* ui = engine::ui::UISystem::CurrentOrNull())
    ui->Raycast(engine::Input::mousePosition(), hits);
  bool outside = true;
  if (!hits.empty()) {
    const engine::GameObject* top = hits.front().gameObject.get();
    const engine::GameObject* target = clickOff.RayCastTarget.get();
    outside = !top || !target || !IsChildOrSame(top, target);
  }
  if (outside && fun) fun();
}

bool IsChildOrSame(const engine::GameObject* node, const engine::GameObject* ancestor) {
  return node && ancestor && node->IsChildOf(ancestor);
}

bool IsChildOrSame(const engine::Transform* node, const engine::Transform* ancestor) {
  return node && ancestor && node->gameObject()->IsChildOf(ancestor->gameObject());
}

}  // namespace CheckOffExtensions
