#pragma once
// The event system: turns this frame's pointer events (engine::Input's ordered list) into UI
// events, raycasts the UI, and keeps the selected object.
//
// Scenes add one EventSystem component (CreateEventSystem() makes one). Each frame, in the Input
// phase right after Input has taken in the queued events, it replays them in order: a press and
// release in one frame are still a down, then an up and a click, and a tap changes the UI in the
// frame it arrives. The mouse's buttons are pointers −1, −2, −3, each finger its own pointer.
// A drag starts once the pointer is pixelDragThreshold (10) pixels from where it was pressed.
#include <functional>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class EventSystem : public UIBehaviour {
 public:
  // The first enabled event system of the current world, or null.
  static EventSystem* CurrentOrNull();

  int pixelDragThreshold = 10;
  bool sendNavigationEvents = true;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* selected, BaseEventData* eventData = nullptr);
  bool IsSelecting() const { return selecting_; }

  // Every UI hit at the point, topmost first, across all ray casters.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const;
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  // Whether the pointer (the mouse by default, or a finger id) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = kMouseLeftId) const;
  // This pointer's current data, null when the pointer is unknown.
  const PointerEventData* GetPointerEventData(int pointerId) const;
  // A click standing in for a tap on `target` (a key bound to a button or a tile): a left click
  // at the centre of its rectangle, sent only when a press there would land on it or a child, so
  // whatever covers it (a panel, a veil) takes the key as it would take the tap. True when a
  // click handler took it.
  bool ClickCentreOf(GameObject* target);

  void OnEnable() override;
  void OnDisable() override;

  // Replays this frame's pointer events; the UI system calls it in the Input phase.
  void Process();

 private:
  PointerEventData& Pointer(int id);
  void Raycast(PointerEventData& data);
  void ProcessPress(PointerEventData& data, bool isTouch);
  void ProcessRelease(PointerEventData& data, bool isTouch);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
  void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
  void MovePointer(PointerEventData& data, Vec2 pos);

  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  bool mouseSeen_ = false;
  Vec2 mousePosition_;
};

// Sending an event to handlers. A handler is a component implementing the interface H on an
// active object, itself enabled. Exceptions from handlers are logged, not passed on.
namespace ExecuteEvents {

namespace detail {
// The handler interfaces, each with its bit in the facts a component keeps about its class:
// HandlerBits works them all out on a component's first event, with the casts that would
// otherwise run on every component of every object up the tree for every event.
using Handlers =
    std::tuple<IPointerEnterHandler, IPointerExitHandler, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler,
               IPointerMoveHandler, IInitializePotentialDragHandler, IBeginDragHandler, IDragHandler, IEndDragHandler,
               IDropHandler, IScrollHandler, ISelectHandler, IDeselectHandler, ISubmitHandler>;
template <class H, std::size_t... I>
constexpr uint32_t BitAmong(std::index_sequence<I...>) {
  return ((std::is_same_v<H, std::tuple_element_t<I, Handlers>> ? 1u << I : 0u) | ...);
}
// 0 for an interface not listed.
template <class H>
constexpr uint32_t HandlerBit() {
  return BitAmong<H>(std::make_index_sequence<std::tuple_size_v<Handlers>>{});
}
uint32_t HandlerBits(const Component* c);

template <class H>
bool Handles(const Component* c) {
  if constexpr (HandlerBit<H>() != 0) {
    return (HandlerBits(c) & HandlerBit<H>()) != 0;
  } else {
    return dynamic_cast<const H*>(c) != nullptr;
  }
}
}  // namespace detail

template <class H>
bool CanHandle(const GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  for (auto& c : go->components())
    if (c->enabled() && !c->IsDestroyPending() && detail::Handles<H>(c.get())) return true;
  return false;
}

// Calls fn on every handler of H on `go`; true when there was at least one.
template <class H, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
  if (!go || !go->activeInHierarchy()) return false;
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (detail::Handles<H>(c.get())) targets.emplace_back(c.get());
  bool handled = false;
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    handled = true;
    Guarded([go] { return "UI event handler on " + go->name; }, [&] { fn(*dynamic_cast<H*>(c)); });
  }
  return handled;
}

// The first object from `root` upwards that handles H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* root) {
  for (GameObject* g = root; g; g = g->parent())
    if (CanHandle<H>(g)) return g;
  return nullptr;
}

// Sends the event to the first object from `root` upwards that handles it; returns that object.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* root, Fn&& fn) {
  GameObject* target = GetEventHandler<H>(root);
  if (target) Execute<H>(target, fn);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace engine::ui
