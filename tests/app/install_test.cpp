// Black-box tests of an install: `cmake --install` of this build into a temporary prefix, then the
// installed runner started from elsewhere, as a player's desktop starts it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "game/audio/SoundSet.h"
#include "support/RunTiles.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunProgram;

namespace {

uint32_t BigEndian(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Every line of the log that warns or errs, for the message of a failed check.
std::string Complaints(const std::string& log) {
  std::istringstream in(log);
  std::string line, out;
  while (std::getline(in, line))
    if (line.starts_with("W ") || line.starts_with("E ")) out += line + "\n";
  return out;
}

struct Install : ::testing::Test {
  fs::path prefix = testsupport::MakeTempDir("tiles-prefix");
  fs::path elsewhere = testsupport::MakeTempDir("tiles-elsewhere");
  void SetUp() override {
    const auto r = RunProgram(TILES_CMAKE, {"--install", TILES_BUILD_DIR, "--prefix", prefix.string()}, {}, {}, 300);
    ASSERT_EQ(r.status, 0) << r.output;
  }
  void TearDown() override {
    fs::remove_all(prefix);
    fs::remove_all(elsewhere);
  }
  // A short headless run of `exe` started in `elsewhere`; its log.
  std::string Play(const fs::path& exe) {
    const std::string log = (elsewhere / "log.txt").string();
    const auto r = RunProgram(
        exe.string(), {"--headless", "--frames=60", "--data-dir", (elsewhere / "data").string(), "--log=" + log},
        elsewhere.string());
    EXPECT_EQ(r.status, 0) << r.output;
    return ReadFile(log);
  }
};

}  // namespace

TEST_F(Install, PutsTheRunnerItsSoundsAndItsDesktopFilesUnderThePrefix) {
  EXPECT_TRUE(fs::exists(prefix / "bin/tiles"));
  for (const auto& f : sounds::kSoundSet)
    EXPECT_TRUE(fs::exists(prefix / "share/tiles/audio" / f.fileName)) << f.fileName;
  EXPECT_FALSE(fs::exists(prefix / "share/tiles/audio/.stamp"));

  const std::string entry = ReadFile((prefix / "share/applications/tiles.desktop").string());
  for (const char* line :
       {"[Desktop Entry]", "\nType=Application\n", "\nExec=tiles\n", "\nIcon=tiles\n", "\nName=道空悟\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const std::string png = ReadFile(
        (prefix / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps/tiles.png")
            .string());
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian(png, 16), static_cast<uint32_t>(size));
    EXPECT_EQ(BigEndian(png, 20), static_cast<uint32_t>(size));
  }
  EXPECT_TRUE(ReadFile((prefix / "share/man/man6/tiles.6").string()).starts_with(".TH TILES 6"));
  EXPECT_NE(ReadFile((prefix / "share/doc/tiles/LICENSE").string()).find("MIT License"), std::string::npos);

  const auto version = RunProgram((prefix / "bin/tiles").string(), {"--version"}, elsewhere.string());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("tiles ") + TILES_VERSION + "\n");
}

TEST_F(Install, TheInstalledGameFindsItsSoundsFromAnotherFolder) {
  const std::string log = Play(prefix / "bin/tiles");
  EXPECT_NE(log.find("I Assets: " + (prefix / "share/tiles").string() + "\n"), std::string::npos) << log;
  // A sound that cannot be read warns with its file's name; a missing clip warns that it is missing.
  for (const char* missing : {".wav", "不存在", "No game assets"})
    EXPECT_EQ(Complaints(log).find(missing), std::string::npos) << Complaints(log);

  // A runner copied away from its assets falls back to the build's own, as the developer build does.
  fs::create_directories(elsewhere / "bin");
  fs::copy_file(prefix / "bin/tiles", elsewhere / "bin/tiles");
  EXPECT_NE(Play(elsewhere / "bin/tiles").find(std::string("I Assets: ") + TILES_BUILD_DIR + "/assets\n"),
            std::string::npos);
}

// Nowhere to be found: the game still runs, silent, and says where it looked.
TEST(Assets, MissingAssetsAreNamedWithTheFoldersLookedIn) {
  const std::string dir = testsupport::MakeTempDir();
  const auto r = RunProgram(TILES_RUNNER, {"--headless", "--frames", "5", "--data-dir", dir}, {},
                            {{"TILES_ASSETS", dir + "/no-such-assets"}});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("No game assets found, so the game is silent; looked in: " + dir + "/no-such-assets"),
            std::string::npos)
      << r.output;
  fs::remove_all(dir);
}
