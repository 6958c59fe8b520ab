/*
 * Builds a small object tree by hand and steps it frame by frame. SetUp creates the objects
 * between BeginBuild and EndBuild and links them there: the configuration to its holder, the bar
 * and caption to the panel, and the panel to Global. Tests then drive time through Frame or Run
 * and read the state through the global, plane and config pointers.
 */
#pragma once
// A world with a bare global object: Global, the configuration holder and the loading panel
// (its bar and caption, no pictures), for tests of the scene flow that need no real scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "game/shell/GameDataSystem.h"
#include "game/shell/Global.h"
#include "game/shell/LoadPlane.h"

namespace testsupport {

struct ShellWorld : ::testing::Test {
  static constexpr float kFrame = 1.0f / 60.0f;
  engine::World world;
  Global* global = nullptr;
  LoadPlane* plane = nullptr;
  std::shared_ptr<BasicConfig> config = std::make_shared<BasicConfig>();

  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    config->加载台词 = {"墨落纸上"};
    world.BeginBuild();
    engine::GameObject* go = engine::GameObject::Create("Global");
    global = go->AddComponent<Global>();
    go->AddComponent<GameDataSystem>()->BasicConfig = config;
    engine::GameObject* panel = engine::ui::CreateUIObject("LoadPlane", go);
    plane = panel->AddComponent<LoadPlane>();
    engine::GameObject* bar = engine::ui::CreateUIObject("Bar", panel);
    auto* slider = bar->AddComponent<engine::ui::Slider>();
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    plane->加载进度条 = slider;
    engine::GameObject* hint = engine::ui::CreateUIObject("Hint", panel);
    plane->加载提示 = hint->AddComponent<Ellipsis>();
    plane->加载提示->Text = hint->AddComponent<engine::ui::Text>();
    global->LoadPlane = plane;
    world.EndBuild();
  }
  // The console switch is static and outlasts the fixture, so it is turned on again for the tests
  // that follow.
  void TearDown() override { engine::Log::SetConsoleEnabled(true); }
  void Frame(float dt = kFrame) { world.Step(dt); }
  void Run(float seconds, float dt = kFrame) { world.StepSeconds(seconds, dt); }
  // Rounds rather than truncates: three steps of 0.02 may add up to slightly under 0.06, and a
  // plain cast would then give 2.
  int FixedSteps() const {
    return static_cast<int>(std::lround(const_cast<engine::World&>(world).time().fixedTime / 0.02f));
  }
};

}  // namespace testsupport
