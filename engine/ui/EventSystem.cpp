/*
 * Turns the frame's pointer events into calls on the handler interfaces of UI objects, and keeps
 * the current selection. Process takes the events in order; for each it updates that pointer's
 * stored record, raycasts at its position and passes the record to the press, release, move or
 * drag step. The record carries state between events: what was pressed, what may be dragged and
 * what is hovered, so a release depends on what the press stored. Hover changes go through one
 * routine that works out which objects are left and which are entered. A press may also clear the
 * selection, before its pointer-down handlers run.
 */
#include "engine/ui/EventSystem.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {
// Two presses on one object closer together than this count as a double click.
constexpr float kDoubleClickTime = 0.3f;

// Finds the nearest object that is an ancestor of both, where an object counts as its own
// ancestor. For a parent and its child that is the parent; for separate trees, or a null argument,
// it is null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (GameObject* x = a; x; x = x->parent())
    for (GameObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}
}  // namespace

EventSystem* EventSystem::CurrentOrNull() {
  UISystem* s = UISystem::CurrentOrNull();
  return s ? s->currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() { UISystem::Current().AddEventSystem(this); }

void EventSystem::OnDisable() {
  if (UISystem* s = UISystem::CurrentOrNull()) s->RemoveEventSystem(this);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
  // Handlers run while this flag is set, so an OnSelect or OnDeselect that changes the selection
  // again is refused with an error instead of nesting.
  if (selecting_) {
    Log::Error("Attempting to select " + (selected ? selected->name : std::string("nothing")) +
                   " while already selecting an object.",
               this);
    return;
  }
  if (selected == selected_.get()) return;
  BaseEventData fallback(this);
  BaseEventData& data = eventData ? *eventData : fallback;
  selecting_ = true;
  // The old object is told while selected_ still names it; the new one is told after selected_ has
  // changed.
  ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
  selected_ = Ref<GameObject>(selected);
  ExecuteEvents::Execute<ISelectHandler>(selected_.get(), [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

namespace ExecuteEvents::detail {

namespace {
template <std::size_t... I>
uint32_t CastBits(const Component* c, std::index_sequence<I...>) {
  return ((dynamic_cast<const std::tuple_element_t<I, Handlers>*>(c) ? 1u << I : 0u) | ...);
}
}  // namespace

uint32_t HandlerBits(const Component* c) {
  // The top bit marks the mask as computed, so a component with no handlers is not cast again on
  // the next query. It is also part of the returned value, so test single bits rather than
  // non-zero; a component with types 0 and 2 yields 0x80000005. Handler types must stay within
  // bits 0 to 30.
  constexpr uint32_t kKnown = 1u << 31;
  uint32_t facts = c->classFacts();
  if (facts & kKnown) return facts;
  facts = kKnown | CastBits(c, std::make_index_sequence<std::tuple_size_v<Handlers>>{});
  c->SetClassFacts(facts);
  return facts;
}

}  // namespace ExecuteEvents::detail

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  // Cleared before the lookup, so without a UI system the caller gets an empty list rather than
  // old hits.
  results.clear();
  if (UISystem* s = UISystem::CurrentOrNull()) s->Raycast(eventData.position, results);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<RaycastResult> out;
  if (UISystem* s = UISystem::CurrentOrNull()) s->Raycast(screenPoint, out);
  return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Answers from the hover state of the last processed events, without a new raycast. A pointer
  // that has no record yet is over nothing.
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && static_cast<bool>(it->second.pointerEnter);
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::Pointer(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) {
    it = pointers_.emplace(id, PointerEventData(this)).first;
    // The constructor takes just the event system, and a new record would otherwise carry the left
    // mouse button's id.
    it->second.pointerId = id;
  }
  return it->second;
}

void EventSystem::Raycast(PointerEventData& data) {
  std::vector<RaycastResult> hits;
  RaycastAll(data, hits);
  // A miss stores an empty result, so the hit of an earlier position does not linger.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

// Clicks whatever is topmost at the target's centre, as long as it belongs to the target. It sends
// OnPointerClick alone, with no pointer down or up, and returns false when the target is inactive,
// has no RectTransform, is covered at its centre or leads to no click handler.
bool EventSystem::ClickCentreOf(GameObject* target) {
  const RectTransform* rect = target && target->activeInHierarchy()
                                  ? dynamic_cast<const RectTransform*>(target->transform())
                                  : nullptr;
  if (!rect) return false;
  const Vec2 centre = rect->WorldRect().center();
  std::vector<RaycastResult> hits = RaycastAll(centre);
  GameObject* over = hits.empty() ? nullptr : hits.front().gameObject.get();
  // If something outside the target is on top at this point, a real pointer could not click the
  // target there either.
  if (!over || !over->IsChildOf(target)) return false;
  GameObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (!handler) return false;
  // Its own pointer data: the mouse's and the fingers' state (hover, press, drag) stays untouched.
  PointerEventData data(this);
  data.pointerId = kKeyPointerId;
  data.position = data.pressPosition = centre;
  data.button = PointerEventData::InputButton::Left;
  data.clickCount = 1;
  data.clickTime = Time::unscaledTime();
  data.eligibleForClick = true;
  data.pointerCurrentRaycast = data.pointerPressRaycast = hits.front();
  data.pointerEnter = data.rawPointerPress = Ref<GameObject>(over);
  data.pointerPress = data.pointerClick = data.lastPress = Ref<GameObject>(handler);
  return ExecuteEvents::Execute<IPointerClickHandler>(handler,
                                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void EventSystem::MovePointer(PointerEventData& data, Vec2 pos) {
  // The delta needs the old position, so it comes before the overwrite: from (10, 10) to (13, 14)
  // it is (3, 4).
  data.delta = pos - data.position;
  data.position = pos;
  // The used mark belongs to one event; the record outlives it.
  data.Reset();
}

// ---------------------------------------------------------------------------------------------
// The frame's events, in order

void EventSystem::Process() {
  Input& input = Input::Current();
  // Copy: a handler may feed the input queue, but never this frame's list.
  const std::vector<PointerEvent> events = input.frameEvents();
  auto mouseButtonId = [](int button) {
    return button == 1 ? kMouseRightId : button == 2 ? kMouseMiddleId : kMouseLeftId;
  };
  bool mouseMoved = false;
  for (const PointerEvent& e : events) {
    // What a handler times by the event (a tap in a race) reads the event's own time.
    const Input::HandlingEvent handling(input, e.time, Input::DeviceOf(e.kind));
    switch (e.kind) {
      case PointerEvent::Kind::MouseMove: {
        mouseSeen_ = true;
        mousePosition_ = e.position;
        // The left button's record stands for the mouse itself: a move updates hover through it
        // alone.
        PointerEventData& left = Pointer(kMouseLeftId);
        MovePointer(left, e.position);
        Raycast(left);
        ProcessMove(left);
        ProcessDrag(left);
        for (int id : {kMouseRightId, kMouseMiddleId}) {
          auto it = pointers_.find(id);
          // The right and middle buttons get a record at their first press or release. From then
          // on they follow the mouse and reuse its raycast, so that their drags work.
          if (it == pointers_.end()) continue;
          MovePointer(it->second, e.position);
          it->second.pointerCurrentRaycast = left.pointerCurrentRaycast;
          ProcessDrag(it->second);
        }
        mouseMoved = true;
        break;
      }
      case PointerEvent::Kind::MouseDown:
      case PointerEvent::Kind::MouseUp: {
        mouseSeen_ = true;
        mousePosition_ = e.position;
        PointerEventData& data = Pointer(mouseButtonId(e.id));
        data.button = static_cast<PointerEventData::InputButton>(std::clamp(e.id, 0, 2));
        MovePointer(data, e.position);
        Raycast(data);
        if (e.kind == PointerEvent::Kind::MouseDown) ProcessPress(data, false);
        else ProcessRelease(data, false);
        break;
      }
      case PointerEvent::Kind::TouchBegan: {
        PointerEventData& data = Pointer(e.id);
        data.button = PointerEventData::InputButton::Left;
        // The record may remain from an earlier touch with the same id. The position is set
        // directly, because MovePointer would report the jump from the old touch as a delta.
        data.position = e.position;
        data.delta = {};
        data.Reset();
        Raycast(data);
        ProcessPress(data, true);
        break;
      }
      case PointerEvent::Kind::TouchMoved: {
        PointerEventData& data = Pointer(e.id);
        MovePointer(data, e.position);
        Raycast(data);
        ProcessMove(data);
        ProcessDrag(data);
        break;
      }
      case PointerEvent::Kind::TouchEnded:
      case PointerEvent::Kind::TouchCanceled: {
        PointerEventData& data = Pointer(e.id);
        MovePointer(data, e.position);
        Raycast(data);
        ProcessRelease(data, true);
        break;
      }
      case PointerEvent::Kind::Wheel: {
        PointerEventData& data = Pointer(kMouseLeftId);
        // A wheel event scrolls at the mouse's last stored position, as its own position is not
        // read here.
        data.scrollDelta = {0, e.wheel};
        Raycast(data);
        if (GameObject* over = data.pointerCurrentRaycast.gameObject.get())
          ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(data); });
        // Zeroed again so that IsScrolling is false for the events that follow on this record.
        data.scrollDelta = {};
        break;
      }
    }
  }
  // UI moving under a resting mouse still changes what it hovers.
  if (mouseSeen_ && !mouseMoved) {
    PointerEventData& left = Pointer(kMouseLeftId);
    // With a zero delta ProcessMove updates enter and exit but sends no OnPointerMove.
    left.delta = {};
    Raycast(left);
    ProcessMove(left);
  }
}

void EventSystem::ProcessPress(PointerEventData& data, bool isTouch) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  // Runs before the pointer-down handlers, so a selection made by one of them is not cleared again
  // by this press.
  DeselectIfSelectionChanged(over, data);
  // A finger has no hover before it lands, so the objects under it are entered before they receive
  // the press.
  if (isTouch && data.pointerEnter.get() != over) HandlePointerExitAndEnter(data, over);

  GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // When nothing takes the pointer down, the click handler counts as pressed, so it still gets the
  // pointer up and its clicks are counted.
  if (!newPressed) newPressed = newClick;
  const float now = Time::unscaledTime();
  // The gap is measured from the previous press, not the first: presses on one object at 1.0, 1.2
  // and 1.4 s count 1, 2 and 3, and one at 2.0 s starts again at 1. This must read clickTime and
  // lastPress before they are overwritten below.
  if (newPressed && newPressed == data.lastPress.get()) {
    data.clickCount = now - data.clickTime < kDoubleClickTime ? data.clickCount + 1 : 1;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = Ref<GameObject>(newPressed);
  data.rawPointerPress = Ref<GameObject>(over);
  data.pointerClick = Ref<GameObject>(newClick);
  // Unlike pointerPress, this survives the release, which lets the next press recognise the same
  // object.
  data.lastPress = Ref<GameObject>(newPressed);
  // The drag candidate is fixed at the press; ProcessDrag decides later whether a drag begins.
  data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over));
  if (GameObject* drag = data.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Sends pointer up, click, drop and end of drag in that order, then settles the hover. The pressed
// object gets the pointer up wherever the pointer is by now.
void EventSystem::ProcessRelease(PointerEventData& data, bool isTouch) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // A click needs the same click handler under the pointer at press and release, and no drag that
  // cancelled it. Pressing one button and releasing over another clicks neither.
  if (data.pointerClick && data.pointerClick.get() == clickHandler && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(data.pointerClick.get(),
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  // The drop comes before the end of the drag, while pointerDrag and dragging are still set, so
  // the receiver can see what is dropped on it.
  if (data.pointerDrag && data.dragging)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
  data.eligibleForClick = false;
  data.pointerPress.reset();
  data.rawPointerPress.reset();
  data.pointerClick.reset();
  if (data.pointerDrag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  // Cleared after OnEndDrag, whose handler can still read the drag state.
  data.dragging = false;
  data.pointerDrag.reset();
  if (isTouch) {
    // A lifted finger hovers nothing.
    HandlePointerExitAndEnter(data, nullptr);
  } else if (over != data.pointerEnter.get()) {
    // Leaving everything first means that parents shared by the old and new object also get an
    // exit and a new enter, unlike in an ordinary move.
    HandlePointerExitAndEnter(data, nullptr);
    HandlePointerExitAndEnter(data, over);
  }
}

void EventSystem::ProcessMove(PointerEventData& data) {
  GameObject* target = data.pointerCurrentRaycast.gameObject.get();
  // Hover is settled first, so an object entered by this move also receives OnPointerMove for it.
  HandlePointerExitAndEnter(data, target);
  if (!data.IsPointerMoving()) return;
  // Iterates over a copy, since a handler may cause data.hovered to change; the references are
  // read again so that objects gone in the meantime are skipped.
  const auto hovered = data.hovered;
  for (auto& h : hovered)
    if (GameObject* go = h.get())
      ExecuteEvents::Execute<IPointerMoveHandler>(go, [&](IPointerMoveHandler& m) { m.OnPointerMove(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging) {
    // Measured from the press rather than the last event, so many small steps add up to a drag.
    const Vec2 d = data.pressPosition - data.position;
    const float threshold = float(pixelDragThreshold);
    // Comparing squares avoids a square root: with a threshold of 10, an offset of (6, 8) gives
    // 100 >= 100 and starts the drag.
    if (!data.useDragThreshold || d.x * d.x + d.y * d.y >= threshold * threshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.get(),
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      // Set after OnBeginDrag, so that handler still reads false; the first OnDrag follows within
      // the same event.
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // Dragging something other than what took the press cancels the press and its click.
  if (data.pointerPress.get() != data.pointerDrag.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // pointerClick stays set, so it is this flag that stops ProcessRelease from sending the click.
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
  }
  // Read again here, because the handlers called above may have destroyed the dragged object.
  if (GameObject* drag = data.pointerDrag.get())
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Moves the hover from the old target to the new one. Objects that contain both get neither exit
// nor enter: going from button A to button B in one panel, A exits, B enters and the panel hears
// nothing. A null target leaves everything.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
  // Also covers an old target that was destroyed: its surviving parents are still in the hovered
  // list and get their exit here.
  if (!newEnterTarget || !data.pointerEnter) {
    const auto hovered = data.hovered;
    for (auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    data.hovered.clear();
    if (!newEnterTarget) {
      data.pointerEnter.reset();
      return;
    }
  }
  if (data.pointerEnter && data.pointerEnter.get() == newEnterTarget) return;
  GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnterTarget);
  if (GameObject* old = data.pointerEnter.get()) {
    // If the new target lies inside the old one, the old one is the common root and nothing is
    // exited.
    for (GameObject* g = old; g && g != commonRoot; g = g->parent()) {
      ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
      // Drops references to destroyed objects along with the one just left.
      std::erase_if(data.hovered, [g](const Ref<GameObject>& r) { return !r || r.get() == g; });
    }
  }
  // Changed between the two walks: exit handlers see the old target in pointerEnter, enter
  // handlers the new one.
  data.pointerEnter = Ref<GameObject>(newEnterTarget);
  for (GameObject* g = newEnterTarget; g && g != commonRoot; g = g->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    data.hovered.emplace_back(g);
  }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
  GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  // Pressing a part of the selected object resolves to the same select handler and keeps the
  // selection. Otherwise it is only cleared; selecting the pressed object is not done here.
  if (handler != selected_.get()) SetSelectedGameObject(nullptr, &data);
}

}  // namespace engine::ui
