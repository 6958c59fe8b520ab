#include "app/Runner.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/Frame.h"
#include "app/GameHooks.h"
#include "app/Script.h"
#include "app/WindowPlace.h"
#include "engine/ads/AdSdk.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/text/Font.h"
#include "game/data/DesktopSettings.h"
#include "game/gameplay/DailyVerify.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/RunLog.h"
#include "game/scenes/Scenes.h"
#include "game/util/StringExtensions.h"

namespace app {
namespace {

// Every line the runner writes itself is one line, whatever outside text it quotes.
void Say(const std::string& text) {
  const std::string line = "tiles: " + engine::OneLine(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Lock-free, so the handler may use it; exchanged, so of two signals exactly one is the second.
std::atomic<int> gStop{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The first signal ends the run at the end of its frame, exit save included. A frame that does
// not end (or a player who does not wait) is answered by the second: the process ends at once.
// Every save is a rename of a whole file, so what is on disk stays whole either way; only the
// changes since the last save are lost.
void OnSignal(int signal) {
  if (gStop.exchange(1) != 0) {
    constexpr char kLine[] = "tiles: a second stop signal: ending at once, without the exit save\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(128 + signal);
  }
}

void InstallSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A closed terminal or ended session: the game still ends with its exit save.
  sigaction(SIGHUP, &sa, nullptr);
}

// Output of the frames: the offscreen surface when headless, the window otherwise.
class Display {
 public:
  std::unique_ptr<engine::render::OffscreenRenderer> offscreen;
  std::unique_ptr<engine::render::WindowRenderer> window;
  std::shared_ptr<engine::pixel::Texture> lastWindowFrame;

  // The capture flag matters only for the window; the offscreen surface can be saved after each
  // Render.
  void Draw(const engine::render::DrawList& list, bool capture) {
    if (offscreen) {
      offscreen->Render(list);
    } else if (window) {
      if (capture) lastWindowFrame = window->RenderAndCapture(list);
      else window->Render(list);
    }
  }

  bool Save(const std::string& path, std::string* error) const {
    if (offscreen) return offscreen->SavePNG(path, error);
    if (lastWindowFrame) return engine::render::SaveTexturePNG(*lastWindowFrame, path, error);
    if (error) *error = "no frame has been drawn";
    return false;
  }
};

// Window coordinates to the engine's screen pixels (design pixels from the bottom-left).
engine::Vec2 ToScreen(const engine::render::WindowRenderer& w, float x, float y) {
  const engine::Vec2 d = w.WindowToDesign({x, y});
  return engine::Input::FromTopLeft(d.x, d.y);
}

// When SDL says an event happened, on the game clock: the coming frame stands for the game time
// from `frameStart` on, and began at `sinceTicks` on SDL's clock. The input holds it to the frame.
// Without a real clock (a fixed --dt) the wall clock says nothing of game time: no stamp, and an
// event happens at its frame's time.
struct EventClock {
  bool real = true;
  double frameStart = 0;
  uint32_t sinceTicks = 0;
  double scale = 1;
  std::optional<double> At(uint32_t timestamp) const {
    if (!real) return std::nullopt;
    // SDL's millisecond clock wraps after 49 days; the difference still comes out right.
    const auto offset = static_cast<int32_t>(timestamp - sinceTicks);
    return frameStart + static_cast<double>(offset) / 1000.0 * scale;
  }
};

// SDL events into the engine's input, each stamped with its own time; false once the window was closed.
bool PumpWindowEvents(engine::render::WindowRenderer& w, WindowKeeper& keeper, engine::Input& in,
                      const EventClock& clock) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    const std::optional<double> at = clock.At(e.common.timestamp);
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        in.QueueMouseMove(ToScreen(w, float(e.motion.x), float(e.motion.y)), at);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                      : e.button.button == SDL_BUTTON_RIGHT  ? 1
                      : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                             : -1;
        if (b >= 0)
          in.QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, ToScreen(w, float(e.button.x), float(e.button.y)), at);
        break;
      }
      case SDL_MOUSEWHEEL: in.QueueWheel(e.wheel.preciseY); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        in.SetTouchSupported(true);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w.window(), &ww, &wh);
        const engine::Vec2 p = ToScreen(w, e.tfinger.x * ww, e.tfinger.y * wh);
        const auto phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                           : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                    : engine::TouchPhase::Moved;
        in.QueueTouch(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), phase, p, e.tfinger.pressure, 0, at);
        break;
      }
      case SDL_KEYDOWN:
        // F11 belongs to the window, not to the game: full screen and back.
        if (e.key.keysym.sym == SDLK_F11) {
          if (!e.key.repeat) keeper.ToggleFullscreen(w);
        } else if (!e.key.repeat) {
          in.QueueKey(e.key.keysym.sym, true, at);
        }
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym != SDLK_F11) in.QueueKey(e.key.keysym.sym, false, at);
        break;
      case SDL_TEXTINPUT: in.QueueText(e.text.text); break;
      case SDL_WINDOWEVENT:
        // Frames that changed nothing are not presented: an uncovered or resized window needs
        // its whole picture again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          w.Invalidate();
        break;
      default: break;
    }
  }
  return open;
}

