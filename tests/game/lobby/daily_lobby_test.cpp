// The lobby's row below the modes: the 今日 card and page (today's best, the streak and the strip,
// following the book and the clock, and today's run paid like any run) and the 练习 page (a mode
// and a pace, started without energy).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/GameAudio.h"
#include "game/data/PlayersDataController.h"
#include "game/data/SaveClock.h"
#include "game/gameplay/DailyBook.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/RunKind.h"
#include "game/lobby/LobbyKeys.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/Plan_Daily.h"
#include "game/lobby/Plan_Practice.h"
#include "game/scenes/MainSceneLayout.h"
#include "game/scenes/UiTemplates.h"
#include "game/shell/Global.h"
#include "game/ui/UIView.h"
#include "game/ui/UIViewController.h"
#include "support/SaveTestSupport.h"

using namespace engine;

namespace {

DateTime At(int y, int m, int d, int hour = 12) {
  DateTime t;
  t.Year = y;
  t.Month = m;
  t.Day = d;
  t.Hour = hour;
  return t;
}

struct Started {
  游戏mode mode;
  int32_t tiles;
  RunKindOf kind;
  int pace;
  std::optional<uint32_t> seed;
};

struct DailyLobbyTest : savetest::DataFolderTest {
  static constexpr float kFrame = 1.0f / 60;
  std::optional<World> world;
  std::optional<ScopedSaveClock> clock;
  PlayersDataController* data = nullptr;
  MainScene* lobby = nullptr;
  std::vector<Started> runs;

