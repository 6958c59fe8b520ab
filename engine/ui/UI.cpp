/*
 * Builds the objects a UI starts from: each creating helper makes a game object, adds what it
 * needs and returns the part the caller goes on to configure.
 */
#include "engine/ui/UI.h"

namespace engine::ui {

GameObject* CreateUIObject(std::string name, GameObject* parent) {
  return GameObject::CreateWith<RectTransform>(std::move(name), parent);
}

RectTransform* RectOf(const GameObject* go) { return go ? AsRect(go->transform()) : nullptr; }
RectTransform* RectOf(const Component* c) { return c ? RectOf(c->gameObject()) : nullptr; }

Canvas* CreateCanvas(std::string name, Vec2 referenceResolution, float match, GameObject* parent) {
  GameObject* go = CreateUIObject(std::move(name), parent);
  auto* canvas = go->AddComponent<Canvas>();
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = referenceResolution;
  scaler->matchWidthOrHeight = match;
  // UISystem::Raycast passes over graphics whose canvas has no raycaster, so without this nothing
  // on the canvas could be pressed.
  go->AddComponent<GraphicRaycaster>();
  return canvas;
}

EventSystem* CreateEventSystem(std::string name, GameObject* parent) {
  return GameObject::Create(std::move(name), parent)->AddComponent<EventSystem>();
}

}  // namespace engine::ui
