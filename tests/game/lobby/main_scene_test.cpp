// The lobby as it is built for the game: starts that pay one energy point and load their run,
// the custom game's option pages, the energy with its countdown, the records page, the settings
// switches, and one paid start per lobby however fast the presses come.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/ads/RewardAd.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/GameAudio.h"
#include "game/data/DataRoutes.h"
#include "game/data/DesktopSettings.h"
#include "game/data/PlayersDataController.h"
#include "game/gameplay/GameProcess.h"
#include "game/lobby/Currency.h"
#include "game/lobby/GameSetting.h"
#include "game/lobby/LaneKeysSetting.h"
#include "game/lobby/LobbyKeys.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/OnOff.h"
#include "game/lobby/Plan_DAO.h"
#include "game/lobby/Plan_DU.h"
#include "game/lobby/Plan_Setting.h"
#include "game/lobby/Plan_WU.h"
#include "game/lobby/Rank_Self.h"
#include "game/scenes/MainSceneLayout.h"
#include "game/scenes/UiTemplates.h"
#include "game/shell/Global.h"
#include "game/ui/EffectManager.h"
#include "game/ui/OptionsSwipeSelector.h"
#include "game/ui/PopTip.h"
#include "game/ui/PopTipSystem.h"
#include "game/ui/Tip.h"
#include "game/ui/UIView.h"
#include "game/ui/UIViewController.h"
#include "support/SaveTestSupport.h"

using namespace engine;

namespace {

struct Started {
  游戏mode mode;
  int32_t tiles;
  float seconds;
};

struct LobbyTest : savetest::DataFolderTest {
  static constexpr float kFrame = 1.0f / 60;
  std::optional<World> world;
  std::optional<ScopedLogCapture> log;
  PlayersDataController* data = nullptr;
  MainScene* lobby = nullptr;
  GameObject* services = nullptr;
  std::vector<Started> runs;  // what each load of the game scene found in the class-level values

  void SetUp() override {
    DataFolderTest::SetUp();
    std::string err;
    ASSERT_TRUE(text::Font::InitDefault(&err)) << err;
    Screen::Set(1080, 1920);
    log.emplace();
    world.emplace();
    scenes::RegisterUiTemplates();
    SceneManager::Register("MainScene", scenes::BuildMainSceneLayout);
    SceneManager::Register("GameScene", [this] {
      runs.push_back({GameProcess::游戏mode, GameProcess::目标块数, GameProcess::目标时间});
      GameObject::Create("Game");
    });
    // The services the lobby stands on; scene loads go straight, without a loading panel.
    GameObject* g = services = GameObject::Create("Global");
    g->AddComponent<Global>();
    data = g->AddComponent<PlayersDataController>();
    CreateGameAudioSystem(g, std::make_shared<AudioConfig>());
    ui::CreateEventSystem("EventSystem", g);
    Frame();
  }
  void TearDown() override {
    world->Shutdown();
    world.reset();
    log.reset();
    DataFolderTest::TearDown();
  }

