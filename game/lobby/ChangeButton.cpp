/*
 * Keeps two look objects in step with On, flipped after each base click.
 */
#include "game/lobby/ChangeButton.h"

void ChangeButton::ChangeStatus(bool b) {
  On = b;
  if (未激活状态) 未激活状态->SetActive(!b);
  if (激活状态) 激活状态->SetActive(b);
}

void ChangeButton::OnClick() {
  UI_Button::OnClick();
  ChangeStatus(!On);
}
