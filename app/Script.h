#pragma once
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

struct ScriptParse {
  std::vector<ScriptEvent> events;  // sorted by time, stable
  std::string error;                // "FILE:LINE: what is wrong"; empty when good
};

ScriptParse ParseScript(const std::string& text, const std::string& fileName);
ScriptParse LoadScript(const std::string& path);

}  // namespace app