  void SetUp() override {
    DataFolderTest::SetUp();
    std::string err;
    ASSERT_TRUE(text::Font::InitDefault(&err)) << err;
    Screen::Set(1080, 1920);
    clock.emplace(At(2025, 3, 10));
    world.emplace();
    scenes::RegisterUiTemplates();
    SceneManager::Register("MainScene", scenes::BuildMainSceneLayout);
    SceneManager::Register("GameScene", [this] {
      runs.push_back(
          {GameProcess::游戏mode, GameProcess::目标块数, NextRun::kind, NextRun::pace, GameProcess::nextSeed});
      GameObject::Create("Game");
    });
    GameObject* g = GameObject::Create("Global");
    g->AddComponent<Global>();
    data = g->AddComponent<PlayersDataController>();
    CreateGameAudioSystem(g, std::make_shared<AudioConfig>());
    ui::CreateEventSystem("EventSystem", g);
    world->Step(kFrame);
  }
  void TearDown() override {
    world->Shutdown();
    world.reset();
    clock.reset();
    NextRun::Regular();
    DataFolderTest::TearDown();
  }
  void Frame() { world->Step(kFrame); }
  void Wait(float seconds) { world->StepSeconds(seconds, kFrame); }
  void OpenLobby() {
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    Frame();
    lobby = MainScene::Instance();
    ASSERT_NE(lobby, nullptr);
    Wait(0.5f);
  }
  static Vec2 Centre(const Component* c) { return ui::RectOf(c)->WorldRect().center(); }
  void Click(Vec2 p) {
    Input::Current().QueueMouseButton(0, true, p);
    Input::Current().QueueMouseButton(0, false, p);
    Frame();
  }
  void Open(UI_Button* card) {
    Click(Centre(card));
    Wait(0.5f);
  }
  Plan_Daily* Daily() const {
    return lobby->UIViewController->GetView(MainScene::DailyPage)->GetComponent<Plan_Daily>();
  }
  Plan_Practice* Practice() const {
    return lobby->UIViewController->GetView(MainScene::PracticePage)->GetComponent<Plan_Practice>();
  }
  std::string CardLine() const {
    return lobby->dailyCard->gameObject()->FindChild("Caption")->GetComponent<ui::Text>()->text;
  }
  int Energy() const { return data->PlayersSaveData->体力(); }
  void Key(const char* name) {
    Input::Current().QueueKey(KeyFromName(name), true);
    Frame();
    Input::Current().QueueKey(KeyFromName(name), false);
    Frame();
  }
  GameObject* Focused() const { return lobby->GetComponent<LobbyKeys>()->FocusedControl(); }
};

TEST_F(DailyLobbyTest, TheRowStandsBelowTheModesWithTheRecordsWhereTheyWere) {
  OpenLobby();
  EXPECT_EQ(Centre(lobby->道.get()), Vec2(540, 1920 - 700));
  EXPECT_EQ(Centre(lobby->度.get()), Vec2(540, 1920 - 1530));
  const Vec2 daily = Centre(lobby->dailyCard.get()), practice = Centre(lobby->practiceCard.get());
  EXPECT_EQ(daily.y, practice.y);
  EXPECT_EQ(daily.y, 1920 - 1530);
  EXPECT_LT(daily.x, 540);
  EXPECT_GT(practice.x, 540);
  // Below the lowest mode card.
  EXPECT_LT(ui::RectOf(lobby->dailyCard.get())->WorldRect().yMax(), ui::RectOf(lobby->悟.get())->WorldRect().y);
}

TEST_F(DailyLobbyTest, ThePageShowsTheBookAndFollowsItAndTheClock) {
  {
    DailyBook book(root);
    book.Record(DailyDate::Parse("2025-03-08").value(), {true, 30, 5.0f});
    book.Record(DailyDate::Parse("2025-03-09").value(), {false, 7, 2.0f});
  }
  OpenLobby();
  EXPECT_EQ(CardLine(), "连续 2 日");
  Open(lobby->dailyCard.get());
  EXPECT_EQ(lobby->UIViewController->Current(), lobby->UIViewController->GetView(MainScene::DailyPage));
  Plan_Daily* page = Daily();
  EXPECT_EQ(page->date->text, "2025-03-10 · UTC");
  EXPECT_EQ(page->best->text, "今日尚无最佳");
  EXPECT_EQ(page->streak->text, "连续 2 日");
  EXPECT_EQ(page->markDays[13]->text, "10");
  EXPECT_EQ(page->marks[12]->color, page->wash);  // the 9th: played
  EXPECT_EQ(page->marks[11]->color, page->ink);   // the 8th: won
  EXPECT_EQ(page->marks[13]->color, page->paper);

  // A run finished elsewhere (the game scene writes the shared book) shows at the next frame.
  DailyBook::Shared().Record(DailyDate::Parse("2025-03-10").value(), {true, 30, 4.5f});
  Frame();
  EXPECT_EQ(page->best->text, "今日最佳 4.50秒");
  EXPECT_EQ(page->runs->text, "今日已行 1 局");
  EXPECT_EQ(page->streak->text, "连续 3 日");
  EXPECT_EQ(CardLine(), "最佳 4.50秒");

  // The clock jumps two days on while the page is open: a new day, the streak broken.
  SaveClock::Advance(2 * 86400);
  Frame();
  EXPECT_EQ(page->date->text, "2025-03-12 · UTC");
  EXPECT_EQ(page->best->text, "今日尚无最佳");
  EXPECT_EQ(page->streak->text, "连续 0 日");
  EXPECT_EQ(page->marks[11]->color, page->ink);  // the 10th
  // And five days back: the played days lie ahead, the strip shows none of them.
  SaveClock::Advance(-5 * 86400);
  Frame();
  EXPECT_EQ(page->date->text, "2025-03-07 · UTC");
  EXPECT_EQ(page->streak->text, "连续 0 日");
  for (const auto& mark : page->marks) EXPECT_EQ(mark->color, page->paper);
  EXPECT_EQ(DailyBook::Shared().days().size(), 3u);  // nothing of the book is lost
}

TEST_F(DailyLobbyTest, TodaysRunIsPaidLikeAnyRunAndPlaysTheDaysGrid) {
  OpenLobby();
  Open(lobby->dailyCard.get());
  Click(Centre(Daily()->start.get()));
  for (int i = 0; i < 30 && runs.empty(); ++i) Frame();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].mode, 游戏mode::道);
  EXPECT_EQ(runs[0].tiles, kDailyTiles);
  EXPECT_EQ(runs[0].kind, RunKindOf::Daily);
  EXPECT_EQ(NextRun::date, DailyDate::Parse("2025-03-10").value());
  EXPECT_EQ(runs[0].seed, DailySeed(NextRun::date));  // the day's grid
  EXPECT_EQ(Energy(), 4);
}

TEST_F(DailyLobbyTest, WithNoEnergyTheDailyRunWaitsAsAnyRunWaits) {
  data->PlayersSaveData->Energy = Players_Energy{0, 5, 0};
  OpenLobby();
  Open(lobby->dailyCard.get());
  Click(Centre(Daily()->start.get()));
  Wait(0.5f);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(Energy(), 0);
  // Energy back, an ordinary run: its grid is its own, not the refused daily one's.
  data->PlayersSaveData->Energy = Players_Energy{5, 5, 0};
  lobby->开始_空();
  for (int i = 0; i < 30 && runs.empty(); ++i) Frame();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].kind, RunKindOf::Regular);
  EXPECT_FALSE(runs[0].seed.has_value());
}