  PlayersSaveData& record() { return *data->PlayersSaveData; }
  SettingData& settings() { return *data->SettingData; }
  void Energy(int32_t now, int32_t max = 5, int32_t counted = 0) {
    record().Energy = Players_Energy{now, max, counted};
  }
  void Frame(float dt = kFrame) { world->Step(dt); }
  void Wait(float seconds) { world->StepSeconds(seconds, kFrame); }
  void OpenLobby() {
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    Frame();
    lobby = MainScene::Instance();
    ASSERT_NE(lobby, nullptr);
    Wait(0.5f);  // every first frame has run and the views are at rest
  }
  // Frames until the game scene has been built (or a second has passed).
  void UntilLoaded(std::size_t count) {
    for (int i = 0; i < 60 && runs.size() < count; ++i) Frame();
  }
  static Vec2 Centre(const Component* c) { return ui::RectOf(c)->WorldRect().center(); }
  static Vec2 Centre(const GameObject* go) { return ui::RectOf(go)->WorldRect().center(); }
  static void QueueClick(Vec2 p) {
    Input::Current().QueueMouseButton(0, true, p);
    Input::Current().QueueMouseButton(0, false, p);
  }
  void Click(Vec2 p) {
    QueueClick(p);
    Frame();
  }
  UIView* View(int i) const { return lobby->UIViewController->GetView(i); }
  int Shown() const {
    int shown = -1;
    for (int i = 0; i < lobby->UIViewController->ViewCount(); ++i)
      if (View(i)->IsShow) {
        EXPECT_EQ(shown, -1) << "two views shown";
        shown = i;
      }
    return shown;
  }
  // A popup with this title on screen.
  // The open popups, oldest first.
  static std::vector<PopTip*> Popups() {
    std::vector<PopTip*> open;
    for (Scene* scene : World::Current().scenes())
      for (auto& root : scene->roots())
        for (PopTip* pop : root->GetComponentsInChildren<PopTip>())
          if (!pop->IsClosed()) open.push_back(pop);
    return open;
  }
  static bool PopupShown(const std::string& title) {
    for (Scene* scene : World::Current().scenes())
      for (auto& root : scene->roots())
        for (PopTip* pop : root->GetComponentsInChildren<PopTip>())
          if (pop->Title && pop->Title->text == title) return true;
    return false;
  }
};

TEST_F(LobbyTest, TheViewsStandInOrderWithOnlyTheLobbyShown) {
  OpenLobby();
  ASSERT_EQ(lobby->UIViewController->ViewCount(), 7);
  const char* names[] = {"Lobby", "Plan_DAO", "Plan_WU", "Plan_DU", "Plan_Setting", "Plan_Daily", "Plan_Practice"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(View(i)->gameObject()->name, names[i]);
  EXPECT_EQ(Shown(), 0);
  for (int i = 1; i < 7; ++i) {
    EXPECT_EQ(View(i)->CanvasGroup->alpha, 0);
    EXPECT_FALSE(View(i)->CanvasGroup->blocksRaycasts);
  }
  // The 道 card stands where players and scripts look for it: (540, 700) from the top-left.
  EXPECT_EQ(Centre(lobby->道.get()), Vec2(540, 1920 - 700));

  Click(Centre(lobby->度.get()));
  EXPECT_EQ(Shown(), 3);
  Wait(0.4f);
  EXPECT_TRUE(View(3)->CanvasGroup->blocksRaycasts);
  Click(Centre(View(3)->GetComponent<Plan_DU>()->返回.get()));
  EXPECT_EQ(Shown(), 0);
  Wait(0.4f);
  Click(Centre(lobby->设置界面.get()));
  EXPECT_EQ(Shown(), 4);
}

TEST_F(LobbyTest, EveryElementOfAHiddenViewWaitsOffTheCanvas) {
  OpenLobby();
  const Rect canvas = ui::RectOf(lobby)->WorldRect();
  ASSERT_EQ(canvas, Rect(0, 0, 1080, 1920));
  lobby->UIViewController->HideAll();
  Wait(0.5f);
  // Pages hide below, the bar above, the cards to the left and the sound button to the right,
  // each from its own anchoring: none may stand on screen, even in part.
  for (int i = 0; i < lobby->UIViewController->ViewCount(); ++i) {
    UIView* view = View(i);
    SCOPED_TRACE(view->gameObject()->name);
    EXPECT_EQ(view->Status, ShowStatus::隐藏);
    EXPECT_FALSE(view->AllChilds().empty());
    for (const ViewChild* c : view->AllChilds()) {
      const Rect r = c->Rect()->WorldRect();
      EXPECT_FALSE(canvas.Overlaps(r)) << c->elementObject->name << " stands at (" << r.x << ", " << r.y << ") "
                                       << r.width << " x " << r.height;
    }
  }
  // And they come back to their places.
  lobby->UIViewController->SwitchTo(0);
  Wait(1.0f);
  EXPECT_EQ(Centre(lobby->道.get()), Vec2(540, 1920 - 700));
}

TEST_F(LobbyTest, WithTheSwitchOffEachModePaysOnePointAndLoadsItsRun) {
  struct Case {
    const char* button;
    std::vector<GameRecord> best;
    Started want;
  };
  const Case cases[] = {
      {"道", {}, {游戏mode::道, 30, 0}},
      {"悟", {}, {游戏mode::悟, 0, 8.0f}},
      {"空", {{游戏mode::道, 30, 9.5f, 0}, {游戏mode::空, 25, 14.0f, 0}}, {游戏mode::空, 25, 0}},
      {"空", {}, {游戏mode::空, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    GameProcess::目标块数 = -1;
    GameProcess::目标时间 = -1;
    Energy(3);
    record().最佳游戏记录 = c.best;
    OpenLobby();
    UI_Button* button = c.button == std::string("道")   ? lobby->道.get()
                        : c.button == std::string("悟") ? lobby->悟.get()
                                                        : lobby->空.get();
    const std::size_t before = runs.size();
    Click(Centre(button));
    EXPECT_EQ(record().体力(), 2);
    EXPECT_TRUE(record().需要存档);
    UntilLoaded(before + 1);
    ASSERT_EQ(runs.size(), before + 1);
    EXPECT_EQ(runs.back().mode, c.want.mode);
    if (c.want.mode == 游戏mode::悟) EXPECT_EQ(runs.back().seconds, c.want.seconds);
    else EXPECT_EQ(runs.back().tiles, c.want.tiles);
  }
}

TEST_F(LobbyTest, PressesAfterAPaidStartNeitherPayNorChangeTheRun) {
  Energy(3);
  OpenLobby();
  // Three presses in one frame: 道 pays and starts; 空 and a second 道 change nothing.
  QueueClick(Centre(lobby->道.get()));
  QueueClick(Centre(lobby->空.get()));
  QueueClick(Centre(lobby->道.get()));
  Frame();
  EXPECT_EQ(record().体力(), 2);
  EXPECT_TRUE(lobby->HasPaid());
  EXPECT_EQ((*log)->Count(LogLevel::Warning, "已经开始游戏，不再重复开始"), 2);
  lobby->开始游戏();  // a level picker's start goes through the same gate
  lobby->开始_悟(12, false);
  EXPECT_EQ(record().体力(), 2);
  UntilLoaded(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].mode, 游戏mode::道);
  EXPECT_EQ(runs[0].tiles, 30);
}

TEST_F(LobbyTest, WithoutEnergyEveryStartShowsTheShortageAndStays) {
  // A negative count can only come from a hand-edited save; it is short like none at all.
  for (int32_t energy : {0, -3}) {
    SCOPED_TRACE(energy);
    Energy(energy);
    OpenLobby();
    EXPECT_EQ(lobby->体力显示->text, std::to_string(energy));
    for (UI_Button* b : {lobby->道.get(), lobby->空.get(), lobby->悟.get()}) Click(Centre(b));
    Wait(0.5f);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(record().体力(), energy);
    EXPECT_FALSE(lobby->HasPaid());
    EXPECT_EQ(MainScene::Instance(), lobby);
    EXPECT_TRUE(PopupShown("体力不足"));
  }
}

TEST_F(LobbyTest, WithTheSwitchOnThePanelsChooseAndThenPay) {
  Energy(3);
  settings().自定义游戏 = true;
  OpenLobby();
  Click(Centre(lobby->道.get()));
  EXPECT_EQ(Shown(), 1);
  Wait(0.5f);
  MainScene::BackToLobby();
  Wait(0.5f);
  Click(Centre(lobby->悟.get()));
  EXPECT_EQ(Shown(), 2);
  Wait(0.5f);
  EXPECT_EQ(record().体力(), 3);
  EXPECT_TRUE(runs.empty());

  // The tile panel: seven choices, 40 at first; one step to the left is 50.
  lobby->UIViewController->SwitchTo(1);
  Wait(0.5f);
  auto* dao = View(1)->GetComponent<Plan_DAO>();
  OptionsSwipeSelector* sel = dao->块选择.get();
  EXPECT_EQ(sel->optionLabels, (std::vector<std::string>{"30格", "40格", "50格", "60格", "70格", "80格", "90格"}));
  EXPECT_EQ(sel->SelectedValue(), 40);
  const Vec2 p = Centre(sel);
  Input::Current().QueueMouseButton(0, true, p);
  Frame();
  Input::Current().QueueMouseMove(p + Vec2(-20, 0));
  Frame();
  Input::Current().QueueMouseMove(p + Vec2(-20 - sel->Step(), 0));
  Frame();
  Input::Current().QueueMouseButton(0, false, p + Vec2(-20 - sel->Step(), 0));
  Wait(0.3f);
  EXPECT_EQ(sel->SelectedValue(), 50);
  Click(Centre(dao->开始游戏.get()));
  EXPECT_EQ(record().体力(), 2);
  UntilLoaded(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].mode, 游戏mode::道);
  EXPECT_EQ(runs[0].tiles, 50);

  // The time panel in a new lobby: 8s to 20s; 14s chosen starts a 14-second run.
  OpenLobby();
  Click(Centre(lobby->悟.get()));
  Wait(0.5f);
  ASSERT_EQ(Shown(), 2);
  auto* wu = View(2)->GetComponent<Plan_WU>();
  EXPECT_EQ(wu->块选择->optionLabels, (std::vector<std::string>{"8s", "10s", "12s", "14s", "16s", "18s", "20s"}));
  ASSERT_TRUE(wu->块选择->SetSelectionByValue(14));
  Wait(0.4f);
  Click(Centre(wu->开始游戏.get()));
  EXPECT_EQ(record().体力(), 1);
  UntilLoaded(2);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].mode, 游戏mode::悟);
  EXPECT_EQ(runs[1].seconds, 14.0f);
}

