#pragma once
// The 练习 page: choose 道, 空 or 悟 and a pace (none, 6, 8, 10 or 12 taps a second), then start a
// run that costs no energy and keeps nothing. The choice stays while the lobby lives.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/common/GameTypes.h"
#include "game/ui/EffectManager.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class Plan_Practice : public engine::Component {
 public:
  struct Choice {
    engine::Ref<BtnEffectManager> button;
    engine::Ref<engine::ui::Image> face;
    engine::Ref<engine::ui::Text> word;
  };
  engine::Ref<BtnEffectManager> back;
  engine::Ref<BtnEffectManager> start;
  std::vector<Choice> modes;  // 道 空 悟
  std::vector<Choice> paces;  // none, then NextRun::kPaces
  engine::Color ink{0, 0, 0, 1};
  engine::Color paper{1, 1, 1, 1};
  engine::Color wash{0.9f, 0.9f, 0.9f, 1};

  游戏mode mode() const { return static_cast<游戏mode>(mode_); }
  int pace() const;
  void ChooseMode(int index);
  void ChoosePace(int index);
  void Start() override;

 private:
  void Show();
  int mode_ = 0;
  int pace_ = 0;
};
