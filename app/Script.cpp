/*
 * Turns the text of an input script into a list of events in time order. LoadScript resolves the
 * path, reads the file under a size cap and hands the text to ParseScript, which splits each line
 * into words and fills one event according to its second word. Nothing is thrown for a bad script:
 * the first bad line ends the parse, and the result then carries an error and no events. A caller
 * therefore has to look at the error before it takes an empty list for an empty script.
 */
#include "app/Script.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "app/Options.h"
#include "game/data/AtomicFile.h"
#include "game/util/StringExtensions.h"

namespace app {

namespace {

// What an error quotes of the script, on one line and short: its name, the line, a word of it.
constexpr std::size_t kNameBytes = 80, kLineBytes = 80, kWordBytes = 40;

std::string Name(const std::string& path) { return StringExtensions::Excerpt(path, kNameBytes); }

}  // namespace

ScriptParse ParseScript(const std::string& text, const std::string& fileName) {
  ScriptParse out;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // getline strips only the newline, so a file with CRLF line ends would otherwise carry a stray
    // carriage return into the quoted line of an error.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::vector<std::string> w;
    for (std::string tok; ls >> tok;) w.push_back(tok);
    // A word read with >> has at least one character, so w[0][0] exists. A # counts only at the
    // start of the first word: "1.5 key A # note" is five words and is refused by the key check.
    if (w.empty() || w[0][0] == '#') continue;
    // Drops the events gathered so far, so a caller can't play the first half of a broken script.
    auto fail = [&](const std::string& why) {
      out.error = fmt::format("{}:{}: {}: '{}'", Name(fileName), lineNo, why,
                              StringExtensions::Excerpt(line, kLineBytes));
      out.events.clear();
      return out;
    };
    ScriptEvent e;
    // Counted from 1, with blank and comment lines included. It is stored because the sort below
    // may move the event away from its place in the file.
    e.line = lineNo;
    const auto t = ParseNumber(w[0]);
    if (!t || *t < 0) return fail("the time must be a number of seconds of 0 or more");
    e.time = *t;
    if (w.size() < 2) return fail("an event name must follow the time");
    const std::string& verb = w[1];
    // X and Y must be the last two words, with X at index `at`: "2.0 down 100 200" has four words,
    // which is 2 + 2. A word too many fails just like one too few, and the event is touched only
    // when both numbers parse.
    auto coords = [&](std::size_t at) -> bool {
      if (w.size() != at + 2) return false;
      auto x = ParseNumber(w[at]);
      auto y = ParseNumber(w[at + 1]);
      if (!x || !y) return false;
      e.x = static_cast<float>(*x);
      e.y = static_cast<float>(*y);
      return true;
    };
    if (verb == "down" || verb == "up" || verb == "move" || verb == "click") {
      e.kind = verb == "down"   ? ScriptEvent::Kind::Down
               : verb == "up"   ? ScriptEvent::Kind::Up
               : verb == "move" ? ScriptEvent::Kind::Move
                                : ScriptEvent::Kind::Click;
      if (!coords(2)) return fail(fmt::format("'{}' needs two numbers X Y", verb));
    } else if (verb == "key") {
      if (w.size() != 3) return fail("'key' needs one key name");
      e.kind = ScriptEvent::Kind::Key;
      // The name is stored as written; a misspelt key passes the parse.
      e.key = w[2];
    } else if (verb == "touch") {
      if (w.size() != 6) return fail("'touch' needs ID began|moved|ended X Y");
      auto id = ParseInteger(w[2]);
      // The range is checked before the cast to int below, so the cast cannot lose anything.
      if (!id || *id < 0 || *id > 1000) return fail("the touch ID must be a whole number from 0 to 1000");
      e.finger = static_cast<int>(*id);
      if (w[3] == "began") e.kind = ScriptEvent::Kind::TouchBegan;
      else if (w[3] == "moved") e.kind = ScriptEvent::Kind::TouchMoved;
      else if (w[3] == "ended") e.kind = ScriptEvent::Kind::TouchEnded;
      else return fail("the touch phase must be began, moved or ended");
      // The count of six words was settled above, so this fails only when X or Y is not a number.
      if (!coords(4)) return fail("'touch' needs two numbers X Y");
    } else if (verb == "wheel") {
      if (w.size() != 3) return fail("'wheel' needs one number DY");
      auto dy = ParseNumber(w[2]);
      if (!dy) return fail("'wheel' needs one number DY");
      e.kind = ScriptEvent::Kind::Wheel;
      e.wheel = static_cast<float>(*dy);
    } else {
      return fail(fmt::format("unknown event '{}'", StringExtensions::Excerpt(verb, kWordBytes)));
    }
    out.events.push_back(e);
  }
  // Lines may stand in the file in any time order. Events with equal times keep their file order,
  // so a down and an up both at 1.0 still arrive as down, then up.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return out;
}

ScriptParse LoadScript(const std::string& path) {
  ScriptParse p;
  // The script is the player's own file, so a link to it is followed; what it leads to must be a
  // plain file of sensible size: not a device that never ends, a folder or a pipe nobody writes to.
  std::error_code ec;
  // canonical fails when the path does not exist, so a missing script is reported here with the
  // system's reason, before any read.
  const std::filesystem::path file = std::filesystem::canonical(path, ec);
  if (ec) {
    p.error = fmt::format("cannot read the script file '{}': {}", Name(path), ec.message());
    return p;
  }
  std::string text;
  std::string error;
  switch (AtomicFile::Read(file.string(), text, kMaxScriptBytes, &error)) {
    // Errors name the path the player gave, not the resolved one that was read.
    case AtomicFile::ReadStatus::Ok: return ParseScript(text, path);
    case AtomicFile::ReadStatus::TooLarge:
      p.error = fmt::format("the script file '{}' is larger than {} MB", Name(path), kMaxScriptBytes / (1024 * 1024));
      return p;
    case AtomicFile::ReadStatus::NotAFile:
    case AtomicFile::ReadStatus::Link:
      p.error = fmt::format("the script file '{}' is not a regular file", Name(path));
      return p;
    default: p.error = fmt::format("cannot read the script file '{}': {}", Name(path), error); return p;
  }
}

}  // namespace app