TEST_F(LobbyTest, TheCountdownShowsBelowTheMaximumAndAPointArrivingRestartsIt) {
  Energy(3, 5, 1);
  OpenLobby();
  ui::Text* energy = lobby->体力显示.get();
  ui::Text* countdown = lobby->体力恢复倒计时.get();
  EXPECT_EQ(energy->text, "3");
  EXPECT_TRUE(countdown->gameObject()->activeSelf());
  EXPECT_EQ(countdown->text, "(04:59)");

  // A point arrives with the next second: the record refreshes the lobby through its route.
  Energy(3, 5, 299);
  Wait(0.1f);
  EXPECT_EQ(countdown->text, "(00:01)");
  Wait(1.0f);
  EXPECT_EQ(record().体力(), 4);
  EXPECT_EQ(energy->text, "4");
  EXPECT_EQ(countdown->text, "(05:00)");

  Energy(5);
  Wait(0.1f);
  EXPECT_FALSE(countdown->gameObject()->activeSelf());
  // Out of range in a hand-edited save: above the maximum shows as it is, without a countdown.
  record().数据改变([](PlayersSaveData& r) { r.Energy.体力 = 9; });
  Wait(0.1f);
  EXPECT_EQ(energy->text, "9");
  EXPECT_FALSE(countdown->gameObject()->activeSelf());

  // Once the lobby is gone its display is no longer refreshed.
  Click(Centre(lobby->道.get()));
  UntilLoaded(1);
  EXPECT_FALSE(static_cast<bool>(DataRoutes::routes().设置体力值));
}

