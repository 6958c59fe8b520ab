/*
 * Turns a run into one line of JSON and back, and replays it to see whether its taps give the
 * result it claims. RunLogText writes the text and ParseRunLog reads it through a Reader that
 * keeps the first fault; a log comes out only when no fault was found. Verify takes a parsed or
 * freshly made log, deals the grid from its seed with TileDeal and walks the taps in order under
 * the mode's rules. Times are rounded to whole milliseconds by ToRunMs on the way in, so results
 * compare with plain equality.
 */
#include "game/gameplay/RunLog.h"

#include "game/gameplay/DailyDate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/data/AtomicFile.h"

namespace {

using nlohmann::json;

std::string_view ModeName(游戏mode mode) {
  switch (mode) {
    case 游戏mode::道: return "道";
    case 游戏mode::空: return "空";
    case 游戏mode::悟: return "悟";
  }
  // A value outside the enum is written as "?", which ModeFromName refuses, so such a log cannot
  // be read back.
  return "?";
}

std::optional<游戏mode> ModeFromName(std::string_view name) {
  if (name == "道") return 游戏mode::道;
  if (name == "空") return 游戏mode::空;
  if (name == "悟") return 游戏mode::悟;
  return std::nullopt;
}

std::optional<TapBy> TapByFromName(std::string_view name) {
  if (name == "mouse") return TapBy::Mouse;
  if (name == "touch") return TapBy::Touch;
  if (name == "key") return TapBy::Key;
  return std::nullopt;
}

std::string Tiles(int32_t n) { return fmt::format("{} {}", n, n == 1 ? "tile" : "tiles"); }

// A time in a line for the player: always three decimals ("3.210").
std::string Secs(int64_t ms) {
  // Negating in unsigned arithmetic keeps the smallest int64_t defined, where a plain -ms would
  // overflow.
  const uint64_t a = ms < 0 ? 0 - static_cast<uint64_t>(ms) : static_cast<uint64_t>(ms);
  return fmt::format("{}{}.{:03}", ms < 0 ? "-" : "", a / 1000, a % 1000);
}

// A short, printable excerpt of text from the file, for an error line.
std::string Shown(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, 40)) {
    const auto u = static_cast<unsigned char>(c);
    // Control characters are escaped so that a newline in the file cannot break the error out of
    // its one line.
    if (u < 0x20 || u == 0x7f) out += fmt::format("\\x{:02x}", u);
    else out += c;
  }
  if (text.size() > 40) out += "…";
  return out;
}

// One field's reading: the first fault found is the one reported.
struct Reader {
  // Empty means no fault so far; ParseRunLog tests it to decide whether to go on to the later
  // fields.
  std::string error;

  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
  // The pointer leads into the parsed document and holds only while that lives. Null means the key
  // is missing and the fault is already noted, so callers just skip the field.
  const json* Field(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) {
      Fail(fmt::format("{} has no \"{}\"", where, key));
      return nullptr;
    }
    return &*it;
  }
  // A whole number within [lo, hi].
  std::optional<int64_t> Whole(const json& v, const std::string& what, int64_t lo, int64_t hi) {
    // The JSON library stores non-negative integers as unsigned, so this case comes first. It
    // checks only the upper bound, which relies on callers passing lo at or below 0 and hi at or
    // above 0.
    if (v.is_number_unsigned()) {
      const uint64_t u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(hi)) return static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
      const int64_t s = v.get<int64_t>();
      if (s >= lo && s <= hi) return s;
    } else if (v.is_number_float() && std::isfinite(v.get<double>()) &&
               v.get<double>() == std::floor(v.get<double>()) && std::abs(v.get<double>()) >= 9.2e18) {
      // Past what a 64-bit number holds: whole, but far out of any range.
    } else {
      Fail(fmt::format("{} is not a whole number", what));
      return std::nullopt;
    }
    Fail(fmt::format("{} does not fit ({} to {})", what, lo, hi));
    return std::nullopt;
  }
  // Seconds, finite, within ±kMaxRunMs; as whole milliseconds.
  std::optional<double> Seconds(const json& v, const std::string& what) {
    if (!v.is_number()) {
      Fail(fmt::format("{} is not a number of seconds", what));
      return std::nullopt;
    }
    const double s = v.get<double>();
    if (!std::isfinite(s) || std::abs(s) * 1000.0 > static_cast<double>(kMaxRunMs)) {
      Fail(fmt::format("{} is out of range", what));
      return std::nullopt;
    }
    // The value goes back in seconds and unrounded; callers store it through ToRunMs.
    return s;
  }
};

}  // namespace

