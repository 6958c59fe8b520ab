// The run itself: states, the three modes and their targets, the HUD texts and the end of a run.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "game/audio/AudioFile.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/GameAudio.h"
#include "game/data/DataRoutes.h"
#include "game/data/PlayersDataController.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/TapsPlot.h"
#include "game/shell/Global.h"
#include "game/shell/LoadPlane.h"

namespace ui = engine::ui;
using engine::LogLevel;

namespace {

ui::Text* MakeText(const std::string& name, engine::GameObject* parent) {
  return ui::CreateUIObject(name, parent)->AddComponent<ui::Text>();
}

// A game process wired the way the game scene wires it, without the grid: the tests stand in
// for the grid by calling 点击黑块 and 游戏结束 as the grid does.
struct RunTest : ::testing::Test {
  std::optional<engine::World> world{std::in_place};
  engine::ScopedLogCapture log;
  engine::GameObject* canvas = nullptr;
  GameProcess* process = nullptr;
  GameSettlement* settlement = nullptr;
  ui::Text *time = nullptr, *score = nullptr, *cps = nullptr, *title = nullptr, *subtitle = nullptr;

  RunTest() {
    engine::Log::SetConsoleEnabled(false);
    GameProcess::游戏mode = 游戏mode::道;
    GameProcess::目标块数 = 40;
    GameProcess::目标时间 = 10.0f;
  }
  ~RunTest() override {
    GameProcess::游戏mode = 游戏mode::道;
    GameProcess::目标块数 = 40;
    GameProcess::目标时间 = 10.0f;
  }

  // Builds the process after the class-level values are set, as the lobby sets them before the load.
  void Build(bool hud = true, float firstDt = 1.0f / 60) {
    canvas = ui::CreateCanvas("Canvas")->gameObject();
    engine::GameObject* panel = ui::CreateUIObject("Settlement", canvas);
    settlement = panel->AddComponent<GameSettlement>();
    settlement->centerStatusTitleText = engine::Ref<ui::Text>(MakeText("Verdict", panel));
    settlement->centerCpsText = engine::Ref<ui::Text>(MakeText("Cps", panel));
    settlement->quoteText = engine::Ref<ui::Text>(MakeText("Quote", panel));
    panel->SetActive(false);

    process = engine::GameObject::Create("GameProcess")->AddComponent<GameProcess>();
    if (hud) {
      time = MakeText("Time", canvas);
      score = MakeText("Score", canvas);
      cps = MakeText("Cps", canvas);
      process->topRightTimeText = engine::Ref<ui::Text>(time);
      process->topRightScoreText = engine::Ref<ui::Text>(score);
      process->topRightCpsText = engine::Ref<ui::Text>(cps);
    }
    title = MakeText("Title", canvas);
    subtitle = MakeText("Subtitle", canvas);
    process->Title = engine::Ref<ui::Text>(title);
    process->Subtitle = engine::Ref<ui::Text>(subtitle);
    process->GameSettlement = engine::Ref<GameSettlement>(settlement);
    world->Step(firstDt);  // Start hooks
  }

  void Start(bool hud = true, float firstDt = 1.0f / 60) {
    Build(hud, firstDt);
    process->游戏开始();
  }
  void Taps(int n) {
    for (int i = 0; i < n; ++i) process->点击黑块();
  }
  void Seconds(float s, float dt = 1.0f / 60) { world->StepSeconds(s, dt); }
  bool Shown() const { return settlement->gameObject()->activeSelf(); }
  int EndLogs() { return log->Count(LogLevel::Error, "游戏结束!"); }
};

TEST_F(RunTest, DaoEndsAsWonOnTheThirtiethTap) {
  GameProcess::目标块数 = 30;
  Start();
  Seconds(2.0f);
  Taps(29);
  EXPECT_EQ(process->游戏Status, 游戏状态::进行中);
  EXPECT_FALSE(process->游戏Win);
  EXPECT_EQ(score->text, "29/30");
  Taps(1);
  EXPECT_EQ(process->游戏Status, 游戏状态::游戏结束);
  EXPECT_TRUE(process->游戏Win);
  EXPECT_TRUE(GameProcess::游戏结束了());
  EXPECT_EQ(score->text, "30/30");
  EXPECT_TRUE(std::regex_match(time->text, std::regex(R"(\d+\.\ds)"))) << time->text;
  EXPECT_EQ(time->text, "2.0s");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(settlement->centerStatusTitleText->color, engine::Color(0, 0, 0, 1));
  EXPECT_EQ(EndLogs(), 1);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "游戏模式:道"));
  // After the end the HUD keeps its last values and taps count nothing.
  Seconds(1.0f);
  Taps(3);
  EXPECT_EQ(process->_correctBlackClicks, 30);
  EXPECT_EQ(time->text, "2.0s");
}