TEST_F(LobbyTest, TheRecordsPageShowsEachModesBestInItsRow) {
  struct Case {
    std::vector<GameRecord> best;
    std::string dao, kong, wu;
    bool error;
  };
  const std::string none = "尚无记录";
  const Case cases[] = {
      {{{游戏mode::空, 25, 14.0f, 0}, {游戏mode::道, 30, 7.5f, 0}, {游戏mode::悟, 41, 10.02f, 0}},
       "30块 7.50秒 0分",
       "25块 14.00秒 0分",
       "41块 10.02秒 0分",
       false},
      {{}, none, none, none, false},
      // A mode no run can store ends the filling: the rows before it stay, the rest keep the scene's text.
      {{{游戏mode::道, 30, 7.5f, 0}, {static_cast<游戏mode>(7), 3, 1.0f, 0}, {游戏mode::悟, 41, 10.02f, 0}},
       "30块 7.50秒 0分",
       none,
       none,
       true},
  };
  for (const Case& c : cases) {
    record().最佳游戏记录 = c.best;
    (*log)->Clear();
    OpenLobby();
    auto* rank = View(3)->GetComponentInChildren<Rank_Self>(true);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->道记录->str3->text, c.dao);
    EXPECT_EQ(rank->空记录->str3->text, c.kong);
    EXPECT_EQ(rank->悟记录->str3->text, c.wu);
    EXPECT_EQ((*log)->ContainsSubstring(LogLevel::Error, "未知的游戏模式: 7"), c.error);
  }
}

TEST_F(LobbyTest, TheSwitchesSaveAtOnceAndTheMutesReachTheAudio) {
  OpenLobby();
  auto* page = View(4)->GetComponent<Plan_Setting>();
  OnOff* music = page->音乐开关.get();
  Transform* knob = music->切换物体->transform();
  const float travel = music->RestDistance();
  ASSERT_GT(travel, 0);
  EXPECT_TRUE(music->On);
  EXPECT_FLOAT_EQ(knob->localPosition.x, -travel);  // the first animation of 0.1 s has ended
  lobby->UIViewController->SwitchTo(4);
  Wait(0.5f);

  const std::string file = SavePath("SettingData.json");
  (*log)->Clear();
  Click(Centre(music->Btn.get()));
  EXPECT_TRUE(settings().音乐静音);
  EXPECT_NE(savetest::ReadBytes(file).find("\"音乐静音\": true"), std::string::npos);
  EXPECT_TRUE(AudioSystem::Instance()->静音_音乐);
  EXPECT_TRUE((*log)->Contains(LogLevel::Info, "音乐静音:True"));
  Wait(0.3f);
  EXPECT_FLOAT_EQ(knob->localPosition.x, travel);  // off: the knob on the positive side
  EXPECT_FLOAT_EQ(music->关->color.a, 1);
  EXPECT_FLOAT_EQ(music->开->color.a, 0);

  // Two quick clicks: flipped twice, written twice, and the knob's travel as long as ever.
  Click(Centre(music->Btn.get()));
  Wait(0.05f);
  Click(Centre(music->Btn.get()));
  EXPECT_TRUE(settings().音乐静音);
  EXPECT_NE(savetest::ReadBytes(file).find("\"音乐静音\": true"), std::string::npos);
  Wait(0.4f);
  EXPECT_FLOAT_EQ(knob->localPosition.x, travel);
  EXPECT_EQ(music->RestDistance(), travel);
  EXPECT_EQ((*log)->Count(LogLevel::Info, "音乐静音:False"), 1);
  EXPECT_EQ((*log)->Count(LogLevel::Info, "音乐静音:True"), 2);

  Click(Centre(page->音效开关->Btn.get()));
  EXPECT_TRUE(settings().音效静音);
  EXPECT_TRUE(AudioSystem::Instance()->静音_音效);
  Click(Centre(page->自定义开关->Btn.get()));
  EXPECT_TRUE(settings().自定义游戏);
  EXPECT_NE(savetest::ReadBytes(file).find("\"自定义游戏\": true"), std::string::npos);

  // A new lobby shows the saved states: music and effects off, custom game on.
  OpenLobby();
  page = View(4)->GetComponent<Plan_Setting>();
  EXPECT_FALSE(page->音乐开关->On);
  EXPECT_FALSE(page->音效开关->On);
  EXPECT_TRUE(page->自定义开关->On);
  EXPECT_FLOAT_EQ(page->音乐开关->切换物体->transform()->localPosition.x, travel);
}

TEST_F(LobbyTest, ASwitchTakesATenthOfASecondToShowItsSavedState) {
  // Whichever state the record holds, the switch glides there when the page is made: no jump,
  // and no longer than a tenth of a second.
  for (bool muted : {false, true}) {
    SCOPED_TRACE(muted ? "music muted" : "music audible");
    settings().音乐静音 = muted;
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    Frame();  // the settings page's first frame sets the switches
    OnOff* music = MainScene::Instance()->UIViewController->GetView(4)->GetComponent<Plan_Setting>()->音乐开关.get();
    EXPECT_EQ(music->On, !muted);
    auto atRest = [music] {
      const float knob = music->切换物体->transform()->localPosition.x;
      return knob == (music->On ? -1 : 1) * music->RestDistance() && music->开->color.a == (music->On ? 1 : 0) &&
             music->关->color.a == (music->On ? 0 : 1);
    };
    EXPECT_FALSE(atRest());
    Wait(0.05f);
    EXPECT_FALSE(atRest());
    Wait(0.05f);
    EXPECT_TRUE(atRest());
  }
}

