// Black-box tests of an install: `cmake --install` of this build into a temporary prefix, then the
// installed runner started from elsewhere, as a player's desktop starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

// The game's id: the desktop entry and the software centres' listing are named by it.
constexpr std::string_view kAppId = "io.github.daokongwu.tiles";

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
  // Where the install puts the runner (bin/, or games/ in the Debian package's build).
  fs::path runner = prefix / TILES_INSTALL_BINDIR / "tiles";
  fs::path elsewhere = testsupport::MakeTempDir("tiles-elsewhere");
  void SetUp() override {
    const auto r = RunProgram(TILES_CMAKE, {"--install", TILES_BUILD_DIR, "--prefix", prefix.string()}, {}, {}, 300);
    ASSERT_EQ(r.status, 0) << r.output;
  }
  void TearDown() override {
    fs::remove_all(prefix);
    fs::remove_all(elsewhere);
  }
  // A short headless run of `exe` started in `elsewhere`; its log. The game finds its assets by
  // itself, as on a player's desktop: the suite's own $TILES_ASSETS is cleared for it.
  std::string Play(const fs::path& exe, std::vector<std::string> args = {"--frames=60"}) {
    const std::string log = (elsewhere / "log.txt").string();
    args.insert(args.end(), {"--headless", "--data-dir", (elsewhere / "data").string(), "--log=" + log});
    const auto r = RunProgram(exe.string(), args, elsewhere.string(), {{"TILES_ASSETS", ""}});
    EXPECT_EQ(r.status, 0) << r.output;
    return ReadFile(log);
  }
};

// Bytes under `root`, the runner counted as a package ships it: stripped of its symbols.
[[maybe_unused]] uintmax_t InstalledSize(const fs::path& root, const fs::path& runner) {
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path() != runner) total += e.file_size();
  const fs::path stripped = runner.string() + ".stripped";
  const auto r = RunProgram(TILES_STRIP, {"-o", stripped.string(), runner.string()});
  EXPECT_EQ(r.status, 0) << r.output;
  total += fs::file_size(stripped);
  fs::remove(stripped);
  return total;
}

}  // namespace

