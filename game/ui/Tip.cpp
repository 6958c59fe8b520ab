/*
 * Sizes a tip around its text while its background is hidden, then slides the background in and
 * removes the tip after a fade. The order counts: text, layout, background on, slide.
 */
#include "game/ui/Tip.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/UIPlatform.h"

void Tip::Awake() {
  if (Image) Image->SetEnabled(false);
}

void Tip::Rebuild() {
  engine::ui::Canvas::ForceUpdateCanvases();
  if (auto* rt = engine::ui::RectOf(LayoutGroup ? static_cast<engine::Component*>(LayoutGroup.get()) : this))
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void Tip::提示(const std::string& content, float 持续时间) {
  if (Text) Text->text = content;
  engine::Ref<engine::GameObject> self(gameObject());
  // The delay counts from here, alongside the slide. The reference is checked at the end because
  // the tip may be destroyed earlier, as when a full column evicts it.
  engine::TweenFade(CanvasGroup.get(), 0, 0.3f).SetDelay(持续时间).OnComplete([self] {
    if (self) engine::Destroy(self.get());
  });
  Rebuild();
  // The fitter goes off once the first pass has used it, and a second pass settles the layout
  // without it.
  if (Image)
    if (auto* fitter = Image->gameObject()->GetComponent<engine::ui::ContentSizeFitter>()) fitter->SetEnabled(false);
  Rebuild();
  if (Image) Image->SetEnabled(true);
  出场动画();
}

void Tip::出场动画() {
  // Left on, these could write the position again and undo the slide.
  if (SizeFitter) SizeFitter->SetEnabled(false);
  if (LayoutGroup) LayoutGroup->SetEnabled(false);
  Rebuild();
  auto* rect = Image ? engine::ui::RectOf(Image.get()) : nullptr;
  if (!rect) return;
  const engine::Vec2 at = rect->anchoredPosition();
  if (UIPlatform::IsReducedMotion()) return;  // calm motion: the tip stands where it shows
  // A resting x of 40 starts at -960.
  rect->SetAnchoredPosition({at.x - 1000, at.y});
  engine::TweenAnchorPos3D(rect, {at.x, at.y, 0}, 0.35f);
}
