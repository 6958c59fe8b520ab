// Save records and their files: the record file form, every load outcome, the atomic writer and
// what a failed save leaves behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/Asset.h"
#include "game/data/AtomicFile.h"
#include "game/data/PlayersSaveData.h"
#include "game/data/SaveClock.h"
#include "game/data/SaveDataSystem.h"
#include "game/data/SettingData.h"
#include "support/SaveTestSupport.h"

using engine::LogLevel;
using savetest::Entries;
using savetest::Exists;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

struct SaveDataTest : savetest::DataFolderTest {
  engine::ScopedLogCapture log;
};

// 7 March 2024, 18:05:09 local time in a zone eight hours ahead of UTC.
constexpr DateTime kLocal{2024, 3, 7, 18, 5, 9};
constexpr DateTime kUtc{2024, 3, 7, 10, 5, 9};

SettingData ChangedSettings() {
  SettingData s;
  s.MainVolume = 7;
  s.MusicVolume = 8;
  s.SFXVolume = 9;
  s.UIVolume = 10;
  s.音乐静音 = true;
  s.音效静音 = true;
  s.自定义游戏 = true;
  return s;
}

bool HasDefaults(const SettingData& s) {
  const SettingData d;
  return s.MainVolume == d.MainVolume && s.MusicVolume == d.MusicVolume && s.SFXVolume == d.SFXVolume &&
         s.UIVolume == d.UIVolume && s.音乐静音 == d.音乐静音 && s.音效静音 == d.音效静音 &&
         s.自定义游戏 == d.自定义游戏;
}

}  // namespace

TEST_F(SaveDataTest, PlayerRecordFileIsIndentedUtf8InDeclarationOrder) {
  ScopedSaveClock clock(kUtc, 8 * 3600);
  PlayersSaveData p = PlayersSaveData::新数据(kLocal, kUtc);
  p.金币 = 12;
  p.Energy.体力恢复累计秒 = 42;
  p.是否新纪录(游戏mode::空, 30, 20.5f, 0);
  p.是否新纪录(游戏mode::道, 40, 12.25f, 0);
  p.需要存档 = true;
  ASSERT_TRUE(p.Save());
  EXPECT_FALSE(p.需要存档);
  EXPECT_EQ(ReadBytes(PlayerPath("20240307_180509.json")),
            "{\n"
            "  \"FileName\": \"20240307_180509.json\",\n"
            "  \"Time\": \"03/07/2024 18:05:09\",\n"
            "  \"LastSaveTime\": \"03/07/2024 18:05:09\",\n"
            "  \"上次离线时间\": \"03/07/2024 10:05:09\",\n"
            "  \"PlayerName\": \"新存档\",\n"
            "  \"Energy\": {\n"
            "    \"体力\": 5,\n"
            "    \"体力上限\": 5,\n"
            "    \"体力恢复累计秒\": 42\n"
            "  },\n"
            "  \"金币\": 12,\n"
            "  \"钻石\": 0,\n"
            "  \"最佳游戏记录\": [\n"
            "    {\n"
            "      \"mode\": 1,\n"
            "      \"块数\": 30,\n"
            "      \"时间\": 20.5,\n"
            "      \"分数\": 0\n"
            "    },\n"
            "    {\n"
            "      \"mode\": 0,\n"
            "      \"块数\": 40,\n"
            "      \"时间\": 12.25,\n"
            "      \"分数\": 0\n"
            "    }\n"
            "  ]\n"
            "}");
  EXPECT_TRUE(log->Contains(LogLevel::Info, "创建目录: " + SavePath("FileData")));
  EXPECT_TRUE(
      log->Contains(LogLevel::Info, "20240307_180509.json 保存数据成功,Type:[<color=#00F9FF>PlayersSaveData</color>]"));
}

TEST_F(SaveDataTest, SettingsFileWithDefaults) {
  SettingData s;
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(ReadBytes(SavePath("SettingData.json")),
            "{\n  \"MainVolume\": 100,\n  \"MusicVolume\": 100,\n  \"SFXVolume\": 100,\n  \"UIVolume\": 100,\n"
            "  \"音乐静音\": false,\n  \"音效静音\": false,\n  \"自定义游戏\": false\n}");
  EXPECT_EQ(s.文件类名(), "SettingData");
  EXPECT_EQ(s.文件保存路径(), SavePath("SettingData.json"));
  EXPECT_TRUE(s.IsExists());
}

