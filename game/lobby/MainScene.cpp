/*
 * Turns lobby clicks into page changes or run starts, and keeps the energy display current. A
 * regular start sets the run kind, target and mode in shared static state, then goes through 开始游戏,
 * which charges energy and loads the game scene from the payment's callback; practice skips the
 * charge. paid_ closes the lobby to further starts. The energy number is refreshed through a route
 * in DataRoutes, while the countdown is polled in FixedUpdate.
 */
#include "game/lobby/MainScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/RewardAd.h"
#include "game/data/DataRoutes.h"
#include "game/data/PlayersDataController.h"
#include "game/data/Players_EnergySystem.h"
#include "game/gameplay/DailyDate.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/RunKind.h"
#include "game/shell/Global.h"

::PlayersSaveData* MainScene::PlayersSaveData() const {
  auto* c = PlayersDataController::Instance();
  return c ? c->PlayersSaveData.get() : nullptr;
}

::SettingData* MainScene::SettingData() const {
  auto* c = PlayersDataController::Instance();
  return c ? c->SettingData.get() : nullptr;
}

void MainScene::Awake() {
  SceneSystem<MainScene>::Awake();
  // Returning here leaves ownsEnergyRoute_ false, so a lobby that is being discarded neither takes
  // the route nor clears it in OnDestroy.
  if (IsDestroy()) return;
  // The player's record sits below the lobby and refreshes it through this route while it lives.
  DataRoutes::routes().设置体力值 = [] {
    if (MainScene* lobby = Instance()) lobby->设置体力值();
  };
  ownsEnergyRoute_ = true;
}

void MainScene::OnDestroy() {
  // Both tests are needed: clearing the route from a lobby that never set it, or is no longer the
  // instance, could cut off the lobby now in use.
  if (ownsEnergyRoute_ && Instance() == this) DataRoutes::routes().设置体力值 = nullptr;
  SceneSystem<MainScene>::OnDestroy();
}

void MainScene::Open(View view) {
  // The enum value is used directly as the view index, so the order of View must match the order
  // of the controller's views.
  if (UIViewController) UIViewController->SwitchTo(static_cast<int>(view));
}

void MainScene::BackToLobby() {
  if (MainScene* lobby = Instance()) lobby->Open(Lobby);
}

void MainScene::Start() {
  SceneSystem<MainScene>::Start();
  engine::Ref<MainScene> self(this);
  if (Button_每日奖励)
    Button_每日奖励->ClickFun = [self] {
      if (self) self->每日奖励();
    };
  if (const ::PlayersSaveData* data = PlayersSaveData()) {
    engine::Log::Info(std::to_string(data->体力上限()));
    engine::Log::Info(std::to_string(data->体力()));
  }
  // Both displays are filled here so they are right before the first route call or FixedUpdate.
  设置体力值();
  RefreshCountdown();
  if (道)
    道->ClickFun = [self] {
      if (self) self->开始_道(30, true);
    };
  if (悟)
    悟->ClickFun = [self] {
      if (self) self->开始_悟(8, true);
    };
  if (度)
    度->ClickFun = [self] {
      if (self) self->Open(DuPage);
    };
  if (空)
    空->ClickFun = [self] {
      if (self) self->开始_空();
    };
  if (设置界面)
    设置界面->ClickFun = [self] {
      if (self) self->Open(SettingsPage);
    };
  if (dailyCard)
    dailyCard->ClickFun = [self] {
      if (self) self->Open(DailyPage);
    };
  if (practiceCard)
    practiceCard->ClickFun = [self] {
      if (self) self->Open(PracticePage);
    };
}

void MainScene::设置体力值() {
  const ::PlayersSaveData* data = PlayersSaveData();
  if (!data || !体力显示) return;
  std::string text = std::to_string(data->体力());
  if (体力显示->text != text) 体力显示->text = std::move(text);
}

void MainScene::FixedUpdate() { RefreshCountdown(); }

void MainScene::RefreshCountdown() {
  const ::PlayersSaveData* data = PlayersSaveData();
  if (!data || !体力恢复倒计时) return;
  // Energy at or above the maximum hides the countdown; one point below shows it.
  const bool show = data->体力() < data->体力上限();
  engine::GameObject* go = 体力恢复倒计时->gameObject();
  if (go->activeSelf() != show) go->SetActive(show);
  if (!show) return;
  // Written only when it changes: a lobby at rest draws nothing new.
  std::string text = "(" + data->下次恢复倒计时mmss() + ")";
  if (体力恢复倒计时->text != text) 体力恢复倒计时->text = std::move(text);
}

