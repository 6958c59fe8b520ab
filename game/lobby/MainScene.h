#pragma once
// The lobby's scene controller. Each of the three modes writes its mode and target into the game
// process's class-level values, has one energy point paid and loads the game scene behind the
// loading panel; the 道 and 悟 buttons open their option panels instead while the custom-game
// switch is on. It shows the energy and the time to the next point, and offers five points for a
// watched rewarded video. The lobby's objects are built by scenes/MainSceneLayout.
//
// Once a start has been paid for, the lobby takes no further start until it is gone: every way
// to start a run (the mode buttons, the option panels, a level picker calling 开始游戏) passes
// through StartAlreadyPaid, so two quick presses never pay twice nor change the run under way.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/common/GameTypes.h"
#include "game/shell/SceneSystem.h"
#include "game/ui/EffectManager.h"
#include "game/ui/UIViewController.h"

class PlayersSaveData;
class SettingData;
// The lobby's energy stars; they run by themselves.
class StarController;

class MainScene : public SceneSystem<MainScene> {
 public:
  // The lobby's views, in this order.
  enum View : int {
    Lobby = 0,
    DaoPanel = 1,
    WuPanel = 2,
    DuPage = 3,
    SettingsPage = 4,
    DailyPage = 5,
    PracticePage = 6
  };

  engine::Ref<UI_Button> Button_开始游戏;             // kept with the scene; unused here
  engine::Ref<engine::Transform> Transform_开始游戏;  // kept with the scene; unused here
  engine::Ref<BtnEffectManager> Button_每日奖励;
  engine::Ref<StarController> 体力值;
  engine::Ref<engine::ui::Text> 体力显示;
  engine::Ref<engine::ui::Text> 体力恢复倒计时;
  engine::Ref<UI_Button> 道;
  engine::Ref<UI_Button> 空;
  engine::Ref<UI_Button> 悟;
  engine::Ref<UI_Button> 度;
  engine::Ref<BtnEffectManager> 设置界面;
  engine::Ref<::UIViewController> UIViewController;
  // Below the mode cards: the daily grid's page and practice's.
  engine::Ref<UI_Button> dailyCard;
  engine::Ref<UI_Button> practiceCard;

  // The records of the player data controller; null without one.
  ::PlayersSaveData* PlayersSaveData() const;
  ::SettingData* SettingData() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // `main`: the press came from a lobby button (not from an option panel).
  void 开始_道(int32_t num = 30, bool main = true);
  void 开始_悟(float time = 8.0f, bool main = true);
  void 开始_空();
  // Pays one energy point and loads the game scene; a shortage shows its popup and stays.
  void 开始游戏();
  // Today's daily run: a 道 run to kDailyTiles on today's grid, paid like any run.
  void StartDaily();
  // A practice run of `mode` with a pace (beats a second, 0 for none): it costs nothing, so it
  // loads the game scene at once.
  void StartPractice(游戏mode mode, int pace);
  void 每日奖励();
  void 设置体力值();
  // The pages' way back: view 0 of the lobby there is.
  static void BackToLobby();

  // A start has been paid for: the game scene is on its way.
  bool HasPaid() const { return paid_; }

 private:
  // True (and said in the log) when a start must be refused because one is already paid for.
  bool StartAlreadyPaid() const;
  void Open(View view);
  // The countdown is shown exactly while the energy is below its maximum.
  void RefreshCountdown();

  bool paid_ = false;
  bool ownsEnergyRoute_ = false;
};
