/*
 * Keeps one settings value for the whole process and carries it between memory and a small JSON
 * file. Loading puts the defaults in place first and overwrites them only once the text has been
 * read, parsed and its lanes checked, so each early return leaves a complete set of settings.
 * Changing goes the other way: memory first, then the file. Lane keys are compared by key code,
 * not by text, and loading stores them in one lower-case spelling.
 */
#include "game/data/DesktopSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "game/data/AtomicFile.h"

namespace {

// The file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxBytes = 64 * 1024;
// SDL's longest key names ("Keypad MemSubtract") are about twenty characters.
constexpr std::size_t kMaxKeyName = 32;

// The file's form: plain fields the record reader knows, so that a missing field keeps its default.
struct DesktopFile {
  // These defaults must match those of DesktopSettings, since a field absent from the file takes
  // its value from here. A vector can hold a list of the wrong length, which SaneLanes then
  // refuses.
  std::vector<std::string> lanes{"d", "f", "j", "k"};
  bool reducedMotion = false;
  bool ghost = true;
  template <class V>
  void Fields(V& v) {
    // The quoted names are the keys in the file; after renaming one, existing files would no
    // longer supply its value.
    v("lanes", lanes);
    v("reducedMotion", reducedMotion);
    v("ghost", ghost);
  }
};

DesktopSettings& Live() {
  static DesktopSettings settings;
  return settings;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Four distinct, non-empty, short names without control characters, each a key a lane may take.
bool SaneLanes(const std::vector<std::string>& lanes) {
  // Must come before the loop: a fifth entry would be written past the end of `four`.
  if (lanes.size() != 4) return false;
  std::array<std::string, 4> four;
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const std::string& k = lanes[i];
    if (k.empty() || k.size() > kMaxKeyName) return false;
    if (std::any_of(k.begin(), k.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) return false;
    four[i] = k;
  }
  return DesktopSettings::AreLanes(four);
}

}  // namespace

const DesktopSettings& DesktopSettings::Current() { return Live(); }

std::string DesktopSettings::Path() {
  return (std::filesystem::path(engine::Application::persistentDataPath()) / kFileName).string();
}

void DesktopSettings::Reset() { Live() = DesktopSettings{}; }

void DesktopSettings::Set(const DesktopSettings& s) { Live() = s; }

bool DesktopSettings::IsLaneKey(std::string_view name) {
  if (name.empty() || name.size() > kMaxKeyName) return false;
  const engine::KeyCode key = engine::KeyFromName(name);
  if (key == 0) return false;
  // The keys every screen already gives a meaning: back, focus, press, play again, and the
  // development and window keys.
  static const char* const kKept[] = {"Escape", "Tab", "Return", "Keypad Enter", "Space", "R",
                                      "F8",     "F9",  "F10",    "F11",          "F12"};
  // Comparing codes also refuses other spellings that resolve to a kept key.
  return std::none_of(std::begin(kKept), std::end(kKept),
                      [key](const char* kept) { return engine::KeyFromName(kept) == key; });
}

std::string DesktopSettings::LaneName(std::string_view name) {
  const engine::KeyCode key = engine::KeyFromName(name);
  return key == 0 ? std::string{} : Lower(engine::KeyName(key));
}

bool DesktopSettings::AreLanes(const std::array<std::string, 4>& lanes) {
  std::array<engine::KeyCode, 4> keys{};
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    if (!IsLaneKey(lanes[i])) return false;
    // Only the entries before i are searched, as the later ones are still zero. With d, f, d, k
    // the third key is found at index 0 and the set is refused.
    keys[i] = engine::KeyFromName(lanes[i]);
    // Two spellings of one key are one key.
    if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) !=
        keys.begin() + static_cast<std::ptrdiff_t>(i))
      return false;
  }
  return true;
}

void DesktopSettings::Load() {
  Live() = DesktopSettings{};
  const std::string path = Path();
  std::string text;
  switch (AtomicFile::Read(path, text, kMaxBytes)) {
    case AtomicFile::ReadStatus::Ok: break;
    case AtomicFile::ReadStatus::Missing: return;
    default:
      engine::Log::Warning(fmt::format("The desktop settings in {} cannot be read; the defaults hold", path));
      return;
  }
  DesktopFile file;
  const engine::json::ReadResult read = engine::json::ReadRecordText(text, file);
  for (std::string& k : file.lanes) k = Lower(k);
  // All or nothing: one bad lane also discards the file's reducedMotion and ghost.
  if (!read.IsOk() || !SaneLanes(file.lanes)) {
    engine::Log::Warning(fmt::format("The desktop settings in {} are damaged; the defaults hold", path));
    return;
  }
  DesktopSettings& s = Live();
  // LaneName cannot answer an empty string here, because SaneLanes has already resolved each name
  // to a key.
  for (std::size_t i = 0; i < s.lanes.size(); ++i) s.lanes[i] = LaneName(file.lanes[i]);
  s.reducedMotion = file.reducedMotion;
  s.ghost = file.ghost;
}

bool DesktopSettings::Change(const DesktopSettings& next) {
  // `next` is taken unchecked, so callers test its lanes with AreLanes first; Load would turn down
  // a file holding lanes that fail it.
  Live() = next;
  DesktopFile file;
  file.lanes.assign(next.lanes.begin(), next.lanes.end());
  file.reducedMotion = next.reducedMotion;
  file.ghost = next.ghost;
  std::string error;
  if (!AtomicFile::Write(Path(), engine::json::ToRecordText(file), &error)) {
    engine::Log::Error(fmt::format("The desktop settings cannot be written: {}", error));
    return false;
  }
  return true;
}
