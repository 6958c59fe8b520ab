#pragma once
// The settings page: music, sound effects and the custom game, each an on/off switch whose every
// click changes the settings record and writes it at once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"
#include "game/lobby/LaneKeysSetting.h"
#include "game/lobby/OnOff.h"
#include "game/ui/EffectManager.h"

class SettingData;

class Plan_Setting : public engine::Component {
 public:
  engine::Ref<BtnEffectManager> 返回;
  engine::Ref<OnOff> 音乐开关;
  engine::Ref<OnOff> 音效开关;
  engine::Ref<OnOff> 自定义开关;
  // The desktop's own: calm motion and the lanes' keys (kept in the desktop settings, not the
  // records).
  engine::Ref<OnOff> reducedMotionSwitch;
  // The ghost of the best run beside the tile count in 道 and 悟 (对影).
  engine::Ref<OnOff> ghostSwitch;
  engine::Ref<LaneKeysSetting> laneKeys;
  engine::Ref<engine::ui::LayoutGroup> LayoutGroup;

  ::SettingData* SettingData() const;

  void Start() override;
  void 音乐静音();
  void 音效静音();
  void 自定义游戏();
  void ToggleReducedMotion();
  // Shows or hides the ghost from the next run on.
  void ToggleGhost();
};
