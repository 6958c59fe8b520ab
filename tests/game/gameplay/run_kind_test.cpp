// The game scene by the run's kind: practice keeps nothing, starts again in place within the frame
// of the press and clicks its pace; a daily run keeps its result in the daily book, not in the
// mode's record; every result card shows the rhythm of the run's taps and turns its plot to the
// histogram.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/data/PlayersDataController.h"
#include "game/data/SaveClock.h"
#include "game/gameplay/DailyBook.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/gameplay/RhythmCard.h"
#include "game/gameplay/RunKind.h"
#include "game/gameplay/RunKindView.h"
#include "game/gameplay/RunLog.h"
#include "game/gameplay/TapsPlot.h"
#include "game/scenes/Scenes.h"
#include "support/SaveTestSupport.h"

namespace ui = engine::ui;

namespace {

DateTime Noon(int day) {
  DateTime t;
  t.Year = 2025;
  t.Month = 3;
  t.Day = day;
  t.Hour = 12;
  return t;
}

struct RunKindTest : savetest::DataFolderTest {
  static constexpr float kFrame = 1.0f / 100;
  std::optional<engine::World> world;
  std::optional<ScopedSaveClock> clock;
  PlayersDataController* data = nullptr;
  GridController* grid = nullptr;

  void SetUp() override {
    DataFolderTest::SetUp();
    std::string err;
    ASSERT_TRUE(engine::text::Font::InitDefault(&err)) << err;
    engine::Screen::Set(1080, 1920);
    clock.emplace(Noon(10));
    engine::Random::InitState(7);
    scenes::RegisterAll();
  }
  void TearDown() override {
    if (world) world->Shutdown();
    world.reset();
    clock.reset();
    NextRun::Regular();
    GameProcess::游戏mode = 游戏mode::道;
    GameProcess::目标块数 = 40;
    DataFolderTest::TearDown();
  }
  void Start(游戏mode mode, int target) {
    GameProcess::游戏mode = mode;
    GameProcess::目标块数 = target;
    world.emplace();
    ASSERT_TRUE(world->LoadSceneNow("GameScene"));
    data = engine::GameObject::Create("Data")->AddComponent<PlayersDataController>();
    scenes::OnStartedDirectly("GameScene");
    for (int i = 0; i < 40 && !Grid(); ++i) Frame();
    ASSERT_TRUE(Grid());
  }
  GridController* Grid() {
    if (!grid)
      for (auto& root : engine::SceneManager::GetActiveScene()->roots())
        if ((grid = root->GetComponentInChildren<GridController>())) break;
    return grid && grid->built() ? grid : nullptr;
  }
  template <class T>
  static T* Find() {
    for (auto& root : engine::SceneManager::GetActiveScene()->roots())
      if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }
  void Frame() { world->Step(kFrame); }
  void Wait(float s) { world->StepSeconds(s, kFrame); }
  void Tap(int col) {
    const engine::Vec2 p = ui::RectOf(grid->cell(grid->rows - 1, col))->WorldRect().center();
    engine::Input::Current().QueueMouseButton(0, true, p);
    engine::Input::Current().QueueMouseButton(0, false, p);
    Frame();
  }
  void TapBlack() { Tap(grid->blackColumnPerRow().back()); }
  void Miss() { Tap((grid->blackColumnPerRow().back() + 1) % grid->columns); }
  void Key(const char* name) {
    engine::Input::Current().QueueKey(engine::KeyFromName(name), true);
    Frame();
    engine::Input::Current().QueueKey(engine::KeyFromName(name), false);
  }
  GameProcess& Process() { return *GameProcess::Instance(); }
  GameSettlement* Card() { return Find<GameSettlement>(); }
  std::string Text(const std::string& name) {
    for (auto* t : Card()->gameObject()->GetComponentsInChildren<ui::Text>(true))
      if (t->gameObject()->name == name) return t->text;
    return "<none>";
  }
};

TEST_F(RunKindTest, PracticeKeepsNoRecordAndStartsAgainInPlaceWithinOneFrame) {
  NextRun::Practice(0);
  Start(游戏mode::道, 3);
  for (int i = 0; i < 3; ++i) TapBlack();
  ASSERT_TRUE(GameProcess::游戏结束了());
  EXPECT_TRUE(Process().游戏Win);
  EXPECT_TRUE(data->PlayersSaveData->最佳游戏记录.empty()) << "a practice run kept a record";
  EXPECT_EQ(Text("bestRecordText"), "练习 · 不计纪录");
  EXPECT_FALSE(Card()->newRecordMark->activeSelf());
  EXPECT_TRUE(DailyBook::Shared().days().empty());

  Wait(0.7f);  // the card's buttons take presses after a moment
  const std::vector<int32_t> before = grid->blackColumnPerRow();
  const uint32_t seedBefore = Process().seed;
  const float pressed = engine::Time::time();
  Key("R");
  // Within the frame of the press: no card, a fresh run going, nothing loaded, nothing paid.
  EXPECT_FALSE(Card()->gameObject()->activeSelf());
  EXPECT_TRUE(GameProcess::游戏进行中());
  EXPECT_EQ(Process()._correctBlackClicks, 0);
  EXPECT_TRUE(Process().tapsPerSecond.empty());
  EXPECT_GE(Process()._hudStartTime, pressed);
  EXPECT_FALSE(Card()->HasPaid()) << "practice paid for another run";
  EXPECT_EQ(data->PlayersSaveData->体力(), 5);
  EXPECT_NE(grid->blackColumnPerRow(), before) << "the same deal again";
  // A run of its own: a seed of its own that the grid was dealt from, and an empty log.
  EXPECT_NE(Process().seed, seedBefore);
  EXPECT_EQ(grid->blackColumnPerRow(), TileDeal(Process().seed).rows());
  EXPECT_TRUE(Process().runLog().taps.empty());
  EXPECT_EQ(Process().runLog().seed, Process().seed);
  // And it plays as a run: a miss ends it, Space starts the next.
  Miss();
  ASSERT_TRUE(GameProcess::游戏结束了());
  EXPECT_FALSE(Process().游戏Win);
  Wait(0.7f);
  Key("Space");
  EXPECT_TRUE(GameProcess::游戏进行中());
  EXPECT_FALSE(Card()->HasPaid());
}

TEST_F(RunKindTest, PracticeIsStampedAndAnOrdinaryRunIsNot) {
  NextRun::Practice(0);
  Start(游戏mode::悟, 0);
  auto* view = Find<RunKindView>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->stamps.size(), 2u);
  EXPECT_TRUE(view->stamps[0]->activeSelf());
  EXPECT_EQ(view->stamps[0]->GetComponentInChildren<ui::Text>()->text, "练习");

