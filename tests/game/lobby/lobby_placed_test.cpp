// The lobby's widgets where the lobby places them: energy stars bound to the record's energy, the
// reminder while it is spent, the coins and diamonds from the record, and the sound drawer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/GameAudio.h"
#include "game/data/PlayersDataController.h"
#include "game/data/Players_EnergySystem.h"
#include "game/debug/WatchController.h"
#include "game/lobby/Currency.h"
#include "game/lobby/EnergyDisplay.h"
#include "game/lobby/GameSetting.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/Mark.h"
#include "game/lobby/StarController.h"
#include "game/lobby/TextShow.h"
#include "game/lobby/UI_RedDot.h"
#include "game/scenes/MainSceneLayout.h"
#include "game/shell/Global.h"
#include "support/SaveTestSupport.h"

using namespace engine;

namespace {

struct PlacedTest : savetest::DataFolderTest {
  static constexpr float kFrame = 1.0f / 60;
  std::optional<World> world;
  PlayersDataController* data = nullptr;
  MainScene* lobby = nullptr;

  void SetUp() override {
    DataFolderTest::SetUp();
    std::string err;
    ASSERT_TRUE(text::Font::InitDefault(&err)) << err;
    Screen::Set(1080, 1920);
    world.emplace();
    SceneManager::Register("MainScene", scenes::BuildMainSceneLayout);
    GameObject* g = GameObject::Create("Global");
    g->AddComponent<Global>();
    data = g->AddComponent<PlayersDataController>();
    ui::CreateEventSystem("EventSystem", g);
    g->AddComponent<WatchController>();
    CreateGameAudioSystem(g, std::make_shared<AudioConfig>());
    world->Step(kFrame);
  }
  void TearDown() override {
    world->Shutdown();
    world.reset();
    DataFolderTest::TearDown();
  }
  PlayersSaveData& record() { return *data->PlayersSaveData; }
  void Wait(float seconds) { world->StepSeconds(seconds, kFrame); }
  void OpenLobby() {
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    world->Step(kFrame);
    lobby = MainScene::Instance();
    ASSERT_NE(lobby, nullptr);
    Wait(0.5f);
  }
  StarController* Stars() const { return lobby->体力值.get(); }
  // How many stars look lit: the lit layer fully shown.
  int LitLooking() const {
    int n = 0;
    for (const auto& s : Stars()->UIStars)
      if (s->gameObject()->FindChild("Lit")->GetComponent<ui::CanvasGroup>()->alpha == 1) ++n;
    return n;
  }
  template <class T>
  T* InLobby() const {
    return lobby->gameObject()->GetComponentInChildren<T>(true);
  }
};

TEST_F(PlacedTest, TheStarsFollowTheEnergyPaidAndRegained) {
  record().Energy = Players_Energy{3, 5, 0};
  OpenLobby();
  ASSERT_NE(Stars(), nullptr);
  EXPECT_EQ(Stars()->MaxCount(), 5);
  EXPECT_EQ(Stars()->Count(), 3);
  EXPECT_EQ(LitLooking(), 3);  // as they stand, without a play

  // A paid point darkens the third star; regained points light the rest.
  Players_EnergySystem::扣除体力(&record(), 1);
  world->Step(kFrame);
  EXPECT_EQ(Stars()->Count(), 2);
  EXPECT_TRUE(Stars()->UIStars[2]->GetComponent<anim::Animation>()->IsPlaying());
  Wait(0.5f);
  EXPECT_EQ(LitLooking(), 2);
  Players_EnergySystem::增加体力(&record(), 5);
  world->Step(kFrame);
  EXPECT_EQ(Stars()->Count(), 5);
  Wait(0.5f);
  EXPECT_EQ(LitLooking(), 5);

  // A new maximum rebuilds the row; the bar holds five stars, so beyond five each is a share.
  record().Energy.体力上限 = 4;
  world->Step(kFrame);
  Wait(0.2f);
  EXPECT_EQ(Stars()->MaxCount(), 4);
  EXPECT_EQ(Stars()->Count(), 4);
  record().Energy.体力上限 = 6;
  world->Step(kFrame);
  Wait(0.2f);
  EXPECT_EQ(Stars()->MaxCount(), 5);
  EXPECT_EQ(Stars()->Count(), 4);  // 5 of 6: not full, so not every star
  EXPECT_EQ(LitLooking(), 4);
}

// Whatever maximum the record holds, the lobby builds five stars at most, at once, and shows the
// energy itself as its number; the energy rules go on with the record's own values.
TEST_F(PlacedTest, AHugeMaximumStillShowsFiveStarsBesideTheNumber) {
  record().Energy = Players_Energy{999999, 1000000, 0};
  OpenLobby();
  EXPECT_EQ(Stars()->MaxCount(), 5);
  EXPECT_EQ(Stars()->Count(), 4);
  EXPECT_EQ(LitLooking(), 4);
  EXPECT_EQ(lobby->体力显示->text, "999999");
  EXPECT_EQ(Stars()->transform()->childCount(), 5u);

  Players_EnergySystem::增加体力(&record(), 5);
  world->Step(kFrame);
  EXPECT_EQ(record().Energy.体力, 1000000);  // capped at the record's maximum, not the row's
  EXPECT_EQ(Stars()->Count(), 5);
  Players_EnergySystem::扣除体力(&record(), 999999);
  world->Step(kFrame);
  EXPECT_EQ(Stars()->Count(), 1);  // one point left: not spent, so one star stays lit
  EXPECT_EQ(lobby->体力显示->text, "1");
}

// The row settles a few frames after it is built: a point paid or regained before then still
// reaches the stars once it has.
TEST_F(PlacedTest, AChangeWhileTheRowSettlesIsShownOnceItHas) {
  for (const int change : {-1, +2}) {
    SCOPED_TRACE(change);
    record().Energy = Players_Energy{3, 5, 0};
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    world->Step(kFrame);  // the row is built, not yet settled
    lobby = MainScene::Instance();
    ASSERT_NE(lobby, nullptr);
    if (change < 0) Players_EnergySystem::扣除体力(&record(), -change);
    else Players_EnergySystem::增加体力(&record(), change);
    Wait(0.5f);
    EXPECT_EQ(Stars()->Count(), 3 + change);
    EXPECT_EQ(LitLooking(), 3 + change);
  }
}

TEST_F(PlacedTest, SpentEnergyShowsAReminderUntilPointsComeBack) {
  record().Energy = Players_Energy{0, 5, 0};
  OpenLobby();
  auto* display = InLobby<EnergyDisplay>();
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->IsReminding());
  EXPECT_NE(InLobby<Mark>(), nullptr);
  EXPECT_NE(InLobby<TextShow>(), nullptr);
  Players_EnergySystem::增加体力(&record(), 1);
  world->Step(kFrame);
  world->Step(kFrame);
  EXPECT_FALSE(display->IsReminding());
  EXPECT_EQ(InLobby<Mark>(), nullptr);
}

