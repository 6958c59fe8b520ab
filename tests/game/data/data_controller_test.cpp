// The player data controller: start-up loading and the archive list, the per-second energy tick,
// the auto-save, the exit save, and its life on an object that survives scene changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/data/Asset.h"
#include "game/data/AtomicFile.h"
#include "game/data/ListenController.h"
#include "game/data/PlayersDataController.h"
#include "game/data/Players_Energy.h"
#include "game/data/SaveClock.h"
#include "game/shell/GameDataSystem.h"
#include "game/shell/Global.h"
#include "support/SaveTestSupport.h"

using engine::GameObject;
using engine::LogLevel;
using engine::World;
using savetest::Exists;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

constexpr DateTime kUtc{2024, 3, 7, 10, 5, 9};  // 18:05:09 local, eight hours ahead
constexpr const char* kFirstName = "20240307_180509.json";

struct DataControllerTest : savetest::DataFolderTest {
  engine::ScopedLogCapture log;
  ScopedSaveClock clock{kUtc, 8 * 3600};
  std::optional<World> world;

  void SetUp() override {
    DataFolderTest::SetUp();
    world.emplace();
  }
  void TearDown() override {
    world.reset();
    DataFolderTest::TearDown();
  }

  // As a scene would: the component's values are set before it wakes.
  PlayersDataController* Make(const std::function<void(PlayersDataController&)>& configure = {}) {
    world->BeginBuild();
    GameObject* go = GameObject::Create("Global");
    auto* c = go->AddComponent<PlayersDataController>();
    if (configure) configure(*c);
    world->EndBuild();
    return c;
  }

  // A player record file as an earlier session would have left it.
  void WriteRecord(const std::string& name, int32_t coins) {
    PlayersSaveData p;
    p.FileName = name;
    p.金币 = coins;
    p.上次离线时间 = kUtc.ToInvariantString();
    WriteBytes(PlayerPath(name), engine::json::ToRecordText(p));
  }

  std::string ListFile() const { return ReadBytes(SavePath("FileData.json")); }

  void StepTo(double seconds) {
    while (engine::Time::timeAsDouble() < seconds - 1e-9) world->Step(0.25f);
  }
};

}  // namespace

// Nothing on disk: the list is read, found missing and written empty, the settings get their
// defaults, and the configured record is kept. The controller then opens the first archive,
// so that the first session has a file to be saved into.
TEST_F(DataControllerTest, FirstStartOpensTheFirstArchive) {
  auto* c = Make();
  const std::string listPath = SavePath("FileData.json");
  EXPECT_TRUE(log->Contains(LogLevel::Info, "存档文件地址:" + listPath));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "没有存档文件"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "SettingData.json 没有存档文件"));
  EXPECT_FALSE(Exists(SavePath("SettingData.json")));
  EXPECT_EQ(c->所有存档, (std::vector<std::string>{kFirstName}));
  EXPECT_EQ(ListFile(), std::string("[\"") + kFirstName + "\"]");
  EXPECT_EQ(c->PlayersSaveData->FileName, kFirstName);
  EXPECT_EQ(c->PlayersSaveData->PlayerName, "新存档");
  EXPECT_EQ(c->PlayersSaveData->上次离线时间, "03/07/2024 10:05:09");
  EXPECT_TRUE(Exists(PlayerPath(kFirstName)));
  EXPECT_EQ(Game_PlayersDataSystem::PlayersDataController::Instance(), c);
}