int64_t ToRunMs(double seconds) {
  // NaN has to leave before the clamp, which does not stop it, and converting it to an integer
  // would be undefined.
  if (std::isnan(seconds)) return 0;
  const double ms = std::round(seconds * 1000.0);
  // Clamped while still a double, because casting a value beyond int64_t is undefined. For example
  // 4.1426 becomes 4142.6, rounds to 4143 and passes the clamp unchanged.
  return static_cast<int64_t>(std::clamp(ms, -static_cast<double>(kMaxRunMs), static_cast<double>(kMaxRunMs)));
}

std::string RunSeconds(int64_t ms) {
  const bool negative = ms < 0;
  const uint64_t a = negative ? 0 - static_cast<uint64_t>(ms) : static_cast<uint64_t>(ms);
  // Padding to three digits keeps the place value: 4043 gives "4.043", not "4.43". The loop then
  // drops trailing zeros but leaves one digit, so 8000 goes from "000" to "0" and reads "8.0".
  std::string frac = fmt::format("{:03}", a % 1000);
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  return fmt::format("{}{}.{}", negative ? "-" : "", a / 1000, frac);
}

std::string_view TapByName(TapBy by) {
  switch (by) {
    case TapBy::Touch: return "touch";
    case TapBy::Key: return "key";
    case TapBy::Mouse: break;
  }
  return "mouse";
}

std::string RunLogText(const RunLog& log) {
  // Written by hand to keep the field order and the time format fixed; doubled braces stand for
  // single ones. The build text alone passes through the JSON library, which quotes and escapes it
  // and replaces invalid UTF-8 instead of throwing.
  std::string out = fmt::format(
      R"({{"version": {}, "mode": "{}", "target": {}, "limit": {}, "seed": {}, "build": {}, )", log.version,
      ModeName(log.mode), log.target, RunSeconds(log.limitMs), log.seed,
      json(log.build).dump(-1, ' ', false, json::error_handler_t::replace));
  if (!log.daily.empty()) out += fmt::format(R"("daily": "{}", )", log.daily);
  out += R"("taps": [)";
  for (std::size_t i = 0; i < log.taps.size(); ++i) {
    const RunTap& t = log.taps[i];
    out += fmt::format(R"({}{{"t": {}, "col": {}, "by": "{}"}})", i ? ", " : "", RunSeconds(t.ms), t.col,
                       TapByName(t.by));
  }
  out += fmt::format(R"(], "result": {{"tiles": {}, "time": {}, "won": {}}}}})", log.result.tiles,
                     RunSeconds(log.result.ms), log.result.won ? "true" : "false");
  return out;
}

