#pragma once
// The UI canvas layer in one include, and helpers to build UI from code.
//
//   Canvas* canvas = ui::CreateCanvas("Canvas", {1080, 1920}, 0.5f);
//   ui::CreateEventSystem();
//   GameObject* go = ui::CreateUIObject("Play", canvas->gameObject());
//   ui::RectOf(go)->sizeDelta = {400, 120};
//   go->AddComponent<ui::Image>()->color = Color::black();
//   go->AddComponent<ui::Button>()->onClick.AddListener([] { ... });
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDump.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// An active object whose transform is a RectTransform (100 × 100, centred on its parent).
GameObject* CreateUIObject(std::string name, GameObject* parent = nullptr);
// The object's RectTransform, or null when its transform is a plain Transform.
RectTransform* RectOf(const GameObject* go);
RectTransform* RectOf(const Component* c);
// A root overlay canvas with a CanvasScaler scaling with the screen size (reference resolution,
// width/height match) and a GraphicRaycaster.
Canvas* CreateCanvas(std::string name, Vec2 referenceResolution = {1080, 1920}, float match = 0.5f,
                     GameObject* parent = nullptr);
// An object with an EventSystem.
EventSystem* CreateEventSystem(std::string name = "EventSystem", GameObject* parent = nullptr);

}  // namespace engine::ui
