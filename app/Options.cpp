/*
 * Turns the command line's arguments into an Options value or one error message, and applies none
 * of it. ParseOptions walks the arguments once, passes values through strict parsers and stops at
 * the first error. Flags are checked against one another after the walk, so their order on the
 * command line does not change what is allowed. ParseCapture and ParseAutoplay word their own
 * errors; the number, mode and clock parsers just return nothing and leave the message to the
 * caller.
 */
#include "app/Options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Utf8.h"
#include "game/data/SaveClock.h"

namespace app {

// strtod skips leading white space and stops at the first character it cannot use, so both ends
// are checked here: " 2" fails on its first character, "1.5s" because the parse stops before the
// "s". Words such as "inf" and "nan" parse, but fail the finite test.
std::optional<double> ParseNumber(const std::string& s) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would reject a good number.
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return v;
}

// from_chars takes a minus sign but no plus, so a leading plus is stepped over first: "+12" gives
// 12. A number too large for long long comes back as an error code, and "12x" fails because the
// parse ends before the text does.
std::optional<long long> ParseInteger(const std::string& s) {
  long long v = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e) return std::nullopt;
  return v;
}

// The text is kept by hand: a flag added to ParseOptions needs its line here too. The defaults it
// quotes, such as 1080x1920 and 1/60, are repeated as plain values where the run is set up, so
// they have to be changed together.
std::string UsageText() {
  return "usage: tiles [options]\n"
         "  --data-dir DIR         persistent data folder\n"
         "  --headless             no window and no audio device; frames drawn offscreen\n"
         "  --dt S                 fixed frame delta for game and real time (headless default 1/60)\n"
         "  --frames N             stop after N frames\n"
         "  --seconds S            stop after S seconds of game time\n"
         "  --seed N               seed of the engine's random source\n"
         "  --scene NAME           start in scene NAME\n"
         "  --script FILE          input events: 'T down|up|move|click X Y', 'T key NAME',\n"
         "                         'T touch ID began|moved|ended X Y', 'T wheel DY'\n"
         "  --screenshot T:FILE    PNG of the frame at game time T (or 'end'); repeatable\n"
         "  --dump-ui T:FILE       JSON of the UI at game time T (or 'end'); repeatable\n"
         "  --log FILE             every log line as 'I|W|E text'\n"
         "  --mode 道|空|悟        game mode of a run started with --scene GameScene\n"
         "  --target N             target tile count of that run\n"
         "  --time S               time limit of that run in seconds\n"
         "  --autoplay RATE[:miss=K]  a bot tapping RATE times per second; its K-th tap misses\n"
         "  --daily                today's daily run (道, 30 tiles, the day's grid) in the game scene\n"
         "  --practice             a practice run in the game scene: no energy, no record\n"
         "  --pace N               the practice run's beat: 0 (none), 6, 8, 10 or 12 a second\n"
         "  --clock DATE[THH:MM:SS]  the wall clock as if set to this UTC moment at start\n"
         "                         (YYYY-MM-DD; a development and test aid)\n"
         "  --phone                behave as the phone build: touch input, no hover effects\n"
         "  --ads OUTCOME          the ad stand-in's answer: reward, error:CODE, invalid,\n"
         "                         videoerror or twice (default reward)\n"
         "  --screen WxH           the screen's size in pixels (default 1080x1920; each side at most\n"
         "                         16384, the area at most 8192x8192)\n"
         "  --safe-area X,Y,W,H    the screen's safe area in pixels, origin bottom-left\n"
         "  --verify FILE          re-play a run log without a window or sound; one line, exit 0 when\n"
         "                         it verifies, 1 when it does not, 2 when FILE is not a run log\n"
         "  --replay FILE          play a run log back in the game scene\n"
         "  --version              the game's version\n"
         "  --help                 this text\n"
         "Every flag that takes a value also takes it as --flag=value.\n";
}

