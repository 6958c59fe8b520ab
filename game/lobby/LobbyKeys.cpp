#include "game/lobby/LobbyKeys.h"

#include <algorithm>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/lobby/GameSetting.h"
#include "game/lobby/LaneKeysSetting.h"
#include "game/lobby/MainScene.h"
#include "game/ui/EffectManager.h"
#include "game/ui/OptionsSwipeSelector.h"
#include "game/ui/PopTip.h"
#include "game/ui/PopTipSystem.h"
#include "game/ui/UIViewController.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// A control the keys can reach: shown, and not switched off.
bool Reachable(const GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  const auto* s = go->GetComponent<ui::Selectable>();
  return !s || s->IsInteractable();
}

// The popup's controls in the order they stand: the check box, then its row of buttons.
std::vector<GameObject*> PopupControls(const PopTip& pop) {
  std::vector<GameObject*> out;
  if (pop.Toggle && Reachable(pop.Toggle->gameObject())) out.push_back(pop.Toggle->gameObject());
  if (pop.Main) {
    for (const auto& child : pop.Main->gameObject()->children())
      if (child->GetComponent<ui::Button>() && Reachable(child.get())) out.push_back(child.get());
  } else {
    for (const auto& b : {pop.Button_Success, pop.Button_Close})
      if (b && Reachable(b->gameObject())) out.push_back(b->gameObject());
  }
  return out;
}

bool Any(engine::KeyCode key, std::initializer_list<engine::KeyCode> list) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

int LobbyKeys::CurrentView() const {
  if (!views) return MainScene::Lobby;
  for (int i = 0; i < views->ViewCount(); ++i)
    if (views->GetView(i) && views->GetView(i) == views->Current()) return i;
  return MainScene::Lobby;
}

std::vector<GameObject*> LobbyKeys::CurrentControls() const {
  if (const PopTip* pop = PopTipSystem::Topmost()) return PopupControls(*pop);
  std::vector<GameObject*> out;
  const int view = CurrentView();
  if (view < 0 || view >= static_cast<int>(controls.size())) return out;
  for (const auto& ref : controls[static_cast<std::size_t>(view)]) {
    GameObject* go = ref.get();
    if (!Reachable(go)) continue;
    out.push_back(go);
    // The drawer's switches follow its button while it is open.
    if (view == MainScene::Lobby && soundDrawer && soundDrawer->Show && soundDrawer->设置 &&
        go == soundDrawer->设置->gameObject())
      for (const auto& s : drawerControls)
        if (Reachable(s.get())) out.push_back(s.get());
  }
  return out;
}

