/*
 * Routes scene loads, tips and popups to whichever object can serve them at the moment, and falls
 * back step by step when one is absent. Awake hands these services to the data layer through
 * DataRoutes and OnDestroy takes them back. The static entry points look up the instance on each
 * call, so they can be used before it exists.
 */
#include "game/shell/Global.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/audio/AudioFile.h"
#include "game/data/DataRoutes.h"
#include "game/shell/GameDataSystem.h"
#include "game/shell/LoadPlane.h"
#include "game/ui/PopTipSystem.h"
#include "game/ui/TipController.h"
#include "game/ui/TipSystem.h"

// Looks up the global object when called, not when made: a stored copy stays usable, and without a
// global object the call does nothing.
const std::function<void()> Global::加载主场景 = [] {
  if (Global* g = Global::Instance()) g->加载场景(LoadScene::主场景);
};
const std::function<void()> Global::加载游戏场景 = [] {
  if (Global* g = Global::Instance()) g->加载场景(LoadScene::游戏场景);
};

const BasicConfig& GameDataSystem::全局配置() {
  // Static because a reference to it is returned and must outlive the call.
  static const ::BasicConfig defaults;
  GameDataSystem* g = Instance();
  return g && g->BasicConfig ? *g->BasicConfig : defaults;
}

const BasicConfig& Global::全局配置() { return GameDataSystem::全局配置(); }

bool Global::IsLoading() {
  Global* g = Instance();
  return g && g->LoadPlane && g->LoadPlane->IsLoading();
}

void Global::Awake() {
  Singleton<Global>::Awake();
  // An instance marked for destruction hands over no routes. Its handedRoutes stays false, so its
  // OnDestroy leaves the routes of the surviving one in place.
  if (IsDestroy()) return;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  // The records sit below the shell and cannot call it; they are handed its tips, popups and
  // configuration here, before anything loads a record. The lobby's refresh is the lobby's to hand.
  auto& routes = DataRoutes::routes();
  routes.提示 = [](const std::string& str, float 持续时间) { 提示(str, 持续时间); };
  routes.弹窗 = [](const std::string& title, const std::string& info, const std::function<void()>& fun) {
    弹窗(title, info, fun);
  };
  routes.体力恢复间隔分钟 = [] { return 全局配置().基础配置.体力恢复间隔分钟; };
  handedRoutes = true;
}

void Global::OnDestroy() {
  if (handedRoutes) {
    auto& routes = DataRoutes::routes();
    routes.提示 = nullptr;
    routes.弹窗 = nullptr;
    routes.体力恢复间隔分钟 = nullptr;
  }
  Singleton<Global>::OnDestroy();
}

void Global::Start() { 手机模式 = 全局配置().游戏模式 == 游戏模式::手机模式; }

void Global::加载场景(const std::string& sceneName) {
  if (LoadPlane) {
    // Asked before the sound is stopped, so a refused request leaves the music playing.
    if (!LoadPlane->CanLoad(sceneName)) return;
    AudioFile::停止音乐();
    AudioFile::停止音效();
    LoadPlane->加载场景(sceneName);
    return;
  }
  AudioFile::停止音乐();
  AudioFile::停止音效();
  engine::SceneManager::LoadSceneAsync(sceneName);
}

engine::Transform* Global::PopupParent() {
  Global* g = Instance();
  if (!g) return nullptr;
  // A canvas that is disabled or inactive would hide the popup, so the overlay layer is used
  // instead.
  if (g->UICanvas && g->UICanvas->IsActiveAndEnabled()) return g->UICanvas->transform();
  if (g->popupLayer) return g->popupLayer->transform();
  return nullptr;
}

void Global::提示(const std::string& str, float 持续时间) {
  // The controller comes first, then a tip placed directly on the popup layer, and last the log.
  if (TipController* tips = TipController::Instance()) {
    tips->提示(str, 持续时间);
    return;
  }
  if (engine::Transform* layer = PopupParent()) {
    TipSystem::提示(layer, str, 持续时间);
    return;
  }
  engine::Log::Info(str);
}

void Global::弹窗(const std::string& title, const std::string& info, std::function<void()> fun) {
  if (engine::Transform* parent = PopupParent()) {
    PopTipSystem::弹窗(parent, title, info, std::move(fun));
    return;
  }
  // No global object yet (tools, tests): what would have been said still reaches the log.
  engine::Log::Warning("没有可放置弹窗的画布：" + (title == info ? info : title + "：" + info));
}

// The text serves as title and body; the log fallback above compares the two and prints it once.
void Global::弹窗(const std::string& info, std::function<void()> fun) { 弹窗(info, info, std::move(fun)); }
