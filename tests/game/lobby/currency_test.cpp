// The coin and diamond bar: it follows the player's record through the watcher, rolls each change
// over 0.35 s with whole numbers rounded to even, shows the two forms, hands its numbers to a new
// bar, and leaves cleanly on a second lobby visit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/data/PlayersDataController.h"
#include "game/debug/WatchController.h"
#include "game/lobby/Currency.h"
#include "game/scenes/UiTemplates.h"
#include "game/shell/Global.h"
#include "game/ui/PopTip.h"
#include "support/SaveTestSupport.h"

using namespace engine;

namespace {

constexpr float kDt = 0.05f;

TEST(CurrencyRollTest, TheRollIsWideAndRoundsHalvesToEven) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t from, to;
    float t;
    int32_t shown;
  };
  const Case cases[] = {
      {100, 135, 0, 100},
      {100, 135, 1, 135},
      {100, 135, 0.5f, 118},  // 117.5 → 118
      {0, 5, 0.5f, 2},
      {0, 3, 0.5f, 2},
      {0, -5, 0.5f, -2},  // halves to even
      {100, 135, -1, 100},
      {100, 135, 2, 135},  // t clamped
      {kMin, kMax, 0.5f, 0},
      {kMin, kMax, 1, kMax},
      {kMax, kMin, 1, kMin},  // no overflow
      {-2000000000, 2000000000, 0.75f, 1000000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Currency::RollValue(c.from, c.to, c.t), c.shown) << c.from << " → " << c.to << " at " << c.t;
}

struct CurrencyTest : savetest::DataFolderTest {
  std::optional<World> world;
  PlayersDataController* data = nullptr;
  WatchController* watch = nullptr;

  void SetUp() override {
    DataFolderTest::SetUp();
    std::string err;
    ASSERT_TRUE(text::Font::InitDefault(&err)) << err;
    Log::SetConsoleEnabled(false);
    scenes::RegisterUiTemplates();
    world.emplace();
    GameObject* g = GameObject::Create("Global");
    g->AddComponent<Global>();
    data = g->AddComponent<PlayersDataController>();
    watch = g->AddComponent<WatchController>();
    world->Step(kDt);
  }
  void TearDown() override {
    world->Shutdown();
    world.reset();
    Log::SetConsoleEnabled(true);
    DataFolderTest::TearDown();
  }
  PlayersSaveData& record() { return *data->PlayersSaveData; }

  CurrencyItem* Item(GameObject* parent, const char* name, bool withButton) {
    GameObject* go = ui::CreateUIObject(name, parent);
    auto* item = go->AddComponent<CurrencyItem>();
    item->ValueText = ui::CreateUIObject("Value", go)->AddComponent<ui::Text>();
    if (withButton) item->AddButton = ui::CreateUIObject("Add", go)->AddComponent<ui::Button>();
    return item;
  }
  Currency* Bar() {
    world->BeginBuild();
    ui::Canvas* sceneCanvas = ui::CreateCanvas("Canvas");
    Global::Instance()->UICanvas = sceneCanvas;  // as the lobby's controller hands it over
    GameObject* canvas = sceneCanvas->gameObject();
    GameObject* go = ui::CreateUIObject("Currency", canvas);
    CurrencyItem* gold = Item(go, "Gold", true);
    CurrencyItem* diamond = Item(go, "Diamond", false);
    auto* bar = go->AddComponent<Currency>();
    bar->Gold = gold;
    bar->Diamond = diamond;
    world->EndBuild();
    return bar;
  }
  static std::string Text(const Ref<CurrencyItem>& item) { return item->ValueText->text; }
};

TEST_F(CurrencyTest, ABarShowsTheRecordAtOnceAndRollsEachChangeInWholeSteps) {
  record().金币 = 1234567;
  record().钻石 = 100;
  Currency* bar = Bar();
  world->Step(kDt);
  // Both watches call at once: the roll starts from 0 and lands on the record's numbers.
  world->StepSeconds(0.5f, kDt);
  EXPECT_EQ(Text(bar->Gold), "1,234,567");
  EXPECT_EQ(Text(bar->Diamond), "100");

  record().钻石 = 135;
  std::vector<int32_t> shown;
  for (int i = 0; i < 12; ++i) {
    world->Step(kDt);
    if (shown.empty() || shown.back() != bar->Diamond->Value) shown.push_back(bar->Diamond->Value);
  }
  // 0.35 s in steps of 0.05: seven whole steps of 5 up from 100, no number twice.
  EXPECT_EQ(shown, (std::vector<int32_t>{100, 105, 110, 115, 120, 125, 130, 135}));
  EXPECT_EQ(Text(bar->Diamond), "135");
}

