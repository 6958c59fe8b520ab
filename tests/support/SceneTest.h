#pragma once
// The fixture of suites that start the game's real scenes in process, as the runner's `--scene`
// does: the default font, a 1080 × 1920 screen, every scene registered, a data folder of its own.
// Each suite makes its world; the fixture shuts it down and puts back what the scenes change in
// the process (the phone build, the toolkit's phone flag, the screen).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/scenes/Scenes.h"
#include "game/ui/UIPlatform.h"
#include "support/RunTiles.h"

namespace testsupport {

struct SceneTest : ::testing::Test {
  std::string dir;
  std::unique_ptr<engine::World> world;

  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    std::string err;
    ASSERT_TRUE(engine::text::Font::InitDefault(&err)) << err;
    engine::Screen::Set(1080, 1920);
    dir = MakeTempDir("tiles-scenes");
    engine::Application::SetPersistentDataPath(dir);
    scenes::RegisterAll();
  }
  void TearDown() override {
    if (world) world->Shutdown();
    world.reset();
    scenes::UsePhoneBuild(false);
    UIPlatform::手机模式 = false;
    engine::Screen::Set(1080, 1920);
    engine::Screen::SetSafeArea({});
    std::filesystem::remove_all(dir);
    engine::Log::SetConsoleEnabled(true);
  }
};

}  // namespace testsupport