TEST_F(SaveDataTest, SavedRecordLoadsBackIntoTheSameObject) {
  PlayersSaveData saved = PlayersSaveData::新数据(kLocal, kUtc);
  saved.钻石 = 3;
  saved.Energy = {2, 7, 99};
  saved.是否新纪录(游戏mode::悟, 25, 10.0f, 0);
  ASSERT_TRUE(saved.Save());

  PlayersSaveData live;
  live.FileName = saved.FileName;
  live.需要存档 = true;
  const PlayersSaveData* address = &live;
  live.Load();
  EXPECT_EQ(&live, address);
  EXPECT_FALSE(live.需要存档);
  EXPECT_EQ(engine::json::ToRecordText(live), engine::json::ToRecordText(saved));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "获取存档:" + PlayerPath(saved.FileName)));
  EXPECT_TRUE(
      log->Contains(LogLevel::Info, saved.FileName + " 存档加载成功,Type:[<color=#00F9FF>PlayersSaveData</color>]"));
}

// Missing, empty and non-JSON files all reset the live record; a damaged file is kept first.
TEST_F(SaveDataTest, UnusableFileResetsToDefaultsAndKeepsTheDamagedCopy) {
  struct Case {
    const char* label;
    std::optional<std::string> bytes;  // nothing: no file
    LogLevel level;
    std::string message;  // exact, or the start of the message when `prefix`
    bool prefix;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, LogLevel::Info, "SettingData.json 没有存档文件", false},
      {"empty", std::string(), LogLevel::Warning, "SettingData.json 存档文件损坏", false},
      {"white space", std::string(" \n\t "), LogLevel::Warning, "SettingData.json 存档文件损坏", false},
      {"not JSON", std::string("MainVolume=3"), LogLevel::Error, "SettingData.json 加载存档时出错: ", true},
      {"an array", std::string("[1,2]"), LogLevel::Error, "SettingData.json 加载存档时出错: ", true},
      {"bytes after the value", std::string("{\"MainVolume\": 3}\0garbage", 25), LogLevel::Error,
       "SettingData.json 加载存档时出错: a NUL byte", true},
  };
  const std::string path = SavePath("SettingData.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(SavePath());
    log->Clear();
    if (c.bytes) WriteBytes(path, *c.bytes);
    SettingData s = ChangedSettings();
    s.需要存档 = true;
    s.Load();
    EXPECT_TRUE(HasDefaults(s));
    EXPECT_TRUE(c.prefix ? log->ContainsSubstring(c.level, c.message) : log->Contains(c.level, c.message));
    if (c.bytes) {
      EXPECT_EQ(ReadBytes(path + ".damaged"), *c.bytes);
      EXPECT_TRUE(log->Contains(LogLevel::Warning, "SettingData.json 损坏的存档已另存为: " + path + ".damaged"));
      // A start that ends before the next save meets the same damage again: it is not copied twice.
      SettingData again;
      again.Load();
      EXPECT_EQ(Entries(SavePath()), (std::vector<std::string>{"SettingData.json", "SettingData.json.damaged"}));
      // The reset waits to be written, so the damage is reported once and not at every start.
      EXPECT_TRUE(s.需要存档);
      ASSERT_TRUE(s.Save());
      EXPECT_EQ(ReadBytes(path + ".damaged"), *c.bytes);
      log->Clear();
      SettingData later = ChangedSettings();
      later.Load();
      EXPECT_TRUE(HasDefaults(later));
      EXPECT_TRUE(log->Texts(LogLevel::Warning).empty());
      EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
    } else {
      EXPECT_FALSE(s.需要存档);
      EXPECT_FALSE(Exists(path + ".damaged"));
    }
  }

  // A folder where the file should be is no save file: the record is reset as for a missing one.
  std::filesystem::remove_all(SavePath());
  std::filesystem::create_directories(path);
  log->Clear();
  SettingData s = ChangedSettings();
  s.Load();
  EXPECT_TRUE(HasDefaults(s));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "SettingData.json 没有存档文件"));
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
  EXPECT_FALSE(Exists(path + ".damaged"));
}

