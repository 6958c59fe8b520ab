// The toolkit scene through the runner: a scripted drag moves the camera within the map's limits,
// and the camera follows its target again once the return time has passed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "support/RunTiles.h"

namespace fs = std::filesystem;

namespace {

struct Readout {
  double camX = 0, camY = 0, goalX = 0, goalY = 0, fov = 0;
  bool following = false;
};

// The camera line the scene shows: "相机:(x, y) 目标:(x, y)\n跟随:True 视野:60.0".
Readout ReadCamera(const std::string& dumpFile) {
  const auto dump = nlohmann::json::parse(testsupport::ReadFile(dumpFile), nullptr, false);
  for (const auto& e : dump) {
    if (!e.contains("path") || e["path"] != "ToolkitCanvas/CameraReadout") continue;
    const std::string text = e.value("text", "");
    static const std::regex re(
        R"(相机:\((-?[0-9.]+), (-?[0-9.]+)\) 目标:\((-?[0-9.]+), (-?[0-9.]+)\)\n跟随:(True|False) 视野:([0-9.]+))");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(text, m, re)) << text;
    if (m.size() != 7) return {};
    return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[6]), m[5] == "True"};
  }
  ADD_FAILURE() << "no camera line in " << dumpFile;
  return {};
}

TEST(BlackboxToolkit, ADragMovesTheCameraWithinTheMapAndItReturnsToItsTarget) {
  const std::string dir = testsupport::MakeTempDir();
  // The same gestures by finger and by mouse, so the drag reads them in either control mode (a
  // mouse drag starts after half a second of holding, a finger's at once; both grab the point
  // under the pointer, so both end the same way).
  testsupport::WriteFile(dir + "/drag.txt",
                         "1.0 touch 1 began 500 800\n1.0 down 500 800\n"
                         "1.6 touch 1 moved 800 800\n1.6 move 800 800\n"
                         "1.7 touch 1 moved 900 800\n1.7 move 900 800\n"
                         "2.0 touch 1 ended 900 800\n2.0 up 900 800\n"
                         // Far to the left: the camera would pass the map's right edge.
                         "5.0 touch 2 began 1075 800\n5.0 down 1075 800\n"
                         "5.6 touch 2 moved 400 800\n5.6 move 400 800\n"
                         "5.7 touch 2 moved 5 800\n5.7 move 5 800\n"
                         "6.0 touch 2 ended 5 800\n6.0 up 5 800\n");
  std::vector<std::string> args = {"--headless", "--data-dir",      dir + "/data", "--scene", "ToolkitScene",
                                   "--script",   dir + "/drag.txt", "--seconds",   "9",       "--dt",
                                   "0.04"};
  const char* times[] = {"0.9", "1.9", "3.5", "4.3", "5.9", "7.5", "8.5"};
  for (const char* t : times) {
    args.push_back("--dump-ui");
    args.push_back(std::string(t) + ":" + dir + "/at" + t + ".json");
  }
  const auto run = testsupport::RunTiles(args);
  ASSERT_EQ(run.status, 0) << run.output;
  std::map<std::string, Readout> at;
  for (const char* t : times) at[t] = ReadCamera(dir + "/at" + std::string(t) + ".json");

  // The view: 60° high from ten units, on a 9:16 screen; the map is 30 × 20; 5 % of the view's
  // width stays between its edge and the map's.
  const double viewH = 20 * std::tan(M_PI / 6), viewW = viewH * 1080 / 1920;
  const double maxX = 15 - viewW / 2 - 0.05 * viewW;
  const double pxPerUnit = 1920 / viewH;

  EXPECT_TRUE(at["0.9"].following);
  EXPECT_NEAR(at["0.9"].camX, at["0.9"].goalX, 0.01);
  // 400 pixels to the right: the camera went 400 pixels' worth of map to the left.
  EXPECT_FALSE(at["1.9"].following);
  EXPECT_NEAR(at["0.9"].camX - at["1.9"].camX, 400 / pxPerUnit, 0.3);
  EXPECT_NEAR(at["3.5"].camX, at["1.9"].camX, 0.01);
  EXPECT_NEAR(at["3.5"].camY, at["1.9"].camY, 0.01);
  EXPECT_FALSE(at["3.5"].following);
  // Two seconds after letting go it follows again.
  EXPECT_TRUE(at["4.3"].following);
  EXPECT_NEAR(at["4.3"].camX, at["4.3"].goalX, 0.01);
  EXPECT_NEAR(at["4.3"].camY, at["4.3"].goalY, 0.01);
  // The second drag stops at the map's edge.
  EXPECT_FALSE(at["5.9"].following);
  EXPECT_NEAR(at["5.9"].camX, maxX, 0.01);
  EXPECT_FALSE(at["7.5"].following);
  EXPECT_TRUE(at["8.5"].following);
  EXPECT_NEAR(at["8.5"].camX, at["8.5"].goalX, 0.01);
  for (const auto& [t, r] : at) {
    SCOPED_TRACE(t);
    EXPECT_LE(std::fabs(r.camX), maxX + 0.006);  // the line rounds to two decimals
    EXPECT_LE(std::fabs(r.camY), 10 - viewH * 0.55 + 0.006);
    EXPECT_EQ(r.fov, 60);
  }
  fs::remove_all(dir);
}

