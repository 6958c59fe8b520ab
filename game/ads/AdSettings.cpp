#include "game/ads/AdSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

AdSettings AdSettings::Load() {
  const std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath()) / FileName;
  AdSettings s;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    engine::Log::Info("广告设置：未找到部署设置文件 " + path.string() + "，使用占位值");
    return s;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  AdSettings read;
  const auto result = engine::json::ReadRecordText(text.str(), read);
  if (!in.is_open() || result.status != engine::json::ReadStatus::Ok || read.appId.empty() ||
      read.rewardSlotCode.empty()) {
    engine::Log::Warning("广告设置：部署设置文件 " + path.string() + " 无法读取或缺少值，使用占位值");
    return s;
  }
  engine::Log::Info("广告设置：已读取部署设置文件");
  return read;
}