RunLogParse ParseRunLog(std::string_view text) {
  RunLogParse out;
  // Checked before parsing, so that an oversized text costs no parsing work.
  if (text.size() > kMaxRunLogBytes) {
    out.error = fmt::format("larger than {} bytes", kMaxRunLogBytes);
    return out;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    out.error = "the file is empty";
    return out;
  }
  // The parser keeps its own stack, so even a deeply nested text cannot run out of ours; an
  // invalid UTF-8 string or a number beyond a double is a parse error like any other.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    out.error = "not JSON";
    return out;
  }
  if (!doc.is_object()) {
    out.error = "not a JSON object";
    return out;
  }
  // One Reader serves the whole document. The simple fields are all read even after a fault, but
  // only the first is kept; the date, the taps and the result are skipped once there is one.
  Reader r;
  RunLog log;
  const std::string top = "the log";
  if (const json* v = r.Field(doc, "version", top)) {
    // The full 64-bit range is allowed here so that any other version is named in its own message
    // rather than called out of range.
    if (const auto n = r.Whole(*v, "the version", std::numeric_limits<int64_t>::min(),
                               std::numeric_limits<int64_t>::max())) {
      if (*n != RunLog::kVersion) r.Fail(fmt::format("version {} is not known (this game reads version 1)", *n));
      else log.version = RunLog::kVersion;
    }
  }
  if (const json* v = r.Field(doc, "mode", top)) {
    const std::optional<游戏mode> mode = v->is_string() ? ModeFromName(v->get_ref<const std::string&>()) : std::nullopt;
    if (mode) log.mode = *mode;
    else if (v->is_string())
      r.Fail(fmt::format("the mode \"{}\" is not 道, 空 or 悟", Shown(v->get_ref<const std::string&>())));
    else r.Fail("the mode is not a name");
  }
  if (const json* v = r.Field(doc, "target", top))
    if (const auto n = r.Whole(*v, "the target", INT32_MIN, INT32_MAX)) log.target = static_cast<int32_t>(*n);
  if (const json* v = r.Field(doc, "limit", top))
    if (const auto s = r.Seconds(*v, "the limit")) log.limitMs = ToRunMs(*s);
  if (const json* v = r.Field(doc, "seed", top))
    if (const auto n = r.Whole(*v, "the seed", 0, UINT32_MAX)) log.seed = static_cast<uint32_t>(*n);
  if (const json* v = r.Field(doc, "build", top)) {
    if (v->is_string()) log.build = v->get<std::string>();
    else r.Fail("the build is not a text");
  }
  // Only a daily run's log has its date; one it has must be a day.
  if (const auto it = doc.find("daily"); it != doc.end() && r.error.empty()) {
    if (!it->is_string()) r.Fail("the daily date is not a text");
    else if (!DailyDate::Parse(it->get_ref<const std::string&>()))
      r.Fail(fmt::format("the daily date \"{}\" is not a day", Shown(it->get_ref<const std::string&>())));
    else log.daily = it->get<std::string>();
  }
  if (const json* v = r.Field(doc, "taps", top); v && r.error.empty()) {
    if (!v->is_array()) {
      r.Fail("the taps are not a list");
    } else {
      log.taps.reserve(v->size());
      // Holds the previous tap's time in unrounded seconds. Equal times pass, so two taps may
      // share a moment.
      double last = 0;
      for (std::size_t i = 0; i < v->size() && r.error.empty(); ++i) {
        const json& tap = (*v)[i];
        const std::string name = fmt::format("tap {}", i + 1);
        if (!tap.is_object()) {
          r.Fail(name + " is not an object");
          break;
        }
        RunTap t;
        if (const json* tv = r.Field(tap, "t", name)) {
          if (const auto s = r.Seconds(*tv, name + "'s time")) {
            // Compared before rounding: -0.0004 is refused although it would round to 0 ms.
            if (*s < 0) r.Fail(fmt::format("{} at {} s is before the run began", name, Secs(ToRunMs(*s))));
            else if (*s < last)
              r.Fail(fmt::format("{} at {} s comes before the tap ahead of it", name, Secs(ToRunMs(*s))));
            last = *s;
            t.ms = ToRunMs(*s);
          }
        }
        if (const json* cv = r.Field(tap, "col", name)) {
          // Read with the widest range so that a column such as 7 is reported as outside the grid,
          // with the tap's number.
          if (const auto c = r.Whole(*cv, name + "'s column", std::numeric_limits<int64_t>::min(),
                                     std::numeric_limits<int64_t>::max())) {
            if (*c < 0 || *c >= kRunColumns)
              r.Fail(fmt::format("{} is in column {}, outside the grid (0 to {})", name, *c, kRunColumns - 1));
            else t.col = static_cast<int32_t>(*c);
          }
        }
        if (const json* bv = r.Field(tap, "by", name)) {
          const std::optional<TapBy> by = bv->is_string() ? TapByFromName(bv->get_ref<const std::string&>())
                                                          : std::nullopt;
          if (by) t.by = *by;
          else r.Fail(name + " was made by something that is not a key, a mouse or a touch");
        }
        // A faulty tap is added too, but the loop then stops and the log is dropped at the end.
        log.taps.push_back(t);
      }
    }
  }
  if (const json* v = r.Field(doc, "result", top); v && r.error.empty()) {
    if (!v->is_object()) {
      r.Fail("the result is not an object");
    } else {
      const std::string where = "the result";
      if (const json* tv = r.Field(*v, "tiles", where))
        if (const auto n = r.Whole(*tv, "the result's tiles", 0, INT32_MAX))
          log.result.tiles = static_cast<int32_t>(*n);
      if (const json* tv = r.Field(*v, "time", where)) {
        if (const auto s = r.Seconds(*tv, "the result's time")) {
          if (*s < 0) r.Fail("the result's time is below 0");
          log.result.ms = ToRunMs(*s);
        }
      }
      if (const json* wv = r.Field(*v, "won", where)) {
        if (wv->is_boolean()) log.result.won = wv->get<bool>();
        else r.Fail("the result's \"won\" is not true or false");
      }
    }
  }
  // The caller gets either a log or an error, never a partly filled log.
  if (!r.error.empty()) {
    out.error = std::move(r.error);
    return out;
  }
  out.log = std::move(log);
  return out;
}

