#pragma once
// A drawer of sound switches that slides in from the side of the screen: its button opens and
// closes it; inside, music and effects switch their mute and save it at once. A switch shows its
// active look while its sound is muted.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/ChangeButton.h"
#include "game/ui/EffectManager.h"

class GameSetting : public engine::Component {
 public:
  engine::Ref<UI_Button> 设置;
  engine::Ref<ChangeButton> 音乐;
  engine::Ref<ChangeButton> 音效;
  // The drawer's rectangle (with a canvas group). It rests at anchored x 0 and hides at x = its
  // own width, so its anchors belong on the edge it slides out over.
  engine::Ref<engine::ui::RectTransform> Vertical;
  // Open.
  bool Show = false;

  // Opens or closes the drawer (0.35 s, closing plays the opening backwards).
  void 窗口动画();

  void Start() override;
  void OnDestroy() override;

 private:
  void 音乐静音();
  void 音效静音();
  void CalmDrawerAnimation();
  engine::Sequence 设置窗口动画;  // made on first use, kept for every later one
};
