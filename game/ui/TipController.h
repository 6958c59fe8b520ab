#pragma once
// A column of at most 数量上限 stacked tips under one object; a new tip beyond the limit pushes
// the oldest out. Global::提示 reaches the controller through Instance().
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"

class TipController : public engine::Component {
 public:
  engine::Ref<engine::ui::VerticalLayoutGroup> ColumnLayout;
  int 数量上限 = 3;

  // The last controller created, while it lives.
  static TipController* Instance() { return instance_.get(); }

  void 提示(const std::string& content, float 持续时间);
  // A development aid: "测试提示" for 3 s.
  void 测试提示() { 提示("测试提示", 3); }
  // Tips shown now, oldest first (an evicted one no longer counts).
  int Count() const;

  void Awake() override;
  void Start() override;

 private:
  static inline engine::Ref<TipController> instance_;
};
