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

int LobbyKeys::当前视图() const {
  if (!视图) return MainScene::大厅;
  for (int i = 0; i < 视图->ViewCount(); ++i)
    if (视图->GetView(i) && 视图->GetView(i) == 视图->Current()) return i;
  return MainScene::大厅;
}

std::vector<GameObject*> LobbyKeys::当前控件() const {
  if (const PopTip* pop = PopTipSystem::最上层()) return PopupControls(*pop);
  std::vector<GameObject*> out;
  const int view = 当前视图();
  if (view < 0 || view >= static_cast<int>(控件.size())) return out;
  for (const auto& ref : 控件[static_cast<std::size_t>(view)]) {
    GameObject* go = ref.get();
    if (!Reachable(go)) continue;
    out.push_back(go);
    // The drawer's switches follow its button while it is open.
    if (view == MainScene::大厅 && 声音抽屉 && 声音抽屉->Show && 声音抽屉->设置 && go == 声音抽屉->设置->gameObject())
      for (const auto& s : 抽屉控件)
        if (Reachable(s.get())) out.push_back(s.get());
  }
  return out;
}

int LobbyKeys::焦点() const {
  const std::vector<GameObject*> list = 当前控件();
  const auto it = std::find(list.begin(), list.end(), 焦点_.get());
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

GameObject* LobbyKeys::起点(const std::vector<GameObject*>& list) const {
  if (list.empty()) return nullptr;
  if (const PopTip* pop = PopTipSystem::最上层()) {
    if (pop->Button_Success && std::find(list.begin(), list.end(), pop->Button_Success->gameObject()) != list.end())
      return pop->Button_Success->gameObject();
    return list.front();
  }
  const int view = 当前视图();
  if (view >= 0 && view < static_cast<int>(记住_.size()))
    if (GameObject* kept = 记住_[static_cast<std::size_t>(view)].get())
      if (std::find(list.begin(), list.end(), kept) != list.end()) return kept;
  const int first = view >= 0 && view < static_cast<int>(默认焦点.size()) ? 默认焦点[static_cast<std::size_t>(view)]
                                                                          : 0;
  if (view >= 0 && view < static_cast<int>(控件.size())) {
    const auto& all = 控件[static_cast<std::size_t>(view)];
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
      可见_ = false;

  // The popup on top, or the view, decides what the keys walk over; a focus left behind (a page
  // opened, a popup come or gone) moves to where the keys now are.
  const bool inPopup = PopTipSystem::最上层() != nullptr;
  if (inPopup != 在弹窗_ || 焦点() < 0) {
    在弹窗_ = inPopup;
    焦点_ = engine::Ref<GameObject>(起点(当前控件()));
  }

  if (!(键位 && 键位->占用按键())) {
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
        返回();
        continue;
      }
      OptionsSwipeSelector* picker = 焦点_ ? 焦点_->GetComponent<OptionsSwipeSelector>() : nullptr;
      if (可见_ && picker && (key == kLeft || key == kRight)) {
        picker->StepBy(key == kRight ? 1 : -1);
      } else if (key == kTab) {
        移动焦点(engine::Input::GetKey(kShiftL) || engine::Input::GetKey(kShiftR) ? -1 : 1);
      } else if (Any(key, {kDown, kRight})) {
        移动焦点(1);
      } else if (Any(key, {kUp, kLeft})) {
        移动焦点(-1);
      } else if (Any(key, {kReturn, kPadEnter, kSpace})) {
        const PopTip* pop = PopTipSystem::最上层();
        if (!可见_ && pop && key != kSpace && pop->Button_Success && Reachable(pop->Button_Success->gameObject())) {
          收回焦点框();
          if (ui::EventSystem* events = ui::EventSystem::CurrentOrNull())
            events->ClickCentreOf(pop->Button_Success->gameObject());
        } else if (可见_) {
          // With the ring hidden the player cannot see what Enter would press: it presses nothing.
          按下();
        }
      }
    }
  }
  // Remembered per view, for the way back from a page.
  if (!在弹窗_ && 焦点_) {
    const int view = 当前视图();
    if (view >= 0) {
      if (static_cast<int>(记住_.size()) <= view) 记住_.resize(static_cast<std::size_t>(view) + 1);
      记住_[static_cast<std::size_t>(view)] = 焦点_;
    }
  }
  放置焦点框();
}

void LobbyKeys::移动焦点(int step) {
  const std::vector<GameObject*> list = 当前控件();
  if (list.empty()) return;
  const int n = static_cast<int>(list.size());
  const int at = 焦点();
  // The first key shows the ring where the focus stands (the view's first choice) before it moves it.
  if (!可见_ || at < 0) {
    可见_ = true;
    if (at < 0) 焦点_ = engine::Ref<GameObject>(起点(list));
    return;
  }
  焦点_ = engine::Ref<GameObject>(list[static_cast<std::size_t>(((at + step) % n + n) % n)]);
}

void LobbyKeys::按下() {
  GameObject* target = 焦点_.get();
  ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
  if (!target || !events) return;
  if (target->GetComponent<OptionsSwipeSelector>()) return;  // a picker has nothing to press
  收回焦点框();
  events->ClickCentreOf(target);
}

void LobbyKeys::返回() {
  ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
  // An open popup is the first step back; one without a close button waits for its answer.
  if (PopTip* pop = PopTipSystem::最上层()) {
    if (pop->Button_Close && events) {
      收回焦点框();
      events->ClickCentreOf(pop->Button_Close->gameObject());
    }
    return;
  }
  if (当前视图() != MainScene::大厅) {
    MainScene::回到大厅();
    return;
  }
  // The drawer shuts as its own button shuts it, sound and all.
  if (声音抽屉 && 声音抽屉->Show && 声音抽屉->设置 && events) events->ClickCentreOf(声音抽屉->设置->gameObject());
}

void LobbyKeys::收回焦点框() {
  // A popup's button goes with its popup: the focus finds its new place next frame.
  if (焦点_ && 焦点_->GetComponentInParent<PopTip>()) {
    焦点_ = {};
    在弹窗_ = false;
  }
  if (GameObject* ring = 焦点框.get()) {
    ring->SetParent(gameObject());
    ring->SetActive(false);
  }
}

void LobbyKeys::放置焦点框() {
  GameObject* target = 焦点_.get();
  const bool show = 可见_ && target && target->activeInHierarchy();
  if (!焦点框 && show && 焦点框模板) 焦点框 = engine::Ref<GameObject>(engine::Instantiate(焦点框模板, gameObject()));
  GameObject* ring = 焦点框.get();
  if (!ring) return;
  if (!show) {
    if (ring->activeSelf()) ring->SetActive(false);
    return;
  }
  if (ring->parent() != target) ring->SetParent(target);
  if (!ring->activeSelf()) ring->SetActive(true);
}