// A script's event happened at its own time, however the frames fall around it: `at` on the game clock.
void Feed(engine::Input& in, const ScriptEvent& e, double at) {
  const engine::Vec2 p = engine::Input::FromTopLeft(e.x, e.y);
  switch (e.kind) {
    case ScriptEvent::Kind::Down: in.QueueMouseButton(0, true, p, at); break;
    case ScriptEvent::Kind::Up: in.QueueMouseButton(0, false, p, at); break;
    case ScriptEvent::Kind::Move: in.QueueMouseMove(p, at); break;
    case ScriptEvent::Kind::Click:
      in.QueueMouseButton(0, true, p, at);
      in.QueueMouseButton(0, false, p, at);
      break;
    case ScriptEvent::Kind::Key: break;  // handled by the caller (press now, release next frame)
    case ScriptEvent::Kind::TouchBegan: in.QueueTouch(e.finger, engine::TouchPhase::Began, p, 1, 0, at); break;
    case ScriptEvent::Kind::TouchMoved: in.QueueTouch(e.finger, engine::TouchPhase::Moved, p, 1, 0, at); break;
    case ScriptEvent::Kind::TouchEnded: in.QueueTouch(e.finger, engine::TouchPhase::Ended, p, 1, 0, at); break;
    case ScriptEvent::Kind::Wheel: in.QueueWheel(e.wheel); break;
  }
}

// Vsync holds a presented frame to the display. A frame that changed nothing is not presented,
// and some software renderers have no vsync: this keeps the loop from spinning a core then.
void PaceFrame(std::chrono::steady_clock::time_point frameStart) {
  const int hz = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
  const auto budget = std::chrono::microseconds(1'000'000 / hz);
  const auto spent = std::chrono::steady_clock::now() - frameStart;
  // The wait ends early for input, so the frame a tap arrives in still shows it at once.
  if (spent + std::chrono::milliseconds(1) < budget)
    SDL_WaitEventTimeout(
        nullptr, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent).count()));
}

struct PendingCapture {
  Capture c;
  bool done = false;
};

// Reading a window's pixels back is slow: only the frames a screenshot may be taken of do it. The
// last frame is known ahead when the run has a length; otherwise every frame might be the last.
bool ScreenshotDue(const std::vector<PendingCapture>& shots, long long frame, const Options& o) {
  const double t = engine::Time::unscaledTimeAsDouble();
  const bool last = (o.frames && frame >= *o.frames) || (o.seconds && t + 1e-9 >= *o.seconds);
  for (const auto& s : shots) {
    if (s.done) continue;
    if (s.c.atEnd ? (last || (!o.frames && !o.seconds)) : t + 1e-9 >= s.c.time) return true;
  }
  return false;
}

