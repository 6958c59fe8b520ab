// The shell through the runner, as a player meets it: from nothing through the splash and the
// loading panel to a live lobby, and from the lobby's 道 to a run that starts only when the panel
// closes. Times are game seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunTiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One run with UI dumps at the given times, each keyed by path.
struct ShellRun {
  int status = -1;
  std::string output, log;
  std::map<double, json> dumps;

  bool Has(double t, const std::string& path) const { return dumps.at(t).contains(path); }
  const json& At(double t, const std::string& path) const { return dumps.at(t).at(path); }
};

ShellRun Play(std::vector<std::string> args, const std::vector<double>& times, const std::string& script = "") {
  const std::string dir = testsupport::MakeTempDir("tiles-shell");
  std::vector<std::string> all{"--headless", "--data-dir", dir + "/data", "--log", dir + "/log.txt"};
  all.insert(all.end(), args.begin(), args.end());
  if (!script.empty()) {
    testsupport::WriteFile(dir + "/script.txt", script);
    all.insert(all.end(), {"--script", dir + "/script.txt"});
  }
  for (double t : times)
    all.insert(all.end(), {"--dump-ui", std::to_string(t) + ":" + dir + "/" + std::to_string(t) + ".json"});
  const auto r = testsupport::RunTiles(all);
  ShellRun run;
  run.status = r.status;
  run.output = r.output;
  run.log = testsupport::ReadFile(dir + "/log.txt");
  for (double t : times) {
    json byPath = json::object();
    const std::string file = dir + "/" + std::to_string(t) + ".json";
    if (fs::exists(file))
      for (const auto& e : json::parse(testsupport::ReadFile(file))) byPath[e["path"].get<std::string>()] = e;
    run.dumps[t] = byPath;
  }
  fs::remove_all(dir);
  return run;
}

TEST(BlackboxShell, FromNothingThroughTheSplashAndThePanelToALiveLobby) {
  // 60 fixed steps (1.2 s), the notice (2.5 s), two seals (2.75 s each): the panel from 9.2 s, for
  // at least 100 fixed steps (2 s). The same game times at either frame rate.
  for (const char* dt : {"0.02", "0.1"}) {
    SCOPED_TRACE(dt);
    const ShellRun run = Play({"--dt", dt, "--seconds", "12.2"}, {1.1, 2.7, 5.0, 9.0, 9.8, 12.1});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.At(1.1, "Canvas/Safe/Notice")["alpha"], 0);  // still settling
    EXPECT_GT(run.At(2.7, "Canvas/Safe/Notice")["alpha"].get<double>(), 0.5);
    EXPECT_EQ(run.At(5.0, "Canvas/Safe/Notice")["alpha"], 0);
    EXPECT_EQ(run.At(5.0, "Canvas/Safe/Logo")["sprite"], "墨白出品");
    EXPECT_GT(run.At(5.0, "Canvas/Safe/Logo")["alpha"].get<double>(), 0.5);
    EXPECT_EQ(run.At(9.0, "Canvas/Safe/Logo")["sprite"], "道空悟");
    EXPECT_FALSE(run.Has(9.0, "Global/LoadPlane"));
    // Under the panel the lobby is already built, and takes no tap.
    ASSERT_TRUE(run.Has(9.8, "Global/LoadPlane"));
    EXPECT_TRUE(run.At(9.8, "Global/LoadPlane/Backdrop")["raycast"].get<bool>());
    EXPECT_LT(run.At(9.8, "Global/LoadPlane/加载进度条")["value"].get<double>(), 100);
    ASSERT_TRUE(run.Has(9.8, "Canvas/Lobby/道"));
    EXPECT_FALSE(run.At(9.8, "Canvas/Lobby/道")["raycast"].get<bool>());
    EXPECT_FALSE(run.Has(12.1, "Global/LoadPlane"));
    EXPECT_TRUE(run.At(12.1, "Canvas/Lobby/道")["raycast"].get<bool>());
    // Silent: nothing was playing when the first load stopped the music.
    EXPECT_NE(run.log.find("W 停止播放音乐: \n"), std::string::npos);
    EXPECT_NE(run.log.find("W 实际场景加载完成"), std::string::npos);
  }
}