namespace {

// A value quoted back in an error: a few dozen bytes of it on one line are enough to recognise it,
// whatever was passed (a 100 KB value, a line feed, an escape sequence).
std::string Quoted(std::string_view value) { return engine::Excerpt(value, 60); }

std::optional<Capture> ParseCapture(const std::string& v, std::string& error, const std::string& flag) {
  const auto colon = v.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= v.size()) {
    error = fmt::format("{} expects T:FILE (T in seconds or 'end'), got '{}'", flag, Quoted(v));
    return std::nullopt;
  }
  Capture c;
  const std::string t = v.substr(0, colon);
  c.file = v.substr(colon + 1);
  if (t == "end") {
    c.atEnd = true;
  } else if (auto n = ParseNumber(t); n && *n >= 0) {
    c.time = *n;
  } else {
    error = fmt::format("{}: '{}' is not a time in seconds or 'end'", flag, Quoted(t));
    return std::nullopt;
  }
  return c;
}

// Returns nothing when the text is neither a known name nor a number that fits an int, so the cast
// below cannot cut a value short.
std::optional<int> ParseMode(const std::string& v) {
  if (v == "道") return 0;
  if (v == "空") return 1;
  if (v == "悟") return 2;
  // A number is taken as it stands: a mode outside 0–2 is a mode that never meets its target.
  if (auto n = ParseInteger(v); n && *n >= INT32_MIN && *n <= INT32_MAX) return static_cast<int>(*n);
  return std::nullopt;
}

// Takes "RATE" or "RATE:miss=K": "8:miss=5" gives a rate of 8 and missAt 5, while a plain "8"
// leaves missAt at 0, which means no miss. The miss part is read before the rate, so when both are
// wrong the error is about the miss.
std::optional<Autoplay> ParseAutoplay(const std::string& v, std::string& error) {
  Autoplay a;
  std::string rate = v;
  if (const auto colon = v.find(':'); colon != std::string::npos) {
    rate = v.substr(0, colon);
    const std::string rest = v.substr(colon + 1);
    if (!rest.starts_with("miss=")) {
      error = fmt::format("--autoplay: expected RATE or RATE:miss=K, got '{}'", Quoted(v));
      return std::nullopt;
    }
    // The 5 is the length of "miss=", whose presence was checked just above.
    const auto k = ParseInteger(rest.substr(5));
    if (!k || *k < 1 || *k > INT32_MAX) {
      error = fmt::format("--autoplay: miss=K needs a whole number K of 1 or more, got '{}'", Quoted(rest.substr(5)));
      return std::nullopt;
    }
    a.missAt = static_cast<int>(*k);
  }
  const auto r = ParseNumber(rate);
  // The bot divides by the rate to space its taps, so 0 must not get through. At the upper limit
  // of 1000 a frame of 1/60 second has about 17 taps due.
  if (!r || *r <= 0 || *r > 1000) {
    error = fmt::format("--autoplay: the rate must be a number of taps per second above 0 (at most 1000), got '{}'",
                        Quoted(rate));
    return std::nullopt;
  }
  a.rate = *r;
  return a;
}

