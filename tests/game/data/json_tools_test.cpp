// The toolkit's JSON utilities: record text, keyed tables from the data folder and over HTTP,
// fetched text, digests, the AES text form, and templates found by a component's type name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/data/AssetsPath.h"
#include "game/data/ImportExtensions.h"
#include "game/data/Json.h"
#include "game/data/JsonExtensions.h"
#include "game/data/ResourcesExtensions.h"
#include "support/LoopbackHttp.h"
#include "support/RunTiles.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using testsupport::LoopbackHttp;
using namespace std::chrono_literals;

namespace {

// Checks the JSON helpers by what they return, which callbacks run and what they log. The fixture
// points the static Json settings at a fresh temporary folder; tests write tables there or serve
// them over loopback, then read them back as small records whose Fields visitor supplies names and
// values. Fetches are routines, so a test hands them to Run, which steps the world until they end.
// Loops over failing cases clear the log first, so an error must come from the case at hand.
// Settings, keys, templates and the working directory outlive a test and have to be put back.
struct Level {
  int32_t ID = 0;
  std::string Name;
  // Shared by the whole class and visited apart from the instance fields. An entry's log line
  // shows it first, as in "Version : 1 , ID : 3", while the text from ToJson leaves it out.
  static inline int32_t Version = 1;
  template <class V>
  static void ClassFields(V& v) {
    v("Version", Version);
  }
  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Name", Name);
  }
};

// Its Fields hides the one in Level, so it has to call that one itself; without the call ID and
// Name would be missing from the text. Calling it first puts them ahead of Hp.
struct BossLevel : Level {
  using Base = Level;
  float Hp = 0;
  template <class V>
  void Fields(V& v) {
    Level::Fields(v);
    v("Hp", Hp);
  }
};

class Host : public engine::Component {};

struct JsonToolsTest : ::testing::Test {
  JsonToolsTest() {
    engine::Log::SetConsoleEnabled(false);
    folder = testsupport::MakeTempDir("tiles-jsontools");
    fs::create_directories(folder + "/AssetBundle/json");
    fs::create_directories(folder + "/StreamingAssets");
    Json::SetDataFolder(folder);
    Json::SetStreamingAssetsFolder(folder + "/StreamingAssets");
    // Shorter than the defaults and within Run's guard, yet ample for a loopback answer on a busy machine.
    engine::net::HttpOptions quick;
    quick.connectTimeout = 10s;
    quick.totalTimeout = 10s;
    Json::SetRequestOptions(quick);
  }
  ~JsonToolsTest() override {
    // These settings are static and would carry over into the next test, still pointing at a
    // folder that is about to be deleted.
    Json::SetDataFolder({});
    Json::SetStreamingAssetsFolder({});
    Json::SetRequestOptions({});
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the whole test program.
    fs::remove_all(folder, ec);
  }

  // Takes the bare table name, as FromListJson does: "levels" goes to AssetBundle/json/levels.json
  // under the test's folder. The text is not checked, so a test can store broken JSON.
  void Table(const std::string& name, const std::string& text) {
    testsupport::WriteFile(folder + "/AssetBundle/json/" + name + ".json", text);
  }

  // Runs the routine and steps frames (a little apart, as real frames are) until it is over.
  void Run(engine::Routine routine) {
    engine::RoutineHandle h = host->StartRoutine(std::move(routine));
    // Real time bounds the loop, so a routine that never finishes fails the test and does not hang
    // it. Changes to the system time cannot move a steady clock.
    const auto guard = std::chrono::steady_clock::now() + 20s;
    while (h.IsRunning() && std::chrono::steady_clock::now() < guard) {
      world.Step(1.f / 60);
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(h.IsRunning()) << "the routine never ended";
  }

  std::string folder;
  engine::World world;
  Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
  engine::ScopedLogCapture log;
};

// ---------------------------------------------------------------------------------------------
// Record text and fields

TEST_F(JsonToolsTest, RecordsGoToTextAndBack) {
  // The inner braces fill the Level base, the 2.5f after them fills Hp. 2.5 has an exact binary
  // form, so it survives the trip through text and can be compared for equality.
  const BossLevel boss{{7, "山门"}, 2.5f};
  const std::string text = Json::ToJson(boss);
  EXPECT_EQ(text, R"({"ID":7,"Name":"山门","Hp":2.5})");
  const std::optional<BossLevel> back = Json::ToObject<BossLevel>(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->ID, 7);
  EXPECT_EQ(back->Name, "山门");
  EXPECT_EQ(back->Hp, 2.5f);

  for (const char* bad : {"", "null", "[1]", "{\"ID\":\"seven\"}", "{"}) {
    log->Clear();
    EXPECT_FALSE(JsonExtensions::ToObject<BossLevel>(bad).has_value()) << bad;
    EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "JSON解析失败: BossLevel")) << bad;
  }
}