// The save folder, or the player records' folder, is a link to a folder outside the data folder:
// the game starts, plays and ends on defaults kept in memory, writes and removes nothing there (an
// empty folder stays empty, a record there is neither read nor touched), and says so in one error.
TEST_F(DataControllerTest, ASaveFolderLinkedOutOfTheDataFolderIsLeftAlone) {
  for (const char* link : {"Save", "Save/FileData"}) {
    SCOPED_TRACE(link);
    std::filesystem::remove_all(SavePath());
    std::string outside = (std::filesystem::temp_directory_path() / "tiles-outside-XXXXXX").string();
    ASSERT_NE(mkdtemp(outside.data()), nullptr);
    const bool player = std::string(link) == "Save/FileData";
    if (player) {
      WriteBytes(outside + "/" + kFirstName, R"({"金币": 99})");
      WriteBytes(outside + "/old.json", "{}");
    }
    std::filesystem::create_directories(std::filesystem::path(root + "/" + link).parent_path());
    std::filesystem::create_symlink(outside, root + "/" + link);
    auto snapshot = [&] {
      std::vector<std::string> out;
      for (const auto& e : std::filesystem::recursive_directory_iterator(outside))
        out.push_back(e.path().filename().string() + "=" + ReadBytes(e.path().string()));
      return out;
    };
    const std::vector<std::string> before = snapshot();
    log->Clear();

    auto* c = Make();
    EXPECT_EQ(c->PlayersSaveData->金币, 0);
    c->PlayersSaveData->获得金币(3);
    c->SettingData->数据改变存档([](SettingData& s) { s.音乐静音 = true; });
    StepTo(61);           // an auto-save
    c->清空无用存档({});  // the clean-ups too
    c->清空存档();
    c->新建一个存档();
    world->Shutdown();

    EXPECT_EQ(snapshot(), before);
    const std::vector<std::string> errors = log->Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << errors.back();
    EXPECT_EQ(errors[0].rfind("数据文件夹中的 " + std::string(link) + " 是通向数据文件夹之外的链接", 0), 0u)
        << errors[0];
    EXPECT_FALSE(log->ContainsSubstring(LogLevel::Info, "保存数据成功,Type:[<color=#00F9FF>PlayersSaveData"));
    if (!player) { EXPECT_TRUE(std::filesystem::is_empty(outside)); }
    std::filesystem::remove_all(outside);
    world.emplace();
  }
}

// A damaged settings file is reset to the defaults and, its bytes safe in a copy beside it, written
// over at once: a session that ends before any auto-save still leaves it sound, and the next start
// meets no damage.
TEST_F(DataControllerTest, ADamagedSettingsFileIsWrittenOverAtOnce) {
  const std::string path = SavePath("SettingData.json");
  WriteBytes(path, "{\"MainVolume\": 3, \"音乐静音\": tr");
  auto* c = Make();
  EXPECT_EQ(c->SettingData->MainVolume, 100);
  EXPECT_FALSE(c->SettingData->需要存档);
  EXPECT_EQ(ReadBytes(path + ".damaged"), "{\"MainVolume\": 3, \"音乐静音\": tr");
  SettingData onDisk;
  onDisk.MainVolume = 1;
  onDisk.Load();
  EXPECT_EQ(onDisk.MainVolume, 100);  // sound, before a single frame
  world->Shutdown();

  log->Clear();
  world.emplace();
  Make();
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
  EXPECT_TRUE(log->Texts(LogLevel::Warning).empty());
  EXPECT_TRUE(log->Contains(LogLevel::Info, "SettingData.json 存档加载成功,Type:[<color=#00F9FF>SettingData</color>]"));
}

TEST_F(DataControllerTest, StartUpLoadingWithoutFilesKeepsTheConfiguredRecord) {
  auto* c = Make();
  std::filesystem::remove_all(SavePath());
  c->PlayersSaveData = std::make_shared<PlayersSaveData>();
  c->PlayersSaveData->金币 = 5;
  c->SettingData->MainVolume = 1;
  c->初始化所有存档();
  EXPECT_EQ(ListFile(), "[]");
  EXPECT_TRUE(c->所有存档.empty());
  EXPECT_FALSE(c->是否有存档());
  EXPECT_EQ(c->PlayersSaveData->金币, 5);
  EXPECT_EQ(c->SettingData->MainVolume, 100);
}

