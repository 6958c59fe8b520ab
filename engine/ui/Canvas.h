#pragma once
// Canvases and what sits beside them: the scaler, canvas groups, the ray caster and rect masks.
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a drawn UI tree. A root screen-space canvas drives its own RectTransform: it
// covers the screen (Screen::width() × height()) divided by its scale factor, with its pivot at
// the screen centre and the scale factor as its scale, so its world space is screen pixels.
// Camera-space canvases behave as overlays; world-space canvases keep the rectangle they are
// given and are seen through `worldCamera` (the main camera when unset), each object at its own
// depth; with no camera at all their world space is screen pixels.
// Drawing order: world and camera canvases first, then overlays; within each, by sortingOrder,
// then in hierarchy order. A nested canvas draws inside its parent unless it overrides sorting.
class Canvas : public UIBehaviour {
 public:
  Canvas() : UIBehaviour(kCanvas) {}

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases only
  float referencePixelsPerUnit = 100;
  Ref<Camera> worldCamera;  // world-space canvases only

  bool IsRootCanvas() const;
  Canvas* rootCanvas();
  const Canvas* rootCanvas() const;
  bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
  // Nested canvases answer their root's factor. The CanvasScaler on a root canvas decides it.
  float scaleFactor() const;
  void SetScaleFactor(float f) { scaleFactor_ = f; }
  // The screen area the canvas covers, in pixels.
  Rect pixelRect() const;

  // Brings every canvas up to date now: layouts that changed are rebuilt.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class RectTransform;
  friend class UISystem;
  // Where a root screen-space canvas puts its own rectangle: its size, the pivot's position in
  // the parent and its scale. False when the canvas does not drive its rectangle (disabled,
  // nested or world space).
  struct Drive {
    Vec2 size;
    Vec2 position;
    float scale = 1;
  };
  bool Driving(Drive& out) const;
  // Writes that placement into the rectangle's fields; the layout pass does, so that the fields
  // read what the rectangle reports. Reads never wait for it: they ask Driving themselves.
  void DriveRect(RectTransform* rt) const;
  float scaleFactor_ = 1;
};

// Scales a root canvas. ScaleWithScreenSize interpolates between the width and height ratios in
// log space (matchWidthOrHeight 0 = width, 1 = height), or takes the smaller (Expand) or larger
// (Shrink) of them; ConstantPixelSize uses scaleFactor; ConstantPhysicalSize uses the screen dpi.
class CanvasScaler : public UIBehaviour {
 public:
  CanvasScaler() : UIBehaviour(kCanvasScaler) {}

  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  enum class Unit { Centimeters, Millimeters, Inches, Points, Picas };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;
  Unit physicalUnit = Unit::Points;
  float fallbackScreenDPI = 96;
  float defaultSpriteDPI = 96;
  float dynamicPixelsPerUnit = 1;

  float ComputeScaleFactor(Vec2 screenSize, float dpi) const;
  // For the current screen.
  float ComputeScaleFactor() const;
};

// Fades and gates a subtree: alpha multiplies down the tree; interactable and blocksRaycasts
// combine with the groups above unless ignoreParentGroups cuts the chain here.
class CanvasGroup : public UIBehaviour {
 public:
  CanvasGroup() : UIBehaviour(kCanvasGroup) {}
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void OnEnable() override;
  void OnDisable() override;

  // Alpha of a node after every group above it (and on it), as the canvas draws it.
  static float EffectiveAlpha(const GameObject* go);
  // Whether the groups above allow interaction / raycasts (true without groups).
  static bool GroupsAllowInteraction(const GameObject* go);
  static bool GroupsBlockRaycasts(const GameObject* go);
};

// Lets the event system hit the graphics of the canvas on its object (nested canvases need their
// own ray caster). Without one, the canvas draws but takes no pointer input.
class GraphicRaycaster : public UIBehaviour {
 public:
  GraphicRaycaster() : UIBehaviour(kRaycaster) {}
  bool ignoreReversedGraphics = true;
  // Hits of this canvas's graphics at a screen point, topmost first.
  void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& results) const;
};

// Clips its subtree's drawing and raycasts to its rectangle (as an axis-aligned screen box).
class RectMask2D : public UIBehaviour {
 public:
  RectMask2D() : UIBehaviour(kRectMask) {}
};

}  // namespace engine::ui
