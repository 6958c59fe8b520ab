/*
 * Runs one scene load at a time behind the panel. 加载场景 dresses the panel, starts a repeating timer
 * and the asynchronous load; FixedUpdate drives the timer, which moves the bar, while Update only
 * logs the real progress. A full bar ends in 加载完成, which frees the panel for the next load.
 */
#include "game/shell/LoadPlane.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/GameDataSystem.h"
#include "game/util/Calc.h"

// An input of 99.5 gives 100, so the bar can fill slightly before the exact end.
int32_t LoadPlane::百分比(double hundredfold) { return static_cast<int32_t>(Calc::round(hundredfold, 0)); }

void LoadPlane::Awake() {
  Singleton<LoadPlane>::Awake();
  if (IsDestroy()) return;
  if (!开始加载) gameObject()->SetActive(false);
}

bool LoadPlane::CanLoad(const std::string& sceneName) const {
  if (开始加载) {
    // Two taps in one frame, or a tap under a slow panel: one load, and one payment for it.
    engine::Log::Warning(fmt::format("场景{}正在加载，忽略加载{}的请求", 目标场景, sceneName));
    return false;
  }
  if (!engine::SceneManager::IsRegistered(sceneName)) {
    engine::Log::Error(fmt::format("没有名为{}的场景，无法加载", sceneName));
    return false;
  }
  return true;
}

void LoadPlane::加载场景(const std::string& sceneName) {
  if (!CanLoad(sceneName)) return;
  目标场景 = sceneName;
  const BasicConfig& config = GameDataSystem::全局配置();
  if (Image_加载图) {
    auto picture = Calc::RanList(config.加载图片);
    Image_加载图->sprite = picture ? *picture : nullptr;
    Image_加载图->SetEnabled(picture && *picture);
    if (!picture) engine::Log::Warning("配置中没有加载图片，加载界面不显示图片");
  }
  if (加载提示) {
    auto line = Calc::RanList(config.加载台词);
    加载提示->SetTitle(line.value_or(""));
    if (!line) engine::Log::Warning("配置中没有加载台词，加载界面不显示台词");
  }
  gameObject()->SetActive(true);
  Set加载进度(0);
  // The timer callback holds a checked reference, so a tick after the panel is destroyed does
  // nothing.
  engine::Ref<LoadPlane> self(this);
  AliveTime.SetInterval(
      [self] {
        if (self) self->加载进度变化();
      },
      0.01f, 0);
  AliveTime.Start();
  Op = engine::SceneManager::LoadSceneAsync(目标场景);
  开始加载 = true;
  实际加载完成 = false;
}

void LoadPlane::Set加载进度(int32_t v) {
  sliderVale = v;
  if (加载进度条) 加载进度条->SetValue(static_cast<float>(v));
}

int32_t LoadPlane::实际加载进度() const { return Op ? 百分比(double(Op->progress()) * 100.0) : 0; }

void LoadPlane::FixedUpdate() { AliveTime.FixedUpDate(); }

void LoadPlane::加载进度变化() {
  // With the bar at 41 and real progress at 90 it moves to 42; with real progress at 41 it waits.
  Set加载进度(std::min(sliderVale + 1, 实际加载进度()));
  if (sliderVale >= 100) {
    // Stopped before finishing: the waiting action may start another load, whose fresh timer a
    // later stop would halt.
    AliveTime.Stop();
    加载完成();
  }
}

void LoadPlane::加载完成() {
  开始加载 = false;
  Op.reset();
  gameObject()->SetActive(false);
  // Taken out first: the action may start the next load, which leaves an action of its own.
  LoadedAction fun = std::move(加载完成Fun);
  加载完成Fun = nullptr;
  // An empty action, or one whose owner is gone, does nothing when called.
  fun();
}

void LoadPlane::Update() {
  if (!开始加载 || 实际加载完成) return;
  const int32_t real = 实际加载进度();
  engine::Log::Info(fmt::format("实际加载进度:{}", real));
  if (real >= 100) {
    实际加载完成 = true;
    engine::Log::Warning("实际场景加载完成");
  }
}
