#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace app {

// One line of an input script: at game time `time`, in design pixels from the top-left.
struct ScriptEvent {
  enum class Kind { Down, Up, Move, Click, Key, TouchBegan, TouchMoved, TouchEnded, Wheel };
  double time = 0;
  Kind kind = Kind::Move;
  float x = 0, y = 0;
  int finger = 0;
  float wheel = 0;
  std::string key;
  int line = 0;
};

// A script longer than this is not one anybody wrote.
inline constexpr std::size_t kMaxScriptBytes = 64u * 1024u * 1024u;

struct ScriptParse {
  std::vector<ScriptEvent> events;  // sorted by time, stable
  std::string error;                // "FILE:LINE: what is wrong: 'the line'"; empty when good
};

// A bad line is named with at most the first 200 bytes of its text.
ScriptParse ParseScript(const std::string& text, const std::string& fileName);
// Only a regular file of at most kMaxScriptBytes is read (a link to one is followed).
ScriptParse LoadScript(const std::string& path);

}  // namespace app
