#pragma once
// Spawns level-up effects under its own object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

class LevelUpController : public engine::Component {
 public:
  engine::Template LevelUpTemplate;

  // The last controller created, while it lives (never a destroyed one).
  static LevelUpController* Instance() { return instance_.get(); }

  // One more effect; the level itself is not shown.
  void LevelUp(int curLevel);
  // Every spawned effect goes (at the end of the frame).
  void Clear();

  void Awake() override;

 private:
  static inline engine::Ref<LevelUpController> instance_;
};