TEST_F(JsonToolsTest, HasAttrSeesInstanceClassLevelAndInheritedFields) {
  EXPECT_TRUE(Json::HasAttr<Level>("ID"));
  EXPECT_TRUE(Json::HasAttr<Level>("Version"));
  EXPECT_TRUE(Json::HasAttr<BossLevel>("ID"));
  EXPECT_TRUE(Json::HasAttr<BossLevel>("Version"));
  EXPECT_TRUE(JsonExtensions::HasAttr<BossLevel>("Hp"));
  EXPECT_FALSE(Json::HasAttr<Level>("Hp"));
  EXPECT_FALSE(Json::HasAttr<Level>("id"));
}

// ---------------------------------------------------------------------------------------------
// Tables from the data folder

TEST_F(JsonToolsTest, ATableIsKeyedByItsIntegerFieldAndEveryEntryIsLogged) {
  // ID 3 stands before ID 1 and the expected log keeps that order, so entries must be logged in
  // list order and not by ascending key.
  Table("levels", R"([{"ID":3,"Name":"Gate"},{"ID":1,"Name":"门"}])");
  const auto table = Json::FromListJson<Level>("levels", "ID");
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->size(), 2u);
  EXPECT_EQ(table->at(3).Name, "Gate");
  EXPECT_EQ(table->at(1).Name, "门");
  EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{"Level_3: { Version : 1 , ID : 3 , Name : Gate }",
                                                                  "Level_1: { Version : 1 , ID : 1 , Name : 门 }"}));

  log->Clear();
  const auto quiet = JsonExtensions::FromListJson<Level>("levels", "ID");
  ASSERT_TRUE(quiet.has_value());
  EXPECT_EQ(quiet->size(), 2u);
  EXPECT_TRUE(log->Entries().empty()) << "JsonExtensions logs no entry";
}

TEST_F(JsonToolsTest, ATableThatCannotBeReadGivesNothingAndSaysWhy) {
  Table("object", R"({"ID":3,"Name":"Gate"})");
  Table("numbers", "[1,2]");
  Table("broken", R"([{"ID":3,)");
  Table("twice", R"([{"ID":3},{"ID":3}])");
  Table("named", R"([{"ID":3,"Name":"Gate"}])");
  struct Case {
    std::string name, id, errorPart;
  };
  // "../json/named" would lead back to the existing named.json, so its refusal must come from the
  // name check and not from a missing file. With the key "Name" the field exists but holds text;
  // with "Key" there is no such field, which is a different error.
  const Case cases[] = {
      {"object", "ID", "JSON表读取失败"},  // a table is a list, not an object
      {"numbers", "ID", "JSON表读取失败"},
      {"broken", "ID", "JSON表读取失败"},
      {"twice", "ID", "键 3 重复"},
      {"absent", "ID", "文件不存在"},
      {"named", "Name", "Level.Name 不是32位整数字段"},
      {"named", "Key", "Level类没有Key属性！"},
      {"", "ID", "JSON表名无效"},
      {"..", "ID", "JSON表名无效"},
      {"../json/named", "ID", "JSON表名无效"},
      {"/etc/passwd", "ID", "JSON表名无效"},
      {"a\\b", "ID", "JSON表名无效"},
  };
  for (const Case& c : cases) {
    log->Clear();
    EXPECT_FALSE(Json::FromListJson<Level>(c.name, c.id).has_value()) << c.name;
    EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, c.errorPart)) << c.name << " / " << c.id;
    // Failed tables log no entries, except that a duplicate shows only at the second row: by then
    // the first row of "twice" may already be in the log.
    EXPECT_TRUE(log->Texts(LogLevel::Info).empty() || c.name == "twice") << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Fetched text and tables

