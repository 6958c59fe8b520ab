#include "game/ads/AdSettings.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/data/AtomicFile.h"

AdSettings AdSettings::Load() {
  const std::string path = (std::filesystem::path(engine::Application::persistentDataPath()) / FileName).string();
  AdSettings s;
  std::string text, error;
  // Read as the records are: a plain file of sensible size, never through a link, never a device,
  // a folder or a pipe, whatever was put at its name.
  switch (AtomicFile::Read(path, text, kMaxBytes, &error)) {
    case AtomicFile::ReadStatus::Ok: break;
    case AtomicFile::ReadStatus::Missing:
      engine::Log::Info("广告设置：未找到部署设置文件 " + path + "，使用占位值");
      return s;
    default: engine::Log::Warning("广告设置：部署设置文件 " + path + " 无法读取 (" + error + ")，使用占位值"); return s;
  }
  AdSettings read;
  const auto result = engine::json::ReadRecordText(text, read);
  if (result.status != engine::json::ReadStatus::Ok || read.appId.empty() || read.rewardSlotCode.empty()) {
    engine::Log::Warning("广告设置：部署设置文件 " + path + " 无法读取或缺少值，使用占位值");
    return s;
  }
  engine::Log::Info("广告设置：已读取部署设置文件");
  return read;
}