TEST_F(RunTest, WuEndsByItselfOnTheFirstFrameThatReachesTheLimit) {
  GameProcess::游戏mode = 游戏mode::悟;
  GameProcess::目标时间 = 8.0f;
  Start();
  Taps(5);
  float lastRunning = 0;
  int frames = 0;
  while (process->游戏Status == 游戏状态::进行中 && frames < 1000) {
    lastRunning = process->_liveTime;
    world->Step(1.0f / 60);
    ++frames;
  }
  ASSERT_EQ(process->游戏Status, 游戏状态::游戏结束);
  EXPECT_LT(lastRunning, 8.0f);
  EXPECT_GE(process->_liveTime, 8.0f);
  EXPECT_LT(process->_liveTime, 8.0f + 1.0f / 60 + 1e-4f);
  EXPECT_TRUE(process->游戏Win);
  EXPECT_TRUE(time->text == "8.0/8.0s" || time->text == "8.1/8.0s") << time->text;
  EXPECT_EQ(score->text, "5");
  EXPECT_TRUE(Shown());
}

TEST_F(RunTest, WuMissBeforeTheLimitLoses) {
  GameProcess::游戏mode = 游戏mode::悟;
  GameProcess::目标时间 = 8.0f;
  Start();
  Taps(10);
  Seconds(5.0f);
  process->游戏结束();  // the grid's wrong tap
  EXPECT_FALSE(process->游戏Win);
  EXPECT_EQ(process->游戏Status, 游戏状态::游戏结束);
  EXPECT_EQ(settlement->centerStatusTitleText->color, engine::Color(1, 0, 0, 1));
  Seconds(4.0f);  // the limit passing afterwards changes nothing
  EXPECT_FALSE(process->游戏Win);
  EXPECT_EQ(EndLogs(), 1);
}

TEST_F(RunTest, KongWithoutRecordIsWonAtTheStartAndEndsWonAtTheMiss) {
  GameProcess::游戏mode = 游戏mode::空;
  GameProcess::目标块数 = 0;
  Start();
  EXPECT_TRUE(process->游戏Win);
  EXPECT_EQ(process->游戏Status, 游戏状态::进行中);
  Taps(7);
  Seconds(1.0f);
  EXPECT_EQ(process->游戏Status, 游戏状态::进行中);
  EXPECT_EQ(score->text, "7");
  process->游戏结束();
  EXPECT_TRUE(process->游戏Win);
  EXPECT_EQ(settlement->centerStatusTitleText->color, engine::Color(0, 0, 0, 1));
}

TEST_F(RunTest, KongAgainstAnEarlierRecordOf25) {
  struct Case {
    int missAt;
    bool won;
  };
  for (const Case c : {Case{24, false}, Case{25, true}, Case{31, true}}) {
    SCOPED_TRACE(c.missAt);
    GameProcess::游戏mode = 游戏mode::空;
    GameProcess::目标块数 = 25;
    world.emplace();  // every run begins with a fresh scene
    Start();
    Taps(c.missAt);
    EXPECT_EQ(process->游戏Status, 游戏状态::进行中);
    EXPECT_EQ(process->游戏Win, c.won);
    process->游戏结束();
    EXPECT_EQ(process->游戏Win, c.won);
    EXPECT_EQ(process->游戏Status, 游戏状态::游戏结束);
  }
}

