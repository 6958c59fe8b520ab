#pragma once
// The development map file: a record saved, encrypted, over "Assets/Map/test" below the working
// folder. Only a development checkout has that file; elsewhere saving warns and writes nothing.
#include <string>

#include "game/data/Json.h"

class AssetsPath {
 public:
  template <class T>
  static void Save(const T& obj) {
    const std::optional<std::string> content = Json::ConductEncryption(Json::ToJson(obj));
    if (content) SaveText(*content);
  }
  // No script or asset paths exist outside the editor.
  static std::string GetScriptPath(const std::string& /*type*/, const std::string& /*suffix*/) { return {}; }
  static std::string GetAssetDataPath(const std::string& /*type*/) { return {}; }

 private:
  static void SaveText(const std::string& content);
  static constexpr const char* Path = "Assets/Map";
};
