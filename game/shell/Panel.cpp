/*
 * Start hands one closing callback to the mask and the close buttons that are set; it tests its
 * reference before use, since it can outlive the panel.
 */
#include "game/shell/Panel.h"

#include "engine/core/GameObject.h"

void Panel::显示面板() {
  gameObject()->SetActive(true);
  StartFun.Called(Listen::Param{});
}

void Panel::关闭面板() {
  if (隐藏模式) gameObject()->SetActive(false);
  else engine::Destroy(gameObject());
}

void Panel::Start() {
  engine::Ref<Panel> self(this);
  auto close = [self] {
    if (self) self->关闭面板();
  };
  if (ClickMask) ClickMask->onClick.AddListener(close);
  for (auto& b : CloseButton)
    if (b) b->onClick.AddListener(close);
}
