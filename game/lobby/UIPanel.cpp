/*
 * Hooks up the close button and the panel's start event in Awake, each listener checking its Ref
 * before it calls back.
 */
#include "game/lobby/UIPanel.h"

#include "engine/core/GameObject.h"

void UIPanel::Awake() {
  engine::Ref<UIPanel> self(this);
  if (关闭按钮)
    关闭按钮->onClick.AddListener([self] {
      if (self) self->ClosePanel();
    });
  if (Panel)
    Panel->StartFun.Add([self] {
      if (self) self->ShowPanel();
    });
}

void UIPanel::ShowPanel() {
  if (红点) 红点->隐藏();
}

void UIPanel::ClosePanel() {
  if (Panel) Panel->关闭面板();
  else engine::Destroy(gameObject());
}
