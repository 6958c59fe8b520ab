#pragma once
// Popups from the template "Import/PopTip/PopTip", each a fresh copy under the given parent.
// A missing template or parent is reported in the log and gives no popup (null).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "game/ui/PopTip.h"

class PopTipSystem {
 public:
  static constexpr const char* TemplatePath = "Import/PopTip/PopTip";

  // `success` (may be empty) runs on confirm; the check box is not shown and never reaches it.
  static PopTip* 弹窗(engine::Transform* parent, const std::string& title, const std::string& info,
                      std::function<void()> success = {});
  // The check box is shown; `success` receives whether it is ticked.
  static PopTip* 弹窗Toggle(engine::Transform* parent, const std::string& title, const std::string& info,
                            std::function<void(bool)> success);
  // No title and no confirm button: one button per entry, in order, then the close button.
  static PopTip* 弹窗Other(engine::Transform* parent, const std::string& info,
                           const std::vector<std::pair<std::string, std::function<void()>>>& buttons);
  // The open popup on top (the one made last among those still open), or null: the one a step back
  // from the keyboard closes first.
  static PopTip* Topmost();

 private:
  static PopTip* Make(engine::Transform* parent, const std::string& title, const std::string& info,
                      std::function<void(bool)> success);
};