// A damaged player record is reset but keeps its name, so the session is saved back into its own
// file, while the old bytes stay in the copy beside it.
TEST_F(SaveDataTest, DamagedPlayerRecordKeepsItsNameAndTheOldBytes) {
  const std::string path = PlayerPath("a.json");
  WriteBytes(path, "{\"FileName\": \"a.json\", \"金币\": 12");
  PlayersSaveData p;
  p.FileName = "a.json";
  p.金币 = 5;
  p.Load();
  EXPECT_EQ(p.FileName, "a.json");
  EXPECT_EQ(p.金币, 0);
  p.获得金币(1);
  ASSERT_TRUE(p.Save());
  PlayersSaveData again;
  again.FileName = "a.json";
  again.Load();
  EXPECT_EQ(again.金币, 1);
  EXPECT_EQ(ReadBytes(path + ".damaged"), "{\"FileName\": \"a.json\", \"金币\": 12");

  // A file that names no FileName is read, and the record still goes back into that file.
  WriteBytes(path, R"({"金币": 4})");
  PlayersSaveData nameless;
  nameless.FileName = "a.json";
  nameless.Load();
  EXPECT_EQ(nameless.金币, 4);
  EXPECT_EQ(nameless.FileName, "a.json");
  ASSERT_TRUE(nameless.Save());
  EXPECT_NE(ReadBytes(path).find("\"FileName\": \"a.json\""), std::string::npos);
}

// Links planted where a save writes its temporary file or its damaged copy, or standing as the
// record itself, never bring the game to read or write the file they point to.
TEST_F(SaveDataTest, PlantedLinksLeaveOutsideFilesAlone) {
  std::string outsideTmpl = (std::filesystem::temp_directory_path() / "tiles-outside-XXXXXX").string();
  ASSERT_NE(mkdtemp(outsideTmpl.data()), nullptr);
  const std::string outside = outsideTmpl + "/victim.json";
  // A record the game would take up at once if it read through the link.
  const std::string victim = R"({"FileName": "a.json", "金币": 99})";
  const std::string path = PlayerPath("a.json");
  const std::string damaged = "{\"金币\": 1";

  struct Case {
    const char* label;
    std::string link;         // where the link is planted
    std::string recordBytes;  // the record file before the load (empty: none)
  };
  const std::vector<Case> cases = {
      {"temporary file", path + ".tmp", R"({"金币": 5})"},
      {"damaged copy", path + ".damaged", damaged},
      {"record itself", path, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(SavePath());
    WriteBytes(outside, victim);
    if (!c.recordBytes.empty()) WriteBytes(path, c.recordBytes);
    std::filesystem::create_directories(SavePath("FileData"));
    std::filesystem::create_symlink(outside, c.link);
    log->Clear();

    PlayersSaveData p;
    p.FileName = "a.json";
    p.Load();
    EXPECT_NE(p.金币, 99);
    p.金币 = 7;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(p.Save());

    EXPECT_EQ(ReadBytes(outside), victim);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    EXPECT_NE(ReadBytes(path).find("\"金币\": 7"), std::string::npos);
    if (c.recordBytes == damaged) {
      // The damaged bytes went to a fresh name beside the planted one.
      EXPECT_EQ(ReadBytes(path + ".damaged.1"), damaged);
      EXPECT_TRUE(std::filesystem::is_symlink(path + ".damaged"));
    }
    if (c.recordBytes.empty()) {
      EXPECT_TRUE(log->Contains(
          LogLevel::Error, "a.json 加载存档时出错: the file is a link leading out of the data folder; it is not read"));
      EXPECT_EQ(Entries(SavePath("FileData")), (std::vector<std::string>{"a.json"}));  // nothing was copied
    }
  }

  // A link that stays inside the data folder is an ordinary way to keep a file elsewhere in it.
  std::filesystem::remove_all(SavePath());
  WriteBytes(root + "/kept/a.json", R"({"金币": 12})");
  std::filesystem::create_directories(SavePath("FileData"));
  std::filesystem::create_symlink(root + "/kept/a.json", path);
  PlayersSaveData inside;
  inside.FileName = "a.json";
  inside.Load();
  EXPECT_EQ(inside.金币, 12);
  EXPECT_TRUE(inside.IsExists());
  std::filesystem::remove_all(outsideTmpl);
}

TEST_F(SaveDataTest, ExtraMembersAreIgnoredAndMissingOnesKeepTheirDefaults) {
  WriteBytes(SavePath("SettingData.json"), R"({"音乐静音": true, "Unknown": [1, {"x": 2}], "UIVolume": 40})");
  SettingData s = ChangedSettings();
  s.Load();
  EXPECT_TRUE(s.音乐静音);
  EXPECT_EQ(s.UIVolume, 40);
  EXPECT_EQ(s.MainVolume, 100);
  EXPECT_FALSE(s.音效静音);
  EXPECT_FALSE(s.自定义游戏);

  WriteBytes(PlayerPath("a.json"), R"({"FileName": "a.json", "金币": 9})");
  PlayersSaveData p = PlayersSaveData::新数据(kLocal, kUtc);
  p.Energy = {1, 9, 5};
  p.是否新纪录(游戏mode::道, 40, 12.5f, 0);
  p.FileName = "a.json";
  p.Load();
  EXPECT_EQ(p.金币, 9);
  EXPECT_EQ(p.Energy, Players_Energy{});
  EXPECT_TRUE(p.最佳游戏记录.empty());
  EXPECT_EQ(p.PlayerName, "");
}

TEST_F(SaveDataTest, StoredShowLogFlagSilencesTheRecord) {
  WriteBytes(SavePath("SettingData.json"), R"({"显示Log": false, "MainVolume": 1})");
  SettingData s;
  s.Load();
  EXPECT_FALSE(s.显示Log);
  EXPECT_EQ(s.MainVolume, 1);
  log->Clear();
  ASSERT_TRUE(s.Save());
  EXPECT_TRUE(log->Texts(LogLevel::Info).empty());
  // The flag itself is not part of the written form.
  EXPECT_EQ(ReadBytes(SavePath("SettingData.json")).find("显示Log"), std::string::npos);
}

TEST_F(SaveDataTest, EmptyFileNameLeavesTheLiveRecordAlone) {
  PlayersSaveData p;
  p.金币 = 77;
  p.需要存档 = true;
  p.Load();
  EXPECT_EQ(p.金币, 77);
  EXPECT_TRUE(p.需要存档);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "获取存档失败:" + SavePath("FileData") + "/"));
}