TEST_F(LobbyTest, AWatchedVideoFillsTheEnergyUpToItsMaximum) {
  engine::ads::SetOutcome({});
  services->AddComponent<RewardAd>();
  Energy(2, 5, 10);
  OpenLobby();
  Click(Centre(lobby->Button_每日奖励.get()));
  std::vector<PopTip*> open = Popups();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->Title->text, "恢复体力");
  EXPECT_EQ(open[0]->Info->text,
            "观看广告将体力恢复满值,是否继续?\r\n<size=24><color=#00FF00>下次恢复体力(04:50)</color></size>");
  Click(Centre(open[0]->Button_Success.get()));
  Wait(0.6f + 5.2f);              // the stand-in loads, then plays its five seconds to the reward
  EXPECT_EQ(record().体力(), 5);  // 2 + 5 capped at 5
  EXPECT_EQ(lobby->体力显示->text, "5");
  open = Popups();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->Title->text, "恢复体力");
  EXPECT_EQ(open[0]->Info->text, "恢复体力");
  Click(Centre(GameObject::Find("AdStandIn/Close")));
  Click(Centre(open[0]->Button_Success.get()));

  // Offered at full energy too; a video closed before its end gives nothing.
  Wait(0.5f);
  Click(Centre(lobby->Button_每日奖励.get()));
  open = Popups();
  ASSERT_EQ(open.size(), 1u);
  Click(Centre(open[0]->Button_Success.get()));
  record().数据改变([](PlayersSaveData& r) { r.Energy.体力 = 3; });
  Wait(2.0f);
  Click(Centre(GameObject::Find("AdStandIn/Close")));
  Wait(5.0f);
  EXPECT_EQ(record().体力(), 3);
  EXPECT_TRUE(Popups().empty());
}

// Calm motion: with 减少动效 on, no effect button takes a size other than its own while the pointer
// hovers and presses it, and no element of a view moves while its view shows or fades; with it off
// the same hovers, presses and switches do grow, punch and slide.
TEST_F(LobbyTest, WithCalmMotionNothingGrowsPunchesOrSlides) {
  for (const bool calm : {false, true}) {
    SCOPED_TRACE(calm ? "calm" : "full motion");
    DesktopSettings s;
    s.reducedMotion = calm;
    DesktopSettings::Set(s);
    OpenLobby();
    std::vector<EffectManager*> buttons = lobby->gameObject()->GetComponentsInChildren<EffectManager>();
    ASSERT_FALSE(buttons.empty());
    bool scaled = false, moved = false;
    auto look = [&](const std::vector<std::pair<ui::RectTransform*, Vec2>>& still) {
      for (EffectManager* b : buttons)
        if (b->transform()->localScale != b->originalScale) scaled = true;
      for (const auto& [rt, at] : still)
        if (rt->anchoredPosition() != at) {
          if (calm && !moved)
            ADD_FAILURE() << rt->gameObject()->Path() << " at " << rt->anchoredPosition().x << ","
                          << rt->anchoredPosition().y << " not " << at.x << "," << at.y;
          moved = true;
        }
    };
    // Hover and press each lobby button that leaves the lobby in place.
    for (const auto& b : {lobby->Button_每日奖励.get(), static_cast<BtnEffectManager*>(lobby->度.get())}) {
      Input::Current().QueueMouseMove(Centre(b));
      for (int i = 0; i < 20; ++i) Frame(), look({});
      QueueClick(Centre(b));
      for (int i = 0; i < 30; ++i) Frame(), look({});
      for (PopTip* pop : Popups()) pop->Close();
      Input::Current().QueueMouseMove({5, 5});
      Wait(0.5f);
    }
    // Every view switched to and back: their elements where they show, frame by frame.
    for (int view = 1; view < lobby->UIViewController->ViewCount(); ++view) {
      for (const int to : {view, 0}) {
        UIView* shown = View(to);
        std::vector<std::pair<ui::RectTransform*, Vec2>> still;
        for (ViewChild* c : shown->AllChilds())
          if (ui::RectTransform* rt = c->Rect()) still.push_back({rt, {c->ShowPosition.x, c->ShowPosition.y}});
        lobby->UIViewController->SwitchTo(to);
        for (int i = 0; i < 40; ++i) Frame(), look(still);
      }
    }
    EXPECT_EQ(scaled, !calm);
    EXPECT_EQ(moved, !calm);
    world->LoadSceneNow("GameScene");
    Frame();
  }
  DesktopSettings::Reset();
}

// ---------------------------------------------------------------------------------------------
// The lobby from the keyboard

