#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/Math.h"

namespace app {

// A moment of game time at which something is captured; `atEnd` means the last frame.
struct Capture {
  bool atEnd = false;
  double time = 0;
  std::string file;
};

struct Autoplay {
  double rate = 0;  // taps per second
  int missAt = 0;   // 1-based tap that lands on a white tile; 0 for none
};

// A screen's side may be as long as a texture may be, in either direction (16384 x 1 and 1 x 16384
// are shapes worth trying); its area is bounded apart, since every frame is drawn at the full size
// and 16384 x 16384 alone takes gigabytes.
inline constexpr int kMaxScreenSide = 16384;
inline constexpr int64_t kMaxScreenPixels = int64_t{8192} * 8192;

struct Options {
  std::optional<std::string> dataDir;
  bool headless = false;
  std::optional<double> dt;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<unsigned> seed;
  std::optional<std::string> scene;
  std::optional<std::string> script;
  std::vector<Capture> screenshots;
  std::vector<Capture> dumps;
  std::optional<std::string> logFile;
  // A run started without the lobby.
  std::optional<int> mode;
  std::optional<int> target;
  std::optional<double> timeLimit;
  std::optional<Autoplay> autoplay;
  // Today's daily run, or a practice run with its pace, started directly in the game scene.
  bool daily = false;
  bool practice = false;
  std::optional<int> pace;
  // The wall clock as if the machine's were set to this moment (UTC) at start: a development and
  // test aid for the daily grid's calendar.
  std::optional<std::string> clock;
  // The phone build's behaviour (touch input, no hover) instead of the desktop's.
  bool phone = false;
  // What the advertising stand-in answers this run.
  std::optional<engine::ads::StandInOutcome> ads;
  // Screen facts: its size in pixels and the safe area within it (pixels, origin bottom-left).
  std::optional<std::pair<int, int>> screen;
  std::optional<engine::Rect> safeArea;
  // A run log to check without a window or sound (--verify), or to play back (--replay).
  std::optional<std::string> verify;
  std::optional<std::string> replay;
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

// Strict number parsing: the whole text must be the number.
std::optional<double> ParseNumber(const std::string& s);
std::optional<long long> ParseInteger(const std::string& s);
// A --clock moment in seconds since 1970-01-01 UTC: YYYY-MM-DD (midnight) or YYYY-MM-DDTHH:MM:SS,
// optionally ending in Z.
std::optional<int64_t> ParseClock(const std::string& v);

}  // namespace app