TEST_F(CurrencyTest, TheTwoFormsAndValuesBelowZero) {
  Currency* bar = Bar();
  world->Step(kDt);
  CurrencyItem* item = bar->Gold.get();
  item->SetValue(-5);
  EXPECT_EQ(Text(bar->Gold), "0");
  item->SetValue(12345);
  EXPECT_EQ(Text(bar->Gold), "12,345");
  EXPECT_EQ(item->TextHandle(), "12,345");
  item->SetValue(8, 5);
  EXPECT_EQ(Text(bar->Gold), "5/5");
  EXPECT_EQ(item->Type(), CurrencyType::limit);
  item->SetValue(-3, 5);
  EXPECT_EQ(Text(bar->Gold), "0/5");

  // A save holding −5 coins shows 0 once the roll has run.
  record().金币 = -5;
  world->StepSeconds(0.5f, kDt);
  EXPECT_EQ(Text(bar->Gold), "0/5");
  EXPECT_EQ(bar->Gold->Value, 0);
}

TEST_F(CurrencyTest, ASecondBarStartsWithTheFirstBarsNumbersAndAllBarsSetTogether) {
  record().金币 = 40;
  Currency* first = Bar();
  world->StepSeconds(0.5f, kDt);
  record().金币 = 90;  // not yet seen by any watch when the second bar is made
  Currency* second = Bar();
  EXPECT_EQ(Text(second->Gold), "40");
  ASSERT_EQ(Currency::Currencys.size(), 2u);
  EXPECT_EQ(Currency::Currencys[1].get(), second);
  Currency::SetAllCurrency(7, 8);
  EXPECT_EQ(Text(first->Gold), "7");
  EXPECT_EQ(Text(second->Diamond), "8");
}

TEST_F(CurrencyTest, TheCoinButtonAsksAndADestroyedBarLeavesTheWatcherClean) {
  record().金币 = 250;
  record().钻石 = 12;
  record().Energy = Players_Energy{2, 5, 0};
  Currency* bar = Bar();
  world->Step(kDt);
  bar->Gold->AddButton->Press();
  PopTip* ask = bar->gameObject()->parent()->GetComponentInChildren<PopTip>();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->Info->text, "是否观看广告领取奖励?");
  EXPECT_EQ(watch->Count(), 2u);

  // The offer only asks: confirming it closes the popup and gives nothing.
  Ref<GameObject> popup(ask->gameObject());
  world->Step(kDt);
  ask->Button_Success->Press();
  world->StepSeconds(0.5f, kDt);
  EXPECT_FALSE(popup);
  EXPECT_EQ(record().金币, 250);
  EXPECT_EQ(record().钻石, 12);
  EXPECT_EQ(record().Energy.体力, 2);
  EXPECT_EQ(record().Energy.体力上限, 5);
  EXPECT_EQ(Text(bar->Gold), "250");
  EXPECT_EQ(Text(bar->Diamond), "12");

  // Leaving the lobby: the bar unwatches, and the next visit's bar watches afresh.
  Destroy(bar->gameObject()->parent());
  world->Step(kDt);
  EXPECT_EQ(watch->Count(), 0u);
  EXPECT_TRUE(Currency::Currencys.empty());
  Currency* again = Bar();
  record().金币 = 3;
  world->StepSeconds(0.5f, kDt);
  EXPECT_EQ(Text(again->Gold), "3");

  // A bar outliving the watcher does not reach for it.
  Destroy(watch);
  world->Step(kDt);
  Destroy(again->gameObject());
  world->Step(kDt);
  EXPECT_TRUE(Currency::Currencys.empty());
}

}  // namespace