RunLogParse ReadRunLog(const std::string& path) {
  RunLogParse out;
  std::string text, why;
  // Only Ok reaches the parser; every other status leaves the log unset and puts one line in the
  // error.
  switch (AtomicFile::Read(path, text, kMaxRunLogBytes, &why)) {
    case AtomicFile::ReadStatus::Ok: return ParseRunLog(text);
    case AtomicFile::ReadStatus::Missing: out.error = "no such file"; break;
    case AtomicFile::ReadStatus::TooLarge: out.error = fmt::format("larger than {} bytes", kMaxRunLogBytes); break;
    case AtomicFile::ReadStatus::Link: out.error = "a symbolic link, which is not followed"; break;
    case AtomicFile::ReadStatus::NotAFile: out.error = "not a regular file"; break;
    case AtomicFile::ReadStatus::Failed: out.error = "it cannot be read: " + why; break;
  }
  return out;
}

TileDeal::TileDeal(uint32_t seed, int32_t rows, int32_t columns) : stream_(seed), columns_(columns) {
  rows_.resize(static_cast<std::size_t>(std::max(rows, 0)));
  // The draws run from the top row to the bottom one. This order is part of what a seed means:
  // changing it would give kept logs another grid and they would no longer verify.
  for (int32_t& r : rows_) r = stream_.Range(0, columns_);
}

void TileDeal::Advance() {
  if (rows_.empty()) return;
  // Moves from the back because source and target overlap: rows a b c d e become a a b c d, and
  // the new draw then replaces the first. The old bottom row is gone. An empty grid returns above,
  // since end() - 1 would be invalid.
  std::move_backward(rows_.begin(), rows_.end() - 1, rows_.end());
  rows_.front() = stream_.Range(0, columns_);
}

