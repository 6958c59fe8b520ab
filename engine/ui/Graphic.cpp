/*
 * Holds a graphic's renderer tint with its cross-fades, and works out an image's layout sizes and
 * alpha hit test. CrossFadeColor records the start, target and duration of a fade and hands the
 * graphic to the UI system; AdvanceFade then moves the tint until the fade is over. Setting the
 * tint directly or disabling the graphic ends a running fade. The image methods read the active
 * sprite, so an override sprite changes sizes, hash and hits alike.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::SetCanvasRendererColor(Color c) {
  tint_ = c;
  fading_ = false;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  if (!useAlpha && !useRGB) return;
  Color to = tint_;
  if (useRGB) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  // A graphic that is not active takes the target at once, so it shows the right colour when it is
  // enabled later.
  if (duration <= 0 || !isActiveAndEnabled()) {
    tint_ = to;
    fading_ = false;
    return;
  }
  // The running fade keeps its clock and duration, even if this call asks for another duration.
  if (fading_ && to == fadeTo_) return;  // already on its way there
  // Starting from the present tint lets a new target take over halfway without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = to;
  fadeElapsed_ = 0;
  fadeDuration_ = duration;
  fadeUnscaled_ = ignoreTimeScale;
  fading_ = true;
  UISystem::Current().AddGraphicFade(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::AdvanceFade(float dt, float unscaledDt) {
  if (!fading_) return;
  fadeElapsed_ += fadeUnscaled_ ? unscaledDt : dt;
  const float t = fadeDuration_ > 0 ? Clamp01(fadeElapsed_ / fadeDuration_) : 1.f;
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1) fading_ = false;
}

void Graphic::OnDisable() { fading_ = false; }

// ---------------------------------------------------------------------------------------------
// Image

float Image::preferredWidth() const {
  const auto& s = activeSprite();
  if (!s) return 0;
  // Only the borders need room here, as the middle stretches or repeats: borders of 8 and 8 give
  // 16.
  if (type == Type::Sliced || type == Type::Tiled) return s->border.left + s->border.right;
  return s->rect.width;
}

float Image::preferredHeight() const {
  const auto& s = activeSprite();
  if (!s) return 0;
  if (type == Type::Sliced || type == Type::Tiled) return s->border.top + s->border.bottom;
  return s->rect.height;
}

void Image::SetNativeSize() {
  const auto& s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  // With both anchors at one point, sizeDelta is the size itself, not an addition to the parent's
  // share.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = {s->rect.width, s->rect.height};
}

uint64_t Image::LayoutHash() const {
  uint64_t h = HashMix(0x1a, reinterpret_cast<uintptr_t>(activeSprite().get()));
  return HashMix(h, static_cast<uint64_t>(type));
}

bool Image::RaycastHit(Vec2 screenPoint) const {
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  const auto& s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !s->texture || !rt) return true;
  if (!s->texture->isReadable) {
    Log::Error("alpha hit test needs a readable texture: " + s->texture->name, this);
    return true;
  }
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, &local)) return false;
  const Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return false;
  // Local y runs up and the texture's v runs down, hence 1 - v below: the rectangle's top edge
  // samples uv.y.
  const float u = Clamp01((local.x - r.x) / r.width), v = Clamp01((local.y - r.y) / r.height);
  const Rect uv = s->uv();
  const Color c = s->texture->SampleBilinear(uv.x + u * uv.width, uv.y + (1 - v) * uv.height);
  return c.a >= alphaHitTestMinimumThreshold;
}

}  // namespace engine::ui