TEST_F(DataControllerTest, ArchiveListInBothModes) {
  struct Case {
    const char* label;
    存档模式 mode;
    std::string list;
    std::vector<std::string> expected;
    int32_t coins;  // of the loaded record; -1: the configured record stays
  };
  const std::vector<Case> cases = {
      {"unlimited drops missing files", 存档模式::无限模式, R"(["b.json","a.json"])", {"a.json"}, 11},
      {"unlimited drops empty names", 存档模式::无限模式, R"(["","a.json"])", {"a.json"}, 11},
      {"names leading elsewhere are dropped", 存档模式::无限模式, R"(["../FileData/a.json","a.json"])", {"a.json"}, 11},
      {"slots drop them too",
       存档模式::栏位模式,
       R"(["../FileData/a.json","a.json"])",
       {"a.json", "", "", "", "", ""},
       11},
      {"slots keep empty slots", 存档模式::栏位模式, R"(["b.json","a.json"])", {"a.json", "", "", "", "", ""}, 11},
      {"first slot empty", 存档模式::栏位模式, R"(["","a.json"])", {"", "a.json", "", "", "", ""}, -1},
      {"slots are cut to FileMax",
       存档模式::栏位模式,
       R"(["a.json","","","","","","","a.json"])",
       {"a.json", "", "", "", "", ""},
       11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    world.emplace();
    std::filesystem::remove_all(SavePath());
    log->Clear();
    WriteRecord("a.json", 11);
    WriteBytes(SavePath("FileData.json"), c.list);
    auto* ctrl = Make([&](PlayersDataController& p) {
      p.模式 = c.mode;
      p.PlayersSaveData->金币 = -1;
    });
    EXPECT_EQ(ctrl->所有存档, c.expected);
    EXPECT_EQ(ListFile(), Asset::ConversionJson(c.expected));
    EXPECT_EQ(ctrl->PlayersSaveData->金币, c.coins);
    if (c.coins < 0) { EXPECT_TRUE(log->Contains(LogLevel::Info, "获取存档失败:" + SavePath("FileData") + "/")); }
  }
}

// A list file that is not an array of strings is rebuilt from the record files present.
TEST_F(DataControllerTest, UnreadableArchiveListIsRebuiltFromTheFiles) {
  for (const char* bad : {"{\"a\":1}", "[1,2]", "garbage", ""}) {
    SCOPED_TRACE(bad);
    world.emplace();
    std::filesystem::remove_all(SavePath());
    log->Clear();
    WriteRecord("20240101_000000.json", 1);
    WriteRecord("20240305_120000.json", 2);
    WriteBytes(PlayerPath("notes.txt"), "x");
    WriteBytes(PlayerPath("20240306_000000.json.damaged"), "x");
    WriteBytes(SavePath("FileData.json"), bad);
    auto* c = Make();
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "存档列表无法读取,已按存档文件重建: " + SavePath("FileData.json")));
    EXPECT_EQ(c->所有存档, (std::vector<std::string>{"20240305_120000.json", "20240101_000000.json"}));
    EXPECT_EQ(ListFile(), R"(["20240305_120000.json","20240101_000000.json"])");
    EXPECT_EQ(c->PlayersSaveData->金币, 2);
  }
}

