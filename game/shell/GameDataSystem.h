#pragma once
#include <memory>

#include "game/common/Singleton.h"
#include "game/shell/BasicConfig.h"

// Holds the configuration asset for the whole application.
class GameDataSystem : public Singleton<GameDataSystem> {
 public:
  std::shared_ptr<::BasicConfig> BasicConfig = std::make_shared<::BasicConfig>();

  // The configuration of the running instance; a default asset while none exists, so that
  // readers before start-up (tests, tools) still see the documented defaults.
  static const ::BasicConfig& 全局配置();
};
