#pragma once
// A caption with animated trailing dots: none, one, two, three, none again, one change every
// half second of fixed steps.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class Ellipsis : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> Text;
  std::string Title = "正在载入";
  float timer = 0;
  int dotCount = 0;
  static constexpr float ChangeInterval = 0.5f;

  // A new caption, shown at once without dots; the dot count carries on from where it was.
  void SetTitle(const std::string& title);

  void FixedUpdate() override;
};