bool MainScene::StartAlreadyPaid() const {
  if (!paid_) return false;
  engine::Log::Warning("已经开始游戏，不再重复开始");
  return true;
}

void MainScene::开始_道(int32_t num, bool main) {
  if (StartAlreadyPaid()) return;
  const ::SettingData* settings = SettingData();
  if (main && settings && settings->自定义游戏) {
    // Opening the panel writes no target and charges nothing. A start that passes main as false
    // skips this branch and goes on to the run.
    Open(DaoPanel);
    return;
  }
  // Each start names its run kind itself, rather than relying on what an earlier daily or practice
  // start left behind.
  NextRun::Regular();
  GameProcess::目标块数 = num;
  GameProcess::游戏mode = 游戏mode::道;
  开始游戏();
}

void MainScene::开始_悟(float time, bool main) {
  if (StartAlreadyPaid()) return;
  const ::SettingData* settings = SettingData();
  if (main && settings && settings->自定义游戏) {
    Open(WuPanel);
    return;
  }
  NextRun::Regular();
  GameProcess::目标时间 = time;
  GameProcess::游戏mode = 游戏mode::悟;
  开始游戏();
}

void MainScene::开始_空() {
  if (StartAlreadyPaid()) return;
  const ::PlayersSaveData* data = PlayersSaveData();
  NextRun::Regular();
  // The last endless record becomes the target; without a save it is 0.
  GameProcess::目标块数 = data ? data->上次的空记录块数() : 0;
  GameProcess::游戏mode = 游戏mode::空;
  开始游戏();
}

void MainScene::StartDaily() {
  if (StartAlreadyPaid()) return;
  // The day is taken as the run is paid for: a run begun before midnight plays that day's grid.
  NextRun::Daily(TodayUtc());
  开始游戏();
}

void MainScene::StartPractice(游戏mode mode, int pace) {
  if (StartAlreadyPaid()) return;
  NextRun::Practice(pace);
  GameProcess::游戏mode = mode;
  // The targets the lobby's own buttons give: thirty tiles, eight seconds, the best endless count.
  const ::PlayersSaveData* data = PlayersSaveData();
  GameProcess::目标块数 = mode == 游戏mode::空 ? (data ? data->上次的空记录块数() : 0) : 30;
  GameProcess::目标时间 = 8.0f;
  paid_ = true;  // nothing to pay, but one start is all the lobby takes
  if (Global::加载游戏场景) Global::加载游戏场景();
}

void MainScene::开始游戏() {
  if (StartAlreadyPaid()) return;
  ::PlayersSaveData* data = PlayersSaveData();
  if (!data) {
    engine::Log::Error("没有玩家存档，无法开始游戏");
    return;
  }
  engine::Ref<MainScene> self(this);
  // The cost is one point. paid_ is set in the callback rather than here, so a shortage leaves the
  // lobby open for another start.
  Players_EnergySystem::扣除体力(data, 1, [self] {
    if (self) self->paid_ = true;
    Global::加载游戏场景();
  });
}

void MainScene::每日奖励() {
  const ::PlayersSaveData* data = PlayersSaveData();
  // Read once as the popup is built, so the time in its text does not tick while it stays open.
  const std::string next = data ? data->下次恢复倒计时mmss() : "00:00";
  Global::弹窗("恢复体力",
               "观看广告将体力恢复满值,是否继续?\r\n<size=24><color=#00FF00>下次恢复体力(" + next + ")</color></size>",
               [] {
                 RewardAd* ads = RewardAd::Instance();
                 if (!ads) {
                   engine::Log::Warning("没有广告服务，无法播放激励视频");
                   return;
                 }
                 // The grant needs nothing of the lobby: it may arrive after the lobby is gone.
                 ads->PlayRewardAd([] {
                   // The save is looked up again when the reward arrives, since the one seen at
                   // the click may have been replaced or gone by then.
                   auto* c = PlayersDataController::Instance();
                   if (!c || !c->PlayersSaveData) return;
                   Players_EnergySystem::增加体力(c->PlayersSaveData, 5);
                   Global::弹窗("恢复体力");
                 });
               });
}