struct LobbyKeysTest : LobbyTest {
  LobbyKeys* keys = nullptr;
  void TearDown() override {
    DesktopSettings::Reset();
    LobbyTest::TearDown();
  }
  void OpenLobby() {
    LobbyTest::OpenLobby();
    keys = lobby->GetComponent<LobbyKeys>();
    ASSERT_NE(keys, nullptr);
  }
  // Presses `name` (with Shift held when asked) for one frame, as a player taps a key.
  void Key(const std::string& name, bool shift = false) {
    const KeyCode k = KeyFromName(name);
    const KeyCode s = KeyFromName("Left Shift");
    if (shift) Input::Current().QueueKey(s, true);
    Input::Current().QueueKey(k, true);
    Frame();
    Input::Current().QueueKey(k, false);
    if (shift) Input::Current().QueueKey(s, false);
    Frame();
  }
  // The control the ring stands on, or null while it shows on none.
  GameObject* Ringed() const {
    GameObject* ring = keys->focusRing.get();
    return ring && ring->activeInHierarchy() ? ring->parent() : nullptr;
  }
  // Tabs until the ring stands on `target`; false when it never comes (a control out of reach).
  bool TabTo(const GameObject* target) {
    for (int i = 0; i < 40; ++i) {
      if (Ringed() == target) return true;
      Key("Tab");
    }
    return Ringed() == target;
  }
  static GameObject* Of(const Component* c) { return c ? c->gameObject() : nullptr; }
  Plan_Setting* SettingsPage() const { return View(MainScene::SettingsPage)->GetComponent<Plan_Setting>(); }
};

// The ring goes round the lobby's controls in the order they are read, the 道 card first; it shows
// only after a key, hides when the pointer moves, and comes back where it was.
TEST_F(LobbyKeysTest, TheRingWalksTheLobbyInReadingOrderAndShowsOnlyForKeys) {
  OpenLobby();
  // Before any key nothing shows, and Enter presses nothing.
  Key("Return");
  UntilLoaded(1);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(Ringed(), nullptr);
  auto* purse = lobby->gameObject()->GetComponentInChildren<Currency>();
  auto* drawer = lobby->gameObject()->GetComponentInChildren<GameSetting>();
  ASSERT_TRUE(purse && drawer);
  GameObject* const order[] = {Of(lobby->道.get()),
                               Of(lobby->空.get()),
                               Of(lobby->悟.get()),
                               Of(lobby->dailyCard.get()),
                               Of(lobby->度.get()),
                               Of(lobby->practiceCard.get()),
                               Of(purse->Gold->AddButton.get()),
                               Of(drawer->设置.get()),
                               Of(lobby->Button_每日奖励.get()),
                               Of(lobby->设置界面.get())};
  struct Step {
    const char* key;
    bool shift;
    int at;  // in `order`
  };
  const Step steps[] = {{"Tab", false, 0}, {"Tab", false, 1},  {"Down", false, 2}, {"Right", false, 3},
                        {"Tab", false, 4}, {"Tab", false, 5},  {"Tab", false, 6},  {"Tab", false, 7},
                        {"Tab", false, 8}, {"Tab", false, 9},  {"Tab", false, 0},  {"Tab", true, 9},
                        {"Up", false, 8},  {"Left", false, 7}, {"Q", false, 7},    {"Tab", true, 6}};
  constexpr int kGold = 6;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.shift ? "Shift+" : "") + s.key);
    Key(s.key, s.shift);
    EXPECT_EQ(Ringed(), order[s.at]);
  }
  // The ring lies just outside its control, on every side.
  const Rect control = ui::RectOf(order[kGold])->WorldRect();
  const Rect ring = ui::RectOf(keys->focusRing.get())->WorldRect();
  EXPECT_LT(ring.x, control.x);
  EXPECT_GT(ring.xMax(), control.xMax());
  EXPECT_LT(ring.y, control.y);
  EXPECT_GT(ring.yMax(), control.yMax());
  // A pointer move hides it; the next key shows it again where it was, without moving it.
  Input::Current().QueueMouseMove({10, 10});
  Frame();
  EXPECT_EQ(Ringed(), nullptr);
  Key("Tab");
  EXPECT_EQ(Ringed(), order[kGold]);
  // Enter is a tap on the control: the 悟 card pays its point and loads its run.
  for (int i = 0; i < kGold - 2; ++i) Key("Tab", true);
  ASSERT_EQ(Ringed(), order[2]);
  Key("Keypad Enter");
  UntilLoaded(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].mode, 游戏mode::悟);
  EXPECT_EQ(record().体力(), 4);
}