TEST_F(RunTest, TapsPerMinute) {
  Start(true, 0.5f);
  EXPECT_EQ(cps->text, "0.00CPM");
  EXPECT_EQ(time->text, "0.0s");
  EXPECT_EQ(score->text, "0/40");
  Taps(12);
  EXPECT_EQ(cps->text, "0.00CPM");  // no time has passed yet
  Seconds(6.0f, 0.5f);
  EXPECT_EQ(process->_liveTime, 6.0f);
  EXPECT_EQ(cps->text, "120.00CPM");
  EXPECT_EQ(time->text, "6.0s");
}

TEST_F(RunTest, WrongTapBeforeTheStartEndsTheRunAsLost) {
  Build();
  EXPECT_TRUE(GameProcess::游戏未开始());
  process->点击黑块();  // ignored before the start
  EXPECT_EQ(process->_correctBlackClicks, 0);
  process->游戏结束();
  EXPECT_EQ(process->游戏Status, 游戏状态::游戏结束);
  EXPECT_FALSE(process->游戏Win);
  EXPECT_TRUE(Shown());
}

TEST_F(RunTest, SecondEndFillsNothingAgain) {
  GameProcess::目标块数 = 3;
  Start();
  Taps(3);
  ASSERT_EQ(process->游戏Status, 游戏状态::游戏结束);
  settlement->centerStatusTitleText->text = "marker";
  settlement->quoteText->text = "marker";
  process->游戏结束();
  process->游戏结束();
  EXPECT_EQ(settlement->centerStatusTitleText->text, "marker");
  EXPECT_EQ(settlement->quoteText->text, "marker");
  EXPECT_EQ(EndLogs(), 1);
}

TEST_F(RunTest, TitleAndMottoFollowTheMode) {
  struct Case {
    游戏mode mode;
    const char* title;
    const char* motto;
  };
  const Case cases[] = {
      {游戏mode::道, "道", "行满则至，速者居先"},
      {游戏mode::空, "空", "游于无穷，一失即止"},
      {游戏mode::悟, "悟", "悟在刹那，多点见功"},
      {static_cast<游戏mode>(7), "7", "行满则至，速者居先"},
  };
  for (const Case& c : cases) {
    world.emplace();
    GameProcess::游戏mode = c.mode;
    Build();
    EXPECT_EQ(title->text, c.title);
    EXPECT_EQ(subtitle->text, c.motto);
  }
}

TEST_F(RunTest, UnlistedModeNeverMeetsATarget) {
  GameProcess::游戏mode = static_cast<游戏mode>(3);
  GameProcess::目标块数 = 0;
  GameProcess::目标时间 = 0.0f;
  Start();
  Taps(50);
  Seconds(3.0f);
  EXPECT_EQ(process->游戏Status, 游戏状态::进行中);
  EXPECT_FALSE(process->游戏Win);
  EXPECT_EQ(score->text, "50");
  EXPECT_EQ(time->text, "3.0s");
  process->游戏结束();
  EXPECT_FALSE(process->游戏Win);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(settlement->quoteText->text, "");  // there are no sayings for such a mode
}

TEST_F(RunTest, TargetsAtOrBelowZeroAreReachedAtTheStart) {
  struct Case {
    游戏mode mode;
    int target;
    float time;
  };
  for (const Case c : {Case{游戏mode::道, 0, 10}, Case{游戏mode::道, -5, 10}, Case{游戏mode::悟, 40, 0}}) {
    world.emplace();
    GameProcess::游戏mode = c.mode;
    GameProcess::目标块数 = c.target;
    GameProcess::目标时间 = c.time;
    Start();
    EXPECT_EQ(process->游戏Status, 游戏状态::游戏结束);
    EXPECT_TRUE(process->游戏Win);
  }
}

