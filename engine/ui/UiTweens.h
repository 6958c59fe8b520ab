#pragma once
// Tween shortcuts on UI types, in namespace engine beside the transform ones. They live with the
// UI because the UI may know tweens, while tweens never know the UI. Each is targeted at the
// component it animates (Kill(component) stops it) and ends silently once that component is
// destroyed; a null component gives an inactive handle.
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween TweenAnchorPos(ui::RectTransform* rt, Vec2 to, float duration);
Tween TweenAnchorPos3D(ui::RectTransform* rt, Vec3 to, float duration);
Tween TweenAnchorPosX(ui::RectTransform* rt, float x, float duration);
Tween TweenAnchorPosY(ui::RectTransform* rt, float y, float duration);
Tween PunchAnchorPos(ui::RectTransform* rt, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);

// Alpha of a canvas group.
Tween TweenFade(ui::CanvasGroup* group, float alpha, float duration);
// Alpha of a graphic's colour; r, g and b stay free.
Tween TweenFade(ui::Graphic* graphic, float alpha, float duration);
// The whole colour of a graphic, alpha included.
Tween TweenColor(ui::Graphic* graphic, Color to, float duration);

}  // namespace engine
