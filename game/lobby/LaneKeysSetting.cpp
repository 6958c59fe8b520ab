#include "game/lobby/LaneKeysSetting.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/data/DesktopSettings.h"
#include "game/shell/Global.h"

namespace {
int64_t FrameNow() { return engine::Time::frameCount(); }
// What a lane's button shows for its key.
std::string Shown(const std::string& laneName) { return engine::KeyName(engine::KeyFromName(laneName)); }
}  // namespace

bool LaneKeysSetting::占用按键() const { return 等待_ >= 0 || 用键帧_ == FrameNow(); }

void LaneKeysSetting::Start() {
  engine::Ref<LaneKeysSetting> self(this);
  for (std::size_t lane = 0; lane < 车道.size(); ++lane)
    if (BtnEffectManager* b = 车道[lane].get())
      b->ClickFun = [self, lane] {
        if (self) self->选择(static_cast<int>(lane));
      };
  if (恢复默认)
    恢复默认->ClickFun = [self] {
      if (self) self->恢复();
    };
  刷新();
}

void LaneKeysSetting::刷新() {
  const auto& lanes = DesktopSettings::Current().lanes;
  for (std::size_t lane = 0; lane < 键名.size() && lane < lanes.size(); ++lane) {
    engine::ui::Text* t = 键名[lane].get();
    if (!t) continue;
    // The waiting lane asks for its key.
    const std::string text = static_cast<int>(lane) == 等待_ ? "…" : Shown(lanes[lane]);
    if (t->text != text) t->text = text;
  }
}

void LaneKeysSetting::选择(int lane) {
  if (lane < 0 || lane >= static_cast<int>(DesktopSettings::Current().lanes.size())) return;
  等待_ = 等待_ == lane ? -1 : lane;
  等待自_ = FrameNow();
  刷新();
}

void LaneKeysSetting::恢复() {
  等待_ = -1;
  DesktopSettings next = DesktopSettings::Current();
  next.lanes = DesktopSettings{}.lanes;
  if (next != DesktopSettings::Current()) DesktopSettings::Change(next);
  刷新();
}

void LaneKeysSetting::Update() {
  if (等待_ < 0 || 等待自_ == FrameNow()) return;
  // A copy: a refusal's tip may add to the frame's work.
  const std::vector<engine::KeyCode> pressed = engine::Input::Current().frameKeysDown();
  for (const engine::KeyCode key : pressed) {
    if (等待_ < 0) break;
    取键(key);
  }
}

void LaneKeysSetting::取键(int32_t key) {
  用键帧_ = FrameNow();
  static const engine::KeyCode kEscape = engine::KeyFromName("Escape");
  if (key == kEscape) {
    等待_ = -1;
    刷新();
    return;
  }
  const std::string name = DesktopSettings::LaneName(engine::KeyName(key));
  if (!DesktopSettings::IsLaneKey(name)) {
    Global::提示(fmt::format("{} 键另有他用，请换一个键", engine::KeyName(key)));
    return;
  }
  DesktopSettings next = DesktopSettings::Current();
  for (std::size_t other = 0; other < next.lanes.size(); ++other) {
    if (static_cast<int>(other) == 等待_) continue;
    if (engine::KeyFromName(next.lanes[other]) == key) {
      Global::提示(fmt::format("{} 键已给第 {} 列，请换一个键", engine::KeyName(key), other + 1));
      return;
    }
  }
  next.lanes[static_cast<std::size_t>(等待_)] = name;
  等待_ = -1;
  DesktopSettings::Change(next);
  刷新();
}
