#include "game/lobby/LobbyKeys.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/lobby/GameSetting.h"
#include "game/lobby/MainScene.h"
#include "game/ui/EffectManager.h"
#include "game/ui/PopTip.h"
#include "game/ui/PopTipSystem.h"
#include "game/ui/UIViewController.h"

namespace ui = engine::ui;

bool LobbyKeys::InLobby() const { return !views || views->Current() == views->GetView(MainScene::Lobby); }

void LobbyKeys::Update() {
  static const engine::KeyCode kTab = engine::KeyFromName("Tab");
  static const engine::KeyCode kNext[] = {engine::KeyFromName("Down"), engine::KeyFromName("Right")};
  static const engine::KeyCode kBack[] = {engine::KeyFromName("Up"), engine::KeyFromName("Left")};
  static const engine::KeyCode kEnter[] = {engine::KeyFromName("Return"), engine::KeyFromName("Keypad Enter")};
  static const engine::KeyCode kEscape = engine::KeyFromName("Escape");
  static const engine::KeyCode kShift[] = {engine::KeyFromName("Left Shift"), engine::KeyFromName("Right Shift")};
  auto any = [](engine::KeyCode key, const auto& list) {
    for (const engine::KeyCode k : list)
      if (k == key) return true;
    return false;
  };
  // A copy: a press may start a load or open a page.
  const std::vector<engine::KeyCode> pressed = engine::Input::Current().frameKeysDown();
  for (const engine::KeyCode key : pressed) {
    if (key == kEscape) {
      返回();
    } else if (!InLobby()) {
      continue;  // the pages are for the pointer
    } else if (key == kTab) {
      MoveFocus(engine::Input::GetKey(kShift[0]) || engine::Input::GetKey(kShift[1]) ? -1 : 1);
    } else if (any(key, kNext)) {
      MoveFocus(1);
    } else if (any(key, kBack)) {
      MoveFocus(-1);
    } else if (any(key, kEnter) && focus_ >= 0) {
      UI_Button* card = modeCards[static_cast<std::size_t>(focus_)].get();
      ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
      if (card && events) events->ClickCentreOf(card->gameObject());
    }
  }
}

void LobbyKeys::MoveFocus(int step) {
  const int n = static_cast<int>(modeCards.size());
  if (n == 0) return;
  // The first key gives focus to the first card (or, going back, the last) before it moves it.
  focus_ = focus_ < 0 ? (step > 0 ? 0 : n - 1) : ((focus_ + step) % n + n) % n;
  UI_Button* card = modeCards[static_cast<std::size_t>(focus_)].get();
  engine::GameObject* ring = focusRing.get();
  if (!card || !ring) return;
  ring->SetParent(card->gameObject());
  ring->SetActive(true);
}

void LobbyKeys::返回() {
  ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
  // An open popup is the first step back; one without a close button waits for its answer.
  if (PopTip* pop = PopTipSystem::Topmost()) {
    if (pop->Button_Close && events) events->ClickCentreOf(pop->Button_Close->gameObject());
    return;
  }
  if (!InLobby()) {
    MainScene::BackToLobby();
    return;
  }
  // The drawer shuts as its own button shuts it, sound and all.
  if (soundDrawer && soundDrawer->Show && soundDrawer->设置)
    if (ui::EventSystem* events = ui::EventSystem::CurrentOrNull())
      events->ClickCentreOf(soundDrawer->设置->gameObject());
}