// A list that names no record of the folder does not hide the records that are there: the list
// is made again from them, newest first, and the newest is loaded. A new record is made only when
// there truly is none.
TEST_F(DataControllerTest, UselessArchiveListKeepsTheProgressOnDisk) {
  struct Case {
    const char* label;
    存档模式 mode;
    std::optional<std::string> list;  // nothing: no list file
    std::vector<std::string> expected;
  };
  const std::string older = "20240101_000000.json";
  const std::string newer = "20240305_120000.json";
  const std::vector<Case> cases = {
      {"no list", 存档模式::无限模式, std::nullopt, {newer, older}},
      {"empty list", 存档模式::无限模式, "[]", {newer, older}},
      {"only missing files", 存档模式::无限模式, R"(["20240306_000000.json"])", {newer, older}},
      {"only names leading out", 存档模式::无限模式, R"(["../outside.json","outside-link.json"])", {newer, older}},
      {"slots, no list", 存档模式::栏位模式, std::nullopt, {newer, older, "", "", "", ""}},
      {"slots, only missing files", 存档模式::栏位模式, R"(["20240306_000000.json"])", {newer, older, "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    world.emplace();
    std::filesystem::remove_all(SavePath());
    log->Clear();
    WriteRecord(older, 1);
    WriteRecord(newer, 2);
    WriteBytes(SavePath("outside.json"), "{\"金币\": 99}");
    WriteBytes(root + "-outside.json", "{\"金币\": 99}");
    std::filesystem::create_symlink(root + "-outside.json", PlayerPath("outside-link.json"));
    if (c.list) WriteBytes(SavePath("FileData.json"), *c.list);
    auto* ctrl = Make([&](PlayersDataController& p) { p.模式 = c.mode; });
    EXPECT_EQ(ctrl->所有存档, c.expected);
    EXPECT_EQ(ListFile(), Asset::ConversionJson(c.expected));
    EXPECT_EQ(ctrl->PlayersSaveData->FileName, newer);
    EXPECT_EQ(ctrl->PlayersSaveData->金币, 2);
    EXPECT_FALSE(Exists(PlayerPath(kFirstName)));  // no default record stands in for the progress
  }
  std::filesystem::remove(root + "-outside.json");

  // Slots the player emptied stay empty: the first archive is made anew, the old files stay.
  world.emplace();
  std::filesystem::remove_all(SavePath());
  WriteRecord(older, 1);
  WriteBytes(SavePath("FileData.json"), R"(["","","","","",""])");
  auto* ctrl = Make([](PlayersDataController& p) { p.模式 = 存档模式::栏位模式; });
  EXPECT_EQ(ctrl->所有存档[0], kFirstName);
  EXPECT_EQ(ctrl->PlayersSaveData->金币, 0);
  EXPECT_TRUE(Exists(PlayerPath(older)));
}

// A list that cannot be written back is not reported as rebuilt.
TEST_F(DataControllerTest, UnwritableRebuiltListIsNotCalledRebuilt) {
  WriteRecord("20240101_000000.json", 1);
  WriteBytes(SavePath("FileData.json"), "garbage");
  {
    savetest::ScopedFileSizeLimit full(4);
    auto* c = Make();
    EXPECT_EQ(c->PlayersSaveData->金币, 1);
  }
  EXPECT_FALSE(log->ContainsSubstring(LogLevel::Warning, "已按存档文件重建"));
  EXPECT_TRUE(log->Contains(LogLevel::Warning,
                            "存档列表无法读取,本次按存档文件列出,但新的列表未能写入: " + SavePath("FileData.json")));
  EXPECT_EQ(ListFile(), "garbage");
}

TEST_F(DataControllerTest, SeventhNewArchivePushesTheOldestOffTheList) {
  auto* c = Make();
  const std::string oldest = c->所有存档[0];
  for (int i = 0; i < 6; ++i) {
    SaveClock::Advance(1);
    c->新建一个存档();
  }
  ASSERT_EQ(c->所有存档.size(), 6u);
  EXPECT_EQ(c->所有存档[0], "20240307_180515.json");
  EXPECT_EQ(std::find(c->所有存档.begin(), c->所有存档.end(), oldest), c->所有存档.end());
  EXPECT_TRUE(Exists(PlayerPath(oldest)));
  WriteBytes(PlayerPath("sub/keep.json"), "{}");
  // The copies kept of damaged records stay, the numbered ones too; names that only look like one go.
  const struct {
    const char* name;
    bool kept;
  } strays[] = {
      {"20230101_000000.json.damaged", true},
      {"20230101_000000.json.damaged.1", true},
      {"20230101_000000.json.damaged.12", true},
      {"20230101_000000.json.damagedX", false},
      {"20230101_000000.json.damaged.abc", false},
  };
  for (const auto& s : strays) WriteBytes(PlayerPath(s.name), "{");
  c->清空无用存档(c->所有存档);
  EXPECT_FALSE(Exists(PlayerPath(oldest)));
  for (const auto& s : strays) EXPECT_EQ(Exists(PlayerPath(s.name)), s.kept) << s.name;
  EXPECT_TRUE(Exists(PlayerPath(c->所有存档[5])));
  EXPECT_TRUE(Exists(PlayerPath("sub/keep.json")));  // only files directly inside
}

TEST_F(DataControllerTest, SlotSaveAndDelete) {
  auto* c = Make([](PlayersDataController& p) { p.模式 = 存档模式::栏位模式; });
  ASSERT_EQ(c->所有存档.size(), 6u);
  EXPECT_EQ(c->所有存档[0], kFirstName);
  SaveClock::Advance(60);
  EXPECT_TRUE(c->栏位存档(2));
  EXPECT_EQ(c->所有存档[2], "20240307_180609.json");
  EXPECT_EQ(c->PlayersSaveData->FileName, "20240307_180609.json");
  EXPECT_TRUE(c->栏位删除(2));
  EXPECT_EQ(c->所有存档[2], "");
  EXPECT_TRUE(Exists(PlayerPath("20240307_180609.json")));
  EXPECT_EQ(ListFile(), std::string("[\"") + kFirstName + "\",\"\",\"\",\"\",\"\",\"\"]");
  EXPECT_FALSE(c->栏位存档(6));
  EXPECT_FALSE(c->栏位删除(-1));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "存档栏位不存在: 6 (共 6 个)"));
  EXPECT_TRUE(c->自动存档());
}

