/*
 * Works out where a canvas sits on screen, how large its pixels are and how groups above an object
 * affect it. Canvases and groups register with the UISystem while enabled, and the layout and
 * raycast calls here are handed on to it. The scale factor flows from the CanvasScaler on the
 * outermost enabled canvas through scaleFactor into Driving, whose result DriveRect writes into
 * the RectTransform. Group queries walk from an object towards the top of the hierarchy and
 * combine what they meet on the way.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// ---------------------------------------------------------------------------------------------
// Canvas

void Canvas::Awake() {
  RectTransform* rt = rectTransform();
  if (!rt) {
    Log::Warning("A Canvas needs a RectTransform; create its object with ui::CreateUIObject: " + gameObject()->name,
                 this);
    return;
  }
  // The first canvas to awake on an object claims the rectangle, and a later one leaves that claim
  // alone.
  if (!rt->drivingCanvas_) rt->drivingCanvas_ = this;
}

void Canvas::OnEnable() {
  if (rectTransform()) UISystem::Current().AddCanvas(this);
}

void Canvas::OnDisable() {
  if (UISystem* s = UISystem::CurrentOrNull()) s->RemoveCanvas(this);
}

void CanvasGroup::OnEnable() { UISystem::Current().AddCanvasGroup(this); }

void CanvasGroup::OnDisable() {
  if (UISystem* s = UISystem::CurrentOrNull()) s->RemoveCanvasGroup(this);
}

void Canvas::OnDestroy() {
  // Clears the link only if it points here, so destroying a second canvas on the object does not
  // cut off the one that drives it.
  if (RectTransform* rt = rectTransform(); rt && rt->drivingCanvas_ == this) rt->drivingCanvas_ = nullptr;
}

namespace {
// The object's first live UI behaviour of `kind`, found by its tags: the walk asks for canvases
// and scalers every frame.
UIBehaviour* FindKind(const GameObject* go, uint32_t kind) {
  // Components waiting to be destroyed are passed over, but disabled ones are returned, so callers
  // test enabled() themselves.
  for (auto& c : go->components()) {
    UIBehaviour* ui = AsUi(c.get());
    if (ui && (ui->uiKind() & kind) && !c->IsDestroyPending()) return ui;
  }
  return nullptr;
}
Canvas* CanvasOn(const GameObject* go) { return static_cast<Canvas*>(FindKind(go, UIBehaviour::kCanvas)); }
}  // namespace

bool Canvas::IsRootCanvas() const {
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    if (Canvas* c = CanvasOn(g); c && c->enabled()) return false;
  return true;
}

namespace {
template <class C>
C* RootOf(C* canvas) {
  // Keeps climbing after the first match, so the outermost enabled canvas wins; with none above,
  // the canvas is its own root.
  C* root = canvas;
  for (GameObject* g = canvas->gameObject()->parent(); g; g = g->parent())
    if (Canvas* c = CanvasOn(g); c && c->enabled()) root = c;
  return root;
}
}  // namespace

Canvas* Canvas::rootCanvas() { return RootOf(this); }
const Canvas* Canvas::rootCanvas() const { return RootOf(this); }

float Canvas::scaleFactor() const {
  // The recursion is one step deep, since the outermost canvas has no enabled canvas above it.
  if (!IsRootCanvas()) return rootCanvas()->scaleFactor();
  if (renderMode == RenderMode::WorldSpace) return scaleFactor_;
  // An enabled scaler takes precedence, and the value from SetScaleFactor then has no effect.
  if (auto* s = static_cast<const CanvasScaler*>(FindKind(gameObject(), kCanvasScaler)); s && s->enabled())
    return s->ComputeScaleFactor();
  return scaleFactor_;
}

Rect Canvas::pixelRect() const {
  if (IsScreenSpace()) return Rect(0, 0, float(Screen::width()), float(Screen::height()));
  const RectTransform* rt = rectTransform();
  return rt ? rt->WorldRect() : Rect{};
}

bool Canvas::Driving(Drive& out) const {
  // On a false return `out` is left untouched, so callers must check the answer before reading it.
  if (!IsActiveAndEnabled() || renderMode == RenderMode::WorldSpace || !IsRootCanvas()) return false;
  float s = scaleFactor();
  // The negated test also catches NaN, for which every comparison is false; the division below
  // then has a usable divisor.
  if (!(s > 0) || !std::isfinite(s)) s = 1;
  const float w = float(Screen::width()), h = float(Screen::height());
  // At 1920×1080 with a factor of 2 the size is 960×540 and the pivot sits at (960, 540); scaled
  // by 2, the rectangle spans the screen again.
  out.size = {w / s, h / s};
  out.position = {w / 2, h / 2};
  out.scale = s;
  return true;
}

void Canvas::DriveRect(RectTransform* rt) const {
  Drive d;
  if (!Driving(d)) return;
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = d.size;
  rt->localPosition = {d.position.x, d.position.y, 0};
  rt->localScale = {d.scale, d.scale, 1};
  rt->localEulerZ = 0;
}

void Canvas::ForceUpdateCanvases() {
  if (UISystem* s = UISystem::CurrentOrNull()) s->UpdateLayouts(false);
}

// ---------------------------------------------------------------------------------------------
// CanvasScaler

float CanvasScaler::ComputeScaleFactor(Vec2 screen, float dpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize: return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      // Guards the divisions and the logarithms below, which need positive ratios.
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
      const float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Matching in log space makes a 2× wider and 2× shorter screen come out even at 0.5.
          const float logW = std::log2(rw), logH = std::log2(rh);
          return std::pow(2.f, Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
        }
        // For an 800×600 reference on a 1600×600 screen the ratios are 2 and 1. Expand takes 1, so
        // the canvas is 1600×600 and no side falls below the reference.
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        // With the same ratios Shrink takes 2, so the canvas is 800×300 and no side exceeds the
        // reference.
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
      }
      return 1;
    }
    case ScaleMode::ConstantPhysicalSize: {
      const float current = dpi > 0 ? dpi : fallbackScreenDPI;
      // `target` is how many of the unit make an inch, so the result is pixels per unit: 96 dpi in
      // points gives 96 / 72, about 1.33.
      float target = 72;
      switch (physicalUnit) {
        case Unit::Centimeters: target = 2.54f; break;
        case Unit::Millimeters: target = 25.4f; break;
        case Unit::Inches: target = 1; break;
        case Unit::Points: target = 72; break;
        case Unit::Picas: target = 6; break;
      }
      return current / target;
    }
  }
  return 1;
}

float CanvasScaler::ComputeScaleFactor() const {
  return ComputeScaleFactor({float(Screen::width()), float(Screen::height())}, Screen::dpi());
}

// ---------------------------------------------------------------------------------------------
// CanvasGroup

namespace {
// Visits enabled groups from the object itself upwards until `fn` answers false or a group ignores
// its parents. That group is still passed to `fn` before the walk ends. A disabled group neither
// counts nor cuts the chain.
template <class Fn>
void ForGroupsAbove(const GameObject* go, Fn&& fn) {
  for (const GameObject* g = go; g; g = g->parent()) {
    for (auto& c : g->components()) {
      const UIBehaviour* ui = AsUi(c.get());
      if (!ui || !(ui->uiKind() & UIBehaviour::kCanvasGroup) || !ui->enabled()) continue;
      auto* group = static_cast<const CanvasGroup*>(ui);
      if (!fn(*group) || group->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  // Alphas of 0.5 on the object and 0.5 on its parent give 0.25.
  ForGroupsAbove(go, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
  bool ok = true;
  // The assignment is also the answer to the walk, so the first group that forbids interaction
  // ends it.
  ForGroupsAbove(go, [&](const CanvasGroup& g) { return ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* go) {
  bool ok = true;
  ForGroupsAbove(go, [&](const CanvasGroup& g) { return ok = ok && g.blocksRaycasts; });
  return ok;
}

// ---------------------------------------------------------------------------------------------
// GraphicRaycaster

void GraphicRaycaster::Raycast(Vec2 screenPoint, std::vector<RaycastResult>& results) const {
  if (UISystem* s = UISystem::CurrentOrNull()) s->Raycast(screenPoint, results, this);
}

}  // namespace engine::ui