// Every control of the lobby and its pages by keys alone: each row reaches its control with Tab
// from where the last left off, presses it with Enter or Space, and finds what a tap would show.
TEST_F(LobbyKeysTest, EveryControlIsReachableAndPressableByKeysAlone) {
  services->AddComponent<RewardAd>();
  settings().自定义游戏 = true;
  OpenLobby();
  auto* purse = lobby->gameObject()->GetComponentInChildren<Currency>();
  auto* drawer = lobby->gameObject()->GetComponentInChildren<GameSetting>();
  Plan_Setting* page = SettingsPage();
  ASSERT_TRUE(purse && drawer && page);
  auto* dao = View(MainScene::DaoPanel)->GetComponent<Plan_DAO>();
  auto* wu = View(MainScene::WuPanel)->GetComponent<Plan_WU>();
  auto* du = View(MainScene::DuPage)->GetComponent<Plan_DU>();
  auto popup = [](const char* title) { return [title] { return PopupShown(title); }; };
  auto view = [this](int v) { return [this, v] { return Shown() == v; }; };
  const bool musicMuted = settings().音乐静音;
  struct Row {
    const char* what;
    GameObject* control;
    const char* key;  // presses it
    std::function<bool()> shown;
    const char* then;  // the key that steps back, or null
  };
  const std::vector<Row> rows = {
      {"补体力", Of(lobby->Button_每日奖励.get()), "Return", popup("恢复体力"), "Escape"},
      {"the coin offer", Of(purse->Gold->AddButton.get()), "Space", [] { return !Popups().empty(); }, "Escape"},
      {"度", Of(lobby->度.get()), "Return", view(MainScene::DuPage), nullptr},
      {"度's back", Of(du->返回.get()), "Return", view(MainScene::Lobby), nullptr},
      {"声", Of(drawer->设置.get()), "Return", [drawer] { return drawer->Show; }, nullptr},
      {"乐 in the drawer", Of(drawer->音乐.get()), "Space",
       [this, musicMuted] { return settings().音乐静音 != musicMuted; }, "Escape"},
      {"道 with the custom game", Of(lobby->道.get()), "Return", view(MainScene::DaoPanel), nullptr},
      {"道's back", Of(dao->返回.get()), "Return", view(MainScene::Lobby), nullptr},
      {"悟 with the custom game", Of(lobby->悟.get()), "Return", view(MainScene::WuPanel), nullptr},
      {"悟's back", Of(wu->返回.get()), "Return", view(MainScene::Lobby), nullptr},
      {"设置", Of(lobby->设置界面.get()), "Return", view(MainScene::SettingsPage), nullptr},
      {"the custom switch", Of(page->自定义开关->Btn.get()), "Space", [this] { return !settings().自定义游戏; },
       nullptr},
      {"减少动效", Of(page->reducedMotionSwitch->Btn.get()), "Return",
       [] { return DesktopSettings::Current().reducedMotion; }, nullptr},
      {"设置's back", Of(page->返回.get()), "Return", view(MainScene::Lobby), nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NE(r.control, nullptr);
    ASSERT_TRUE(TabTo(r.control));
    Key(r.key);
    Wait(0.5f);
    EXPECT_TRUE(r.shown());
    if (r.then) {
      Key(r.then);
      Wait(0.5f);
    }
  }
  EXPECT_TRUE(Popups().empty());
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(record().体力(), 5);
}

// The pickers from the keys: ← and → step one option while the ring is on them (and move nothing
// else), Up and Down move on, and the start pays for the chosen count.
TEST_F(LobbyKeysTest, ThePickersStepWithTheArrowsAndStartWithTheirChoice) {
  settings().自定义游戏 = true;
  OpenLobby();
  auto* dao = View(MainScene::DaoPanel)->GetComponent<Plan_DAO>();
  ASSERT_TRUE(TabTo(Of(lobby->道.get())));
  Key("Return");
  Wait(0.5f);
  ASSERT_EQ(Shown(), MainScene::DaoPanel);
  EXPECT_EQ(Ringed(), Of(dao->块选择.get()));  // the page's first control
  const int32_t first = dao->块选择->SelectedValue();
  for (const char* k : {"Right", "Right", "Left", "Right"}) {
    Key(k);
    Wait(0.3f);
  }
  EXPECT_EQ(dao->块选择->SelectedValue(), first + 20);
  EXPECT_EQ(Ringed(), Of(dao->块选择.get()));
  Key("Down");
  Key("Down");
  ASSERT_EQ(Ringed(), Of(dao->开始游戏.get()));
  Key("Return");
  UntilLoaded(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].mode, 游戏mode::道);
  EXPECT_EQ(runs[0].tiles, first + 20);
}

// A popup takes Enter as its confirm and Escape as its close; the video it leads to closes early
// on Escape, with no reward, and the keys go back to the lobby.
TEST_F(LobbyKeysTest, APopupTakesEnterAndEscapeAndTheStandInClosesOnEscapeWithoutAReward) {
  engine::ads::SetOutcome({});
  services->AddComponent<RewardAd>();
  Energy(2, 5, 10);
  OpenLobby();
  // With the ring hidden too: the popup opened by a click, answered by keys.
  Click(Centre(lobby->Button_每日奖励.get()));
  ASSERT_TRUE(PopupShown("恢复体力"));
  Key("Escape");
  Wait(0.3f);
  EXPECT_TRUE(Popups().empty());
  Click(Centre(lobby->Button_每日奖励.get()));
  Key("Return");
  Wait(0.6f + 1.0f);  // the stand-in loads and plays a second
  ASSERT_NE(GameObject::Find("AdStandIn"), nullptr);
  Key("Escape");
  Wait(5.5f);
  EXPECT_EQ(GameObject::Find("AdStandIn"), nullptr);
  EXPECT_EQ(record().体力(), 2);
  EXPECT_TRUE(Popups().empty());
  EXPECT_EQ(Shown(), MainScene::Lobby);  // the Escape was the video's, not a step back
}

