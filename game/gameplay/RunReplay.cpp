#include "game/gameplay/RunReplay.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/shell/LoadPlane.h"

namespace {

engine::InputDevice DeviceOf(TapBy by) {
  switch (by) {
    case TapBy::Touch: return engine::InputDevice::Touch;
    case TapBy::Key: return engine::InputDevice::Key;
    case TapBy::Mouse: break;
  }
  return engine::InputDevice::Mouse;
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void RunReplay::Start() {
  active_ = GameProcess::IsReplaying();
  Show(mark, active_);
  Show(cover, active_);
  if (active_) Show(againButton, false);
  Apply();
}

void RunReplay::OnDestroy() {
  if (active_) engine::Time::SetTimeScale(1);
}

void RunReplay::TogglePause() {
  paused_ = !paused_;
  Apply();
}

void RunReplay::Slower() {
  speed_ = std::max(kSlowest, speed_ / 2);
  Apply();
}

void RunReplay::Faster() {
  speed_ = std::min(kFastest, speed_ * 2);
  Apply();
}

void RunReplay::Apply() {
  if (!active_) return;
  // The whole scene keeps the replay's time, the flashes' fading too; the result card comes at
  // the ordinary pace.
  engine::Time::SetTimeScale(ended_ ? 1.0f : paused_ ? 0.0f : speed_);
  if (speedText) speedText->text = paused_ ? "暂停" : fmt::format("×{:g}", speed_);
}

void RunReplay::Update() {
  if (!active_) return;
  // On the way out (the back button, Escape, a development key) the loading panel needs the
  // game's own time. The load that brought the scene in is still finishing at first: only a load
  // begun after it is a way out.
  if (const LoadPlane* plane = LoadPlane::Instance(); plane && plane->IsLoading()) {
    if (arrived_) {
      engine::Time::SetTimeScale(1);
      active_ = false;
      return;
    }
  } else {
    arrived_ = true;
  }
  engine::Input& input = engine::Input::Current();
  static const engine::KeyCode kSpace = engine::KeyFromName("Space");
  static const engine::KeyCode kLeft = engine::KeyFromName("Left");
  static const engine::KeyCode kRight = engine::KeyFromName("Right");
  for (const engine::KeyCode key : input.frameKeysDown()) {
    if (key == kSpace) TogglePause();
    else if (key == kLeft) Slower();
    else if (key == kRight) Faster();
  }

  GameProcess* process = GameProcess::Instance();
  if (!process || !process->replay()) return;
  if (GameProcess::游戏结束了()) {
    if (!ended_) {
      ended_ = true;
      Apply();
    }
    return;
  }
  GridController* g = grid.get();
  if (!GameProcess::游戏进行中() || !g || !g->built()) return;
  // Each tap when its time has come, stamped with that time: a frame that is late (or a grid
  // dealt later than in the run) changes when it shows, never when it counts.
  const auto& taps = process->replay()->taps;
  const double now = engine::Time::timeAsDouble();
  while (next_ < taps.size() && GameProcess::游戏进行中()) {
    const RunTap& tap = taps[next_];
    const double at = process->StartTime() + static_cast<double>(tap.ms) / 1000.0;
    if (at > now + 1e-9) break;
    ++next_;
    Grid* tile = g->cell(g->rows - 1, tap.col);
    if (!tile) continue;
    const engine::Input::HandlingEvent handling(input, at, DeviceOf(tap.by));
    tile->Tap();
  }
}
