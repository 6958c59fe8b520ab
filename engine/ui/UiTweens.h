#pragma once
// Tween shortcuts on UI types (the UI knows tweens; tweens never know the UI). Each is targeted at the component it animates (Kill(component) stops it)
// and ends silently once that component is destroyed; a null component gives an inactive handle.
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Tween TweenAnchorPos(RectTransform* rt, Vec2 to, float duration);
Tween TweenAnchorPos3D(RectTransform* rt, Vec3 to, float duration);
Tween TweenAnchorPosX(RectTransform* rt, float x, float duration);
Tween TweenAnchorPosY(RectTransform* rt, float y, float duration);
Tween PunchAnchorPos(RectTransform* rt, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);

// Alpha of a canvas group.
Tween TweenFade(CanvasGroup* group, float alpha, float duration);
// Alpha of a graphic's colour; r, g and b stay free.
Tween TweenFade(Graphic* graphic, float alpha, float duration);
// The whole colour of a graphic, alpha included.
Tween TweenColor(Graphic* graphic, Color to, float duration);

}  // namespace engine::ui