TEST_F(LobbyKeysTest, EscapeGoesBackOneStepAndNoFurther) {
  settings().自定义游戏 = true;
  OpenLobby();
  // An option page opened by Enter: Escape takes it back, and the focus to the card that opened it.
  Key("Tab");
  Key("Return");
  EXPECT_EQ(Shown(), 1);
  Wait(0.4f);
  Key("Escape");
  EXPECT_EQ(Shown(), 0);
  Wait(0.4f);
  EXPECT_EQ(Ringed(), Of(lobby->道.get()));
  // The records page, opened by a click.
  Click(Centre(lobby->度.get()));
  ASSERT_EQ(Shown(), 3);
  Key("Escape");
  EXPECT_EQ(Shown(), 0);
  Wait(0.4f);
  // The sound drawer shuts as its own button shuts it.
  auto* drawer = lobby->gameObject()->GetComponentInChildren<GameSetting>();
  ASSERT_NE(drawer, nullptr);
  Click(Centre(drawer->设置.get()));
  Wait(0.5f);
  ASSERT_TRUE(drawer->Show);
  Key("Escape");
  EXPECT_FALSE(drawer->Show);
  Wait(0.5f);
  // A popup is the first step back: the shortage closes, the lobby stays, and Enter asks again.
  Energy(0);
  settings().自定义游戏 = false;
  ASSERT_TRUE(TabTo(Of(lobby->道.get())));
  Key("Return");
  PopTip* shortage = PopTipSystem::Topmost();
  ASSERT_NE(shortage, nullptr);
  EXPECT_EQ(shortage->Title->text, "体力不足");
  Wait(0.5f);
  Key("Escape");
  EXPECT_EQ(PopTipSystem::Topmost(), nullptr);
  EXPECT_EQ(Shown(), 0);
  Wait(0.5f);
  EXPECT_EQ(Ringed(), Of(lobby->道.get()));
  Key("Return");
  EXPECT_NE(PopTipSystem::Topmost(), nullptr);
  Wait(0.5f);
  Key("Escape");
  Wait(0.5f);
  Energy(5);
  // In the lobby itself Escape does nothing: no view, no load, no quit.
  Key("Escape");
  Key("Escape");
  UntilLoaded(1);
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(runs.empty());
  EXPECT_FALSE(Application::IsQuitRequested());
  EXPECT_EQ(record().体力(), 5);
}

// Keys of one's own from the settings page: the lane waits for the next key and takes it; a key
// another lane has, or one the game keeps, is refused with a tip and the wait goes on; Escape gives
// the wait up without stepping back a page; 恢复默认 brings D F J K back. Each change is in
// desktop.json at once.
TEST_F(LobbyKeysTest, ALanePressedThenAKeyIsBoundAndAClashIsRefused) {
  // The tips on screen, oldest first.
  auto tips = [] {
    std::vector<std::string> out;
    for (Scene* scene : World::Current().scenes())
      for (auto& root : scene->roots())
        for (Tip* tip : root->GetComponentsInChildren<Tip>())
          if (tip->Text) out.push_back(tip->Text->text);
    return out;
  };
  OpenLobby();
  Click(Centre(lobby->设置界面.get()));
  Wait(0.5f);
  LaneKeysSetting* lanes = SettingsPage()->laneKeys.get();
  ASSERT_NE(lanes, nullptr);
  ASSERT_EQ(lanes->laneButtons.size(), 4u);
  auto word = [&](int lane) { return lanes->laneWords[static_cast<std::size_t>(lane)]->text; };
  EXPECT_EQ(word(0) + word(1) + word(2) + word(3), "DFJK");
  ASSERT_TRUE(TabTo(Of(lanes->laneButtons[0].get())));
  Key("Return");
  EXPECT_EQ(lanes->Waiting(), 0);
  EXPECT_EQ(word(0), "…");
  Key("F");    // lane 1's
  Key("Tab");  // the game's own
  EXPECT_EQ(lanes->Waiting(), 0);
  ASSERT_EQ(tips().size(), 2u);
  EXPECT_NE(tips()[0].find("第 2 列"), std::string::npos) << tips()[0];
  Key("A");
  EXPECT_EQ(lanes->Waiting(), -1);
  EXPECT_EQ(word(0), "A");
  EXPECT_EQ(DesktopSettings::Current().lanes, (std::array<std::string, 4>{"a", "f", "j", "k"}));
  EXPECT_NE(savetest::ReadBytes(DesktopSettings::Path()).find("\"a\""), std::string::npos);
  EXPECT_EQ(Ringed(), Of(lanes->laneButtons[0].get()));  // the keys taken by the binding moved nothing
  // Escape ends a wait and nothing more: the page stays.
  Key("Return");
  EXPECT_EQ(lanes->Waiting(), 0);
  Key("Escape");
  EXPECT_EQ(lanes->Waiting(), -1);
  EXPECT_EQ(Shown(), MainScene::SettingsPage);
  EXPECT_EQ(word(0), "A");
  // Back to the defaults.
  ASSERT_TRUE(TabTo(Of(lanes->restoreDefaults.get())));
  Key("Space");
  EXPECT_EQ(DesktopSettings::Current().lanes, (std::array<std::string, 4>{"d", "f", "j", "k"}));
  EXPECT_EQ(word(0), "D");
}

}  // namespace