// The file page's round trip, with a link planted where its sample goes: the sample is written as
// the records are, so the file the link leads to stays as it was.
TEST(BlackboxToolkit, TheFilePageRoundTripsItsSampleAndWritesThroughNoLink) {
  const std::string dir = testsupport::MakeTempDir();
  fs::create_directories(dir + "/data/Toolkit");
  testsupport::WriteFile(dir + "/outside.bin", "keep");
  fs::create_symlink(dir + "/outside.bin", dir + "/data/Toolkit/样本.bin");
  // The 文件 tab, then its round-trip button.
  testsupport::WriteFile(dir + "/file.txt", "0.5 click 554 1398\n1.0 click 540 1585\n");
  const auto run = testsupport::RunTiles({"--headless", "--data-dir", dir + "/data", "--scene", "ToolkitScene",
                                          "--script", dir + "/file.txt", "--seconds", "4", "--dump-ui",
                                          "end:" + dir + "/end.json"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::string result, progress;
  for (const auto& e : nlohmann::json::parse(testsupport::ReadFile(dir + "/end.json"), nullptr, false)) {
    const std::string path = e.value("path", "");
    if (path.ends_with("文件_ScrollView/Result")) result = e.value("text", "");
    if (path.ends_with("文件_ScrollView/Progress")) progress = e.value("text", "");
  }
  EXPECT_EQ(result, "整个文件: 往返一致\n前 1KB: 往返一致");
  EXPECT_EQ(progress, "1kb加密进度: 100.0%");
  EXPECT_TRUE(testsupport::ReadFile(dir + "/outside.bin") == "keep") << "the sample went through the link";
  EXPECT_FALSE(fs::is_symlink(dir + "/data/Toolkit/样本.bin"));
  EXPECT_EQ(fs::file_size(dir + "/data/Toolkit/样本.bin"), 2'500'000u);
  fs::remove_all(dir);
}

// The toolkit's folder itself a link to a folder outside the data folder: the page writes nothing
// there (the file it holds keeps its bytes, nothing is added), says the sample cannot be written,
// and the run has one error line naming the link.
TEST(BlackboxToolkit, TheFilePageWritesNothingThroughAToolkitFolderLinkedOut) {
  const std::string dir = testsupport::MakeTempDir();
  fs::create_directories(dir + "/data");
  fs::create_directories(dir + "/outside");
  testsupport::WriteFile(dir + "/outside/样本.bin", "keep");
  fs::create_symlink(dir + "/outside", dir + "/data/Toolkit");
  testsupport::WriteFile(dir + "/file.txt", "0.5 click 554 1398\n1.0 click 540 1585\n");
  const auto run = testsupport::RunTiles({"--headless", "--data-dir", dir + "/data", "--scene", "ToolkitScene",
                                          "--script", dir + "/file.txt", "--seconds", "3", "--dump-ui",
                                          "end:" + dir + "/end.json"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::string result;
  for (const auto& e : nlohmann::json::parse(testsupport::ReadFile(dir + "/end.json"), nullptr, false))
    if (e.value("path", "").ends_with("文件_ScrollView/Result")) result = e.value("text", "");
  EXPECT_EQ(result.rfind("样本无法写入: ", 0), 0u) << result;
  std::vector<std::string> outside;
  for (const auto& e : fs::directory_iterator(dir + "/outside")) outside.push_back(e.path().filename().string());
  EXPECT_EQ(outside, std::vector<std::string>{"样本.bin"});
  EXPECT_EQ(testsupport::ReadFile(dir + "/outside/样本.bin"), "keep");
  int errors = 0;
  for (auto at = run.output.find("\nE "); at != std::string::npos; at = run.output.find("\nE ", at + 1)) ++errors;
  EXPECT_EQ(errors, 1) << run.output;
  EXPECT_NE(run.output.find("E 数据文件夹中的 Toolkit 是通向数据文件夹之外的链接"), std::string::npos) << run.output;
  fs::remove_all(dir);
}

TEST(BlackboxToolkit, DevelopmentKeysShowTheFrameRateOverAnySceneAndOpenTheToolkit) {
#ifndef TILES_DEVELOPMENT
  GTEST_SKIP() << "a release build has no development keys";
#endif
  const std::string dir = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/keys.txt", "1.0 key F10\n2.0 key F9\n");
  const auto run = testsupport::RunTiles({"--headless", "--data-dir", dir + "/data", "--scene", "MainScene", "--script",
                                          dir + "/keys.txt", "--seconds", "6", "--dt", "0.04", "--dump-ui",
                                          "1.5:" + dir + "/lobby.json", "--dump-ui", "end:" + dir + "/end.json"});
  ASSERT_EQ(run.status, 0) << run.output;
  auto find = [](const std::string& file, const std::string& path) -> nlohmann::json {
    const auto dump = nlohmann::json::parse(testsupport::ReadFile(file), nullptr, false);
    for (const auto& e : dump)
      if (e.value("path", "") == path) return e;
    return nullptr;
  };
  const auto fps = find(dir + "/lobby.json", "Global/DevTools/Dev Overlay Canvas/FPS");
  ASSERT_FALSE(fps.is_null());
  EXPECT_TRUE(fps.value("text", "").starts_with("垂直同步: False\nFPS: ")) << fps.dump();
  EXPECT_FALSE(find(dir + "/end.json", "ToolkitCanvas/CameraReadout").is_null());
  EXPECT_FALSE(find(dir + "/end.json", "Global/DevTools/Dev Overlay Canvas/FPS").is_null());
  fs::remove_all(dir);
}

}  // namespace
