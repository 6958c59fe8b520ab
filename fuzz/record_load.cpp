// A record file's whole load path: the input stands as a player record and as the settings file
// in the data folder, each is loaded the way a start loads it, then saved and loaded again. A load
// ends either with the file's values or with the defaults and the damaged bytes kept beside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/data/Asset.h"
#include "game/data/PlayersSaveData.h"
#include "game/data/SettingData.h"
#include "support/FuzzData.h"

namespace {

constexpr const char* kName = "20240307_180509.json";

template <class T>
std::string Text(const T& record) {
  return engine::json::ToRecordText(record);
}

// Loads `bytes` from the record's path into a live record full of other values and checks the outcome.
template <class T>
void LoadOne(T& live, const std::string& path, std::string_view bytes, const T& defaults) {
  engine::ScopedLogCapture log;
  live.Load();
  const bool loaded = log->ContainsSubstring(engine::LogLevel::Info, "存档加载成功");
  if (loaded) {
    FUZZ_CHECK(!live.需要存档, bytes);
    // What was read is a record like any other: it writes and reads back as itself.
    const std::string text = Text(live);
    std::optional<T> again = engine::json::FromRecordText<T>(text);
    FUZZ_CHECK(again && Text(*again) == text, bytes);
  } else {
    FUZZ_CHECK(Text(live) == Text(defaults), bytes);
    // The damaged bytes are safe in their copy before anything may overwrite them.
    FUZZ_CHECK(live.需要存档, bytes);
    FUZZ_CHECK(fuzzdata::ReadBytes(path + ".damaged") == bytes, bytes);
  }
  const std::string before = Text(live);
  FUZZ_CHECK(live.Save(), bytes);
  live.Load();
  FUZZ_CHECK(!live.需要存档, bytes);
  if constexpr (std::is_same_v<T, PlayersSaveData>) {
    // LastSaveTime is stamped by the save itself; the rest must come back as it went out.
    T expected = *engine::json::FromRecordText<T>(before);
    expected.LastSaveTime = live.LastSaveTime;
    FUZZ_CHECK(Text(live) == Text(expected), bytes);
  } else {
    FUZZ_CHECK(Text(live) == before, bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Root();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzzdata::AsText(data, size);
  const std::string save = fuzzdata::Root() + "/Save";
  std::error_code ec;
  std::filesystem::remove_all(save, ec);

  const std::string playerPath = save + "/FileData/" + kName;
  fuzzdata::WriteBytes(playerPath, bytes);
  PlayersSaveData player;
  player.FileName = kName;
  player.金币 = 999999;
  player.Energy = {1, 9, 77};
  player.需要存档 = true;
  PlayersSaveData playerDefaults;
  playerDefaults.FileName = kName;
  LoadOne(player, playerPath, bytes, playerDefaults);
  // Whatever the file said, the record stays in a file of its own folder.
  FUZZ_CHECK(Asset::IsPlainFileName(player.FileName), player.FileName);

  const std::string settingsPath = save + "/SettingData.json";
  fuzzdata::WriteBytes(settingsPath, bytes);
  SettingData settings;
  settings.MainVolume = -5;
  settings.音乐静音 = true;
  LoadOne(settings, settingsPath, bytes, SettingData{});
  return 0;
}
