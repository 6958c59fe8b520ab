/*
 * Answers which UI content lies under the mouse and fits a background picture to its canvas. The
 * hover test narrows down in steps: rectangle first, then optional occlusion through the canvas's
 * ray caster, then the texture's alpha at the matching point. The element query uses the same kind
 * of ray cast but returns the hit objects.
 */
#include "game/util/ImageExtensions.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/pixel/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace ImageExtensions {

namespace {

// Occluded: the image's canvas has a ray caster, it hits something, and the topmost hit lies
// outside the image's own hierarchy.
bool IsOccluded(const engine::ui::Image& image, engine::Vec2 mouse) {
  const engine::ui::Canvas* canvas = image.canvas();
  if (!canvas) return false;
  const auto* raycaster = canvas->GetComponent<engine::ui::GraphicRaycaster>();
  if (!raycaster) return false;
  std::vector<engine::ui::RaycastResult> hits;
  raycaster->Raycast(mouse, hits);
  if (hits.empty()) return false;
  const engine::GameObject* top = hits.front().gameObject.get();
  // A hit whose object is no longer available counts as covering the image.
  return !top || !top->IsChildOf(image.gameObject());
}

}  // namespace

bool IsMouseOverNonTransparentArea(const engine::ui::Image* image, bool checkOcclusion) {
  if (!image || !image->sprite || !image->sprite->texture) return false;
  const engine::ui::RectTransform* rt = engine::ui::RectOf(image);
  if (!rt) return false;
  const engine::Vec2 mouse = engine::Input::mousePosition();
  // A mouse outside the rectangle ends here, before any ray cast or texture sampling.
  if (!engine::ui::RectTransformUtility::RectangleContainsScreenPoint(rt, mouse)) return false;
  if (checkOcclusion && IsOccluded(*image, mouse)) return false;

  engine::Vec2 local;
  if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, mouse, &local)) return false;
  const engine::Rect r = rt->rect();
  // Subtracting the rectangle's corner makes the local point relative to its edge: with r.x = -50,
  // r.width = 200 and local.x = 50, u is 0.5. The clamp keeps rounding at the border inside the
  // texture.
  const float u = std::clamp((local.x - r.x) / r.width, 0.f, 1.f);
  const float v = std::clamp((local.y - r.y) / r.height, 0.f, 1.f);

  const engine::pixel::Texture& tex = *image->sprite->texture;
  if (!tex.isReadable) {
    engine::Log::Error("纹理 " + tex.name + " 不可读，请在导入设置中启用 Read/Write");
    return false;
  }
  // v runs up from the rectangle's bottom; texture rows run down from the top.
  return tex.SampleBilinear(u, 1.f - v).a >= 0.1f;
}

std::vector<engine::GameObject*> GetUIElementsAtMousePosition(const engine::ui::Canvas* canvas) {
  std::vector<engine::GameObject*> out;
  // The canvas is dereferenced unchecked, so callers must pass a valid one.
  const auto* raycaster = canvas->GetComponent<engine::ui::GraphicRaycaster>();
  if (!raycaster) return out;
  std::vector<engine::ui::RaycastResult> hits;
  raycaster->Raycast(engine::Input::mousePosition(), hits);
  for (const auto& h : hits)
    if (engine::GameObject* go = h.gameObject.get()) out.push_back(go);
  return out;
}

void 自动调整背景图(engine::ui::Image* image) {
  if (!image->sprite || !image->sprite->texture) return;
  engine::ui::Canvas* canvas = image->canvas();
  engine::ui::RectTransform* canvasRect = canvas ? engine::ui::RectOf(canvas) : nullptr;
  engine::ui::RectTransform* rt = engine::ui::RectOf(image);
  if (!canvasRect || !rt) return;
  const engine::Vec2 area = canvasRect->rect().size();
  const float w = static_cast<float>(image->sprite->texture->width());
  const float h = static_cast<float>(image->sprite->texture->height());
  // Both anchors share one point, so the sizeDelta set below is the full size and not an addition
  // to a stretched area.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  // The larger ratio wins so that neither axis falls short: a 1920 × 1080 canvas and a 1000 × 1000
  // texture give 1.92 and 1.08, so the picture becomes 1920 × 1920.
  const float s = std::max(area.x / w, area.y / h);
  rt->sizeDelta = {s * w, s * h};
}

}  // namespace ImageExtensions