// Plays the taps until the run ends, then judges. 道 ends at the target or a miss, 空 only at a
// miss, and 悟 at the limit or a miss. A loss can verify too, as long as the log says the same.
Verdict Verify(const RunLog& log) {
  TileDeal deal(log.seed);
  const bool timed = log.mode == 游戏mode::悟;
  const int64_t limit = std::max<int64_t>(log.limitMs, 0);
  int32_t tiles = 0;
  bool won = false, ended = false;
  int64_t endMs = 0;
  int missTap = 0, black = 0, lateTap = 0;
  // 悟 has no target to reach; its win comes from the clock alone.
  const auto reached = [&] { return log.mode != 游戏mode::悟 && tiles >= log.target; };
  // The target is looked at as the run starts: a target of 0 is reached at once.
  if (reached()) {
    won = true;
    // 空 plays on past its target, so the run is won here but not ended.
    if (log.mode == 游戏mode::道) ended = true;
  }
  if (timed && limit == 0) won = ended = true;
  for (std::size_t i = 0; i < log.taps.size(); ++i) {
    const RunTap& tap = log.taps[i];
    // A tap exactly at the limit is too late: with a limit of 8000 ms, 7999 still counts and 8000
    // does not.
    if (!ended && timed && tap.ms >= limit) {
      won = ended = true;  // the time ran out before this tap
      endMs = limit;
    }
    if (ended) {
      // Any tap after the end is one too many, and the first is enough to report. Numbers are
      // 1-based so that 0 can mean none.
      lateTap = static_cast<int>(i) + 1;
      break;
    }
    if (tap.col == deal.bottom()) {
      ++tiles;
      deal.Advance();
      if (reached()) {
        won = true;
        if (log.mode == 游戏mode::道) {
          ended = true;
          endMs = tap.ms;
        }
      }
    } else {
      missTap = static_cast<int>(i) + 1;
      // Kept for the message; the grid does not advance on a miss.
      black = deal.bottom();
      ended = true;
      endMs = tap.ms;
      // In 空 the miss is the normal end, so a target reached before it stays won.
      if (log.mode != 游戏mode::空) won = false;
    }
  }
  // With no tap left, a 悟 run simply lasts until its limit. The other modes have no such end and
  // stay unfinished.
  if (!ended && timed) {
    won = ended = true;
    endMs = limit;
  }
  if (timed && ended && won) endMs = limit;

  Verdict v;
  v.replayed = {tiles, endMs, won};
  const auto tapAt = [&](int n) {
    return fmt::format("tap {} at {} s", n, Secs(log.taps[static_cast<std::size_t>(n - 1)].ms));
  };
  // Tiles, milliseconds and the won flag must all match exactly.
  const bool sameEnd = ended && v.replayed == log.result;
  // A miss is a proper end for a run, so it is blamed only when the result disagrees or more taps
  // follow it. It goes before the late tap, because the tap after a miss is late only on account
  // of that miss.
  if (missTap && (!sameEnd || lateTap)) {
    v.badTap = missTap;
    v.line = fmt::format("does not verify: {} is in column {}, the black tile is in column {}", tapAt(missTap),
                         log.taps[static_cast<std::size_t>(missTap - 1)].col, black);
  } else if (lateTap) {
    v.badTap = lateTap;
    v.line = fmt::format("does not verify: {} comes after the run ended at {} s", tapAt(lateTap), Secs(endMs));
  } else if (!ended) {
    v.line = fmt::format("does not verify: the taps stop at {} with the run still going", Tiles(tiles));
  } else if (!sameEnd) {
    v.line = fmt::format("does not verify: the taps give {} in {} s{}, the log says {} in {} s{}", Tiles(tiles),
                         Secs(endMs), won ? "" : ", lost", Tiles(log.result.tiles), Secs(log.result.ms),
                         log.result.won ? "" : ", lost");
  } else {
    v.ok = true;
    v.line = fmt::format("verified: {} {} in {} s{}", ModeName(log.mode), Tiles(tiles), Secs(endMs),
                         won ? "" : ", lost");
  }
  return v;
}

bool RunLogGivesRecord(const RunLog& log, const GameRecord& record) {
  if (log.mode != record.mode) return false;
  // The record keeps seconds, so they are rounded the same way as the log's before the exact
  // comparison.
  const bool sameTime = ToRunMs(record.时间) == log.result.ms;
  switch (record.mode) {
    case 游戏mode::道: return sameTime;
    case 游戏mode::空: return sameTime && record.块数 == log.result.tiles;
    case 游戏mode::悟: return record.块数 == log.result.tiles;
  }
  return false;
}