// Whole numbers separated by `sep`, each within [lo, hi].
std::optional<std::vector<int>> ParseInts(const std::string& v, char sep, std::size_t count, long long lo,
                                          long long hi) {
  // For "1080x1920" with 'x' and a count of 2, the first part ends at index 4 and the second
  // starts at 5. The result has exactly `count` numbers, so callers may index it without asking
  // its size.
  std::vector<int> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The last part runs to the end of the text, so a surplus field is not dropped: in "1,2,3,4,5"
    // with a count of 4 it is "4,5", which ParseInteger refuses.
    const std::size_t end = i + 1 < count ? v.find(sep, start) : v.size();
    if (end == std::string::npos) return std::nullopt;
    const std::string part = v.substr(start, end - start);
    // ParseInteger would let a leading plus pass, so it is refused here. The empty test has to
    // come first, since part[0] is read after it.
    if (part.empty() || part[0] == '+') return std::nullopt;
    const auto n = ParseInteger(part);
    if (!n || *n < lo || *n > hi) return std::nullopt;
    out.push_back(static_cast<int>(*n));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::optional<int64_t> ParseClock(const std::string& v) {
  // YYYY-MM-DD, then optionally THH:MM:SS and a Z: always UTC.
  std::string text = v;
  if (text.ends_with('Z') || text.ends_with('z')) text.pop_back();
  // Either the date alone (10 characters) or date and time (19), counted without the Z. The fixed
  // positions read below rely on this check to stay inside the text.
  if (text.size() != 10 && text.size() != 19) return std::nullopt;
  DateTime t;
  // Reads exactly `n` digits from position `at`; a sign or a space fails. `out` is written on
  // success and left alone otherwise.
  auto digits = [&](std::size_t at, std::size_t n, int32_t& out) {
    int32_t x = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      x = x * 10 + (text[i] - '0');
    }
    out = x;
    return true;
  };
  // In "2024-05-01" the dashes are at 4 and 7, the year starts at 0, the month at 5 and the day at
  // 8.
  if (text[4] != '-' || text[7] != '-' || !digits(0, 4, t.Year) || !digits(5, 2, t.Month) || !digits(8, 2, t.Day))
    return std::nullopt;
  if (text.size() == 19 && ((text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':' ||
                            !digits(11, 2, t.Hour) || !digits(14, 2, t.Minute) || !digits(17, 2, t.Second)))
    return std::nullopt;
  // The invariant reader checks the calendar (30 February, 24:00, ...).
  if (!DateTime::ParseInvariant(t.ToInvariantString()) || t.Year < 1970) return std::nullopt;
  return t.ToEpochSeconds();
}

// A flag given twice keeps its later value, except --screenshot and --dump-ui, which add to their
// lists. After an error the options hold whatever was read up to then, so a caller has to look at
// `error` first, as Main does.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult res;
  Options& o = res.options;
  std::string& err = res.error;
  for (std::size_t i = 0; i < args.size() && err.empty(); ++i) {
    // "--flag=value" is "--flag value"; the value may itself hold '=' (--script=a=b.txt).
    std::string a = args[i];
    std::optional<std::string> attached;
    // The first '=' ends the flag's name, and an empty value is still a value: "--data-dir="
    // attaches an empty string, which is why some flags test for it.
    if (const auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
      attached = a.substr(eq + 1);
      a.resize(eq);
    }
    auto value = [&]() -> std::optional<std::string> {
      // Taking the attached value also empties it. One still there after the branches below
      // therefore belongs to a flag that never asked, as in "--headless=1".
      if (attached) return std::exchange(attached, std::nullopt);
      if (i + 1 >= args.size()) {
        err = fmt::format("{} needs a value", Quoted(a));
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like, so "--target -5" works; moving `i` on
      // keeps it from being read as a flag.
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (auto v = value()) {
        if (v->empty()) err = "--data-dir needs a folder";
        else o.dataDir = *v;
      }
    } else if (a == "--dt") {
      if (auto v = value()) {
        auto n = ParseNumber(*v);
        if (!n || *n <= 0 || *n > 10)
          err = fmt::format("--dt: '{}' is not a frame time in seconds above 0 (at most 10)", Quoted(*v));
        else o.dt = *n;
      }
    } else if (a == "--frames") {
      if (auto v = value()) {
        auto n = ParseInteger(*v);
        if (!n || *n < 1) err = fmt::format("--frames: '{}' is not a whole number of frames of 1 or more", Quoted(*v));
        else o.frames = *n;
      }
    } else if (a == "--seconds") {
      if (auto v = value()) {
        auto n = ParseNumber(*v);
        if (!n || *n <= 0) err = fmt::format("--seconds: '{}' is not a number of seconds above 0", Quoted(*v));
        else o.seconds = *n;
      }
    } else if (a == "--seed") {
      if (auto v = value()) {
        auto n = ParseInteger(*v);
        // The upper bound is the largest 32-bit unsigned value, so the cast to unsigned keeps the
        // number as typed.
        if (!n || *n < 0 || *n > 0xFFFFFFFFll)
          err = fmt::format("--seed: '{}' is not a whole number from 0 to 4294967295", Quoted(*v));
        else o.seed = static_cast<unsigned>(*n);
      }
    } else if (a == "--scene") {
      if (auto v = value()) {
        if (v->empty()) err = "--scene needs a scene name";
        else o.scene = *v;
      }
    } else if (a == "--script") {
      if (auto v = value()) o.script = *v;
    } else if (a == "--screenshot") {
      if (auto v = value())
        if (auto c = ParseCapture(*v, err, a)) o.screenshots.push_back(*c);
    } else if (a == "--dump-ui") {
      if (auto v = value())
        if (auto c = ParseCapture(*v, err, a)) o.dumps.push_back(*c);
    } else if (a == "--log") {
      if (auto v = value()) o.logFile = *v;
    } else if (a == "--mode") {
      if (auto v = value()) {
        if (auto m = ParseMode(*v)) o.mode = *m;
        else err = fmt::format("--mode: '{}' is not 道, 空, 悟 or a mode number", Quoted(*v));
      }
    } else if (a == "--target") {
      if (auto v = value()) {
        auto n = ParseInteger(*v);
        if (!n || *n < INT32_MIN || *n > INT32_MAX)
          err = fmt::format("--target: '{}' is not a whole number", Quoted(*v));
        else o.target = static_cast<int>(*n);
      }
    } else if (a == "--time") {
      if (auto v = value()) {
        auto n = ParseNumber(*v);
        // Negative and very large limits pass here; ApplyRunSetup clamps them when it converts to
        // float.
        if (!n) err = fmt::format("--time: '{}' is not a number of seconds", Quoted(*v));
        else o.timeLimit = *n;
      }
    } else if (a == "--autoplay") {
      if (auto v = value())
        if (auto ap = ParseAutoplay(*v, err)) o.autoplay = *ap;
    } else if (a == "--daily") {
      o.daily = true;
    } else if (a == "--practice") {
      o.practice = true;
    } else if (a == "--pace") {
      if (auto v = value()) {
        auto n = ParseInteger(*v);
        if (!n || (*n != 0 && *n != 6 && *n != 8 && *n != 10 && *n != 12))
          err = fmt::format("--pace: '{}' is not 0, 6, 8, 10 or 12 beats a second", Quoted(*v));
        else o.pace = static_cast<int>(*n);
      }
    } else if (a == "--clock") {
      if (auto v = value()) {
        // Parsed here just to report a bad moment early. The text itself is stored, and
        // ApplyRunSetup parses it again when it shifts the clock.
        if (!ParseClock(*v))
          err = fmt::format("--clock: '{}' is not a UTC moment YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS", Quoted(*v));
        else o.clock = *v;
      }
    } else if (a == "--phone") {
      o.phone = true;
    } else if (a == "--ads") {
      if (auto v = value()) {
        std::string why;
        if (auto outcome = engine::ads::ParseOutcome(*v, &why)) o.ads = *outcome;
        else err = "--ads: " + why;
      }
    } else if (a == "--screen") {
      if (auto v = value()) {
        // The sides are checked first, then the area: 16384x4096 is exactly 67108864 pixels and
        // passes, 16384x4097 is over.
        auto wh = ParseInts(*v, 'x', 2, 1, kMaxScreenSide);
        if (!wh)
          err = fmt::format("--screen: '{}' is not WxH with a width and height from 1 to {} pixels", Quoted(*v),
                            kMaxScreenSide);
        else if (int64_t{(*wh)[0]} * (*wh)[1] > kMaxScreenPixels)
          err = fmt::format("--screen: {}x{} is {} pixels, more than the {} (8192 x 8192) a screen may have", (*wh)[0],
                            (*wh)[1], int64_t{(*wh)[0]} * (*wh)[1], kMaxScreenPixels);
        else o.screen = std::pair{(*wh)[0], (*wh)[1]};
      }
    } else if (a == "--safe-area") {
      if (auto v = value()) {
        // A width or height of 0 is no safe area: the run goes on with the whole screen and a warning.
        auto r = ParseInts(*v, ',', 4, 0, 16384);
        if (!r) err = fmt::format("--safe-area: '{}' is not X,Y,W,H in whole pixels from 0 to 16384", Quoted(*v));
        else o.safeArea = engine::Rect(float((*r)[0]), float((*r)[1]), float((*r)[2]), float((*r)[3]));
      }
    } else if (a == "--verify") {
      if (auto v = value()) {
        if (v->empty()) err = "--verify needs a run log file";
        else o.verify = *v;
      }
    } else if (a == "--replay") {
      if (auto v = value()) {
        if (v->empty()) err = "--replay needs a run log file";
        else o.replay = *v;
      }
    } else {
      err = fmt::format("unknown option '{}' (see --help)", Quoted(a));
    }
    // A value given to a flag that takes none.
    if (attached && err.empty()) err = fmt::format("{} takes no value, got '{}'", a, Quoted(*attached));
  }
  // From here on, testing for an empty error in front of every rule keeps the first conflict found
  // as the one reported.
  if (err.empty() && o.frames && o.seconds) err = "--frames and --seconds cannot be used together";
  if (err.empty() && o.verify && o.replay) err = "--verify and --replay cannot be used together";
  if (err.empty() && o.replay) {
    // A replay is the game scene playing the log's own run.
    if (o.scene && *o.scene != "GameScene") err = "--replay plays in the game scene: --scene must be GameScene";
    else if (o.mode || o.target || o.timeLimit) err = "--replay takes the mode, target and time from its log";
    else if (o.autoplay) err = "--replay plays the log's own taps: --autoplay does not go with it";
    else o.scene = "GameScene";
  }
  // The daily run is one run on one grid: nothing of it can be chosen.
  if (err.empty() && o.daily && o.practice) err = "--daily and --practice cannot be used together";
  if (err.empty() && (o.daily || o.practice) && o.replay)
    err = fmt::format("{} and --replay cannot be used together", o.daily ? "--daily" : "--practice");
  // --seed is not refused: ApplyRunSetup returns for a daily run before it would use the seed for
  // a grid, so it still seeds the engine's random source and nothing else.
  if (err.empty() && o.daily && (o.mode || o.target || o.timeLimit))
    err = "--daily plays the day's own run: it takes no --mode, --target or --time";
  // `pace` is an optional, so even "--pace 0" counts as given and is refused without --practice. A
  // practice run without it gets 0.
  if (err.empty() && o.pace && !o.practice) err = "--pace goes with --practice";
  if (err.empty() && (o.daily || o.practice)) {
    // Naming GameScene outright is allowed. Otherwise the scene is filled in, since the runner
    // goes straight to the game scene when it is set.
    if (o.scene && *o.scene != "GameScene")
      err = fmt::format("{} starts in the game scene, not in '{}'", o.daily ? "--daily" : "--practice",
                        Quoted(*o.scene));
    else o.scene = "GameScene";
  }
  if (err.empty() && o.safeArea) {
    // Checked after the walk because --screen may follow --safe-area. The fallback size has to
    // match the one Run uses when no --screen is given.
    const auto [w, h] = o.screen.value_or(std::pair{1080, 1920});
    const engine::Rect& r = *o.safeArea;
    // Touching the border is allowed: X 80 with W 1000 reaches 1080 on a 1080 wide screen and
    // passes, W 1001 does not. Whole numbers this small are exact in a float, so no tolerance is
    // needed.
    if (r.x + r.width > w || r.y + r.height > h)
      err = fmt::format("--safe-area: {},{},{},{} reaches outside the {}x{} screen", r.x, r.y, r.width, r.height, w, h);
  }
  return res;
}

}  // namespace app