TEST_F(DataControllerTest, SaveNeedsAFileNameAndClearingEmptiesEverything) {
  auto* c = Make();
  EXPECT_TRUE(c->存档());
  c->清空存档();
  EXPECT_TRUE(c->所有存档.empty());
  EXPECT_EQ(ListFile(), "[]");
  EXPECT_TRUE(std::filesystem::is_empty(SavePath("FileData")));
  EXPECT_EQ(c->PlayersSaveData->FileName, "");
  EXPECT_FALSE(c->存档());
  c->加载最近的存档();  // nothing to load: a warning, not a crash
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "没有可加载的存档"));
}

TEST_F(DataControllerTest, AutoSaveWritesChangedRecordsEveryInterval) {
  auto* c = Make();
  const std::string path = PlayerPath(kFirstName);
  const std::string saved = "PlayersSaveData</color>]";
  const int writesAtStart = log->Count(LogLevel::Info,
                                       std::string(kFirstName) + " 保存数据成功,Type:[<color=#00F9FF>" + saved);
  auto writes = [&] {
    return log->Count(LogLevel::Info, std::string(kFirstName) + " 保存数据成功,Type:[<color=#00F9FF>" + saved) -
           writesAtStart;
  };
  StepTo(10);
  c->PlayersSaveData->获得金币(3);
  c->SettingData->数据改变([](SettingData& s) { s.UIVolume = 50; });
  StepTo(59.75);
  EXPECT_EQ(writes(), 0);
  EXPECT_EQ(ReadBytes(path).find("\"金币\": 3"), std::string::npos);
  StepTo(60);
  EXPECT_EQ(writes(), 1);
  EXPECT_NE(ReadBytes(path).find("\"金币\": 3"), std::string::npos);
  EXPECT_NE(ReadBytes(SavePath("SettingData.json")).find("\"UIVolume\": 50"), std::string::npos);
  EXPECT_FALSE(c->PlayersSaveData->需要存档);

  StepTo(61);
  c->PlayersSaveData->获得金币(1);
  StepTo(119.75);
  EXPECT_EQ(writes(), 1);
  StepTo(120);
  EXPECT_EQ(writes(), 2);
  StepTo(240);  // nothing changed: nothing written
  EXPECT_EQ(writes(), 2);
}

TEST_F(DataControllerTest, FailedAutoSaveIsRetriedAndTheGameGoesOn) {
  auto* c = Make();
  const std::string path = PlayerPath(kFirstName);
  const std::string before = ReadBytes(path);
  StepTo(10);
  c->PlayersSaveData->获得金币(3);
  {
    savetest::ScopedFileSizeLimit full(16);  // the write cannot go through
    StepTo(60);
  }
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, std::string(kFirstName) + " 保存数据失败: " + path));
  EXPECT_TRUE(c->PlayersSaveData->需要存档);
  EXPECT_EQ(ReadBytes(path), before);
  StepTo(120);
  EXPECT_FALSE(c->PlayersSaveData->需要存档);
  EXPECT_NE(ReadBytes(path).find("\"金币\": 3"), std::string::npos);
}

// The tick counts real frame time: one tick per frame at most, the rest carried over.
TEST_F(DataControllerTest, LongFrameCatchesUpOneTickPerFrame) {
  auto* c = Make();
  c->PlayersSaveData->Energy = {0, 5, 0};
  world->Step(3.5f);
  EXPECT_EQ(c->PlayersSaveData->Energy.体力恢复累计秒, 1);
  EXPECT_FLOAT_EQ(c->IntervalTime(), 2.5f);
  world->Step(0.1f);
  world->Step(0.1f);
  EXPECT_EQ(c->PlayersSaveData->Energy.体力恢复累计秒, 3);
  EXPECT_NEAR(c->IntervalTime(), 0.7f, 1e-5);
  world->Step(0.1f);
  EXPECT_EQ(c->PlayersSaveData->Energy.体力恢复累计秒, 3);
  EXPECT_NEAR(c->IntervalTime(), 0.8f, 1e-5);

  // A paused game (time scale 0) still regenerates energy, and still does not auto-save.
  World::Current().time().timeScale = 0;
  for (int i = 0; i < 130; ++i) world->Step(1.0f);
  EXPECT_EQ(c->PlayersSaveData->Energy.体力恢复累计秒, 133);
}

