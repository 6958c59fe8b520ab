/*
 * Starts tweens on UI components by describing how to read and write the animated value as floats.
 * An access bundles the component, a getter, a setter and the number of floats; Make packs the end
 * value and passes both to the current Tweens. The position accesses go through RectTransform's
 * own getters and setters, whereas colours and group alpha are plain fields written directly.
 */
#include "engine/ui/UiTweens.h"

namespace engine {
namespace {

using ui::CanvasGroup;
using ui::Graphic;
using ui::RectTransform;

// T must have as many components as the access declares. A Vec2 {3, 4} is packed as {3, 4, 0, 0},
// and an access with count 2 covers just the first two floats.
template <class T>
Tween Make(const TweenAccess& a, T to, float duration, const Object* target) {
  float v[4] = {};
  TweenValue<T>::Pack(to, v);
  return Tweens::Current().To(a, v, duration, target);
}

TweenAccess AnchorAccess(RectTransform* rt) {
  return {rt,
          [](void* o, float* out) { TweenValue<Vec2>::Pack(static_cast<RectTransform*>(o)->anchoredPosition(), out); },
          [](void* o, const float* in) {
            static_cast<RectTransform*>(o)->SetAnchoredPosition(TweenValue<Vec2>::Unpack(in));
          },
          2};
}

// One axis of the anchored position, so that x and y can be tweened apart.
TweenAccess AnchorAxis(RectTransform* rt, int axis) {
  // Axis 0 is x; any other value selects y.
  if (axis == 0)
    return {rt, [](void* o, float* out) { out[0] = static_cast<RectTransform*>(o)->anchoredPosition().x; },
            [](void* o, const float* in) {
              auto* r = static_cast<RectTransform*>(o);
              // The other axis is read afresh at each write, so an x and a y tween can run
              // together. With the position at (10, 20), writing x = 15 gives (15, 20), and a
              // later y write keeps that 15.
              r->SetAnchoredPosition({in[0], r->anchoredPosition().y});
            },
            1};
  return {rt, [](void* o, float* out) { out[0] = static_cast<RectTransform*>(o)->anchoredPosition().y; },
          [](void* o, const float* in) {
            auto* r = static_cast<RectTransform*>(o);
            r->SetAnchoredPosition({r->anchoredPosition().x, in[0]});
          },
          1};
}

TweenAccess GraphicAlpha(Graphic* g) {
  return {g, [](void* o, float* out) { out[0] = static_cast<Graphic*>(o)->color.a; },
          [](void* o, const float* in) { static_cast<Graphic*>(o)->color.a = in[0]; }, 1};
}

}  // namespace

Tween TweenAnchorPos(RectTransform* rt, Vec2 to, float duration) { return Make(AnchorAccess(rt), to, duration, rt); }

Tween TweenAnchorPos3D(RectTransform* rt, Vec3 to, float duration) {
  return Make(TweenAccess{rt,
                          [](void* o, float* out) {
                            TweenValue<Vec3>::Pack(static_cast<RectTransform*>(o)->anchoredPosition3D(), out);
                          },
                          [](void* o, const float* in) {
                            static_cast<RectTransform*>(o)->SetAnchoredPosition3D(TweenValue<Vec3>::Unpack(in));
                          },
                          3},
              to, duration, rt);
}

Tween TweenAnchorPosX(RectTransform* rt, float x, float duration) { return Make(AnchorAxis(rt, 0), x, duration, rt); }

Tween TweenAnchorPosY(RectTransform* rt, float y, float duration) { return Make(AnchorAxis(rt, 1), y, duration, rt); }

// Packs the punch itself because Make starts a To tween, but uses the same two-float access as
// TweenAnchorPos.
Tween PunchAnchorPos(RectTransform* rt, Vec2 punch, float duration, int vibrato, float elasticity) {
  float v[4] = {};
  TweenValue<Vec2>::Pack(punch, v);
  return Tweens::Current().Punch(AnchorAccess(rt), v, duration, vibrato, elasticity, rt);
}

Tween TweenFade(CanvasGroup* group, float alpha, float duration) {
  return Make(FieldAccess<&CanvasGroup::alpha>(group), alpha, duration, group);
}

Tween TweenFade(Graphic* graphic, float alpha, float duration) {
  return Make(GraphicAlpha(graphic), alpha, duration, graphic);
}

// Writes all four channels, so a TweenFade running on the same graphic competes for alpha and the
// last write in a frame wins.
Tween TweenColor(Graphic* graphic, Color to, float duration) {
  return Make(FieldAccess<&Graphic::color>(graphic), to, duration, graphic);
}

}  // namespace engine
