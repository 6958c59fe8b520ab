#include "game/ui/TipController.h"

#include "engine/core/GameObject.h"
#include "game/ui/TipSystem.h"
#include "game/util/LayoutExtensions.h"

void TipController::Awake() { instance_ = engine::Ref<TipController>(this); }

void TipController::Start() {
  if (!ColumnLayout) ColumnLayout = GetComponent<engine::ui::VerticalLayoutGroup>();
}

namespace {
// A tip taken out earlier this frame still hangs in the tree until the frame ends.
bool Live(const engine::GameObject* go) { return go->activeSelf() && !go->IsDestroyPending(); }
}  // namespace

int TipController::Count() const {
  int n = 0;
  for (auto& ch : gameObject()->children())
    if (Live(ch.get())) ++n;
  return n;
}

void TipController::提示(const std::string& content, float 持续时间) {
  if (Count() >= 数量上限) {
    // The oldest that is still showing: several requests in one frame each evict their own, and
    // it leaves the column (and its layout) at once rather than at the end of the frame.
    for (auto& ch : gameObject()->children()) {
      if (!Live(ch.get())) continue;
      ch->SetActive(false);
      engine::Destroy(ch.get());
      break;
    }
  }
  TipSystem::提示(transform(), content, 持续时间);
  if (!ColumnLayout) ColumnLayout = GetComponent<engine::ui::VerticalLayoutGroup>();
  if (ColumnLayout) LayoutExtensions::LayoutGroupForceUpdate(ColumnLayout.get());
}