TEST_F(PlacedTest, TheCoinsAndDiamondsComeFromTheRecordWithSeparators) {
  record().金币 = 1234567;
  record().钻石 = 89012;
  OpenLobby();
  auto* bar = InLobby<Currency>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Gold->ValueText->text, "1,234,567");
  EXPECT_EQ(bar->Diamond->ValueText->text, "89,012");
  record().获得金币(100);
  Wait(0.5f);
  EXPECT_EQ(bar->Gold->ValueText->text, "1,234,667");
}

TEST_F(PlacedTest, TheSoundDrawerOpensFromTheLobbyAndMutesTheMusic) {
  OpenLobby();
  auto* drawer = InLobby<GameSetting>();
  ASSERT_NE(drawer, nullptr);
  EXPECT_GE(ui::RectOf(drawer->Vertical.get())->WorldRect().x, 1080);  // out of view, right of the screen
  drawer->设置->GetComponent<ui::Button>()->Press();
  Wait(0.5f);
  EXPECT_NEAR(ui::RectOf(drawer->Vertical.get())->WorldRect().xMax(), 1080, 0.5f);
  drawer->音乐->GetComponent<ui::Button>()->Press();
  EXPECT_TRUE(data->SettingData->音乐静音);
  EXPECT_TRUE(AudioSystem::Instance()->静音_音乐);
  EXPECT_TRUE(drawer->音乐->On);
}

TEST_F(PlacedTest, TheRecordsButtonCarriesARedDotUntilThePageHasShownTheNews) {
  const auto dotAlpha = [this] {
    return lobby->度->gameObject()->FindChild("红点")->GetComponent<ui::CanvasGroup>()->alpha;
  };
  OpenLobby();
  EXPECT_EQ(dotAlpha(), 0);  // no records, no news

  record().是否新纪录(游戏mode::道, 30, 9.5f, 0);
  OpenLobby();
  EXPECT_EQ(dotAlpha(), 1);
  lobby->度->GetComponent<ui::Button>()->Press();
  Wait(0.6f);
  EXPECT_EQ(dotAlpha(), 0);
  OpenLobby();
  EXPECT_EQ(dotAlpha(), 0);  // seen: the next visit has no news

  record().是否新纪录(游戏mode::道, 30, 8.25f, 0);  // a faster run
  OpenLobby();
  EXPECT_EQ(dotAlpha(), 1);
}

}  // namespace

TEST(EnergyStars, TheRowIsBoundedAndItsLitStarsOnlyLieAtTheEnds) {
  struct Case {
    int32_t max;
    int stars;
  } rows[] = {{-5, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5}, {1000000, 5}, {INT32_MAX, 5}};
  for (const Case& c : rows) EXPECT_EQ(EnergyDisplay::ShownStars(c.max), c.stars) << c.max;

  struct Lit {
    int32_t energy, max;
    int stars, lit;
  } lit[] = {
      {3, 5, 5, 3},
      {0, 5, 5, 0},
      {-2, 5, 5, 0},
      {7, 5, 5, 5},  // a point a star
      {2, 3, 3, 2},
      {5, 0, 0, 0},  // a short row, none
      {1, 1000000, 5, 1},
      {999999, 1000000, 5, 4},
      {500000, 1000000, 5, 2},  // shares
      {1000000, 1000000, 5, 5},
      {INT32_MAX - 1, INT32_MAX, 5, 4},
      {INT32_MAX, INT32_MAX, 5, 5},
  };
  for (const Lit& c : lit)
    EXPECT_EQ(EnergyDisplay::LitStars(c.energy, c.max, c.stars), c.lit) << c.energy << "/" << c.max;
}