TEST_F(JsonToolsTest, OnlyARealAnswerReachesTheSuccessCallback) {
  LoopbackHttp server;
  server.Add("/ok.json", LoopbackHttp::Answer(200, R"({"a":1})"));
  server.Add("/empty.json", LoopbackHttp::Answer(204, ""));
  server.Add("/fails.json", LoopbackHttp::Answer(500, "oops"));
  testsupport::WriteFile(folder + "/local.json", "[本地]");
  struct Case {
    std::string path;
    std::optional<std::string> text;  // what success sees; none: not called
    std::string errorPart;
  };
  const Case cases[] = {
      {server.Url("/ok.json"), R"({"a":1})", ""},
      {server.Url("/empty.json"), "", ""},  // a 2xx answer without a body is still an answer
      {folder + "/local.json", "[本地]", ""},
      {server.Url("/missing.json"), std::nullopt, "HTTP 404"},
      {server.Url("/fails.json"), std::nullopt, "HTTP 500"},
      {"http://127.0.0.1:" + std::to_string(LoopbackHttp::ClosedPort()) + "/x.json", std::nullopt, "onnect"},
      {folder + "/absent.json", std::nullopt, "文件不存在"},
      {"http://[::1", std::nullopt, "malformed URL"},
      {"ftp://127.0.0.1/x.json", std::nullopt, "only http and https"},
      {"file:///etc/passwd", std::nullopt, "only http and https"},
  };
  for (const Case& c : cases) {
    log->Clear();
    // Stays empty unless the callback runs, which tells "not called" from "called with empty
    // text", the result expected for /empty.json.
    std::optional<std::string> seen;
    Run(Json::WebRequestJson(c.path, [&](std::string text) { seen = std::move(text); }));
    EXPECT_EQ(seen, c.text) << c.path;
    EXPECT_TRUE(log->Contains(LogLevel::Info, "WebRequestJson: GET " + c.path)) << c.path;
    if (c.text) {
      EXPECT_TRUE(log->Contains(LogLevel::Info, *c.text)) << c.path;
      EXPECT_TRUE(log->Texts(LogLevel::Error).empty()) << c.path;
    } else {
      EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "WebRequestJson 请求失败: " + c.path)) << c.path;
      EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, c.errorPart)) << c.path;
    }
  }
}

TEST_F(JsonToolsTest, GetJsonFetchesATableFromTheStreamingFolder) {
  LoopbackHttp server;
  server.Add("/sa/levels.json", LoopbackHttp::Answer(200, R"([{"ID":5,"Name":"远"}])"));
  server.Add("/sa/object.json", LoopbackHttp::Answer(200, R"({"ID":5})"));
  // With a URL as the streaming folder, the table "levels" is fetched from /sa/levels.json. The
  // setting made on Json also steers JsonExtensions::GetJson below.
  Json::SetStreamingAssetsFolder(server.Url("/sa"));

  std::optional<std::map<int32_t, Level>> got;
  Run(Json::GetJson<Level>("levels", "ID", [&](std::map<int32_t, Level> t) { got = std::move(t); }));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->at(5).Name, "远");
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Level_5: { Version : 1 , ID : 5 , Name : 远 }"));

  struct Case {
    std::string name, id, errorPart;
  };
  const Case cases[] = {
      {"object", "ID", "JSON表读取失败"},
      {"missing", "ID", "HTTP 404"},
      {"levels", "Key", "Level类没有Key属性！"},
      {"../levels", "ID", "JSON表名无效"},
  };
  for (const Case& c : cases) {
    log->Clear();
    bool called = false;
    Run(JsonExtensions::GetJson<Level>(c.name, c.id, [&](std::map<int32_t, Level>) { called = true; }));
    EXPECT_FALSE(called) << c.name;
    EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, c.errorPart)) << c.name;
  }
  // Refused names and fields never reach the network.
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/sa/levels.json", "/sa/object.json", "/sa/missing.json"}));

  // The desktop's streaming folder is a plain folder.
  Json::SetStreamingAssetsFolder(folder + "/StreamingAssets");
  testsupport::WriteFile(folder + "/StreamingAssets/levels.json", R"([{"ID":8,"Name":"近"}])");
  got.reset();
  Run(Json::GetJson<Level>("levels", "ID", [&](std::map<int32_t, Level> t) { got = std::move(t); }));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->at(8).Name, "近");
}

TEST_F(JsonToolsTest, AHugeAnswerIsRefusedNotDownloaded) {
  LoopbackHttp server;
  server.Add("/huge.json", LoopbackHttp::DeclareHuge());
  bool called = false;
  Run(Json::WebRequestJson(server.Url("/huge.json"), [&](std::string) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "larger than"));
}

// ---------------------------------------------------------------------------------------------
// Digests and the AES text form (expected values from the openssl command line)

