#pragma once
// One row of the records panel: its label (scene text), a unit and the record line; beside the
// line, whether the kept log of the run behind it verifies ("验" or "未验"), and the way to watch it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class RecordItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> str1;
  engine::Ref<engine::ui::Text> str2;
  engine::Ref<engine::ui::Text> str3;
  engine::Ref<engine::ui::Text> verified;
  engine::Ref<engine::ui::Button> watch;

  void Set(const std::string& content) {
    if (str3) str3->text = content;
  }
  void Set(const std::string& 单位, const std::string& content) {
    if (str2) str2->text = 单位;
    Set(content);
  }
};
