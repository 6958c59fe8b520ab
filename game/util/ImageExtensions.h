#pragma once
// UI image helpers: pixel-exact hover, what lies under the mouse, and the cover fit of a
// background picture.
//
// The mouse position is engine::Input::mousePosition() (screen pixels, origin bottom-left).
// Canvases are screen-space and map their world onto the screen 1:1, so no camera takes part.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace ImageExtensions {

// Whether the mouse is over a part of the image's picture with alpha ≥ 0.1. False when the
// image, its sprite or the sprite's texture is missing, when the mouse is outside the image's
// rectangle, and (with `checkOcclusion`) when the topmost hit of the image's canvas's ray caster
// is neither the image's object nor below it. The whole texture is mapped onto the rectangle
// (atlas place, fill and aspect settings are not considered) and sampled bilinearly. A texture
// that is not readable logs "纹理 <name> 不可读，请在导入设置中启用 Read/Write" as an error and
// answers false.
bool IsMouseOverNonTransparentArea(const engine::ui::Image* image, bool checkOcclusion = true);

// The objects the canvas's ray caster hits at the mouse position, topmost first; empty when the
// canvas has no ray caster. The pointers are good for the current frame.
std::vector<engine::GameObject*> GetUIElementsAtMousePosition(const engine::ui::Canvas* canvas);

// Cover fit: centres the image's anchors and pivot and sizes it to its sprite's texture scaled by
// max(W ÷ w, H ÷ h), W × H being the rectangle of the nearest canvas above. The picture keeps its
// aspect ratio and covers the whole canvas; the excess on one axis lies outside. Nothing happens
// without a sprite (or its texture, or a canvas).
void 自动调整背景图(engine::ui::Image* image);

}  // namespace ImageExtensions
