#pragma once
// The game's advertising account values. They belong to the deployment, not to the source: they
// are read from "AdSettings.json" in the data folder, {"appId": "…", "rewardSlotCode": "…"}, and a
// build without that file runs on placeholders. The values are never written to the log.
#include <string>

struct AdSettings {
  static constexpr const char* FileName = "AdSettings.json";
  static constexpr const char* PlaceholderAppId = "placeholder-app-id";
  static constexpr const char* PlaceholderSlotCode = "placeholder-reward-slot";

  std::string appId = PlaceholderAppId;
  std::string rewardSlotCode = PlaceholderSlotCode;

  template <class V>
  void Fields(V& v) {
    v("appId", appId);
    v("rewardSlotCode", rewardSlotCode);
  }

  // The deployment's values, or placeholders (with a warning that names the file, never its
  // content) when the file is missing, unreadable or leaves a value empty.
  static AdSettings Load();
  bool placeholders() const { return appId == PlaceholderAppId || rewardSlotCode == PlaceholderSlotCode; }
};