TEST_F(DailyLobbyTest, PracticeStartsTheChosenModeAndPaceForNothing) {
  OpenLobby();
  Open(lobby->practiceCard.get());
  Plan_Practice* page = Practice();
  EXPECT_EQ(page->mode(), 游戏mode::道);
  EXPECT_EQ(page->pace(), 0);
  Click(Centre(page->modes[2].button.get()));
  Click(Centre(page->paces[3].button.get()));
  EXPECT_EQ(page->mode(), 游戏mode::悟);
  EXPECT_EQ(page->pace(), 10);
  EXPECT_EQ(page->modes[2].face->color, page->ink);
  EXPECT_EQ(page->modes[0].face->color, page->wash);
  Click(Centre(page->start.get()));
  // A second press while the scene is on its way starts nothing more.
  Click(Centre(page->start.get()));
  for (int i = 0; i < 30 && runs.empty(); ++i) Frame();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].mode, 游戏mode::悟);
  EXPECT_EQ(runs[0].kind, RunKindOf::Practice);
  EXPECT_EQ(runs[0].pace, 10);
  EXPECT_EQ(Energy(), 5);
}

TEST_F(DailyLobbyTest, AnOrdinaryStartAfterPracticeIsOrdinaryAgain) {
  NextRun::Practice(8);
  OpenLobby();
  Click(Centre(lobby->空.get()));
  for (int i = 0; i < 30 && runs.empty(); ++i) Frame();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].kind, RunKindOf::Regular);
  EXPECT_EQ(runs[0].pace, 0);
}

// The row and both pages by keys alone: the cards stand in the focus's reading order after the
// modes, the daily page's first choice is its start, and the practice page walks its choices.
TEST_F(DailyLobbyTest, TheRowAndItsPagesAnswerTheKeys) {
  OpenLobby();
  for (int i = 0; i < 4; ++i) Key("Tab");  // 道 空 悟, then 今日
  EXPECT_EQ(Focused(), lobby->dailyCard->gameObject());
  Key("Tab");
  EXPECT_EQ(Focused(), lobby->度->gameObject());
  Key("Tab");
  EXPECT_EQ(Focused(), lobby->practiceCard->gameObject());
  Key("Return");
  Wait(0.5f);
  ASSERT_EQ(lobby->UIViewController->Current(), lobby->UIViewController->GetView(MainScene::PracticePage));
  Plan_Practice* practice = Practice();
  // Opened by a key, the page shows the ring on its first choice, the first mode.
  EXPECT_EQ(Focused(), practice->modes[0].button->gameObject());
  Key("Tab");
  Key("Space");
  EXPECT_EQ(practice->mode(), 游戏mode::空);
  for (int i = 0; i < 3; ++i) Key("Tab");  // 悟, 无, 6
  Key("Return");
  EXPECT_EQ(practice->pace(), 6);
  Key("Escape");
  Wait(0.5f);
  EXPECT_EQ(Focused(), lobby->practiceCard->gameObject());  // back where the page was opened from
  // As from the records page, which stood in the lobby before.
  Key("Left");
  Key("Return");
  Wait(0.5f);
  EXPECT_EQ(lobby->UIViewController->Current(), lobby->UIViewController->GetView(MainScene::DuPage));
  Key("Escape");
  Wait(0.5f);
  EXPECT_EQ(Focused(), lobby->度->gameObject());

  Key("Left");
  EXPECT_EQ(Focused(), lobby->dailyCard->gameObject());
  Key("Return");
  Wait(0.5f);
  EXPECT_EQ(Focused(), Daily()->start->gameObject());
  Key("Return");
  for (int i = 0; i < 30 && runs.empty(); ++i) Frame();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].kind, RunKindOf::Daily);
  EXPECT_EQ(Energy(), 4);
}

TEST(PracticePace, APaceThatIsNotOfferedIsNone) {
  auto log = std::make_shared<MemoryLogSink>();
  Log::AddSink(log);
  struct Case {
    int given, kept;
  };
  for (const Case c : {Case{0, 0}, Case{6, 6}, Case{12, 12}, Case{7, 0}, Case{-6, 0}, Case{1000000, 0}}) {
    log->Clear();
    NextRun::Practice(c.given);
    EXPECT_EQ(NextRun::pace, c.kept) << c.given;
    EXPECT_EQ(log->ContainsSubstring(LogLevel::Warning, "practice pace"), c.given != c.kept) << c.given;
  }
  NextRun::Regular();
  Log::RemoveSink(log);
}

}  // namespace
