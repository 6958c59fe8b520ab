// The real SDL window under a private Xvfb display, driven by an X client of the test's own as a
// player and a window manager would drive it; and the window place file on its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/WindowPlace.h"
#include "engine/pixel/Texture.h"
#include "support/RunTiles.h"

#ifdef TILES_TEST_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

struct Xvfb {
  pid_t pid = -1;
  std::string display;
  // Xvfb picks a free display number itself and tells it through a pipe: suites running at the
  // same time (here or in other checkouts) never end up sharing one display.
  bool Start(const std::string& screen = "1280x1024x24") {
    const char* exe = "/usr/bin/Xvfb";
    if (access(exe, X_OK) != 0) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
      const std::string fd = std::to_string(fds[1]);
      execl(exe, exe, "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    // The number comes once the server listens, ended by a line feed; nothing comes if it fails.
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      Stop();
      return false;
    }
    display = ":" + number;
    return true;
  }
  void Stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~Xvfb() { Stop(); }
};

}  // namespace

TEST(Window, OpensUnderXvfbAndClosesCleanly) {
  Xvfb x;
  if (!x.Start()) GTEST_SKIP() << "Xvfb is not installed";
  setenv("DISPLAY", x.display.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The X and GL driver libraries keep allocations past exit and unload themselves; leaks are
  // checked by every headless test instead.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const std::string dir = testsupport::MakeTempDir();
  const auto r = testsupport::RunTiles({"--data-dir", dir, "--frames", "20", "--screenshot", "end:" + dir + "/w.png"},
                                       120);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir + "/w.png")) << r.output;
  std::filesystem::remove_all(dir);
}

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Starts a private display for the runner's children; the X libraries keep allocations past exit
// and unload themselves, so leaks are checked by the headless tests instead.
struct WindowTest : ::testing::Test {
  Xvfb x;
  std::string dir = testsupport::MakeTempDir();
  void SetUp() override {
    if (!x.Start()) GTEST_SKIP() << "Xvfb is not installed";
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string PlaceFile() const { return dir + "/" + app::kWindowPlaceFile; }
  std::optional<app::WindowPlace> Kept() const {
    std::string warning;
    return app::LoadWindowPlace(PlaceFile(), warning);
  }
};

std::string PlaceText(int x, int y, int w, int h, bool full = false) {
  return "{\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + ", \"width\": " + std::to_string(w) +
         ", \"height\": " + std::to_string(h) + ", \"fullscreen\": " + (full ? "true" : "false") + "}";
}

}  // namespace

TEST(WindowPlace, OnlyASanePlaceOnSomeScreenIsTaken) {
  const std::vector<app::ScreenArea> screens{{0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}};
  struct Case {
    app::WindowPlace place;
    bool on;
  } cases[] = {
      {{100, 100, 450, 800}, true},       // wholly on the first screen
      {{-1000, 50, 450, 800}, true},      // on the second screen, left of the first
      {{1800, 900, 450, 800}, true},      // mostly off, but a corner to take hold of
      {{1900, 900, 450, 800}, false},     // a sliver only
      {{50000, 50000, 450, 800}, false},  // a screen that is gone
      {{100, -700, 450, 800}, false},     // its top, and the title bar, above every screen
      {{-1000, 1030, 450, 800}, false},   // below the second screen, beside the first
  };
  for (const Case& c : cases) EXPECT_EQ(app::OnSomeScreen(c.place, screens), c.on) << c.place.x << "," << c.place.y;
  EXPECT_FALSE(app::OnSomeScreen({100, 100, 450, 800}, {}));

  // No larger than the desktop the screens make up together, side by side or one above another.
  const struct {
    app::WindowPlace place;
    bool fits;
  } sizes[] = {
      {{0, 0, 1920, 1080}, true},      // the first screen, whole
      {{-1280, 0, 3200, 1080}, true},  // across both
      {{0, 0, 3201, 800}, false},      // wider than both together
      {{0, 0, 450, 1081}, false},      // taller than the tallest
      {{0, 0, 20000, 20000}, false},   // no desktop at all
  };
  for (const auto& c : sizes)
    EXPECT_EQ(app::FitsTheDesktop(c.place, screens), c.fits) << c.place.width << "x" << c.place.height;
  EXPECT_FALSE(app::FitsTheDesktop({0, 0, 450, 800}, {}));
}