TEST_F(JsonToolsTest, Md5IsThe32DigitUpperCaseDigestBothWays) {
  EXPECT_EQ(Json::EncryptMD5_32("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // A digest cannot be turned back into its text, so this function too returns the digest of its
  // input.
  EXPECT_EQ(Json::DecryptMD5_32("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(JsonExtensions::EncryptMD5_32("道空悟"), "7F1F3B586DC607412324FA4BBB1E3EE3");
}

TEST_F(JsonToolsTest, TheAesTextFormKeepsTheStoredFormat) {
  // Texts encrypted with the default key must keep reading: these are what files already hold.
  struct Case {
    std::string plain, stored;
  };
  // Padding fills up to the next 16-byte block: 3 bytes become 16, or 24 base64 characters, and
  // the last text of 38 bytes becomes 48, or 64 characters. The exact comparison also requires
  // that encrypting a text gives the same result each time.
  const Case cases[] = {
      {"", "AFaXXOBUrQQCrnnajERGdQ=="},  // one block of padding, 24 characters
      {"abc", "w/k3mwJiyZSvOa9KqB3OLQ=="},
      {"道空悟", "dYXC9f5mj6VdcaqqVLtNJg=="},
      {"Level_3: {\"ID\":3,\"Name\":\"Gate\"} 存档",
       "FTPFKTC6uXC9YBq9aJubTzo6/byURkcuUMG+N6OCTMBafDNTmwqZp+r7yaJoiQmh"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Json::ConductEncryption(c.plain), c.stored);
    EXPECT_EQ(JsonExtensions::ConductEncryption(c.plain), c.stored);
    EXPECT_EQ(Json::ConductDecryption(c.stored), c.plain);
  }
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(JsonToolsTest, AWrongKeyOrADamagedTextGivesNothingWithAnError) {
  const std::string stored = "FTPFKTC6uXC9YBq9aJubTzo6/byURkcuUMG+N6OCTMBafDNTmwqZp+r7yaJoiQmh";
  std::string flipped = stored;
  // Character 40 is 'T' and becomes 'A'; the 'B' branch guarantees a change if it were 'A'
  // already. Length and alphabet stay valid, so the text passes the base64 step and has to fail in
  // decryption.
  flipped[40] = flipped[40] == 'A' ? 'B' : 'A';  // damages the last block, and with it the padding
  // The first is the good text with / and + replaced by _ and -. The third decodes to 15 bytes,
  // one short of a block. Even an empty plain text encrypts to a whole block, so an empty stored
  // text is an error.
  const char* cases[] = {
      "FTPFKTC6uXC9YBq9aJubTzo6_byURkcuUMG-N6OCTMBafDNTmwqZp-r7yaJoiQmh",  // the URL-safe alphabet
      "not base64!",
      "w/k3mwJiyZSvOa9KqB3O",  // not whole blocks
      "",
  };
  for (const std::string& bad : std::vector<std::string>{cases[0], cases[1], cases[2], cases[3], flipped}) {
    log->Clear();
    EXPECT_FALSE(Json::ConductDecryption(bad).has_value()) << bad;
    EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "Json: 解密失败")) << bad;
  }

  // Another deployment's key reads none of these texts.
  ASSERT_TRUE(JsonExtensions::SetKeyValue("0123456789abcdef0123456789abcdef"));
  // The new key has 32 bytes, a length AES accepts, and belongs to JsonExtensions alone. Texts
  // that Json reads with the default key must now fail here.
  for (const char* text : {"w/k3mwJiyZSvOa9KqB3OLQ==", "dYXC9f5mj6VdcaqqVLtNJg==", stored.c_str()}) {
    log->Clear();
    EXPECT_FALSE(JsonExtensions::ConductDecryption(text).has_value()) << text;
    EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "JsonExtensions: 解密失败")) << text;
  }
  // ...but round-trips its own, Chinese included.
  const std::optional<std::string> mine = JsonExtensions::ConductEncryption("悟空 and 道");
  ASSERT_TRUE(mine.has_value());
  EXPECT_NE(*mine, *Json::ConductEncryption("悟空 and 道"));
  EXPECT_EQ(JsonExtensions::ConductDecryption(*mine), "悟空 and 道");

  // A key AES cannot use is refused and the one in force stays.
  log->Clear();
  EXPECT_FALSE(JsonExtensions::SetKeyValue("too short"));
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "AES密钥必须是16、24或32字节"));
  EXPECT_EQ(JsonExtensions::ConductDecryption(*mine), "悟空 and 道");
  // The key is static and would stay in force for later tests, so the default goes back; reading a
  // text stored under it confirms that.
  ASSERT_TRUE(JsonExtensions::SetKeyValue(std::string(JsonExtensions::kDefaultKeyValue)));
  EXPECT_EQ(JsonExtensions::ConductDecryption("w/k3mwJiyZSvOa9KqB3OLQ=="), "abc");
}

// ---------------------------------------------------------------------------------------------
// Templates by type name

