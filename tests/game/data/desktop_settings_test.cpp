// The desktop settings file: a sound file is taken as written, anything else costs the defaults and
// one warning, and the next change writes a sound file in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/data/DesktopSettings.h"
#include "support/SaveTestSupport.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

struct DesktopSettingsTest : savetest::DataFolderTest {
  engine::ScopedLogCapture log;
  void TearDown() override {
    DesktopSettings::Reset();
    DataFolderTest::TearDown();
  }
  std::string File() const { return DesktopSettings::Path(); }
  int Warnings() {
    int n = 0;
    for (const auto& e : log.sink().Entries()) n += e.level == LogLevel::Warning;
    return n;
  }
};

TEST_F(DesktopSettingsTest, ASoundFileIsTakenWithItsKeysInSdlsOwnSpelling) {
  DesktopSettings::Load();  // no file yet: the defaults, silently
  EXPECT_EQ(DesktopSettings::Current(), DesktopSettings{});
  EXPECT_EQ(Warnings(), 0);
  savetest::WriteBytes(File(), R"({"lanes": ["A", "s", "Keypad 5", "left"], "reducedMotion": true})");
  DesktopSettings::Load();
  const DesktopSettings& s = DesktopSettings::Current();
  EXPECT_EQ(s.lanes, (std::array<std::string, 4>{"a", "s", "keypad 5", "left"}));
  EXPECT_TRUE(s.reducedMotion);
  EXPECT_TRUE(s.ghost);  // a field the file leaves out keeps its default
  EXPECT_EQ(Warnings(), 0);
}

// Whatever stands at the file's name that is not a sound file: the default keys and calm motion
// off, one warning line, no crash; and the next change writes a sound file there, leaving what a
// link pointed to untouched.
TEST_F(DesktopSettingsTest, ABadFileIsTheDefaultsOneWarningAndRewrittenOnTheNextChange) {
  const std::string elsewhere = root + "/elsewhere.json";
  const std::string good = R"({"lanes": ["a", "s", "k", "l"], "reducedMotion": true})";
  struct Case {
    const char* what;
    std::string text;  // written at the file's name, unless `link` or `folder`
    bool link = false;
    bool folder = false;
  };
  const Case cases[] = {
      {"an unknown key", R"({"lanes": ["d", "f", "j", "no such key"]})"},
      {"a key twice", R"({"lanes": ["d", "f", "j", "d"]})"},
      {"one key in two spellings", R"({"lanes": ["d", "f", "J", "j"]})"},
      {"an empty name", R"({"lanes": ["", "f", "j", "k"]})"},
      {"a very long name", R"({"lanes": ["d", "f", "j", ")" + std::string(5000, 'k') + R"("]})"},
      {"a name with a control character", "{\"lanes\": [\"d\", \"f\", \"j\", \"k\\u0007\"]}"},
      {"a key the game keeps for itself", R"({"lanes": ["escape", "f", "j", "k"]})"},
      {"three lanes", R"({"lanes": ["d", "f", "j"]})"},
      {"lanes that are no list", R"({"lanes": "dfjk", "reducedMotion": true})"},
      {"a damaged file", R"({"lanes": ["a", "s", )"},
      {"not text at all", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
      {"a huge file", R"({"lanes": ["a", "s", "k", "l"], "pad": ")" + std::string(200000, 'x') + R"("})"},
      {"a link to a sound file", good, true},
      {"a folder", "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(File(), ec);
    if (c.link) {
      savetest::WriteBytes(elsewhere, c.text);
      fs::create_symlink(elsewhere, File());
    } else if (c.folder) {
      fs::create_directories(File() + "/inside");
    } else {
      savetest::WriteBytes(File(), c.text);
    }
    log.sink().Clear();
    DesktopSettings::Load();
    EXPECT_EQ(DesktopSettings::Current(), DesktopSettings{});
    EXPECT_EQ(Warnings(), 1);
    if (c.folder) continue;  // nothing can be written over a folder; the change holds for the run
    DesktopSettings next;
    next.lanes = {"q", "w", "o", "p"};
    EXPECT_TRUE(DesktopSettings::Change(next));
    EXPECT_FALSE(fs::is_symlink(File()));
    DesktopSettings::Load();
    EXPECT_EQ(DesktopSettings::Current(), next);
    EXPECT_EQ(Warnings(), 1);  // the file written is a sound one
    if (c.link) { EXPECT_EQ(savetest::ReadBytes(elsewhere), good); }
  }
}

TEST(DesktopLaneKeys, KnownKeysTheGameDoesNotKeep) {
  const struct {
    const char* name;
    bool lane;
  } cases[] = {{"d", true},          {"D", true},       {"left", true}, {"keypad 4", true}, {";", true},
               {"left shift", true}, {"escape", false}, {"tab", false}, {"return", false},  {"space", false},
               {"r", false},         {"f11", false},    {"", false},    {"dd", false},      {"no such key", false}};
  for (const auto& c : cases) EXPECT_EQ(DesktopSettings::IsLaneKey(c.name), c.lane) << c.name;
  EXPECT_EQ(DesktopSettings::LaneName("Keypad 4"), "keypad 4");
  EXPECT_EQ(DesktopSettings::LaneName("K"), "k");
  EXPECT_TRUE(DesktopSettings::AreLanes({"d", "f", "j", "k"}));
  EXPECT_FALSE(DesktopSettings::AreLanes({"d", "f", "j", "D"}));
}

}  // namespace