// Names that would lead out of the folder, or that no save could be written under (too long, or
// named like a temporary file that the next start clears away), are refused.
TEST_F(SaveDataTest, FileNamesThatLeaveTheFolderAreRefused) {
  PlayersSaveData p;
  const std::string tooLong = std::string(251, 'a') + ".json";
  for (const std::string& bad : {std::string("../escape.json"), std::string("a/b.json"), std::string(".."),
                                 std::string("a\\b.json"), tooLong, std::string("a.json.tmp-abc123")}) {
    p.FileName = bad;
    EXPECT_FALSE(p.Save()) << bad;
    EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "存档文件名无效")) << bad;
  }
  EXPECT_FALSE(Exists(root + "/Save/escape.json"));
  // A name inside a player's file that points elsewhere is not taken over: the record stays in
  // the file it was loaded from.
  WriteBytes(PlayerPath("mine.json"), R"({"FileName": "../../outside.json", "金币": 9})");
  PlayersSaveData q;
  q.FileName = "mine.json";
  q.Load();
  EXPECT_EQ(q.金币, 9);
  EXPECT_EQ(q.FileName, "mine.json");
  ASSERT_TRUE(q.Save());
  ASSERT_TRUE(q.Save());
  EXPECT_FALSE(Exists(root + "/outside.json"));
  // Said once, as a warning, when the name is refused.
  EXPECT_EQ(log->Count(LogLevel::Warning, "mine.json 存档中的 FileName 无效,已忽略: ../../outside.json"), 1);
}

TEST_F(SaveDataTest, SaveUnderAGivenNameKeepsTheRecordsOwnName) {
  ScopedSaveClock clock(kUtc, 8 * 3600);
  PlayersSaveData p = PlayersSaveData::新数据(kLocal, kUtc);
  ASSERT_TRUE(p.Save("copy.json"));
  EXPECT_EQ(p.FileName, "20240307_180509.json");
  EXPECT_TRUE(Exists(PlayerPath("copy.json")));
  EXPECT_FALSE(Exists(PlayerPath("20240307_180509.json")));
  // The player folder is created, and announced, once.
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(log->Count(LogLevel::Info, "创建目录: " + SavePath("FileData")), 1);
}

