#pragma once
// Drawn UI elements: the Graphic base (colour, raycast target, the canvas renderer's tint with
// cross-fades) and Image (a sprite, or a plain colour without one).
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Canvas;

// What a graphic needs to put itself into the frame's draw list.
struct DrawContext {
  render::DrawList* list = nullptr;
  Affine2 localToDesign;  // the graphic's local space (y up) → design pixels (top-left, y down)
  Rect rect;              // the graphic's local rect
  Color tint;             // graphic colour × renderer tint, alpha × canvas-group alpha
  Color rendererTint;     // renderer tint only
  float groupAlpha = 1;

  render::Quad QuadOf(const Rect& local) const;
};

class Graphic : public UIBehaviour {
 public:
  Graphic() : UIBehaviour(kGraphic) {}

  Color color = Color::white();
  bool raycastTarget = true;

  // The nearest canvas above (or on) this object.
  Canvas* canvas() const;

  // The canvas renderer's colour: multiplies `color` when drawn. Selectable transitions fade it.
  Color canvasRendererColor() const { return tint_; }
  void SetCanvasRendererColor(Color c);
  // Fades the renderer colour to `target` over `duration` (0 = at once), on unscaled time when
  // asked; useAlpha/useRGB pick the channels that change.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  bool IsFading() const { return fading_; }

  virtual void SetNativeSize() {}
  // Draws the graphic; the base draws its rectangle in its colour.
  virtual void PopulateDraw(const DrawContext& ctx) const;
  // Finer hit test once the point is inside the rectangle.
  virtual bool RaycastHit(Vec2 /*screenPoint*/) const { return true; }

  void OnDisable() override;

  // Advances a running cross-fade; the UI system calls it once per frame.
  void AdvanceFade(float dt, float unscaledDt);

 private:
  Color tint_ = Color::white();
  Color fadeFrom_, fadeTo_;
  float fadeElapsed_ = 0, fadeDuration_ = 0;
  bool fadeUnscaled_ = true;
  bool fading_ = false;
};

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin for Horizontal: 0 left, 1 right; for Vertical: 0 bottom, 1 top.

  std::shared_ptr<render::Sprite> sprite;
  // Shown instead of `sprite` while set (sprite-swap transitions use it).
  std::shared_ptr<render::Sprite> overrideSprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Above 0, a point only hits where the sprite's alpha reaches this value.
  float alphaHitTestMinimumThreshold = 0;

  const std::shared_ptr<render::Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

  void SetNativeSize() override;
  void PopulateDraw(const DrawContext& ctx) const override;
  bool RaycastHit(Vec2 screenPoint) const override;

  // Layout: the sprite's pixel size is the preferred size.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }
  uint64_t LayoutHash() const override;
};

}  // namespace engine::ui
