#pragma once
// Stacked tips from the template "Import/TipController/Tip".
#include <string>

#include "engine/core/Transform.h"
#include "game/ui/Tip.h"

class TipSystem {
 public:
  static constexpr const char* TemplatePath = "Import/TipController/Tip";
  // One tip as the last child of `parent`, without any limit; null (and an error in the log)
  // when the template or the parent is missing.
  static Tip* 提示(engine::Transform* parent, const std::string& content, float 持续时间);
};