TEST_F(Install, PutsTheRunnerItsSoundsAndItsDesktopFilesUnderThePrefix) {
  EXPECT_TRUE(fs::exists(runner));
  // The music as Ogg Vorbis, the effects as WAV; what no scene plays is not there at all.
  std::vector<std::string> sounds;
  for (const auto& e : fs::directory_iterator(prefix / TILES_INSTALL_ASSETS / "audio"))
    sounds.push_back(e.path().filename());
  std::vector<std::string> made;
  for (const auto& f : sounds::kSoundSet)
    if (sounds::IsMade(f)) made.emplace_back(f.fileName);
  std::sort(sounds.begin(), sounds.end());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(sounds, made);
  for (const auto& f : sounds::kSoundSet) {
    if (f.length == sounds::LengthClass::Loop && sounds::IsMade(f)) {
      EXPECT_TRUE(sounds::IsStreamed(f)) << f.fileName;
    }
  }

  const std::string id(kAppId);
  EXPECT_FALSE(fs::exists(prefix / "share/applications/tiles.desktop"));
  const std::string entry = ReadFile((prefix / "share/applications" / (id + ".desktop")).string());
  for (const char* line :
       {"[Desktop Entry]", "\nType=Application\n", "\nExec=tiles\n", "\nIcon=tiles\n", "\nName=道空悟\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  // The listing names the game, the entry it starts from, the command it provides and this version.
  const std::string listing = ReadFile((prefix / "share/metainfo" / (id + ".metainfo.xml")).string());
  for (const std::string& part :
       {"<id>" + id + "</id>", "<launchable type=\"desktop-id\">" + id + ".desktop</launchable>",
        std::string("<binary>tiles</binary>"), std::string("<name>道空悟</name>"),
        std::string("<project_license>MIT</project_license>"), std::string("<content_rating type=\"oars-1.1\""),
        std::string("<release version=\"") + TILES_VERSION + "\""})
    EXPECT_NE(listing.find(part), std::string::npos) << part;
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

  const auto version = RunProgram(runner.string(), {"--version"}, elsewhere.string());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("tiles ") + TILES_VERSION + "\n");
}

TEST_F(Install, TheInstalledGameFindsItsSoundsFromAnotherFolder) {
  const std::string log = Play(runner);
  EXPECT_NE(log.find("I Assets: " + (prefix / TILES_INSTALL_ASSETS).string() + "\n"), std::string::npos) << log;
  // A sound that cannot be read warns with its file's name; a missing clip warns that it is missing.
  for (const char* missing : {".wav", ".ogg", "不存在", "No game assets"})
    EXPECT_EQ(Complaints(log).find(missing), std::string::npos) << Complaints(log);

  // The lobby's and the game's music play from the installed Ogg files.
  const fs::path audio = prefix / TILES_INSTALL_ASSETS / "audio";
  for (const auto& [scene, clip] : {std::pair{"MainScene", "music_lobby"}, std::pair{"GameScene", "music_game"}}) {
    const std::string played = Play(runner, {"--scene", scene, "--frames=30"});
    EXPECT_NE(played.find(std::string("I Audio clip '") + clip + "' streams from " +
                          (audio / (std::string(clip) + ".ogg")).string() + "\n"),
              std::string::npos)
        << played;
    EXPECT_EQ(Complaints(played).find("Audio"), std::string::npos) << Complaints(played);
  }

  // A runner copied away from its assets: a development build falls back to the build's own; a
  // build for others knows no folder of the tree it was built in, and runs silent.
  fs::create_directories(elsewhere / TILES_INSTALL_BINDIR);
  fs::copy_file(runner, elsewhere / TILES_INSTALL_BINDIR / "tiles");
  const std::string away = Play(elsewhere / TILES_INSTALL_BINDIR / "tiles");
#ifdef TILES_DEVELOPMENT
  EXPECT_NE(away.find(std::string("I Assets: ") + TILES_BUILD_DIR + "/assets\n"), std::string::npos) << away;
#else
  EXPECT_NE(away.find("W No game assets found, so the game is silent; looked in: " +
                      (elsewhere / TILES_INSTALL_ASSETS).string() + "\n"),
            std::string::npos)
      << away;
#endif
}

// What a distribution ships: a few megabytes, and a runner that carries no path of the folders it
// was built in (a development build keeps its build folder's assets as a fallback, and the file
// names its debugger needs).
TEST_F(Install, TheInstallIsSmallAndNamesNoFolderOfTheBuild) {
  uintmax_t data = 0;
  for (const auto& e : fs::recursive_directory_iterator(prefix / "share"))
    if (e.is_regular_file()) data += e.file_size();
  EXPECT_LE(data, 2'000'000u);
#if defined(TILES_SANITIZED) || defined(TILES_DEVELOPMENT)
  GTEST_SKIP() << "the size and the paths of a runner built for others are checked in such a build";
#else
  EXPECT_LE(InstalledSize(prefix, runner), 5'000'000u);
  const std::string bytes = ReadFile(runner.string());
  for (const std::string folder : {TILES_SOURCE_DIR, TILES_BUILD_DIR})
    EXPECT_EQ(bytes.find(folder), std::string::npos) << folder;
#endif
}

// A music file replaced by a link or a huge file: silence for it, one warning naming it, and the
// game plays on; a scene asking for that music meets a clip that is not there, as for any file
// that is missing, and says so in its own words.
TEST_F(Install, AnInstalledMusicFileThatIsNoPlainOggIsSilenceWithOneWarning) {
  const fs::path audio = prefix / TILES_INSTALL_ASSETS / "audio";
  fs::rename(audio / "music_lobby.ogg", elsewhere / "music_lobby.ogg");
  fs::create_symlink(elsewhere / "music_lobby.ogg", audio / "music_lobby.ogg");
  fs::resize_file(audio / "music_game.ogg", 100'000'000);  // sparse: nothing is written
  const std::string log = Play(runner, {"--scene", "GameScene", "--frames=30"});
  std::vector<std::string> warnings;
  std::istringstream in(Complaints(log));
  for (std::string line; std::getline(in, line);)
    if (line.find("Audio clip") != std::string::npos) warnings.push_back(line);
  ASSERT_EQ(warnings.size(), 2u) << Complaints(log);
  EXPECT_NE(warnings[0].find((audio / "music_lobby.ogg").string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find((audio / "music_game.ogg").string()), std::string::npos) << warnings[1];
  EXPECT_EQ(log.find("streams from"), std::string::npos) << log;
  EXPECT_NE(log.find("W 音乐不存在!"), std::string::npos) << log;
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