TEST(BlackboxShell, TheRunStartsOnlyWhenThePanelCloses) {
  const ShellRun run = Play({"--dt", "0.05", "--seconds", "15.5", "--autoplay", "6"}, {12.6, 13.5, 15.4},
                            "12.1 click 540 700\n");
  ASSERT_EQ(run.status, 0) << run.output;
  // The game scene is in, its run waits under the panel: the clock has not started.
  ASSERT_TRUE(run.Has(13.5, "Global/LoadPlane"));
  ASSERT_TRUE(run.Has(13.5, "Canvas/HUD/topRightTimeText"));
  const std::string waiting = run.At(13.5, "Canvas/HUD/topRightTimeText")["text"];
  EXPECT_TRUE(waiting.empty() || waiting == "0.0s") << waiting;
  EXPECT_FALSE(run.Has(15.4, "Global/LoadPlane"));
  const std::string running = run.At(15.4, "Canvas/HUD/topRightTimeText")["text"];
  EXPECT_GT(std::stod(running), 0) << running;
  EXPECT_NE(run.log.find("I 游戏模式:道"), std::string::npos);
}

TEST(BlackboxShell, ScreenFactsReachTheSplash) {
  const ShellRun run = Play({"--dt", "0.1", "--seconds", "0.6", "--screen", "1600x720", "--safe-area", "0,0,1600,640"},
                            {0.5});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string line = run.At(0.5, "Canvas/Safe/ClientInfo")["text"];
  EXPECT_NE(line.find("_1600x720_60hz_"), std::string::npos) << line;
  // The safe area lost 80 pixels at the top: all of them come off the splash's frame, at the top
  // edge, and what the splash shows stands inside it. (Halved, as the insets once were, they left
  // the top of the content under the notch.) The portrait keeps to 3:4 in the wide screen's middle.
  const json& frame = run.At(0.5, "Canvas/SafeArea")["rect"];
  EXPECT_NEAR(frame[1].get<double>(), 80, 0.5);
  EXPECT_NEAR(frame[1].get<double>() + frame[3].get<double>(), 720, 0.5);
  EXPECT_NEAR(frame[2].get<double>(), 640 * 0.75, 0.5);
  EXPECT_NEAR(frame[0].get<double>() + frame[2].get<double>() / 2, 800, 0.5);
  const json& client = run.At(0.5, "Canvas/Safe/ClientInfo")["rect"];
  EXPECT_GE(client[1].get<double>(), frame[1].get<double>());
  EXPECT_LE(client[1].get<double>() + client[3].get<double>(), 720.5);
}

TEST(BlackboxShell, ASafeAreaWithoutHeightIsTheWholeScreenWithOneWarning) {
  const ShellRun run = Play({"--dt", "0.1", "--seconds", "0.6", "--safe-area", "0,960,1080,0"}, {0.5});
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t warnings = 0;
  for (std::size_t at = run.log.find("W Screen: the safe area"); at != std::string::npos;
       at = run.log.find("W Screen: the safe area", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << run.log;
  const json& frame = run.At(0.5, "Canvas/SafeArea")["rect"];
  EXPECT_EQ(frame, json::array({0, 0, 1080, 1920}));
}

TEST(BlackboxShell, ScreensOfExtremeShapesShowEveryScenePlacedWithOneWarning) {
  for (const char* screen : {"1x16384", "16384x1"})
    for (const char* scene : {"StartScene", "MainScene", "GameScene", "ToolkitScene"}) {
      SCOPED_TRACE(std::string(screen) + " " + scene);
      const ShellRun run = Play({"--dt", "0.1", "--seconds", "1", "--screen", screen, "--scene", scene}, {0.9});
      ASSERT_EQ(run.status, 0) << run.output;
      std::size_t warnings = 0;
      for (std::size_t at = run.log.find("过于狭长"); at != std::string::npos; at = run.log.find("过于狭长", at + 1))
        ++warnings;
      EXPECT_EQ(warnings, 1u) << run.log;
      // The design, however small, stands whole in the middle of the screen, every number finite.
      const json& dump = run.dumps.at(0.9);
      ASSERT_FALSE(dump.empty());
      const int w = std::stoi(screen), h = std::stoi(std::string(screen).substr(std::string(screen).find('x') + 1));
      for (const auto& [path, e] : dump.items())
        for (const auto& v : e["rect"]) ASSERT_TRUE(v.is_number()) << path;
      const std::string canvas = std::string(scene) == "ToolkitScene" ? "ToolkitCanvas" : "Canvas";
      const json& frame = run.At(0.9, canvas + "/SafeArea")["rect"];
      EXPECT_GE(frame[0].get<double>(), -0.01);
      EXPECT_GE(frame[1].get<double>(), -0.01);
      EXPECT_LE(frame[0].get<double>() + frame[2].get<double>(), w + 0.01);
      EXPECT_LE(frame[1].get<double>() + frame[3].get<double>(), h + 0.01);
      EXPECT_GT(frame[2].get<double>() * frame[3].get<double>(), 0);
    }
}

}  // namespace
