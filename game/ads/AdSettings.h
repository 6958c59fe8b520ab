#pragma once
// The game's advertising account values. They belong to the deployment, not to the source: they
// are read from "AdSettings.json" in the data folder, {"appId": "…", "rewardSlotCode": "…"}, and a
// build without that file runs on placeholders. The values are never written to the log.
#include <cstddef>
#include <string>

struct AdSettings {
  static constexpr const char* FileName = "AdSettings.json";
  static constexpr const char* PlaceholderAppId = "placeholder-app-id";
  static constexpr const char* PlaceholderSlotCode = "placeholder-reward-slot";
  // The file holds two short values; anything far larger is not one.
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  std::string appId = PlaceholderAppId;
  std::string rewardSlotCode = PlaceholderSlotCode;

  template <class V>
  void Fields(V& v) {
    v("appId", appId);
    v("rewardSlotCode", rewardSlotCode);
  }

  // The deployment's values, or placeholders (with a warning that names the file, never its
  // content) when the file is missing, unreadable or leaves a value empty. Only a plain file of
  // at most kMaxBytes is read: a link at its name, a device, a folder or a pipe is not.
  static AdSettings Load();
  bool placeholders() const { return appId == PlaceholderAppId || rewardSlotCode == PlaceholderSlotCode; }
};
