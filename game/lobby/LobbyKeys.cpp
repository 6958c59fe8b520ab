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

bool LobbyKeys::在大厅() const { return !视图 || 视图->Current() == 视图->GetView(MainScene::大厅); }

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
    } else if (!在大厅()) {
      continue;  // the pages are for the pointer
    } else if (key == kTab) {
      移动焦点(engine::Input::GetKey(kShift[0]) || engine::Input::GetKey(kShift[1]) ? -1 : 1);
    } else if (any(key, kNext)) {
      移动焦点(1);
    } else if (any(key, kBack)) {
      移动焦点(-1);
    } else if (any(key, kEnter) && 焦点_ >= 0) {
      UI_Button* card = 模式卡[static_cast<std::size_t>(焦点_)].get();
      ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
      if (card && events) events->ClickCentreOf(card->gameObject());
    }
  }
}

void LobbyKeys::移动焦点(int step) {
  const int n = static_cast<int>(模式卡.size());
  if (n == 0) return;
  // The first key gives focus to the first card (or, going back, the last) before it moves it.
  焦点_ = 焦点_ < 0 ? (step > 0 ? 0 : n - 1) : ((焦点_ + step) % n + n) % n;
  UI_Button* card = 模式卡[static_cast<std::size_t>(焦点_)].get();
  engine::GameObject* ring = 焦点框.get();
  if (!card || !ring) return;
  ring->SetParent(card->gameObject());
  ring->SetActive(true);
}

void LobbyKeys::返回() {
  ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
  // An open popup is the first step back; one without a close button waits for its answer.
  if (PopTip* pop = PopTipSystem::最上层()) {
    if (pop->Button_Close && events) events->ClickCentreOf(pop->Button_Close->gameObject());
    return;
  }
  if (!在大厅()) {
    MainScene::回到大厅();
    return;
  }
  // The drawer shuts as its own button shuts it, sound and all.
  if (声音抽屉 && 声音抽屉->Show && 声音抽屉->设置)
    if (ui::EventSystem* events = ui::EventSystem::CurrentOrNull()) events->ClickCentreOf(声音抽屉->设置->gameObject());
}