TEST_F(RunTest, WithoutAnyHudTextTheRefreshDoesNothing) {
  GameProcess::游戏mode = 游戏mode::悟;
  GameProcess::目标时间 = 1.0f;
  Start(/*hud=*/false);
  Seconds(3.0f);
  EXPECT_EQ(process->_liveTime, 0.0f);
  EXPECT_EQ(process->游戏Status, 游戏状态::进行中);  // 悟 cannot time out
  // A counted tap still runs the target check once; the elapsed time stays 0.
  process->点击黑块();
  EXPECT_EQ(process->游戏Status, 游戏状态::进行中);
}

TEST_F(RunTest, OneMissingHudTextIsSkipped) {
  GameProcess::目标块数 = 2;
  Build();
  process->topRightCpsText = nullptr;
  process->游戏开始();
  Seconds(1.0f);
  Taps(2);
  EXPECT_EQ(score->text, "2/2");
  EXPECT_EQ(process->游戏Status, 游戏状态::游戏结束);
  // The settlement copies an empty result when there is no taps-per-minute display.
  EXPECT_EQ(settlement->centerCpsText->text, "");
}

TEST_F(RunTest, MissingSettlementIsSkipped) {
  GameProcess::目标块数 = 1;
  Build();
  process->GameSettlement = nullptr;
  process->游戏开始();
  Taps(1);
  EXPECT_EQ(process->游戏Status, 游戏状态::游戏结束);
  EXPECT_FALSE(Shown());
}

// Short silent clips named after their roles, so the recorded log reads which sound played.
std::shared_ptr<AudioConfig> NamedClips() {
  auto c = std::make_shared<AudioConfig>();
  auto clip = [](const char* name) { return engine::AudioClip::Create(name, std::vector<float>(800, 0.f), 1, 8000); };
  c->游戏界面bgm = clip("game_bgm");
  c->游戏胜利sfx = clip("win");
  c->游戏失败sfx = clip("lose");
  c->点击黑块sfx = clip("black");
  c->点击白块sfx = clip("white");
  return c;
}

TEST_F(RunTest, EndSoundsFollowTheOutcomeAndPlayOnce) {
  using engine::AudioEventKind;
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    world.emplace();
    AudioSystem* audio = CreateGameAudioSystem(engine::GameObject::Create("Audio"), NamedClips());
    auto& heard = engine::AudioEngine::Current().log();
    GameProcess::目标块数 = 3;
    Start();
    AudioMusic::播放游戏界面音乐();
    heard.Clear();
    Taps(won ? 3 : 2);
    process->游戏结束();  // the miss, or a second end after the win
    process->游戏结束();
    const auto& music = *audio->musicSource;
    EXPECT_EQ(heard.CountStarts("win"), won ? 1 : 0);
    EXPECT_EQ(heard.CountStarts("lose"), won ? 0 : 1);
    // A win keeps the music; a loss stops it before the lose sound.
    EXPECT_EQ(heard.Count(AudioEventKind::Stop, {}, &music), won ? 0 : 1);
    if (!won) {
      ASSERT_EQ(heard.events().size(), 2u);
      EXPECT_EQ(heard.events()[0].kind, AudioEventKind::Stop);
      EXPECT_EQ(heard.events()[1].clipName, "lose");
    }
  }
}

TEST_F(RunTest, OnlyAWonRunReachesThePlayersRecord) {
  const auto dir = std::filesystem::temp_directory_path() / ("tiles-gameplay-" + std::to_string(::getpid()));
  engine::Application::SetPersistentDataPath(dir.string());
  struct Case {
    游戏mode mode;
    bool miss;
  };
  for (const Case c : {Case{游戏mode::道, true}, Case{游戏mode::悟, false}}) {
    world.emplace();
    auto* data = engine::GameObject::Create("Data")->AddComponent<PlayersDataController>();
    data->PlayersSaveData->最佳游戏记录.clear();
    GameProcess::游戏mode = c.mode;
    GameProcess::目标块数 = 30;
    GameProcess::目标时间 = 2.0f;
    Start();
    Taps(9);
    if (c.miss) process->游戏结束();
    Seconds(2.5f);
    ASSERT_TRUE(GameProcess::游戏结束了());
    const auto& records = data->PlayersSaveData->最佳游戏记录;
    if (c.miss) {
      EXPECT_TRUE(records.empty());
    } else {
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0], (GameRecord{游戏mode::悟, 9, process->_liveTime, 0}));
      EXPECT_GE(records[0].时间, 2.0f);
    }
  }
  world.reset();
  std::filesystem::remove_all(dir);
}