TEST_F(DataControllerTest, OfflineEnergyIsCreditedBeforeTheFirstFrame) {
  PlayersSaveData p;
  p.FileName = "a.json";
  p.Energy = {1, 5, 0};
  p.上次离线时间 = DateTime::FromEpochSeconds(kUtc.ToEpochSeconds() - 1000).ToInvariantString();
  WriteBytes(PlayerPath("a.json"), engine::json::ToRecordText(p));
  WriteBytes(SavePath("FileData.json"), R"(["a.json"])");
  auto* c = Make();
  EXPECT_EQ(c->PlayersSaveData->Energy.体力恢复累计秒, 0);
  world->Step(0.5f);
  EXPECT_EQ(c->PlayersSaveData->Energy.体力恢复累计秒, 1000);
  world->Step(0.5f);
  EXPECT_EQ(c->PlayersSaveData->体力(), 4);
  EXPECT_EQ(c->PlayersSaveData->Energy.体力恢复累计秒, 101);
}

// Kept across scene changes; a scene that brings its own controller does not replace it; the
// shutdown at exit saves the player's record, clean or not, and the settings when they changed.
TEST_F(DataControllerTest, SurvivesScenesAndSavesAtShutdown) {
  auto* c = Make();
  engine::SceneManager::DontDestroyOnLoad(c->gameObject());
  engine::SceneManager::Register("DataTestScene",
                                 [] { GameObject::Create("Global")->AddComponent<PlayersDataController>(); });
  world->Step(0.25f);
  c->PlayersSaveData->是否新纪录(游戏mode::空, 50, 30.0f, 0);  // not marked for saving
  c->SettingData->数据改变([](SettingData& s) { s.音效静音 = true; });
  engine::SceneManager::LoadScene("DataTestScene");
  world->Step(0.25f);
  world->Step(0.25f);
  ASSERT_EQ(PlayersDataController::Instance(), c);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "发现重复的单例 PlayersDataController，已自动销毁"));

  SaveClock::Advance(3600);
  const std::string path = PlayerPath(kFirstName);
  world->Shutdown();
  EXPECT_EQ(PlayersDataController::Instance(), nullptr);
  PlayersSaveData onDisk;
  onDisk.FileName = kFirstName;
  onDisk.Load();
  EXPECT_EQ(onDisk.上次离线时间, "03/07/2024 11:05:09");
  EXPECT_EQ(onDisk.LastSaveTime, "03/07/2024 19:05:09");
  EXPECT_EQ(onDisk.上次的空记录块数(), 50);
  // The settings changed since their last save go with the exit save too: a session shorter than
  // the auto-save interval keeps them.
  SettingData settings;
  settings.Load();
  EXPECT_TRUE(settings.音效静音);
}

TEST_F(DataControllerTest, ListenControllerHoldsItsListAndReachesTheRecord) {
  auto* c = Make();
  auto* l = GameObject::Create("Listen")->AddComponent<ListenController>();
  EXPECT_EQ(ListenController::Instance(), l);
  EXPECT_EQ(l->PlayersSaveData(), c->PlayersSaveData.get());
  int calls = 0;
  l->监听_新的章节.Add<int>([&](int chapter) {
    calls += chapter;
    return calls < 3;
  });
  l->监听_新的章节.Called(2);
  l->监听_新的章节.Called(2);
  l->监听_新的章节.Called(2);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(l->监听_新的章节.Count(), 0u);
  engine::Destroy(c->gameObject());
  world->Step(0.25f);
  EXPECT_EQ(l->PlayersSaveData(), nullptr);
}

// The records cannot see the shell: the global object hands them its configuration (and its tips
// and popups) when it wakes, and takes them back when it goes.
TEST_F(DataControllerTest, TheGlobalObjectHandsTheRecordsTheConfiguration) {
  EXPECT_EQ(Players_Energy::体力恢复间隔秒(), 300);
  world->BeginBuild();
  GameObject* go = GameObject::Create("Global");
  go->AddComponent<Global>();
  go->AddComponent<GameDataSystem>()->BasicConfig->基础配置.体力恢复间隔分钟 = 2.0f;
  world->EndBuild();
  EXPECT_EQ(Players_Energy::体力恢复间隔秒(), 120);
  world->Shutdown();
  EXPECT_EQ(Players_Energy::体力恢复间隔秒(), 300);
}
