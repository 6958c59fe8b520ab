/*
 * Runs key binding as a small state machine held in waiting_: a lane button's click reaches
 * Choose, Update hands later key presses to TakeKey, and TakeKey stores the key, gives up, or
 * refuses it and goes on waiting. The bindings live in the desktop settings, and Refresh copies
 * them from there onto the buttons.
 */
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

// The frame test covers the moment after a key has ended the wait: waiting_ is already −1, yet
// LobbyKeys, if it updates later in that frame, must not act on the same Escape.
bool LaneKeysSetting::TakesKeys() const { return waiting_ >= 0 || keyTakenFrame_ == FrameNow(); }

void LaneKeysSetting::Start() {
  engine::Ref<LaneKeysSetting> self(this);
  for (std::size_t lane = 0; lane < laneButtons.size(); ++lane)
    if (BtnEffectManager* b = laneButtons[lane].get())
      b->ClickFun = [self, lane] {
        if (self) self->Choose(static_cast<int>(lane));
      };
  if (restoreDefaults)
    restoreDefaults->ClickFun = [self] {
      if (self) self->Restore();
    };
  Refresh();
}

void LaneKeysSetting::Refresh() {
  const auto& lanes = DesktopSettings::Current().lanes;
  for (std::size_t lane = 0; lane < laneWords.size() && lane < lanes.size(); ++lane) {
    engine::ui::Text* t = laneWords[lane].get();
    if (!t) continue;
    // The waiting lane asks for its key.
    const std::string text = static_cast<int>(lane) == waiting_ ? "…" : Shown(lanes[lane]);
    if (t->text != text) t->text = text;
  }
}

void LaneKeysSetting::Choose(int lane) {
  if (lane < 0 || lane >= static_cast<int>(DesktopSettings::Current().lanes.size())) return;
  // With lane 1 waiting, Choose(3) moves the wait to lane 3, and a second Choose(3) ends it with
  // −1.
  waiting_ = waiting_ == lane ? -1 : lane;
  waitingSince_ = FrameNow();
  Refresh();
}

void LaneKeysSetting::Restore() {
  waiting_ = -1;
  DesktopSettings next = DesktopSettings::Current();
  // Takes the default lanes alone, so the other desktop settings keep their values.
  next.lanes = DesktopSettings{}.lanes;
  if (next != DesktopSettings::Current()) DesktopSettings::Change(next);
  Refresh();
}

void LaneKeysSetting::Update() {
  if (waiting_ < 0 || waitingSince_ == FrameNow()) return;
  // A copy: a refusal's tip may add to the frame's work.
  const std::vector<engine::KeyCode> pressed = engine::Input::Current().frameKeysDown();
  for (const engine::KeyCode key : pressed) {
    // An accepted key or Escape sets waiting_ to −1, which TakeKey would otherwise use as a lane
    // index for a second key of the same frame.
    if (waiting_ < 0) break;
    TakeKey(key);
  }
}

void LaneKeysSetting::TakeKey(int32_t key) {
  keyTakenFrame_ = FrameNow();
  static const engine::KeyCode kEscape = engine::KeyFromName("Escape");
  if (key == kEscape) {
    waiting_ = -1;
    Refresh();
    return;
  }
  const std::string name = DesktopSettings::LaneName(engine::KeyName(key));
  if (!DesktopSettings::IsLaneKey(name)) {
    Global::提示(fmt::format("{} 键另有他用，请换一个键", engine::KeyName(key)));
    return;
  }
  DesktopSettings next = DesktopSettings::Current();
  for (std::size_t other = 0; other < next.lanes.size(); ++other) {
    // The waiting lane is skipped so that its present key can be pressed again without counting as
    // a duplicate.
    if (static_cast<int>(other) == waiting_) continue;
    if (engine::KeyFromName(next.lanes[other]) == key) {
      Global::提示(fmt::format("{} 键已给第 {} 列，请换一个键", engine::KeyName(key), other + 1));
      return;
    }
  }
  next.lanes[static_cast<std::size_t>(waiting_)] = name;
  // Cleared before Refresh, which would otherwise still draw "…" on this lane.
  waiting_ = -1;
  DesktopSettings::Change(next);
  Refresh();
}