// The panel's own lines after the record update: the mode's best record, the mark of a new one,
// and the plot of each second's taps.
struct RecordLinesTest : RunTest {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tiles-lines-" + std::to_string(::getpid()));
  PlayersDataController* data = nullptr;
  ui::Text* best = nullptr;
  engine::GameObject* mark = nullptr;
  TapsPlot* plot = nullptr;
  ui::Text* peak = nullptr;

  RecordLinesTest() { engine::Application::SetPersistentDataPath(dir.string()); }
  ~RecordLinesTest() override {
    world.reset();
    std::filesystem::remove_all(dir);
  }
  std::vector<GameRecord> kept;
  // One run in a fresh scene that keeps the player's records of the earlier ones.
  void Run(游戏mode mode, int target, const std::vector<int>& tapsPerSecond, bool miss) {
    world.emplace();
    data = engine::GameObject::Create("Data")->AddComponent<PlayersDataController>();
    data->PlayersSaveData->最佳游戏记录 = kept;
    GameProcess::游戏mode = mode;
    GameProcess::目标块数 = target;
    Build();
    engine::GameObject* panel = settlement->gameObject();
    best = MakeText("Best", panel);
    settlement->bestRecordText = engine::Ref<ui::Text>(best);
    mark = ui::CreateUIObject("New", panel);
    mark->SetActive(false);
    settlement->newRecordMark = engine::Ref<engine::GameObject>(mark);
    plot = ui::CreateUIObject("Plot", panel)->AddComponent<TapsPlot>();
    ui::RectOf(plot)->sizeDelta = {400, 100};
    peak = MakeText("Peak", panel);
    plot->peakText = engine::Ref<ui::Text>(peak);
    settlement->tapsPlot = engine::Ref<TapsPlot>(plot);
    process->游戏开始();
    for (const int n : tapsPerSecond) {
      Taps(n);
      Seconds(1.0f);
    }
    if (miss) process->游戏结束();
    ASSERT_TRUE(GameProcess::游戏结束了());
    kept = data->PlayersSaveData->最佳游戏记录;
  }
};

TEST_F(RecordLinesTest, TheBestRecordIsShownAndANewOneMarked) {
  struct Step {
    游戏mode mode;
    std::vector<int> taps;  // per second; 道 ends on its target, the others with a miss
    bool isNew;
    std::string line;
  };
  const std::vector<Step> steps{
      {游戏mode::道, {2, 2}, true, "最佳记录 1.00秒"},      // the first win is a record
      {游戏mode::道, {1, 1, 2}, false, "最佳记录 1.00秒"},  // a slower one is not
      {游戏mode::空, {3}, true, "最佳记录 3块"},            // no earlier endless record: won at once
      {游戏mode::悟, {4}, false, "尚无最佳记录"},           // a lost run writes nothing
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(engine::EnumName(step.mode)) + " " + step.line);
    Run(step.mode, step.mode == 游戏mode::道 ? 4 : 0, step.taps, step.mode != 游戏mode::道);
    GameProcess::目标时间 = 10.0f;
    EXPECT_EQ(best->text, step.line);
    EXPECT_EQ(mark->activeSelf(), step.isNew);
  }
}

TEST_F(RecordLinesTest, ThePlotHasABarForEverySecondTapped) {
  Run(游戏mode::空, 1000, {3, 0, 5, 1}, true);
  EXPECT_EQ(process->tapsPerSecond, (std::vector<int32_t>{3, 0, 5, 1}));
  // Four seconds, one of them empty: three bars, the busiest in its own colour, all inside.
  ASSERT_EQ(plot->bars(), 3);
  EXPECT_EQ(peak->text, "最快 5/秒");
  std::vector<float> heights;
  for (const auto& bar : plot->gameObject()->children()) {
    const engine::Rect r = ui::RectOf(bar.get())->rect();
    heights.push_back(ui::RectOf(bar.get())->sizeDelta.y);
    EXPECT_LE(ui::RectOf(bar.get())->anchoredPosition().x + r.width, 400.0f);
    EXPECT_EQ(bar->GetComponent<ui::Image>()->color, heights.back() == 100 ? plot->peakColor : plot->barColor);
  }
  EXPECT_EQ(heights, (std::vector<float>{60, 100, 20}));
}