// SDL, finding no display, falls back to a window nobody sees ("offscreen") and lets the game run
// on blind; its Wayland probe prints a line of its own on the way. Without a display named in the
// environment only a bare console (KMSDRM) is tried, and a fallback that shows nothing counts as
// no display. Empty when a window may be shown; the reason otherwise.
std::string NoDisplay() {
  auto named = [](const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
  };
  const bool asked = named("SDL_VIDEODRIVER");
  if (!asked && !named("DISPLAY") && !named("WAYLAND_DISPLAY"))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "KMSDRM", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "no display was found";
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!asked && (driver == "offscreen" || driver == "dummy")) return "no display was found";
  return {};
}

}  // namespace

int VerifyRunLog(const std::string& path) {
  const RunLogParse read = ReadRunLog(path);
  if (!read.log) {
    std::printf("not a run log: %s (%s)\n", StringExtensions::Excerpt(path).c_str(), read.error.c_str());
    return 2;
  }
  // A daily run's log is checked as the day's run too.
  const Verdict verdict = VerifyRun(*read.log);
  std::printf("%s\n", verdict.line.c_str());
  return verdict.ok ? 0 : 1;
}

int Run(const Options& o) {
  // First of all, so that a signal during start-up still ends the run cleanly.
  gStop = 0;
  InstallSignals();
  std::shared_ptr<engine::FileLogSink> logSink;
  if (o.logFile) {
    logSink = std::make_shared<engine::FileLogSink>(*o.logFile);
    if (!logSink->IsOpen()) {
      Say(fmt::format("cannot write the log file '{}'", StringExtensions::Excerpt(*o.logFile)));
      return 2;
    }
    engine::Log::AddSink(logSink);
  }
  struct SinkGuard {
    std::shared_ptr<engine::FileLogSink> s;
    ~SinkGuard() {
      if (s) engine::Log::RemoveSink(s);
    }
  } sinkGuard{logSink};

  // A replay's log is read before anything starts: a file that is not one ends the run at once.
  if (o.replay) {
    RunLogParse replay = ReadRunLog(*o.replay);
    if (!replay.log) {
      std::fprintf(stderr, "tiles: --replay: not a run log: %s (%s)\n", StringExtensions::Excerpt(*o.replay).c_str(),
                   replay.error.c_str());
      return 2;
    }
    GameProcess::replayLog = std::move(replay.log);
  }

  ScriptParse script;
  if (o.script) {
    script = LoadScript(*o.script);
    if (!script.error.empty()) {
      Say(script.error);
      return 2;
    }
  }

  // Before anything is said: without a display there is nothing to start, and one line says so.
  if (!o.headless)
    if (const std::string why = NoDisplay(); !why.empty()) {
      std::fprintf(stderr, "tiles: cannot open a window: %s (use --headless to run without a display)\n", why.c_str());
      return 1;
    }

  // Text needs a face that really has the game's characters; without one nothing can be shown.
  std::string fontError;
  if (!engine::text::Font::InitDefault(&fontError)) {
    Say(fontError);
    return 1;
  }

  if (o.dataDir) {
    // Made absolute before anything is created, so a ".." in the flag never makes a folder beside it.
    engine::Application::SetPersistentDataPath(*o.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(engine::Application::persistentDataPath(), ec);
    if (ec) {
      Say(fmt::format("cannot create the data folder '{}': {}", StringExtensions::Excerpt(*o.dataDir), ec.message()));
      return 2;
    }
  }
  // The desktop player's own choices (keys, calmer motion, the ghost) hold from the first frame.
  DesktopSettings::Load();
  // An installed game reads its sounds from beside its own place: say where, or where it looked.
  if (const std::string assets = engine::Application::assetsPath(); engine::Application::HoldsAssets(assets)) {
    engine::Log::Info("Assets: " + assets);
  } else {
    std::string looked;
    for (const std::string& p : engine::Application::assetsSearchPaths()) looked += (looked.empty() ? "" : ", ") + p;
    engine::Log::Warning("No game assets found, so the game is silent; looked in: " + looked);
  }
  engine::Random::InitState(
      o.seed.value_or(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())));

  scenes::RegisterAll();
  const std::string first = scenes::FirstScene();
  if (o.scene && !engine::SceneManager::IsRegistered(*o.scene)) {
    std::string names;
    for (auto& n : engine::SceneManager::RegisteredNames()) names += (names.empty() ? "" : ", ") + n;
    Say(fmt::format("--scene: no scene named '{}' (scenes: {})", StringExtensions::Excerpt(*o.scene, 60), names));
    return 2;
  }
  ApplyRunSetup(o);
  scenes::UsePhoneBuild(o.phone);
  engine::ads::SetOutcome(o.ads.value_or(engine::ads::StandInOutcome{}));

  // Declared before the display, so the window is still there when its place is kept.
  std::unique_ptr<WindowKeeper> keeper;
  Display display;
  const auto [screenW, screenH] = o.screen.value_or(std::pair{1080, 1920});
  engine::Screen::Set(screenW, screenH);
  engine::Screen::SetSafeArea(o.safeArea.value_or(engine::Rect{}));
  if (o.headless) {
    std::string err;
    display.offscreen = engine::render::OffscreenRenderer::Create(screenW, screenH, &err);
    if (!display.offscreen) {
      Say("cannot create the offscreen renderer: " + err);
      return 1;
    }
  } else {
    engine::render::WindowRenderer::Options wo;
    wo.title = "道空悟";
    wo.designWidth = screenW;
    wo.designHeight = screenH;
    keeper = std::make_unique<WindowKeeper>(engine::Application::persistentDataPath() + "/" + kWindowPlaceFile);
    std::string err;
    display.window = keeper->Open(wo, &err);
    if (!display.window) {
      Say(fmt::format("cannot open a window: {} (use --headless to run without a display)", err));
      return 1;
    }
    // Long frames are counted against the display's own refresh interval.
    if (SDL_DisplayMode mode{}; SDL_GetWindowDisplayMode(display.window->window(), &mode) == 0 && mode.refresh_rate > 0)
      engine::Screen::Set(screenW, screenH, engine::Screen::dpi(), mode.refresh_rate);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(display.window->window(), &x, &y);
    SDL_GetWindowSize(display.window->window(), &w, &h);
    engine::Log::Info(
        fmt::format("Window at {},{} size {}x{}{}", x, y, w, h, display.window->fullscreen() ? ", full screen" : ""));
    SDL_StartTextInput();
  }

  engine::Application::ResetQuit();
  int status = 0;
  {
    engine::World world;
    auto& input = engine::Input::Current();
    StartAudio(!o.headless);
    world.LoadSceneNow(first);
    if (o.scene && *o.scene != first) world.LoadSceneNow(*o.scene);
    if (o.scene) scenes::OnStartedDirectly(*o.scene);
    std::unique_ptr<AutoplayBot> bot;
    if (o.autoplay) bot = std::make_unique<AutoplayBot>(*o.autoplay);

    std::vector<PendingCapture> shots, dumps;
    for (auto& c : o.screenshots) shots.push_back({c});
    for (auto& c : o.dumps) dumps.push_back({c});

    const double fixedDt = o.dt.value_or(1.0 / 60.0);
    const bool realClock = !o.headless && !o.dt;
    std::size_t nextScript = 0;
    std::vector<engine::KeyCode> keysToRelease;
    engine::render::DrawList list;
    auto last = std::chrono::steady_clock::now();
    uint32_t lastTicks = SDL_GetTicks();
    long long frame = 0;

    auto takeCaptures = [&](bool atEnd) {
      const double t = engine::Time::unscaledTimeAsDouble();
      for (auto& s : shots) {
        if (s.done || s.c.atEnd != atEnd || (!atEnd && t + 1e-9 < s.c.time)) continue;
        s.done = true;
        std::string err;
        if (!display.Save(s.c.file, &err)) {
          engine::Log::Error("screenshot: " + err);
          status = 1;
        }
      }
      for (auto& d : dumps) {
        if (d.done || d.c.atEnd != atEnd || (!atEnd && t + 1e-9 < d.c.time)) continue;
        d.done = true;
        std::string err;
        if (!WriteUiDump(d.c.file, &err)) {
          engine::Log::Error("UI dump: " + err);
          status = 1;
        }
      }
    };

    // The frame is drawn, and its captures taken, in the world's Draw phase: after OnGUI, before
    // end-of-frame routines, destroys and the scene change.
    const int drawHook = world.AddPhaseHook(engine::FramePhase::Draw, [&] {
      list.Clear();
      BuildDrawList(list);
      display.Draw(list, display.window && ScreenshotDue(shots, frame, o));
      takeCaptures(false);
    });

    for (;;) {
      if (gStop || engine::Application::IsQuitRequested()) break;
      if (o.frames && frame >= *o.frames) break;
      // The runner's own clock is the game's time unscaled: a paused or hurried replay does not
      // stretch a script, a capture or the end of the run.
      if (o.seconds && engine::Time::unscaledTimeAsDouble() + 1e-9 >= *o.seconds) break;

      const auto frameStart = std::chrono::steady_clock::now();
      double dt = fixedDt;
      const EventClock clock{realClock, engine::Time::timeAsDouble(), lastTicks, engine::Time::timeScale()};
      if (realClock) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
        lastTicks = SDL_GetTicks();
        if (frame == 0 || dt <= 0) dt = 1.0 / 60.0;
      }
      if (display.window && !PumpWindowEvents(*display.window, *keeper, input, clock)) break;
      if (display.window) keeper->Observe(display.window->window());

      for (auto k : keysToRelease) input.QueueKey(k, false);
      keysToRelease.clear();
      const double frameTime = engine::Time::timeAsDouble() + dt * engine::Time::timeScale();
      const double clockNow = engine::Time::unscaledTimeAsDouble();
      while (nextScript < script.events.size() && script.events[nextScript].time <= clockNow + dt + 1e-9) {
        const ScriptEvent& e = script.events[nextScript++];
        // The script's time on the game clock; the same number while the game runs at its own pace.
        const double at = engine::Time::timeAsDouble() + (e.time - clockNow) * engine::Time::timeScale();
        if (e.kind == ScriptEvent::Kind::Key) {
          const engine::KeyCode k = engine::KeyFromName(e.key);
          if (k == 0) {
            engine::Log::Warning(
                fmt::format("script line {}: unknown key '{}'", e.line, StringExtensions::Excerpt(e.key)));
            continue;
          }
          input.QueueKey(k, true, at);
          keysToRelease.push_back(k);
        } else {
          Feed(input, e, at);
        }
      }
      if (bot) bot->BeforeFrame(frameTime, input);

      ++frame;
      world.Step(static_cast<float>(dt));
      if (display.window) PaceFrame(frameStart);
    }
    world.RemovePhaseHook(drawHook);
    takeCaptures(true);
    world.Shutdown();
    StopAudio();
    if (display.window) keeper->Keep(display.window->window());
  }
  if (display.window) SDL_StopTextInput();
  return status;
}

int Main(const std::vector<std::string>& args) {
  auto parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    Say(parsed.error);
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("tiles %s\n", engine::Application::version().c_str());
    return 0;
  }
  if (parsed.options.verify) return VerifyRunLog(*parsed.options.verify);
  return Run(parsed.options);
}

}  // namespace app
