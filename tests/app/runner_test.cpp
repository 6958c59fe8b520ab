// Black-box tests of the `tiles` runner's command line.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "support/RunTiles.h"

using testsupport::RunTiles;

namespace fs = std::filesystem;

TEST(RunnerOptions, BadFlagsAreOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "abc"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--dt", "-1"}, "--dt"},
      {{"--seconds", "1x"}, "--seconds"},
      {{"--seed", "-3"}, "--seed"},
      {{"--screenshot", "soon:x.png"}, "--screenshot"},
      {{"--dump-ui", "nofile"}, "--dump-ui"},
      {{"--mode", "风"}, "--mode"},
      {{"--autoplay", "0"}, "--autoplay"},
      {{"--autoplay", "fast"}, "--autoplay"},
      {{"--autoplay", "8:miss=x"}, "--autoplay"},
      {{"--frames", "3", "--seconds", "1"}, "together"},
      {{"--ads", "error:abc"}, "--ads"},
      {{"--ads", "sometimes"}, "--ads"},
      {{"--screen", "0x0"}, "--screen"},
      {{"--screen", "1600"}, "--screen"},
      {{"--screen", "1600x-720"}, "--screen"},
      {{"--safe-area", "0,0,1080"}, "--safe-area"},
      {{"--safe-area", "0,100,1080,1900"}, "outside"},
      {{"--screen", "1600x720", "--safe-area", "0,0,1080,1920"}, "outside"},
      {{"--frames=abc"}, "--frames: 'abc'"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--phone=1"}, "--phone takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"--verify"}, "--verify needs a value"},
      {{"--verify="}, "--verify needs a run log file"},
      {{"--verify", "a.json", "--replay", "b.json"}, "cannot be used together"},
      {{"--replay", "a.json", "--scene", "MainScene"}, "--scene must be GameScene"},
      {{"--replay", "a.json", "--mode", "道"}, "from its log"},
      {{"--replay", "a.json", "--time", "8"}, "from its log"},
      {{"--replay", "a.json", "--autoplay", "5"}, "--autoplay does not go with it"},
  };
  for (const auto& c : cases) {
    const auto p = app::ParseOptions(c.args);
    EXPECT_NE(p.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos);
  }
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--frames", "nope"},
                                              {"--ads", "error:abc"},
                                              {"--screen", "0x0"},
                                              {"--safe-area", "0,0,2000,10"}}) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), bad.begin(), bad.end());
    const auto r = RunTiles(args);
    EXPECT_EQ(r.status, 2) << bad[0];
    EXPECT_NE(r.output.find(bad[0]), std::string::npos) << r.output;
  }
}

// A value echoed back in an error is a short excerpt with its control characters escaped: a
// 100 KB value is not a 100 KB line, a line feed does not split the line, an escape sequence does
// not reach the terminal. Whatever was given, the error is one line of at most 300 bytes.
TEST(RunnerOptions, OutsideTextInAnErrorIsAShortLineWithItsControlsEscaped) {
  const std::string huge(100000, 'r');
  const std::vector<std::vector<std::string>> bad = {
      {"--ads", huge},
      {"--ads", "reward\nE forged line"},
      {"--ads", "error:\x1b[31m"},
      {"--frames", huge + "\n"},
      {"--mode", "\r\x1b]0;title\x07"},
      {"--screenshot", huge},
      {"--autoplay", "8:miss=" + huge},
      {"--screen", "1x\n1"},
      {"--" + huge},
      {"--bogus\x1b[2J"},
  };
  for (const std::vector<std::string>& args : bad) {
    const std::string error = app::ParseOptions(args).error;
    SCOPED_TRACE(error.substr(0, 80));
    ASSERT_FALSE(error.empty());
    EXPECT_LE(error.size(), 300u);
    EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](char c) { return c >= 0 && c < 0x20; }));
  }
  EXPECT_EQ(app::ParseOptions({"--ads", "reward\nE forged"}).error,
            "--ads: 'reward\\nE forged' is not reward, error:CODE, invalid, videoerror or twice");
  EXPECT_EQ(app::ParseOptions({"--ads", huge}).error,
            "--ads: '" + huge.substr(0, 60) + "...' is not reward, error:CODE, invalid, videoerror or twice");

  // From outside: the runner's one line on stderr, status 2.
  const auto r = RunTiles({"--headless", "--ads", "x\ny\x1b[31m" + huge});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output.substr(0, 400);
  EXPECT_LE(r.output.size(), 301u);
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
}