TEST_F(RecordLinesTest, AVeryLongRunShowsItsLastSecondsAndAnEmptyOneNone) {
  // 1000 seconds tapped once each, the last one four times: more seconds than the plot holds.
  std::vector<int32_t> perSecond(1000, 1);
  perSecond.back() = 4;
  plot = ui::CreateUIObject("Plot", ui::CreateCanvas("Canvas")->gameObject())->AddComponent<TapsPlot>();
  ui::RectOf(plot)->sizeDelta = {720, 100};
  plot->Show(perSecond, 1000);
  EXPECT_EQ(plot->bars(), static_cast<int>((720 + plot->gap) / (TapsPlot::kMinBarWidth + plot->gap)));
  EXPECT_NE(engine::GameObject::Find("Canvas/Plot/Bar999"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Canvas/Plot/Bar0"), nullptr);
  world->Step(1.0f / 60);
  // A run without a tap: nothing drawn, no peak; a shown plot shown again is replaced.
  plot->Show({}, 3);
  world->Step(1.0f / 60);
  EXPECT_EQ(plot->bars(), 0);
  EXPECT_EQ(plot->gameObject()->childCount(), 0u);
}

// Play again pays its point as the lobby does, once however often it is pressed, and starts the
// same run; the endless target follows the record the run may just have raised.
TEST_F(RecordLinesTest, PlayAgainPaysOnceAndKeepsTheRun) {
  int loads = 0;
  engine::SceneManager::Register("GameScene", [&] {
    ++loads;
    engine::GameObject::Create("NextRun");
  });
  std::vector<std::string> popups;
  // The global object routes the popups when it wakes: these go to the test instead.
  auto catchPopups = [&] {
    DataRoutes::Routes routes = DataRoutes::routes();
    routes.弹窗 = [&](const std::string& title, const std::string&, const std::function<void()>&) {
      popups.push_back(title);
    };
    return std::make_unique<DataRoutes::ScopedRoutes>(std::move(routes));
  };
  // Pressed twice in one frame: with one point the second press must not find a shortage, with
  // two it must not pay the second.
  for (const int energy : {1, 2}) {
    SCOPED_TRACE(energy);
    popups.clear();
    GameProcess::目标时间 = 10.0f;
    Run(游戏mode::空, 0, {7}, true);
    engine::GameObject::Create("Global")->AddComponent<Global>();
    const auto popupsHere = catchPopups();
    const std::shared_ptr<PlayersSaveData> record = data->PlayersSaveData;  // the scene goes with the load
    record->Energy.体力 = energy;
    const int loadsBefore = loads;
    settlement->再来一局();
    settlement->再来一局();
    for (int i = 0; i < 5; ++i) world->Step(1.0f / 60);
    EXPECT_EQ(record->Energy.体力, energy - 1);
    EXPECT_EQ(loads, loadsBefore + 1);
    EXPECT_EQ(popups, std::vector<std::string>{});
    EXPECT_FALSE(log->ContainsSubstring(LogLevel::Info, "体力不足"));
    EXPECT_EQ(GameProcess::游戏mode, 游戏mode::空);
    EXPECT_EQ(GameProcess::目标块数, 7);
    EXPECT_EQ(GameProcess::目标时间, 10.0f);
  }

  // At 0 the shortage popup, and the settlement stays.
  const int loadsBefore = loads;
  Run(游戏mode::道, 1, {1}, false);
  engine::GameObject::Create("Global")->AddComponent<Global>();
  const auto popupsHere = catchPopups();
  popups.clear();
  data->PlayersSaveData->Energy.体力 = 0;
  settlement->再来一局();
  for (int i = 0; i < 5; ++i) world->Step(1.0f / 60);
  EXPECT_EQ(popups, (std::vector<std::string>{"体力不足"}));
  EXPECT_EQ(loads, loadsBefore);
  EXPECT_FALSE(settlement->HasPaid());
  EXPECT_TRUE(Shown());
}

// ---------------------------------------------------------------------------------------------
// The game scene's controller

struct SceneControllerTest : RunTest {
  engine::GameObject* shell = nullptr;
  LoadPlane* plane = nullptr;
  Global* global = nullptr;
  GameScene* controller = nullptr;
  ui::Button* back = nullptr;

  void BuildShell() {
    shell = engine::GameObject::Create("Global");
    global = shell->AddComponent<Global>();
    plane = engine::GameObject::Create("LoadPlane", shell)->AddComponent<LoadPlane>();
    global->LoadPlane = plane;
  }
  void BuildController() {
    world->BeginBuild();
    auto* go = engine::GameObject::Create("GameScene");
    controller = go->AddComponent<GameScene>();
    controller->SceneType = SceneType::游戏界面;
    back = ui::CreateUIObject("Back", canvas)->AddComponent<ui::Button>();
    controller->返回按钮 = engine::Ref<ui::Button>(back);
    world->EndBuild();
  }
};

TEST_F(SceneControllerTest, TheLoadingPanelsActionStartsTheRunOnce) {
  BuildShell();
  Build();
  BuildController();
  ASSERT_TRUE(static_cast<bool>(plane->加载完成Fun));
  EXPECT_EQ(GameScene::Instance(), nullptr);  // the game scene does not register as the scene singleton
  world->Step(1.0f / 60);
  EXPECT_TRUE(GameProcess::游戏未开始());
  plane->加载完成();
  EXPECT_TRUE(GameProcess::游戏进行中());
  EXPECT_FALSE(static_cast<bool>(plane->加载完成Fun));
  EXPECT_EQ(log->Count(LogLevel::Info, "游戏模式:道"), 1);
}

TEST_F(SceneControllerTest, ThePanelHoldsNoActionOnceTheGameSceneIsGone) {
  BuildShell();
  Build();
  BuildController();
  ASSERT_TRUE(static_cast<bool>(plane->加载完成Fun));
  engine::Destroy(controller->gameObject());
  world->Step(1.0f / 60);
  EXPECT_FALSE(static_cast<bool>(plane->加载完成Fun));
  plane->加载完成();
  EXPECT_TRUE(GameProcess::游戏未开始());
}

TEST_F(SceneControllerTest, ARunLostBeforeThePanelClosedStaysOver) {
  GameProcess::目标块数 = 2;
  BuildShell();
  Build();
  BuildController();
  world->Step(1.0f / 60);
  process->游戏结束();  // a wrong tap under the loading panel
  ASSERT_TRUE(GameProcess::游戏结束了());
  plane->加载完成();
  EXPECT_TRUE(GameProcess::游戏结束了());
  Taps(2);
  Seconds(1.0f);
  EXPECT_EQ(process->_correctBlackClicks, 0);
  EXPECT_FALSE(process->游戏Win);
  EXPECT_EQ(EndLogs(), 1);
}

TEST_F(SceneControllerTest, BackButtonLoadsTheLobbyAndAbandonsTheRun) {
  bool lobbyBuilt = false;
  engine::SceneManager::Register("MainScene", [&] {
    lobbyBuilt = true;
    engine::GameObject::Create("Lobby");
  });
  BuildShell();
  Build();
  BuildController();
  world->Step(1.0f / 60);  // the controller's first frame sets the click action
  plane->加载完成();
  EXPECT_EQ(back->onClick.GetListenerCount(), 1u);
  back->Press();
  for (int i = 0; i < 10 && !lobbyBuilt; ++i) world->Step(1.0f / 60);
  EXPECT_TRUE(lobbyBuilt);
  EXPECT_EQ(EndLogs(), 0);  // no end, no settlement, no sound
}

}  // namespace