int LobbyKeys::Focus() const {
  const std::vector<GameObject*> list = CurrentControls();
  const auto it = std::find(list.begin(), list.end(), focus_.get());
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

GameObject* LobbyKeys::StartOf(const std::vector<GameObject*>& list) const {
  if (list.empty()) return nullptr;
  if (const PopTip* pop = PopTipSystem::Topmost()) {
    if (pop->Button_Success && std::find(list.begin(), list.end(), pop->Button_Success->gameObject()) != list.end())
      return pop->Button_Success->gameObject();
    return list.front();
  }
  const int view = CurrentView();
  if (view >= 0 && view < static_cast<int>(remembered_.size()))
    if (GameObject* kept = remembered_[static_cast<std::size_t>(view)].get())
      if (std::find(list.begin(), list.end(), kept) != list.end()) return kept;
  const int first = view >= 0 && view < static_cast<int>(firstChoice.size())
                        ? firstChoice[static_cast<std::size_t>(view)]
                        : 0;
  if (view >= 0 && view < static_cast<int>(controls.size())) {
    const auto& all = controls[static_cast<std::size_t>(view)];
    if (first >= 0 && first < static_cast<int>(all.size()))
      if (GameObject* go = all[static_cast<std::size_t>(first)].get())
        if (std::find(list.begin(), list.end(), go) != list.end()) return go;
  }
  return list.front();
}

void LobbyKeys::Update() {
  // The video stand-in's keys are its own.
  if (engine::ads::AdSdk::TakesKeys()) return;
  engine::Input& input = engine::Input::Current();
  for (const engine::PointerEvent& e : input.frameEvents())
    if (e.kind == engine::PointerEvent::Kind::MouseMove || e.kind == engine::PointerEvent::Kind::TouchBegan)
      shown_ = false;

  // The popup on top, or the view, decides what the keys walk over; a focus left behind (a page
  // opened, a popup come or gone) moves to where the keys now are.
  const bool inPopup = PopTipSystem::Topmost() != nullptr;
  if (inPopup != inPopup_ || Focus() < 0) {
    inPopup_ = inPopup;
    focus_ = engine::Ref<GameObject>(StartOf(CurrentControls()));
  }

  if (!(laneKeys && laneKeys->TakesKeys())) {
    static const engine::KeyCode kTab = engine::KeyFromName("Tab");
    static const engine::KeyCode kDown = engine::KeyFromName("Down"), kRight = engine::KeyFromName("Right");
    static const engine::KeyCode kUp = engine::KeyFromName("Up"), kLeft = engine::KeyFromName("Left");
    static const engine::KeyCode kReturn = engine::KeyFromName("Return"),
                                 kPadEnter = engine::KeyFromName("Keypad Enter");
    static const engine::KeyCode kSpace = engine::KeyFromName("Space");
    static const engine::KeyCode kEscape = engine::KeyFromName("Escape");
    static const engine::KeyCode kShiftL = engine::KeyFromName("Left Shift"),
                                 kShiftR = engine::KeyFromName("Right Shift");
    // A copy: a press may start a load, open a page or a popup.
    const std::vector<engine::KeyCode> pressed = input.frameKeysDown();
    for (const engine::KeyCode key : pressed) {
      if (key == kEscape) {
        StepBack();
        continue;
      }
      OptionsSwipeSelector* picker = focus_ ? focus_->GetComponent<OptionsSwipeSelector>() : nullptr;
      if (shown_ && picker && (key == kLeft || key == kRight)) {
        picker->StepBy(key == kRight ? 1 : -1);
      } else if (key == kTab) {
        MoveFocus(engine::Input::GetKey(kShiftL) || engine::Input::GetKey(kShiftR) ? -1 : 1);
      } else if (Any(key, {kDown, kRight})) {
        MoveFocus(1);
      } else if (Any(key, {kUp, kLeft})) {
        MoveFocus(-1);
      } else if (Any(key, {kReturn, kPadEnter, kSpace})) {
        const PopTip* pop = PopTipSystem::Topmost();
        if (!shown_ && pop && key != kSpace && pop->Button_Success && Reachable(pop->Button_Success->gameObject())) {
          TakeRingBack();
          if (ui::EventSystem* events = ui::EventSystem::CurrentOrNull())
            events->ClickCentreOf(pop->Button_Success->gameObject());
        } else if (shown_) {
          // With the ring hidden the player cannot see what Enter would press: it presses nothing.
          按下();
        }
      }
    }
  }
  // Remembered per view, for the way back from a page. Only a focus among the view's own controls:
  // a key that switches the view leaves the focus on the old view's control for the rest of the
  // frame, and that must not stand for the new view's.
  // (The view's own lists, not CurrentControls: that looks for popups through the whole scene.)
  const int view = CurrentView();
  auto owns = [&](const std::vector<engine::Ref<GameObject>>& list) {
    return std::find(list.begin(), list.end(), focus_) != list.end();
  };
  const bool ownControl = view >= 0 && view < static_cast<int>(controls.size()) &&
                          (owns(controls[static_cast<std::size_t>(view)]) ||
                           (view == MainScene::Lobby && owns(drawerControls)));
  if (!inPopup_ && focus_ && ownControl) {
    if (static_cast<int>(remembered_.size()) <= view) remembered_.resize(static_cast<std::size_t>(view) + 1);
    remembered_[static_cast<std::size_t>(view)] = focus_;
  }
  PlaceRing();
}

void LobbyKeys::MoveFocus(int step) {
  const std::vector<GameObject*> list = CurrentControls();
  if (list.empty()) return;
  const int n = static_cast<int>(list.size());
  const int at = Focus();
  // The first key shows the ring where the focus stands (the view's first choice) before it moves it.
  if (!shown_ || at < 0) {
    shown_ = true;
    if (at < 0) focus_ = engine::Ref<GameObject>(StartOf(list));
    return;
  }
  focus_ = engine::Ref<GameObject>(list[static_cast<std::size_t>(((at + step) % n + n) % n)]);
}

void LobbyKeys::按下() {
  GameObject* target = focus_.get();
  ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
  if (!target || !events) return;
  if (target->GetComponent<OptionsSwipeSelector>()) return;  // a picker has nothing to press
  TakeRingBack();
  events->ClickCentreOf(target);
}

void LobbyKeys::StepBack() {
  ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
  // An open popup is the first step back; one without a close button waits for its answer.
  if (PopTip* pop = PopTipSystem::Topmost()) {
    if (pop->Button_Close && events) {
      TakeRingBack();
      events->ClickCentreOf(pop->Button_Close->gameObject());
    }
    return;
  }
  if (CurrentView() != MainScene::Lobby) {
    MainScene::BackToLobby();
    return;
  }
  // The drawer shuts as its own button shuts it, sound and all.
  if (soundDrawer && soundDrawer->Show && soundDrawer->设置 && events)
    events->ClickCentreOf(soundDrawer->设置->gameObject());
}

void LobbyKeys::TakeRingBack() {
  // A popup's button goes with its popup: the focus finds its new place next frame.
  if (focus_ && focus_->GetComponentInParent<PopTip>()) {
    focus_ = {};
    inPopup_ = false;
  }
  if (GameObject* ring = focusRing.get()) {
    ring->SetParent(gameObject());
    ring->SetActive(false);
  }
}

void LobbyKeys::PlaceRing() {
  GameObject* target = focus_.get();
  const bool show = shown_ && target && target->activeInHierarchy();
  if (!focusRing && show && focusRingTemplate)
    focusRing = engine::Ref<GameObject>(engine::Instantiate(focusRingTemplate, gameObject()));
  GameObject* ring = focusRing.get();
  if (!ring) return;
  if (!show) {
    if (ring->activeSelf()) ring->SetActive(false);
    return;
  }
  if (ring->parent() != target) ring->SetParent(target);
  if (!ring->activeSelf()) ring->SetActive(true);
}
