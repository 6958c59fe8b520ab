/*
 * Gives graphics their colour fades and their drawing, and images their preferred size and alpha
 * hit test as well. CrossFadeColor records a fade and registers it with the UI system; AdvanceFade
 * then moves tint_ towards the target until the time is up. Drawing goes through PopulateDraw,
 * which turns the context's local rectangle into quads on its draw list. Local y grows upwards
 * while texture rows run downwards, so hit testing, slicing and vertical fills each flip between
 * the two.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

// Ends a running fade too, since its next step would overwrite this colour.
void Graphic::SetCanvasRendererColor(Color c) {
  tint_ = c;
  fading_ = false;
}

// A new fade starts from the present tint, so interrupting one causes no jump. Channels not
// selected hold the value they have now, even if an earlier fade was still moving them.
void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  if (!useAlpha && !useRGB) return;
  Color to = tint_;
  if (useRGB) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  // With no duration, or on an inactive graphic, the target applies at once and a running fade
  // ends.
  if (duration <= 0 || !IsActiveAndEnabled()) {
    tint_ = to;
    fading_ = false;
    return;
  }
  // Repeating the same request every frame must not reset the elapsed time, or the fade would keep
  // starting over. The running fade keeps its first duration and time scale.
  if (fading_ && to == fadeTo_) return;  // already on its way there
  fadeFrom_ = tint_;
  fadeTo_ = to;
  fadeElapsed_ = 0;
  fadeDuration_ = duration;
  fadeUnscaled_ = ignoreTimeScale;
  fading_ = true;
  UISystem::Current().AddGraphicFade(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // The white is a filler: with useRGB false only the alpha is read.
  CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::AdvanceFade(float dt, float unscaledDt) {
  if (!fading_) return;
  fadeElapsed_ += fadeUnscaled_ ? unscaledDt : dt;
  // The clamp makes the last step land exactly on the target however long the frame was. With a
  // duration of 0.5, an elapsed 0.125 gives t = 0.25.
  const float t = fadeDuration_ > 0 ? Clamp01(fadeElapsed_ / fadeDuration_) : 1.f;
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1) fading_ = false;
}

// tint_ stays at whatever colour the fade had reached.
void Graphic::OnDisable() { fading_ = false; }

// ---------------------------------------------------------------------------------------------
// Image

float Image::preferredWidth() const {
  const auto& s = activeSprite();
  if (!s) return 0;
  // A sliced image can shrink until only its borders remain, so borders of 12 and 12 prefer a
  // width of 24 whatever the sprite's own width.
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
  // With the anchors brought together, sizeDelta is the size itself and not an addition to the
  // span between them.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = {s->rect.width, s->rect.height};
}

uint64_t Image::LayoutHash() const {
  // Covers the inputs of the preferred size. The sprite enters by its address, not its contents.
  uint64_t h = HashMix(0x1a, reinterpret_cast<uintptr_t>(activeSprite().get()));
  return HashMix(h, static_cast<uint64_t>(type));
}

bool Image::RaycastHit(Vec2 screenPoint) const {
  // At zero or below the whole rectangle takes hits; above 1 nothing can, as no alpha reaches that
  // far.
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  const auto& s = activeSprite();
  RectTransform* rt = rectTransform();
  // With nothing to sample, the image counts as solid, as it does below for an unreadable texture.
  if (!s || !s->texture || !rt) return true;
  if (!s->texture->isReadable) {
    Log::Error("alpha hit test needs a readable texture: " + s->texture->name, this);
    return true;
  }
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, &local)) return false;
  const Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return false;
  const float u = Clamp01((local.x - r.x) / r.width), v = Clamp01((local.y - r.y) / r.height);
  const Rect uv = s->uv();
  // v is measured from the bottom, texture rows from the top: a point a quarter of the way up
  // samples at 0.75 of the sprite's height.
  const Color c = s->texture->SampleBilinear(uv.x + u * uv.width, uv.y + (1 - v) * uv.height);
  return c.a >= alphaHitTestMinimumThreshold;
}

// ---------------------------------------------------------------------------------------------
// Drawing: how graphics become draw commands

render::Quad DrawContext::QuadOf(const Rect& r) const {
  // Corners run clockwise from the top left, with local y up. Each is transformed on its own, so
  // rotation and skew carry through.
  const Affine2& m = localToDesign;
  return {{m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()}),
           m.Apply({r.xMin(), r.yMin()})}};
}

void Graphic::PopulateDraw(const DrawContext& ctx) const {
  if (ctx.rect.width == 0 || ctx.rect.height == 0) return;
  ctx.list->AddQuad(ctx.QuadOf(ctx.rect), ctx.tint);
}

// ---------------------------------------------------------------------------------------------
// Image

namespace {

Rect PixelsToUv(const pixel::Texture& t, float x0, float y0, float x1, float y1) {
  const float w = float(t.width()), h = float(t.height());
  return Rect(x0 / w, y0 / h, (x1 - x0) / w, (y1 - y0) / h);
}

// Cuts the sprite into a three by three grid. Corners keep their border size, edges stretch along
// one axis and the centre along both.
void DrawSliced(const DrawContext& ctx, const render::Sprite& s, bool fillCenter) {
  const Rect r = ctx.rect;
  const Rect sr = s.rect;
  float bl = s.border.left, br = s.border.right, bt = s.border.top, bb = s.border.bottom;
  // A rectangle smaller than the borders shrinks them evenly rather than overlapping them.
  if (bl + br > std::abs(r.width) && bl + br > 0) {
    // Borders of 20 and 20 in a width of 30 give k = 0.75, so each becomes 15 and the middle
    // column vanishes.
    const float k = std::abs(r.width) / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bt + bb > std::abs(r.height) && bt + bb > 0) {
    const float k = std::abs(r.height) / (bt + bb);
    bt *= k;
    bb *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
  // Texture columns left to right; texture rows matching ys (bottom-up in local space).
  const float us[4] = {sr.xMin(), sr.xMin() + s.border.left, sr.xMax() - s.border.right, sr.xMax()};
  // Rows start at the sprite's bottom edge to pair with ys. Both texture axes use the unshrunk
  // borders, so a squeezed corner still shows its whole artwork, scaled down.
  const float vs[4] = {sr.yMax(), sr.yMax() - s.border.bottom, sr.yMin() + s.border.top, sr.yMin()};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      const Rect local(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
      // vs falls as j rises, so vs[j + 1] is the upper row and comes first to keep the height
      // positive.
      const Rect uv = PixelsToUv(*s.texture, us[i], vs[j + 1], us[i + 1], vs[j]);
      ctx.list->AddTexturedQuad(ctx.QuadOf(local), s.texture, uv, ctx.tint);
    }
  }
}

}  // namespace

void Image::PopulateDraw(const DrawContext& ctx) const {
  Rect r = ctx.rect;
  if (r.width == 0 || r.height == 0) return;
  const auto& s = activeSprite();
  if (!s || !s->texture) {
    ctx.list->AddQuad(ctx.QuadOf(r), ctx.tint);
    return;
  }
  const bool hasBorder = s->border.left > 0 || s->border.right > 0 || s->border.top > 0 || s->border.bottom > 0;
  // Without borders these types fall through and draw as one quad.
  if ((type == Type::Sliced || type == Type::Tiled) && hasBorder) {
    DrawSliced(ctx, *s, fillCenter);
    return;
  }
  Rect uv = s->uv();
  // Shrinks the longer side and shares out the spare room by the pivot. A 200 by 100 sprite in a
  // 100 by 100 rectangle becomes 50 high, and a pivot y of 0.5 moves it up by 25.
  if (preserveAspect && s->rect.height > 0 && r.height != 0) {
    const float spriteRatio = s->rect.width / s->rect.height;
    const float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * rectTransform()->pivot.y;
      r.height = h;
    } else {
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * rectTransform()->pivot.x;
      r.width = w;
    }
  }
  // Runs after the aspect fit, so the fraction applies to the fitted rectangle. Cutting rectangle
  // and uv by the same fraction uncovers the picture instead of squeezing it.
  if (type == Type::Filled && (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
    const float f = Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      const float w = r.width * f, uw = uv.width * f;
      // Origin 1 keeps the right end: at a fill of 0.25 a width of 100 starts 75 further right,
      // and the uv moves by 0.75 of its width.
      if (fillOrigin == 1) {
        r.x += r.width - w;
        uv.x += uv.width - uw;
      }
      r.width = w;
      uv.width = uw;
    } else {
      // Origin 1 keeps the top, where the uv already starts, so only the rectangle moves.
      // Otherwise the bottom stays put and the uv start moves down instead.
      const float h = r.height * f, uh = uv.height * f;
      // Local y grows upwards, texture rows downwards.
      if (fillOrigin == 1) r.y += r.height - h;
      else uv.y += uv.height - uh;
      r.height = h;
      uv.height = uh;
    }
  }
  ctx.list->AddTexturedQuad(ctx.QuadOf(r), s->texture, uv, ctx.tint);
}

}  // namespace engine::ui