TEST(WindowPlace, ADamagedFileIsAWarningAndNoPlace) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string path = dir + "/" + app::kWindowPlaceFile;
  std::string warning;
  EXPECT_FALSE(app::LoadWindowPlace(path, warning));
  EXPECT_EQ(warning, "") << "no file yet is no fault";

  const app::WindowPlace good{-40, 30, 900, 500, true};
  ASSERT_TRUE(app::SaveWindowPlace(path, good));
  EXPECT_EQ(app::LoadWindowPlace(path, warning), good);
  EXPECT_EQ(warning, "");

  for (const std::string& text : std::vector<std::string>{
           "", "{not json", "null", "[1, 2]", "{\"x\": \"left\"}", "{\"x\": 10, \"y\": 10}", PlaceText(0, 0, 1, 1),
           PlaceText(0, 0, 450, 2000000000), PlaceText(2000000000, 0, 450, 800), std::string(100000, '{')}) {
    WriteFile(path, text);
    warning.clear();
    EXPECT_FALSE(app::LoadWindowPlace(path, warning)) << text.substr(0, 40);
    EXPECT_NE(warning.find(path), std::string::npos) << text.substr(0, 40);
  }
  fs::remove(path);
  fs::create_directory(path);
  warning.clear();
  EXPECT_FALSE(app::LoadWindowPlace(path, warning));
  EXPECT_NE(warning.find("cannot be read"), std::string::npos);
  std::string error;
  EXPECT_FALSE(app::SaveWindowPlace(path, good, &error));
  fs::remove_all(dir);
}

