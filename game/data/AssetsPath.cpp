/*
 * Replaces the development map file with the given text through the atomic writer and logs the
 * outcome.
 */
#include "game/data/AssetsPath.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "game/data/AtomicFile.h"

void AssetsPath::SaveText(const std::string& content) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(Path, ec);
  const std::string file = std::string(Path) + "/test";
  // AtomicFile::Write would create a missing file, so only this check keeps saving to an existing
  // one.
  if (!fs::exists(file, ec)) {
    engine::Log::Warning("保存地图失败,地图路径不存在!");
    return;
  }
  std::string error;
  if (!AtomicFile::Write(file, content, &error)) {
    engine::Log::Error("保存地图失败: " + file + " (" + error + ")");
    return;
  }
  engine::Log::Info("地图[]保存成功!");
}
