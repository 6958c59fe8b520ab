#pragma once
// A headless world with one portrait canvas and an event system, for toolkit tests that press
// and hover real widgets through engine::Input, as the runner does.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"

namespace testsupport {

struct UiWorld : ::testing::Test {
  static constexpr float kFrame = 1.0f / 60.0f;
  engine::World world;
  engine::ui::Canvas* canvas = nullptr;

  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    std::string err;
    ASSERT_TRUE(engine::text::Font::InitDefault(&err)) << err;
    engine::Screen::Set(1080, 1920);
    canvas = engine::ui::CreateCanvas("Canvas");
    engine::ui::CreateEventSystem();
  }
  void TearDown() override { engine::Log::SetConsoleEnabled(true); }

  engine::GameObject* root() const { return canvas->gameObject(); }
  void Frame(float dt = kFrame) { world.Step(dt); }
  void Run(float seconds, float dt = kFrame) { world.StepSeconds(seconds, dt); }

  static engine::Vec2 CentreOf(const engine::GameObject* go) {
    EXPECT_NE(go, nullptr);
    return go ? engine::ui::RectOf(go)->WorldRect().center() : engine::Vec2{};
  }
  static engine::Vec2 CentreOf(const engine::Component* c) { return CentreOf(c ? c->gameObject() : nullptr); }
  static engine::Input& input() { return engine::Input::Current(); }
  // A press and release queued for the next frame; several queue several clicks in that frame.
  static void QueueClick(engine::Vec2 p) {
    input().QueueMouseButton(0, true, p);
    input().QueueMouseButton(0, false, p);
  }
  void Click(engine::Vec2 p) {
    QueueClick(p);
    Frame();
  }
  void MoveTo(engine::Vec2 p) {
    input().QueueMouseMove(p);
    Frame();
  }
};

}  // namespace testsupport