// Each side may be as long as a texture (16384 x 1 and 1 x 16384 are shapes worth trying), but a
// screen of more than 8192 x 8192 in area is refused: every frame is drawn at the full size.
TEST(RunnerOptions, TheScreensAreaIsBounded) {
  for (const char* fine : {"16384x1", "1x16384", "8192x8192", "16384x4096", "4096x16384"})
    EXPECT_EQ(app::ParseOptions({"--screen", fine}).error, "") << fine;
  for (const char* big : {"8193x8192", "16384x16384", "16384x4097"}) {
    const std::string error = app::ParseOptions({"--screen", big}).error;
    EXPECT_NE(error.find("more than the 67108864 (8192 x 8192)"), std::string::npos) << error;
  }
  EXPECT_EQ(app::ParseOptions({"--screen", "16384x16384"}).error,
            "--screen: 16384x16384 is 268435456 pixels, more than the 67108864 (8192 x 8192) a screen may have");
  EXPECT_NE(app::ParseOptions({"--screen", "16385x1"}).error.find("from 1 to 16384 pixels"), std::string::npos);
}

TEST(RunnerOptions, GoodFlagsParse) {
  const auto p = app::ParseOptions({"--headless", "--dt", "0.02", "--seconds", "8", "--seed", "7", "--mode", "悟",
                                    "--target", "30", "--time", "8", "--autoplay", "8:miss=3", "--screenshot",
                                    "1.5:a.png", "--screenshot", "end:b.png"});
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(*p.options.mode, 2);
  EXPECT_EQ(p.options.autoplay->missAt, 3);
  EXPECT_DOUBLE_EQ(p.options.autoplay->rate, 8);
  ASSERT_EQ(p.options.screenshots.size(), 2u);
  EXPECT_DOUBLE_EQ(p.options.screenshots[0].time, 1.5);
  EXPECT_TRUE(p.options.screenshots[1].atEnd);
  const auto screen = app::ParseOptions(
      {"--phone", "--ads", "error:40020", "--screen", "1600x720", "--safe-area", "0,40,1600,640"});
  ASSERT_EQ(screen.error, "");
  EXPECT_TRUE(screen.options.phone);
  EXPECT_EQ(screen.options.ads->errorCode, 40020);
  EXPECT_EQ(*screen.options.screen, (std::pair{1600, 720}));
  EXPECT_FLOAT_EQ(screen.options.safeArea->yMax(), 680);
  // A number outside 0–2 is a mode that never meets its target, not a command-line error.
  EXPECT_EQ(*app::ParseOptions({"--mode", "7"}).options.mode, 7);

  // --flag=value is --flag value, for every flag; the value keeps any further '='.
  const auto eq = app::ParseOptions({"--dt=0.02", "--seconds=8", "--seed=7", "--mode=悟", "--target=30", "--time=8",
                                     "--autoplay=8:miss=3", "--screenshot=1.5:a.png", "--dump-ui=end:b=c.json",
                                     "--data-dir=d", "--scene=GameScene", "--script=s=1.txt", "--log=l.txt",
                                     "--ads=error:40020", "--screen=1600x720", "--safe-area=0,40,1600,640"});
  ASSERT_EQ(eq.error, "");
  EXPECT_DOUBLE_EQ(*eq.options.dt, 0.02);
  EXPECT_DOUBLE_EQ(*eq.options.seconds, 8);
  EXPECT_EQ(*eq.options.seed, 7u);
  EXPECT_EQ(*eq.options.mode, 2);
  EXPECT_EQ(*eq.options.target, 30);
  EXPECT_DOUBLE_EQ(*eq.options.timeLimit, 8);
  EXPECT_EQ(eq.options.autoplay->missAt, 3);
  EXPECT_DOUBLE_EQ(eq.options.screenshots.at(0).time, 1.5);
  EXPECT_EQ(eq.options.dumps.at(0).file, "b=c.json");
  EXPECT_EQ(*eq.options.dataDir, "d");
  EXPECT_EQ(*eq.options.scene, "GameScene");
  EXPECT_EQ(*eq.options.script, "s=1.txt");
  EXPECT_EQ(*eq.options.logFile, "l.txt");
  EXPECT_EQ(eq.options.ads->errorCode, 40020);
  EXPECT_EQ(*eq.options.screen, (std::pair{1600, 720}));
  EXPECT_FLOAT_EQ(eq.options.safeArea->yMax(), 680);
  EXPECT_TRUE(app::ParseOptions({"--version"}).options.version);
  const auto version = RunTiles({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("tiles ") + TILES_VERSION + "\n");
}

TEST(RunnerScript, MalformedLineNamesItsNumber) {
  const auto ok = app::ParseScript("# taps\n0.5 click 10 20\n0.1 touch 2 began 5 5\n\n1 key space\n2 wheel -1\n",
                                   "s.txt");
  ASSERT_EQ(ok.error, "");
  ASSERT_EQ(ok.events.size(), 4u);
  EXPECT_EQ(ok.events[0].kind, app::ScriptEvent::Kind::TouchBegan);  // sorted by time
  const std::vector<std::pair<std::string, int>> bad = {
      {"0 click 10\n", 1},   {"0 click 1 2\nx down 1 2\n", 2},
      {"0 down 1 two\n", 1}, {"0 touch 1 pressed 1 2\n", 1},
      {"0 jump 1 2\n", 1},   {"-1 move 1 2\n", 1},
      {"1 wheel\n", 1},
  };
  for (auto& [text, line] : bad) {
    const auto p = app::ParseScript(text, "s.txt");
    EXPECT_NE(p.error.find("s.txt:" + std::to_string(line) + ":"), std::string::npos) << p.error;
  }
  // A line is quoted by its first 80 bytes at most and a word of it by 40, never cut inside a
  // character, so the error stays a short line however long the script's line is.
  std::string word;
  for (int i = 0; i < 1000; ++i) word += "道";
  const std::string longLine = "0 " + word;
  const auto cut = app::ParseScript("0 click 1 2\n" + longLine + "\n", "s.txt");
  EXPECT_EQ(cut.error, "s.txt:2: unknown event '" + word.substr(0, 39) + "...': '" + longLine.substr(0, 80) + "...'");
  // Control characters of the script reach the terminal as escapes, never as themselves.
  const auto raw = app::ParseScript("0 \x1b]0;title\x07 1 2\r\n", "s\n.txt");
  EXPECT_EQ(raw.error, "s\\n.txt:1: unknown event '\\x1b]0;title\\x07': '0 \\x1b]0;title\\x07 1 2'");

  const std::string dir = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/s.txt", "0 click 1 2\n0.1 down one 2\n");
  const auto r = RunTiles({"--headless", "--frames", "2", "--script", dir + "/s.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(":2:"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

// Only a plain file of sensible size is read as a script. Anything else is one line and status 2,
// at once: no reading without end, no waiting for a writer that never comes.
TEST(RunnerScript, ScriptMustBeAPlainFileOfSensibleSize) {
  const std::string dir = testsupport::MakeTempDir();
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  fs::create_directories(dir + "/folder");
  testsupport::WriteFile(dir + "/huge.txt", "");
  fs::resize_file(dir + "/huge.txt", app::kMaxScriptBytes + 1);  // sparse: nothing is really written
  struct Case {
    std::string path;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"/dev/zero", "is not a regular file"},
      {dir + "/folder", "is not a regular file"},
      {dir + "/pipe", "is not a regular file"},
      {dir + "/huge.txt", "is larger than 64 MB"},
      {dir + "/none.txt", "cannot read the script file"},
  };
  for (const Case& c : cases) {
    const auto r = RunTiles({"--headless", "--frames", "2", "--script", c.path}, 60);
    EXPECT_EQ(r.status, 2) << c.path << ": " << r.output;
    EXPECT_NE(r.output.find("tiles: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
  fs::remove_all(dir);
}

TEST(Runner, HeadlessFramesWriteScreenshotAndDump) {
  const std::string dir = testsupport::MakeTempDir();
  const auto r = RunTiles({"--headless", "--data-dir", dir + "/data", "--frames", "5", "--screenshot",
                           "end:" + dir + "/x.png", "--dump-ui", "end:" + dir + "/x.json"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir + "/x.png"));
  EXPECT_TRUE(fs::exists(dir + "/x.json"));
  EXPECT_EQ(testsupport::ReadFile(dir + "/x.png").substr(1, 3), "PNG");
  // A screenshot into a missing folder is reported, not a crash.
  const auto bad = RunTiles({"--headless", "--frames", "2", "--screenshot", "end:" + dir + "/no/such/x.png"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("screenshot"), std::string::npos) << bad.output;
  fs::remove_all(dir);
}

// A relative data folder is the one under the working folder, whatever the save paths add to it:
// nothing is made inside it twice (DATA/DATA/Save) and a ".." makes no folder beside it.
// The window build with no display to show it on stops at once with one line, and the data folder
// is left as it was: nothing started, so nothing was saved.
TEST(Runner, WithoutADisplayTheWindowBuildStopsWithOneLine) {
  const std::string dir = testsupport::MakeTempDir();
  const testsupport::Env noDisplay{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
  const auto r = testsupport::RunProgram(TILES_RUNNER, {"--data-dir", dir + "/data", "--frames", "5"}, {}, noDisplay);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir + "/data/Save")) << r.output;
  fs::remove_all(dir);
}

TEST(Runner, RelativeDataFolderIsTakenFromTheWorkingFolder) {
  const std::string dir = testsupport::MakeTempDir();
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  struct Back {
    fs::path to;
    ~Back() { fs::current_path(to); }
  } back{before};
  const std::string here = fs::current_path().string();
  for (const char* flag : {"data", "away/../data/"}) {
    SCOPED_TRACE(flag);
    fs::remove_all(here + "/data");
    const auto r = RunTiles({"--headless", "--data-dir", flag, "--frames", "5", "--log", "log.txt"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(testsupport::ReadFile("log.txt").find("存档文件地址:" + here + "/data/Save/FileData.json"),
              std::string::npos);
    std::vector<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(here))
      if (e.is_directory()) made.push_back(fs::relative(e.path(), here).string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"data", "data/Save", "data/Save/FileData"}));
  }
  fs::remove_all(dir);
}

TEST(Runner, TerminationSignalsShutDownCleanly) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const std::string dir = testsupport::MakeTempDir();
    // No stop condition: only the signal ends this run, sent once the first archive is written;
    // the exit save proves every OnDestroy ran.
    const auto r = testsupport::RunTilesAndSignal({"--headless", "--data-dir", dir, "--log", dir + "/log.txt"}, sig,
                                                  "保存数据成功");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string log = testsupport::ReadFile(dir + "/log.txt");
    int saves = 0;
    for (auto at = log.find("保存数据成功"); at != std::string::npos; at = log.find("保存数据成功", at + 1)) ++saves;
    EXPECT_EQ(saves, 2) << log;  // the first archive at start, the exit save at the end
    fs::remove_all(dir);
  }
}

// A frame that never ends would hold the first signal back for ever: a second one ends the run at
// once, with one line, and leaves every file on disk whole (each save is a rename of a whole file).
TEST(Runner, ASecondStopSignalEndsTheRunAtOnce) {
  const std::string dir = testsupport::MakeTempDir();
  // Both arrive together, so the first has no frame end to be answered at before the second.
  const auto r = testsupport::RunTilesAndSignalTogether({"--headless", "--data-dir", dir, "--log", dir + "/log.txt"},
                                                        {SIGTERM, SIGINT}, "保存数据成功");
  EXPECT_TRUE(r.status == 128 + SIGTERM || r.status == 128 + SIGINT) << r.status << " " << r.output;
  EXPECT_NE(r.output.find("tiles: a second stop signal: ending at once, without the exit save\n"), std::string::npos)
      << r.output;
  const std::string log = testsupport::ReadFile(dir + "/log.txt");
  EXPECT_EQ(log.find("保存数据成功"), log.rfind("保存数据成功")) << "no exit save: " << log;
  for (const auto& e : fs::recursive_directory_iterator(dir + "/Save")) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    const std::string text = testsupport::ReadFile(e.path().string());
    EXPECT_EQ(text.substr(0, 1), e.path().filename() == "FileData.json" ? "[" : "{") << e.path();
  }
  fs::remove_all(dir);
}
