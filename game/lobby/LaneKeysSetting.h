#pragma once
// The settings page's keys of one's own: four buttons, one per lane left to right, each showing
// its lane's key. Pressing one waits for the next key, which becomes that lane's: Escape gives up
// the wait, a key the game keeps for itself or one another lane has is refused with a tip and the
// wait goes on. "恢复默认" brings back D F J K. Every change is written to the desktop settings at
// once.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/EffectManager.h"

class LaneKeysSetting : public engine::Component {
 public:
  // The lanes' buttons and the words on them, left to right.
  std::vector<engine::Ref<BtnEffectManager>> laneButtons;
  std::vector<engine::Ref<engine::ui::Text>> laneWords;
  engine::Ref<BtnEffectManager> restoreDefaults;

  // The lane waiting for its key, −1 while none is.
  int Waiting() const { return waiting_; }
  // This frame's keys are the binding's (it waits, or a key just ended the wait): the page's other
  // keys leave them alone.
  bool TakesKeys() const;

  void Start() override;
  void Update() override;
  // Waits for the key of `lane`; pressing the lane that waits gives up the wait.
  void Choose(int lane);
  void Restore();
  // Every button shows its lane's key as the settings hold it.
  void Refresh();

 private:
  void TakeKey(int32_t key);

  int waiting_ = -1;
  int64_t waitingSince_ = -1;   // the frame the wait began: its own keys (an Enter that pressed the lane) are not taken
  int64_t keyTakenFrame_ = -1;  // the last frame a key went to the binding
};
