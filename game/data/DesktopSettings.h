#pragma once
// What a desktop player chooses for this machine, kept in `desktop.json` in the data folder beside
// `window.json`: never in the game's records, which know nothing of keys or of how a screen moves.
// A file that cannot be read or holds nonsense costs nothing but the defaults and one warning; it
// is rewritten at the next change.
#include <array>
#include <string>
#include <string_view>

struct DesktopSettings {
  static constexpr const char* kFileName = "desktop.json";

  // The four lanes' keys, left to right, as SDL names them, lower case.
  std::array<std::string, 4> lanes{"d", "f", "j", "k"};
  // No punch, shake, grow or slide; views cross-fade; no flashes; tiles move without easing.
  bool reducedMotion = false;
  // The mark beside the tile count that shows where the mode's best run stood (对影).
  bool ghost = true;

  bool operator==(const DesktopSettings&) const = default;

  // The settings the game runs with; the defaults until Load.
  static const DesktopSettings& Current();
  // Reads `desktop.json` from the data folder into Current. A missing file is the defaults,
  // silently; anything else that is not a sound file is the defaults and one warning line.
  static void Load();
  // Makes `next` current and writes it at once (atomically, like the records); false, with one
  // error line, when the file cannot be written (the change still holds for this run).
  static bool Change(const DesktopSettings& next);
  // The file's path in the data folder.
  static std::string Path();

  // Whether `name` (an SDL key name, any case) may tap a lane: a key SDL knows that the game does
  // not keep for itself (Escape, Tab, Enter, Space, R, F8 to F12).
  static bool IsLaneKey(std::string_view name);
  // The name a lane keeps for `name`: SDL's own, lower case.
  static std::string LaneName(std::string_view name);
  // Four lane keys, each a lane key (IsLaneKey), no two the same key.
  static bool AreLanes(const std::array<std::string, 4>& lanes);
  // Back to the defaults in memory, the file untouched (for tests).
  static void Reset();
  // Makes `s` current without writing it (for tests).
  static void Set(const DesktopSettings& s);
};