TEST_F(SaveDataTest, DeleteSave) {
  SettingData s;
  s.DeleteSave();
  EXPECT_TRUE(log->Contains(LogLevel::Info, "SettingData 没有存档文件可删除"));
  ASSERT_TRUE(s.Save());
  s.DeleteSave();
  EXPECT_TRUE(log->Contains(LogLevel::Info, "SettingData 存档已删除"));
  EXPECT_FALSE(s.IsExists());
}

TEST_F(SaveDataTest, ChangeMarksAndCopyTakesEverything) {
  SettingData s;
  SaveDataSystem::数据改变<SettingData>(s, [](SettingData& r) { r.UIVolume = 5; });
  EXPECT_EQ(s.UIVolume, 5);
  EXPECT_TRUE(s.需要存档);
  SaveDataSystem::数据改变(s);
  EXPECT_TRUE(s.需要存档);

  SettingData source = ChangedSettings();
  source.显示Log = false;
  SaveDataSystem::CopyDataFrom(s, source);
  EXPECT_FALSE(s.需要存档);
  EXPECT_FALSE(s.显示Log);
  EXPECT_EQ(s.MainVolume, 7);
}

namespace {
struct MarkedRecord {
  int32_t a = 0, b = 0, c = 0;
  static constexpr IncludeField IncludeFields[] = {{"c"}, {"a"}};
  template <class V>
  void Fields(V& v) {
    v("a", a);
    v("b", b);
    v("c", c);
  }
};
}  // namespace

TEST_F(SaveDataTest, MarkedFieldNamesComeInDeclarationOrder) {
  MarkedRecord m;
  EXPECT_EQ(SaveDataSystem::GetAllFieldNames(m), (std::vector<std::string>{"a", "c"}));
  PlayersSaveData p;
  EXPECT_TRUE(SaveDataSystem::GetAllFieldNames(p).empty());
}

TEST_F(SaveDataTest, AssetPathsAndLists) {
  EXPECT_EQ(Asset::PathData("Save", "", ""), root + "/Save");
  EXPECT_FALSE(Exists(root + "/Save"));
  EXPECT_EQ(Asset::PathData("Save", "FileData", ".json"), root + "/Save/FileData.json");
  EXPECT_TRUE(std::filesystem::is_directory(root + "/Save"));
  EXPECT_EQ(Asset::PathData(root + "/other", "x", ".txt"), root + "/other/x.txt");

  ASSERT_TRUE(Asset::ToJsonFile(std::vector<std::string>{"a", "存档"}, "Save", "list", ".json"));
  EXPECT_EQ(ReadBytes(root + "/Save/list.json"), R"(["a","存档"])");
  EXPECT_EQ(Asset::ConversionJson(std::vector<std::string>{"😀"}), R"(["😀"])");
  EXPECT_EQ(Asset::LoadJsonList<std::string>("Save", "list", ".json"), (std::vector<std::string>{"a", "存档"}));

  EXPECT_EQ(Asset::LoadJsonList<std::string>("Save", "nothing", ".json"), std::nullopt);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "文件不存在"));
  WriteBytes(root + "/Save/bad.json", R"({"a":1})");
  EXPECT_EQ(Asset::LoadJsonList<std::string>("Save", "bad", ".json"), std::nullopt);
  EXPECT_EQ(Asset::LoadJson<SettingData>("Save", "bad", ".json").MainVolume, 100);
  EXPECT_EQ(Asset::CopyObject<SettingData>(R"({"SFXVolume":3})").SFXVolume, 3);
}

TEST_F(SaveDataTest, ClearDirectoryContents) {
  const std::string dir = root + "/Save/FileData";
  Asset::ClearDirectoryContents(dir);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "目录不存在: " + dir));
  WriteBytes(dir + "/a.json", "{}");
  WriteBytes(dir + "/sub/b.json", "{}");
  Asset::ClearDirectoryContents(dir);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "已清空目录内容: " + dir));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// A write that cannot finish leaves the old file as it was, says where and why, and keeps the
