// The development overlays: the frame-rate display's texts and colours over exact frame times,
// and the touch overlay's report, history, fallback labels and release hiding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/debug/FPSController.h"
#include "game/debug/TouchInfoDisplay.h"
#include "game/shell/GameDataSystem.h"

using namespace engine;

namespace {

struct OverlayTest : ::testing::Test {
  World world;
  ui::Canvas* canvas = nullptr;
  // Read when the fixture is constructed, before a test body can change the static target, so
  // TearDown can put it back for the tests that follow.
  int savedTarget = Application::targetFrameRate;

  void SetUp() override {
    Screen::Set(1080, 1920);
    std::string error;
    // The default font outlives a single test, so it is initialised only if absent. A failed
    // ASSERT here makes gtest skip the test body.
    if (!text::Font::Default()) { ASSERT_TRUE(text::Font::InitDefault(&error)) << error; }
    Environment(打包环境::开发);
    canvas = ui::CreateCanvas("Canvas");
  }
  void TearDown() override { Application::targetFrameRate = savedTarget; }
  // Can be called again within a test: the existing GameDataSystem is reused and only its
  // configured value changes, which is how the release test overrides the setting made in SetUp.
  void Environment(打包环境 env) {
    if (!GameDataSystem::Instance()) GameObject::Create("Config")->AddComponent<GameDataSystem>();
    GameDataSystem::Instance()->BasicConfig->打包环境 = env;
  }
  FPSController* Fps(bool minMax = false) {
    GameObject* go = ui::CreateUIObject("FPS", canvas->gameObject());
    auto* fps = go->AddComponent<FPSController>();
    fps->fpsText = Ref<ui::Text>(go->AddComponent<ui::Text>());
    fps->showMinMax = minMax;
    return fps;
  }
};

const Color kGreen{0, 1, 0, 1}, kYellow{1, 0.92156863f, 0.015686275f, 1}, kRed{1, 0, 0, 1};

// The frame times are powers of two, so their float sums reach 0.5 s without rounding. In the
// second case 24/64 + 1/8 = 0.5 s over 25 frames, giving 50 FPS and 1000/50 = 20.0 ms. Against a
// target of 60, the cases at 60, 50 and 30 show green, yellow and red.
TEST_F(OverlayTest, FrameRateTextAndColourOverExactWindows) {
  Application::targetFrameRate = 60;
  struct Case {
    std::vector<std::pair<int, float>> frames;  // (count, seconds each), summing to 0.5 s
    const char* text;
    Color color;
  } cases[] = {
      {{{28, 1 / 64.f}, {2, 1 / 32.f}}, "垂直同步: False\nFPS: 60.0(60)\n16.7 ms", kGreen},
      {{{24, 1 / 64.f}, {1, 1 / 8.f}}, "垂直同步: False\nFPS: 50.0(60)\n20.0 ms", kYellow},
      {{{14, 1 / 32.f}, {1, 1 / 16.f}}, "垂直同步: False\nFPS: 30.0(60)\n33.3 ms", kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FPSController* fps = Fps();
    // Started with the window: the first frame's time already counts.
    for (const auto& [count, dt] : c.frames)
      for (int i = 0; i < count; ++i) world.Step(dt);
    EXPECT_EQ(fps->fpsText->text, c.text);
    EXPECT_EQ(fps->fpsText->color, c.color);
    // The next case needs a new controller, whose window starts empty.
    Destroy(fps->gameObject());
  }
}

TEST_F(OverlayTest, FirstDisplayWaitsForAFrameTimeAndKeepsZeroOutOfTheLowest) {
  Application::targetFrameRate = 30;
  FPSController* fps = Fps(true);
  world.Step(1 / 64.f);
  // One frame is not yet a full window, so the rate is still 0 and the lowest still holds its
  // starting value, the largest finite float.
  EXPECT_EQ(fps->fpsText->text,
            "垂直同步: False\nFPS: 0.0(30)\n-- ms\n最低: 340282346638528859811704183484516925440.0  最高: 0.0");
  EXPECT_EQ(fps->fpsText->color, kRed);
  EXPECT_EQ(fps->GetCurrentFPS(), 0);
  // With the first step these make 1/64 + 23/64 + 16/128 = 0.5 s over 40 frames, hence 80 FPS. The
  // lowest becomes 80.0 too, so the earlier 0.0 was not taken as a measurement.
  for (int i = 0; i < 23; ++i) world.Step(1 / 64.f);
  for (int i = 0; i < 16; ++i) world.Step(1 / 128.f);
  EXPECT_EQ(fps->fpsText->text, "垂直同步: False\nFPS: 80.0(30)\n12.5 ms\n最低: 80.0  最高: 80.0");
  fps->ResetMinMax();
  EXPECT_EQ(fps->maxFPS(), 0);
}

TEST_F(OverlayTest, ReleaseBuildsHideBothOverlaysUnlessAsked) {
  Environment(打包环境::正式);
  FPSController* fps = Fps();
  auto* touch = ui::CreateUIObject("Touch", canvas->gameObject())->AddComponent<TouchInfoDisplay>();
  auto* shown = ui::CreateUIObject("Shown", canvas->gameObject())->AddComponent<TouchInfoDisplay>();
  shown->showInRelease = true;
  world.Step(1 / 60.f);
  EXPECT_FALSE(fps->gameObject()->activeSelf());
  EXPECT_FALSE(touch->gameObject()->activeSelf());
  // The panel is checked by itself because it hangs under the canvas, not under the touch object,
  // so deactivating that object would leave it visible.
  EXPECT_FALSE(touch->panel->gameObject()->activeSelf());
  EXPECT_TRUE(shown->gameObject()->activeSelf());
}

// Adds a touch overlay with device information off, so that the report holds only the touch and
// history blocks and can be compared as a whole. The log capture is a member and therefore already
// listening when SetUp creates the display.
struct TouchTest : OverlayTest {
  TouchInfoDisplay* display = nullptr;
  ScopedLogCapture log;
  void SetUp() override {
    OverlayTest::SetUp();
    display = ui::CreateUIObject("TouchInfo", canvas->gameObject())->AddComponent<TouchInfoDisplay>();
    display->showDeviceInfo = false;
    display->showTouchHistory = true;
    display->maxHistoryCount = 3;
    display->updateInterval = 0.05f;  // below the frame time here: every frame refreshes
  }
  Input& in() { return Input::Current(); }
  // The report's lines of the touch with list index i.
  std::string Report() const { return display->report(); }
};

TEST_F(TouchTest, WithoutTouchesTheBlockSaysSoAndNoSampleIsTaken) {
  world.Step(0.1f);
  EXPECT_EQ(Report(), "=== 当前触摸 [0] ===\n无触摸输入\n\n");
  EXPECT_TRUE(display->history().empty());
  // The default display was built in the scene's canvas, without a canvas of its own.
  EXPECT_EQ(display->panel->gameObject()->parent(), canvas->gameObject());
  EXPECT_EQ(GameObject::Find("Touch Info Canvas"), nullptr);
  EXPECT_EQ(display->displayText->text, Report());
  EXPECT_TRUE(log->Contains(LogLevel::Info, "已创建触摸信息显示UI"));
}

// The move of (30, 40) is 50 pixels long, and over 0.1 s that is 500 pixels per second. The
// normalized position is 138/1080 = 0.128 and 1000/1920 = 0.521. History shows only the sample
// from 0.10: a frame's own sample is not yet in the report of that frame.
TEST_F(TouchTest, AMovedTouchShowsItsDeltaSpeedAndDuration) {
  in().QueueTouch(7, TouchPhase::Began, {108, 960}, 0.5f, 4);
  world.Step(0.1f);
  in().QueueTouch(7, TouchPhase::Moved, {138, 1000}, 0, 4);
  world.Step(0.1f);
  const std::string expected =
      "=== 当前触摸 [1] ===\n"
      "--- 触点 #0 [ID: 7] ---\n"
      "  状态: 移动 (Moved)\n"
      "  位置: (138, 1000)\n"
      "  归一化位置: (0.128, 0.521)\n"
      "  移动增量: (30.0, 40.0)\n"
      "  移动速度: 500.0 像素/秒\n"
      "  时间增量: 0.100秒\n"
      "  点击次数: 1\n"
      "  压力: 不支持\n"
      "  半径: 4.0像素\n"
      "  半径差值: 0.0像素\n"
      "  持续时间: 0.10秒\n"
      "\n"
      "=== 触摸历史 ===\n"
      "[0.10] 触点: 1, ID7:B\n"
      "\n";
  EXPECT_EQ(Report(), expected);
  EXPECT_EQ(display->GetTouchSummary(), "触点:1,ID7[Moved]");
}

// The touch begins at 0.10, so after ten frames it has lasted 0.90 s, and the three samples kept
// are those of 0.80, 0.90 and 1.00. The same ID returns at 1.30; a start time left over from the
// first touch would show 1.20 s instead of 0.00.
TEST_F(TouchTest, DurationRestartsForAFingerTouchingAgainAndHistoryKeepsTheLatest) {
  in().QueueTouch(1, TouchPhase::Began, {100, 100});
  for (int i = 0; i < 10; ++i) world.Step(0.1f);
  EXPECT_NE(Report().find("  持续时间: 0.90秒\n"), std::string::npos);
  ASSERT_EQ(display->history().size(), 3u);
  EXPECT_EQ(display->history().back(), "[1.00] 触点: 1, ID1:S");
  EXPECT_EQ(display->history().front(), "[0.80] 触点: 1, ID1:S");
  in().QueueTouch(1, TouchPhase::Ended, {100, 100});
  world.Step(0.1f);  // still listed, ending
  EXPECT_NE(Report().find("  持续时间: 1.00秒\n"), std::string::npos);
  world.Step(0.1f);  // gone, and forgotten after the frame
  in().QueueTouch(1, TouchPhase::Began, {100, 100});
  world.Step(0.1f);
  EXPECT_NE(Report().find("  持续时间: 0.00秒\n"), std::string::npos);
}

TEST_F(TouchTest, WithoutAVisibleTextTheGuiPassListsTheTouches) {
  world.Step(0.1f);
  // Hiding the text object alone is enough to switch the display to the GUI labels.
  display->displayText->gameObject()->SetActive(false);
  in().QueueTouch(3, TouchPhase::Began, {200, 300});
  world.Step(0.1f);
  std::vector<std::string> labels;
  for (const auto& l : ui::GUI::labels()) labels.push_back(l.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"=== 触摸信息 (OnGUI) ===", "触点数量: 1", "ID:3 Began (200,300)"}));
  EXPECT_EQ(ui::GUI::labels()[0].rect.min(), Vec2(10, 10));
  display->ToggleDisplay(false);
  world.Step(0.1f);
  EXPECT_TRUE(ui::GUI::labels().empty());
  EXPECT_FALSE(display->panel->gameObject()->activeSelf());  // its own panel goes with it
}

// With a time scale of 0 scaled time stands still, so a duration measured on it would stay at
// 0.00. The touch begins in the first paused frame and the second adds 0.10 s.
TEST_F(TouchTest, PausedGameStillRefreshesOnUnscaledTime) {
  world.Step(0.1f);
  Time::SetTimeScale(0);
  in().QueueTouch(2, TouchPhase::Began, {10, 10});
  world.Step(0.1f);
  world.Step(0.1f);
  Time::SetTimeScale(1);
  EXPECT_NE(Report().find("  持续时间: 0.10秒\n"), std::string::npos) << Report();
}

}  // namespace
