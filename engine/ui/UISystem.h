#pragma once
// The per-world UI service: it knows the canvases, runs the UI's share of the frame and walks
// the canvases for drawing, raycasts and the UI dump.
//
// Frame work: Input phase (order 100, after Input itself): the event system replays the pointer
// events. Layout phase (order 0): cross-fades advance, selectables refresh their state, changed
// layouts are rebuilt. Drawing is on request: BuildDrawList() fills a draw list from every canvas
// in drawing order, with canvas-group alpha multiplied down the tree.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class EventSystem;
class Graphic;
class RectTransform;
class Selectable;
class UIBehaviour;

// What the walk knows about one active object under a canvas.
struct UINode {
  GameObject* go = nullptr;
  RectTransform* rt = nullptr;  // null for a plain Transform
  Affine2 world;                // local (y up) → screen pixels, origin bottom-left (through the
                                // camera for a world-space canvas that one draws)
  Rect rect;                    // local rect (zero for a plain Transform)
  float alpha = 1;              // canvas-group alpha multiplied down the tree
  bool blocksRaycasts = true;   // the canvas groups above let raycasts hit this object
  bool groupsInteractable = true;
  const UIBehaviour* raycaster = nullptr;  // its canvas's enabled GraphicRaycaster, if any
  bool clipped = false;                    // a RectMask2D above clips it to `clip`
  Rect clip;                               // screen pixels
  Canvas* canvas = nullptr;                // the nearest canvas
  Graphic* graphic = nullptr;              // its enabled graphic, if any
  bool masks = false;                      // it carries an enabled RectMask2D
  int sortingOrder = 0;
  bool culled = false;  // a camera draws its canvas and it lies outside the clip planes
};

class UISystem : public Service {
 public:
  explicit UISystem(World& world);
  ~UISystem() override;

  static UISystem& Current();
  static UISystem* CurrentOrNull();  // the current world's, or null

  // Canvases that draw on their own (root canvases and nested ones that override sorting),
  // in drawing order.
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  // Visits every active object of every canvas in drawing order. `enter` returns false to skip
  // the subtree; `leave` runs after the subtree.
  void Walk(const std::function<bool(const UINode&)>& enter, const std::function<void(const UINode&)>& leave = {},
            const Canvas* only = nullptr) const;

  void BuildDrawList(render::DrawList& out) const;
  // UI hits at a screen point, topmost first; `onlyRaycaster` limits them to one canvas's caster.
  void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out, const UIBehaviour* onlyRaycaster = nullptr) const;

  // Rebuilds the layouts whose inputs changed (all of them with `force`).
  void UpdateLayouts(bool force = false);
  void MarkForRebuild(RectTransform* root);

  // Registration, used by the components.
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddCanvasGroup(CanvasGroup* g);
  void RemoveCanvasGroup(CanvasGroup* g);
  void AddLayoutController(Component* c);
  void RemoveLayoutController(Component* c);
  void AddGraphicFade(Graphic* g);
  void AddSelectable(Selectable* s);
  void RemoveSelectable(Selectable* s);
  void AddEventSystem(EventSystem* es);
  void RemoveEventSystem(EventSystem* es);
  EventSystem* currentEventSystem() const;

 private:
  void OnInput();
  void OnLayout();

  World& world_;
  int inputHook_ = 0, layoutHook_ = 0;
  std::vector<Ref<Canvas>> canvases_;
  // Enabled groups: one that ignores its parents can show a subtree under a transparent one.
  std::vector<Ref<CanvasGroup>> groups_;
  std::vector<Ref<Component>> layoutControllers_;
  struct RootState {
    Ref<RectTransform> root;
    uint64_t signature = 0;
  };
  std::vector<RootState> roots_;
  std::vector<Ref<RectTransform>> forced_;
  std::vector<Ref<Graphic>> fading_;
  std::vector<Ref<Selectable>> selectables_;
  std::vector<Ref<EventSystem>> eventSystems_;
};

}  // namespace engine::ui
