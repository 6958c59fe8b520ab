#pragma once
// A level picker: twenty buttons labelled 1 to 20, each starting a run as the lobby's last
// configured mode would, paid through the lobby's one start (MainScene::开始游戏). The level
// number itself changes nothing in the run.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/Layout.h"

class Panel;

class SelectGameLevel : public engine::Component {
 public:
  static constexpr int kLevels = 20;

  engine::Ref<::Panel> Panel;  // kept with the scene; unused here
  // One level button; its copies carry a UI_Button.
  engine::Template 模板;
  engine::Ref<engine::ui::GridLayoutGroup> GridLayoutGroup;

  void Start() override;
  // What level button i does: log i, then start the run.
  static void StartLevel(int i);
};