  world->Shutdown();
  grid = nullptr;
  NextRun::Regular();
  Start(游戏mode::悟, 0);
  EXPECT_FALSE(Find<RunKindView>()->stamps[0]->activeSelf());
  // Play again of an ordinary run still pays for a new visit of the scene.
  Miss();
  Wait(0.7f);
  Key("R");
  EXPECT_TRUE(Card()->HasPaid());
  EXPECT_EQ(data->PlayersSaveData->体力(), 4);
}

TEST_F(RunKindTest, ThePaceClicksOnEveryBeatWhileTheRunGoes) {
  NextRun::Practice(8);
  Start(游戏mode::空, 1000);
  auto* view = Find<RunKindView>();
  EXPECT_GE(view->beats(), 1);  // the first beat came with the run's start
  const int before = view->beats();
  Wait(1.0f);
  // Eight beats a second, give or take the beat on the window's edge.
  EXPECT_NEAR(view->beats() - before, 8, 1);
  Miss();
  const int atEnd = view->beats();
  Wait(1.0f);
  EXPECT_EQ(view->beats(), atEnd) << "the pace went on after the run";
}

TEST_F(RunKindTest, ADailyRunGoesIntoTheBookNotIntoTheModesRecord) {
  NextRun::Daily(DailyDate::Parse("2025-03-10").value());
  Start(游戏mode::道, kDailyTiles);
  for (int i = 0; i < kDailyTiles; ++i) TapBlack();
  ASSERT_TRUE(GameProcess::游戏结束了());
  EXPECT_TRUE(Process().游戏Win);
  EXPECT_TRUE(data->PlayersSaveData->最佳游戏记录.empty());
  const DailyDay* day = DailyBook::Shared().Find(NextRun::date);
  ASSERT_NE(day, nullptr);
  EXPECT_TRUE(day->best.won);
  EXPECT_FLOAT_EQ(day->best.time, Process()._liveTime);
  EXPECT_TRUE(Text("bestRecordText").starts_with("今日最佳 ")) << Text("bestRecordText");
  EXPECT_TRUE(Card()->newRecordMark->activeSelf());
  EXPECT_TRUE(Find<RunKindView>()->stamps[1]->activeSelf());
  EXPECT_EQ(Find<RunKindView>()->stamps[1]->GetComponentInChildren<ui::Text>()->text, "今日");
}

TEST_F(RunKindTest, TheCardShowsTheRhythmAndTurnsToTheHistogram) {
  Start(游戏mode::空, 1000);
  // Alternate gaps of 80 and 120 ms, at frames of 10 ms.
  for (int i = 0; i < 21; ++i) {
    TapBlack();
    Wait(i % 2 == 0 ? 0.07f : 0.11f);
  }
  Miss();
  auto* rhythm = Find<RhythmCard>();
  ASSERT_NE(rhythm, nullptr);
  EXPECT_EQ(Text("RhythmMean"), "平均间隔 100ms");
  EXPECT_EQ(Text("RhythmSpread"), "波动 20ms");
  EXPECT_EQ(Text("RhythmLongest"), "最长停顿 120ms");
  EXPECT_EQ(Text("RhythmLanes"), "");  // no key was used
  EXPECT_FALSE(rhythm->ShowsHistogram());
  EXPECT_TRUE(Card()->tapsPlot->gameObject()->activeSelf());

  Key("Right");
  EXPECT_TRUE(rhythm->ShowsHistogram());
  EXPECT_FALSE(Card()->tapsPlot->gameObject()->activeSelf());
  EXPECT_EQ(Text("TapsPlotCaption"), "间隔分布");
  EXPECT_TRUE(rhythm->bins->FindChild("Bin8") && rhythm->bins->FindChild("Bin12"));
  EXPECT_EQ(rhythm->bins->children().size(), 2u);
  // A tap on the plot's area turns it back.
  const engine::Vec2 plot = ui::RectOf(rhythm->histogramView.get())->WorldRect().center();
  engine::Input::Current().QueueMouseButton(0, true, plot);
  engine::Input::Current().QueueMouseButton(0, false, plot);
  Frame();
  EXPECT_FALSE(rhythm->ShowsHistogram());
  EXPECT_EQ(Text("TapsPlotCaption"), "每秒点中");
}

}  // namespace