// A kept place that is sane and on the screen opens the window there, at any shape, with the
// portrait canvas letterboxed inside it; a damaged one, or one off every screen, opens it at the
// default place with a warning, and the exit writes a good file over it.
TEST_F(WindowTest, AKeptPlaceReopensTheWindowThereAndABadOneTheDefault) {
  WriteFile(PlaceFile(), PlaceText(40, 30, 900, 500));
  const auto r = testsupport::RunTiles(
      {"--data-dir", dir, "--frames", "20", "--log", dir + "/log.txt", "--screenshot", "end:" + dir + "/wide.png"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(ReadFile(dir + "/log.txt").find("I Window at 40,30 size 900x500\n"), std::string::npos)
      << ReadFile(dir + "/log.txt");
  const auto shot = engine::pixel::Texture::Load(dir + "/wide.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 900);
  ASSERT_EQ(shot->height(), 500);
  // 1080 × 1920 fitted into 900 × 500 is 281 wide: black bars of 309 either side of the paper.
  for (int y : {10, 250, 490}) {
    EXPECT_EQ(shot->GetPixel(5, y), (engine::pixel::Rgba8{0, 0, 0, 255})) << y;
    EXPECT_EQ(shot->GetPixel(300, y), (engine::pixel::Rgba8{0, 0, 0, 255})) << y;
    EXPECT_EQ(shot->GetPixel(895, y), (engine::pixel::Rgba8{0, 0, 0, 255})) << y;
    EXPECT_NE(shot->GetPixel(450, y), (engine::pixel::Rgba8{0, 0, 0, 255})) << y;
  }
  EXPECT_EQ(Kept(), (app::WindowPlace{40, 30, 900, 500, false}));

  for (const std::string& bad : {std::string("{\"x\": 40, \"y"), PlaceText(50000, 50000, 450, 800)}) {
    SCOPED_TRACE(bad);
    WriteFile(PlaceFile(), bad);
    fs::remove(dir + "/log.txt");
    const auto again = testsupport::RunTiles({"--data-dir", dir, "--frames", "5", "--log", dir + "/log.txt"});
    EXPECT_EQ(again.status, 0) << again.output;
    const std::string log = ReadFile(dir + "/log.txt");
    EXPECT_NE(log.find("the window opens at its default place"), std::string::npos) << log;
    EXPECT_EQ(log.find("I Window at 50000"), std::string::npos) << log;
    const auto kept = Kept();
    ASSERT_TRUE(kept);
    EXPECT_LT(kept->x, 1280);
  }
}

// A kept place the system will not open, or far larger than the desktop (window.json allows sizes
// up to a million points), no longer stops every start: the window opens at its default place with
// one warning, the file is written over at once with that place, and the next start opens there
// without a word.
TEST_F(WindowTest, APlaceTheSystemRefusesOpensTheDefaultWindowAndIsWrittenOver) {
  WriteFile(PlaceFile(), PlaceText(0, 0, 20000, 20000));
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the refused place" : "the next start");
    fs::remove(dir + "/log.txt");
    const auto r = testsupport::RunTiles({"--data-dir", dir, "--frames", "5", "--log", dir + "/log.txt"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string log = ReadFile(dir + "/log.txt");
    int warnings = 0;
    for (auto at = log.find("\nW "); at != std::string::npos; at = log.find("\nW ", at + 1)) ++warnings;
    EXPECT_EQ(warnings, start == 0 ? 1 : 0) << log;
    EXPECT_EQ(log.find("is larger than the desktop; the window opens at its default place") != std::string::npos,
              start == 0)
        << log;
    EXPECT_EQ(log.find("I Window at 0,0 size 20000x20000"), std::string::npos) << log;
    const auto kept = Kept();
    ASSERT_TRUE(kept) << ReadFile(PlaceFile());
    EXPECT_LE(kept->width, 1280);
    EXPECT_LE(kept->height, 1024);
  }
}

// The same for a place that fits a very wide desktop but is wider than SDL opens a window (16384):
// the refusal itself is met, answered by the default place.
TEST(WindowRefused, AWindowSDLWillNotOpenFallsBackToTheDefaultPlace) {
  Xvfb x;
  if (!x.Start("17000x600x24")) GTEST_SKIP() << "Xvfb is not installed or has no room for a wide screen";
  setenv("DISPLAY", x.display.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const std::string dir = testsupport::MakeTempDir();
  const std::string place = dir + "/" + app::kWindowPlaceFile;
  WriteFile(place, PlaceText(0, 0, 16500, 500));
  const auto r = testsupport::RunTiles({"--data-dir", dir, "--frames", "5", "--log", dir + "/log.txt"});
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string log = ReadFile(dir + "/log.txt");
  EXPECT_NE(log.find("(0,0 16500x500) cannot be opened"), std::string::npos) << log;
  EXPECT_NE(log.find("I Window at "), std::string::npos) << log;
  std::string warning;
  const auto kept = app::LoadWindowPlace(place, warning);
  ASSERT_TRUE(kept) << ReadFile(place);
  EXPECT_LT(kept->width, 16500);
  fs::remove_all(dir);
}

#ifdef TILES_TEST_X11
namespace {

// What a window manager and a player do to the game's window, through plain X requests.
struct XClient {
  ::Display* d = nullptr;
  explicit XClient(const std::string& name) : d(XOpenDisplay(name.c_str())) {
    // A window that went away between two requests fails that request, not the test program.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~XClient() {
    if (d) XCloseDisplay(d);
  }
  // The runner's window, once it is mapped and settled (the renderer may replace the first one SDL
  // makes): the private display shows nothing else.
  ::Window Find(int seconds) {
    ::Window seen = 0;
    for (int tries = 0; tries < seconds * 4; ++tries) {
      const ::Window now = Mapped();
      if (now && now == seen) return now;
      seen = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return 0;
  }
  ::Window Mapped() {
    const Atom pid = XInternAtom(d, "_NET_WM_PID", False);
    ::Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a;
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, left = 0;
      unsigned char* data = nullptr;
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
          XGetWindowProperty(d, children[i], pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left, &data) ==
              Success &&
          items == 1)
        found = children[i];
      if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
  }
  void MoveResize(::Window w, int x, int y, unsigned width, unsigned height) {
    XMoveResizeWindow(d, w, x, y, width, height);
    XSync(d, False);
  }
  void PressKey(::Window w, unsigned long keysym) {
    for (int type : {KeyPress, KeyRelease}) {
      XEvent e{};
      e.xkey.type = type;
      e.xkey.display = d;
      e.xkey.window = w;
      e.xkey.root = DefaultRootWindow(d);
      e.xkey.same_screen = True;
      e.xkey.keycode = XKeysymToKeycode(d, keysym);
      XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
    XSync(d, False);
  }
  // The close button of a window manager: WM_DELETE_WINDOW.
  void Close(::Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
  }
};

}  // namespace

// The player moves and sizes the window during a run, goes full screen with F11 and closes it: the
// close saves the records as an exit does, and the window file keeps the last ordinary place and
// the full screen for the next run, which opens that way.
TEST_F(WindowTest, ACloseMidRunSavesAndTheWindowKeepsItsPlaceAndFullScreen) {
  XClient client(x.display);
  ASSERT_TRUE(client.d) << "cannot talk to " << x.display;
  testsupport::RunResult run;
  std::thread game([&] {
    run = testsupport::RunTiles(
        {"--data-dir", dir, "--scene", "GameScene", "--autoplay", "5", "--log", dir + "/log.txt"}, 120);
  });
  const ::Window w = client.Find(60);
  if (w) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a run under way
    client.MoveResize(w, 100, 60, 450, 800);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.PressKey(w, XStringToKeysym("F11"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.Close(w);
  }
  game.join();
  ASSERT_TRUE(w) << "the runner's window never appeared: " << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string log = ReadFile(dir + "/log.txt");
  int saves = 0;
  for (auto at = log.find("保存数据成功"); at != std::string::npos; at = log.find("保存数据成功", at + 1)) ++saves;
  EXPECT_EQ(saves, 2) << log;  // the first archive at start, the exit save at the close
  EXPECT_EQ(Kept(), (app::WindowPlace{100, 60, 450, 800, true})) << ReadFile(PlaceFile());

  // The next run opens full screen; F11 brings back the window as it was.
  std::thread next([&] { run = testsupport::RunTiles({"--data-dir", dir, "--log", dir + "/again.txt"}, 120); });
  const ::Window again = client.Find(60);
  if (again) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    client.PressKey(again, XStringToKeysym("F11"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.Close(again);
  }
  next.join();
  ASSERT_TRUE(again) << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(ReadFile(dir + "/again.txt").find(", full screen\n"), std::string::npos) << ReadFile(dir + "/again.txt");
  EXPECT_EQ(Kept(), (app::WindowPlace{100, 60, 450, 800, false})) << ReadFile(PlaceFile());
}
#endif
