#include "game/gameplay/TapFeedback.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiTweens.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/ui/UIPlatform.h"

namespace ui = engine::ui;

namespace {

// Lays `overlay` over `tile`: their parents share one rectangle.
bool CoverTile(engine::GameObject* overlay, const Grid* tile) {
  ui::RectTransform* to = ui::RectOf(overlay);
  const ui::RectTransform* from = ui::RectOf(tile);
  if (!to || !from) return false;
  to->SetAnchors(from->anchorMin, from->anchorMax);
  to->pivot = from->pivot;
  to->sizeDelta = from->sizeDelta;
  to->SetAnchoredPosition(from->anchoredPosition());
  return true;
}

}  // namespace

void TapFeedback::Start() {
  if (!grid) return;
  engine::Ref<TapFeedback> self(this);
  grid->onBlackTapped = [self](int row, int col) {
    if (self) self->Flash(row, col);
  };
  grid->onWhiteTapped = [self](int row, int col) {
    if (self) self->MarkMiss(row, col);
  };
}

void TapFeedback::OnDestroy() {
  if (!grid) return;
  grid->onBlackTapped = nullptr;
  grid->onWhiteTapped = nullptr;
}

void TapFeedback::Flash(int row, int col) {
  // Calm motion: no flashes; the moved rows are answer enough.
  if (UIPlatform::IsReducedMotion()) return;
  if (!grid || col < 0 || col >= static_cast<int>(flashes.size())) return;
  engine::GameObject* flash = flashes[static_cast<std::size_t>(col)].get();
  const Grid* tile = grid->cell(row, col);
  if (!flash || !tile || !CoverTile(flash, tile)) return;
  auto* group = flash->GetComponent<ui::CanvasGroup>();
  if (!group) return;
  // A new tap on the same column starts the flash again; the others fade on undisturbed.
  engine::KillTweens(group);
  group->alpha = 1;
  group->blocksRaycasts = false;
  flash->SetActive(true);
  engine::Ref<engine::GameObject> ref(flash);
  // Once faded the flash is inactive again: nothing of it is left to draw or to animate.
  engine::TweenFade(group, 0, flashTime).SetEase(engine::Ease::OutQuad).OnComplete([ref] {
    if (ref) ref->SetActive(false);
  });
}

void TapFeedback::MarkMiss(int row, int col) {
  engine::GameObject* mark = missMark.get();
  if (!grid || !mark || mark->activeSelf()) return;
  const Grid* tile = grid->cell(row, col);
  if (!tile || !CoverTile(mark, tile)) return;
  mark->SetActive(true);
}