class ChatBubble : public engine::Component {};
class Marker : public engine::Component {};

TEST_F(JsonToolsTest, TemplatesAreFoundByTheComponentsTypeName) {
  // Builds a template function that keeps only the name pointer, which stays valid because string
  // literals are passed. The created object's name later tells which template was used.
  auto bubble = [](const char* name) {
    return [name](engine::GameObject* parent) {
      engine::GameObject* go = engine::GameObject::Create(name, parent);
      go->AddComponent<ChatBubble>();
      return go;
    };
  };
  // The path repeats the type name, as folder and as file, and a suffix follows after an
  // underscore: "Mood" leads to Import/ChatBubble/ChatBubble_Mood.
  engine::Resources::AddTemplate("Import/ChatBubble/ChatBubble", bubble("plain"));
  engine::Resources::AddTemplate("Import/ChatBubble/ChatBubble_Mood", bubble("mood"));
  engine::GameObject* parent = engine::GameObject::Create("Parent");

  ChatBubble* plain = ImportExtensions::创建<ChatBubble>(parent->transform());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->gameObject()->name, "plain");
  EXPECT_EQ(plain->transform()->parent(), parent->transform());
  ChatBubble* mood = ImportExtensions::创建<ChatBubble>(parent->transform(), "Mood");
  ASSERT_NE(mood, nullptr);
  EXPECT_EQ(mood->gameObject()->name, "mood");
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());

  struct Case {
    std::function<bool()> call;
    std::string errorPart;
  };
  // An unknown suffix such as "Sad" must not fall back to the plain template. "icons//coin" is
  // refused for its empty part, while "icons/coin" is well formed and fails only because nothing
  // is found under Sprite/icons/coin.
  const Case cases[] = {
      {[&] { return ImportExtensions::创建<Marker>(parent->transform()) == nullptr; },
       "找不到资源: Import/Marker/Marker"},
      {[&] { return ImportExtensions::创建<ChatBubble>(parent->transform(), "Sad") == nullptr; },
       "找不到资源: Import/ChatBubble/ChatBubble_Sad"},
      {[&] { return ImportExtensions::创建<ChatBubble>(parent->transform(), "../../Tip") == nullptr; }, "模板后缀无效"},
      {[] { return ResourcesExtensions::LoadImport("") == nullptr; }, "模板名无效"},
      {[] { return ImportExtensions::Load("../ChatBubble") == nullptr; }, "模板名无效"},
      {[] { return ResourcesExtensions::LoadSprite("../../etc/passwd") == nullptr; }, "图片路径无效"},
      {[] { return ResourcesExtensions::LoadSprite("/etc/passwd") == nullptr; }, "图片路径无效"},
      {[] { return ResourcesExtensions::LoadSprite("icons//coin") == nullptr; }, "图片路径无效"},
      {[] { return ResourcesExtensions::LoadSprite("icons/coin") == nullptr; }, "找不到资源: Sprite/icons/coin"},
  };
  for (const Case& c : cases) {
    log->Clear();
    EXPECT_TRUE(c.call()) << c.errorPart;
    EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, c.errorPart)) << c.errorPart;
  }
  engine::Resources::Remove("Import/ChatBubble/ChatBubble");
  engine::Resources::Remove("Import/ChatBubble/ChatBubble_Mood");
}

// ---------------------------------------------------------------------------------------------
// The development map file

TEST_F(JsonToolsTest, TheMapIsSavedEncryptedOnlyWhereItsFileExists) {
  const fs::path before = fs::current_path();
  // Save writes to the relative path Assets/Map/test, so the working directory moves into the
  // temporary folder. It is process-wide and goes back before the fixture deletes that folder.
  fs::current_path(folder);
  AssetsPath::Save(Level{4, "图"});
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "保存地图失败,地图路径不存在!"));
  // The first save makes the folder but not the file: the missing file is what holds the save
  // back.
  EXPECT_TRUE(fs::is_directory("Assets/Map"));
  EXPECT_FALSE(fs::exists("Assets/Map/test"));

  testsupport::WriteFile("Assets/Map/test", "old");
  log->Clear();
  AssetsPath::Save(Level{4, "图"});
  EXPECT_TRUE(log->Contains(LogLevel::Info, "地图[]保存成功!"));
  EXPECT_EQ(Json::ConductDecryption(testsupport::ReadFile("Assets/Map/test")), R"({"ID":4,"Name":"图"})");
  EXPECT_EQ(AssetsPath::GetScriptPath("Level", ".cs"), "");
  fs::current_path(before);
}

}  // namespace
