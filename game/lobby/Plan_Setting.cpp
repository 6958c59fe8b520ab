/*
 * Gives the switches their saved state and a callback that flips the matching setting. Music,
 * sound effects and the custom game live in the settings record; calm motion and the ghost go
 * through DesktopSettings and are wired even when there is no record. The callbacks flip and take
 * no value, so switch and setting agree only as long as both start from the same state.
 */
#include "game/lobby/Plan_Setting.h"

#include "game/audio/AudioSystem.h"
#include "game/data/DesktopSettings.h"
#include "game/data/PlayersDataController.h"
#include "game/data/SettingData.h"
#include "game/lobby/MainScene.h"
#include "game/util/LayoutExtensions.h"

::SettingData* Plan_Setting::SettingData() const {
  auto* c = PlayersDataController::Instance();
  return c ? c->SettingData.get() : nullptr;
}

void Plan_Setting::Start() {
  if (返回) 返回->ClickFun = MainScene::BackToLobby;
  if (LayoutGroup) LayoutExtensions::Update(LayoutGroup.get());
  engine::Ref<Plan_Setting> self(this);
  if (reducedMotionSwitch)
    reducedMotionSwitch->Init(DesktopSettings::Current().reducedMotion, [self] {
      if (self) self->ToggleReducedMotion();
    });
  if (ghostSwitch)
    ghostSwitch->Init(DesktopSettings::Current().ghost, [self] {
      if (self) self->ToggleGhost();
    });
  const ::SettingData* s = SettingData();
  // Without a record the three switches below get neither a starting state nor a callback.
  if (!s) return;
  // The record stores "muted" while the switch shows "on", hence the negation: 音乐静音 true gives a
  // switch that is off.
  if (音乐开关)
    音乐开关->Init(!s->音乐静音, [self] {
      if (self) self->音乐静音();
    });
  if (音效开关)
    音效开关->Init(!s->音效静音, [self] {
      if (self) self->音效静音();
    });
  if (自定义开关)
    自定义开关->Init(s->自定义游戏, [self] {
      if (self) self->自定义游戏();
    });
}

// The record and the audio system each flip their own flag; both started from the saved
// settings, so they stay in step.
void Plan_Setting::音乐静音() {
  if (::SettingData* s = SettingData())
    s->数据改变存档([](::SettingData& d) {
      d.音乐静音 = !d.音乐静音;
      if (AudioSystem* audio = AudioSystem::Instance()) audio->音乐静音();
    });
}

void Plan_Setting::音效静音() {
  if (::SettingData* s = SettingData())
    s->数据改变存档([](::SettingData& d) {
      d.音效静音 = !d.音效静音;
      if (AudioSystem* audio = AudioSystem::Instance()) audio->音效静音();
    });
}

void Plan_Setting::ToggleReducedMotion() {
  // A copy is changed and handed over whole, so the other desktop settings keep their values.
  DesktopSettings next = DesktopSettings::Current();
  next.reducedMotion = !next.reducedMotion;
  DesktopSettings::Change(next);
}

void Plan_Setting::ToggleGhost() {
  DesktopSettings next = DesktopSettings::Current();
  next.ghost = !next.ghost;
  DesktopSettings::Change(next);
}

void Plan_Setting::自定义游戏() {
  if (::SettingData* s = SettingData()) s->数据改变存档([](::SettingData& d) { d.自定义游戏 = !d.自定义游戏; });
}