// record marked so that the next auto-save tries again.
TEST_F(SaveDataTest, FailedSaveKeepsTheOldFileAndTheMark) {
  SettingData s;
  ASSERT_TRUE(s.Save());
  const std::string path = SavePath("SettingData.json");
  const std::string before = ReadBytes(path);

  s.数据改变([](SettingData& r) { r.MainVolume = 1; });
  log->Clear();
  {
    savetest::ScopedFileSizeLimit full(16);  // the new text cannot be written whole
    EXPECT_FALSE(s.Save());
  }
  EXPECT_TRUE(s.需要存档);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Entries(SavePath()), (std::vector<std::string>{"FileData", "SettingData.json"}));  // nothing left over
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "SettingData.json 保存数据失败: " + path + " ("));
  EXPECT_FALSE(log->ContainsSubstring(LogLevel::Info, "保存数据成功"));

  EXPECT_TRUE(s.Save());
  EXPECT_FALSE(s.需要存档);
  EXPECT_NE(ReadBytes(path).find("\"MainVolume\": 1,"), std::string::npos);
}

TEST_F(SaveDataTest, SaveIntoAnUnusableFolderFailsCleanly) {
  // The player folder's place is taken by a file: no folder can be made there.
  WriteBytes(SavePath("FileData"), "not a folder");
  PlayersSaveData p = PlayersSaveData::新数据(kLocal, kUtc);
  EXPECT_FALSE(p.Save());
  EXPECT_TRUE(p.需要存档);
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error,
                                     "20240307_180509.json 保存数据失败: " + PlayerPath("20240307_180509.json")));
  EXPECT_EQ(ReadBytes(SavePath("FileData")), "not a folder");
  // A record without a name is refused rather than written over its folder.
  PlayersSaveData unnamed;
  EXPECT_FALSE(unnamed.Save());
}

// A full disk: the child process may write only a few bytes, so the new text cannot be written
// whole. The old record must survive untouched and no temporary file may stay behind.
TEST_F(SaveDataTest, FullDiskLeavesTheOldFile) {
  PlayersSaveData p = PlayersSaveData::新数据(kLocal, kUtc);
  ASSERT_TRUE(p.Save());
  const std::string path = PlayerPath(p.FileName);
  const std::string before = ReadBytes(path);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    p.金币 = 123456;
    const bool written = p.Save();
    _exit(!written && p.需要存档 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Entries(SavePath("FileData")), (std::vector<std::string>{p.FileName}));
}

TEST(AtomicFileTest, ReplacesWholeAndReportsMissingFolders) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tiles-atomic-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string path = tmpl + "/f.json";
  ASSERT_TRUE(AtomicFile::Write(path, "long old text"));
  ASSERT_TRUE(AtomicFile::Write(path, "new"));
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(savetest::Entries(tmpl), (std::vector<std::string>{"f.json"}));
  std::string error;
  EXPECT_FALSE(AtomicFile::Write(tmpl + "/no/such/f.json", "x", &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos);
  std::string text;
  EXPECT_EQ(AtomicFile::Read(tmpl + "/none", text, 100), AtomicFile::ReadStatus::Missing);
  EXPECT_EQ(AtomicFile::Read(path, text, 2), AtomicFile::ReadStatus::TooLarge);
  EXPECT_EQ(AtomicFile::Read(tmpl, text, 100), AtomicFile::ReadStatus::NotAFile);
  // Devices and pipes are not read: not an endless stream of zeros, not a wait for a writer.
  EXPECT_EQ(AtomicFile::Read("/dev/zero", text, 100), AtomicFile::ReadStatus::NotAFile);
  ASSERT_EQ(mkfifo((tmpl + "/pipe").c_str(), 0600), 0);
  EXPECT_EQ(AtomicFile::Read(tmpl + "/pipe", text, 100), AtomicFile::ReadStatus::NotAFile);
  std::filesystem::create_symlink(path, tmpl + "/link");
  EXPECT_EQ(AtomicFile::Read(tmpl + "/link", text, 100), AtomicFile::ReadStatus::Link);

  // Temporary names are fresh each time and recognisable, so crashes' leftovers can be cleared.
  WriteBytes(tmpl + "/f.json.tmp-abc123", "left by a crash");
  EXPECT_TRUE(AtomicFile::IsTempFileName("f.json.tmp-abc123"));
  for (const char* other : {"f.json.tmp", "f.json.tmp-abc12", "f.json.tmp-ABC123", "f.json"})
    EXPECT_FALSE(AtomicFile::IsTempFileName(other)) << other;
  AtomicFile::RemoveTempFiles(tmpl);
  EXPECT_FALSE(Exists(tmpl + "/f.json.tmp-abc123"));
  EXPECT_TRUE(Exists(path));
  std::filesystem::remove_all(tmpl);
}
