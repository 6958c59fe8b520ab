#pragma once
// Holds one listener list for other components.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/PlayersSaveData.h"
#include "game/util/Listen.h"

class ListenController final : public engine::Component {
 public:
  Listen 监听_新的章节;

  // The last ListenController created.
  static ListenController* Instance() { return instance_.get(); }
  // The player data controller's record, or null without one.
  ::PlayersSaveData* PlayersSaveData() const;

  void Awake() override { instance_ = engine::Ref<ListenController>(this); }
  void Start() override {}

 private:
  static inline engine::Ref<ListenController> instance_;
};
