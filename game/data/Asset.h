#pragma once
// Files of the save data: paths inside the application's data folder, and JSON lists and objects
// in the compact form (non-ASCII characters written as themselves).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/json/Json.h"
#include "game/data/AtomicFile.h"

class Asset {
 public:
  // The data folder, `file` and `fileName` + `extension` joined with "/". Empty parts are left
  // out; a part that is an absolute path replaces everything before it. The folder that would
  // hold the result is created when missing.
  static std::string PathData(const std::string& file, const std::string& fileName, const std::string& extension);
  // A name that stays inside its folder: not empty, no separator, not "." or "..", no longer than
  // a file name may be, and not the name of a temporary file of the atomic writer. Save-file names
  // come from files a player can edit, so they must not lead anywhere else.
  static bool IsPlainFileName(std::string_view name);

  // Where the symbolic link at `path` leads: to an existing file inside the data folder (its
  // resolved path goes to `target`), to something outside the data folder, or nowhere at all.
  enum class LinkTarget { Inside, Outside, Nowhere };
  static LinkTarget FollowLink(const std::string& path, std::string& target);
  // A save file stands at `path`: a regular file, or a link to a regular file inside the data
  // folder. A link leading out of the data folder is no save file of this game.
  static bool IsRecordFile(const std::string& path);

  // Joins path parts the same way (no data folder, nothing created).
  static std::string Combine(const std::vector<std::string>& parts);

  // The compact JSON of obj with the unescape step applied.
  template <class T>
  static std::string ConversionJson(const T& obj) {
    return engine::json::UnescapeUnicode(engine::json::ToCompactText(obj));
  }

  // Writes ConversionJson(obj) to PathData(file, name, extension), replacing the file. False (and
  // an error in the log naming the path) when the file could not be written.
  template <class T>
  static bool ToJsonFile(const T& obj, const std::string& file, const std::string& name, const std::string& extension) {
    return WriteText(PathData(file, name, extension), ConversionJson(obj));
  }

  // The array at PathData(file, name, extension). Nothing, with the warning "文件不存在", when the
  // file is missing; nothing, with a warning that names the file and the fault, when it is not an
  // array of T or is larger than `maxBytes`.
  template <class T>
  static std::optional<std::vector<T>> LoadJsonList(const std::string& file, const std::string& name,
                                                    const std::string& extension,
                                                    std::size_t maxBytes = engine::json::kMaxTextBytes) {
    std::vector<T> list;
    if (!ReadJson(PathData(file, name, extension), list, maxBytes)) return std::nullopt;
    return list;
  }

  // The object at PathData(file, name, extension); a newly constructed T when the file is missing
  // ("文件不存在") or cannot be read as a T (a warning).
  template <class T>
  static T LoadJson(const std::string& file, const std::string& name, const std::string& extension) {
    T value{};
    if (!ReadJson(PathData(file, name, extension), value)) return T{};
    return value;
  }

  // The text read into a T; a newly constructed T (and a warning) when it is not one.
  template <class T>
  static T CopyObject(const std::string& json) {
    T value{};
    const engine::json::ReadResult r = engine::json::ReadCompactText(json, value);
    if (r.IsFailed()) {
      engine::Log::Warning("JSON 解析失败: " + r.message);
      return T{};
    }
    return value;
  }

  // A resource built into the application, at path joined with name.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path, const std::string& name) {
    return engine::Resources::Load<T>(Combine({path, name}));
  }

  // The text of data folder + "/json/" + name + ".json"; nothing when it is missing. The type
  // names the entries the caller will read from it.
  template <class T>
  static std::optional<std::string> StringJsonList(const std::string& name) {
    return StringJsonText(name);
  }

  static void DeleteFile(const std::string& file, const std::string& name, const std::string& extension);
  // Empties the folder PathData(file, "", ""): sub-folders go with their content, each file is
  // named in a warning before it goes.
  static void DeleteDirectoryInfo(const std::string& file);
  static void ClearDirectoryContents(const std::string& targetDir);

  // Writes text through the atomic writer; false and an error naming the path on failure.
  static bool WriteText(const std::string& path, const std::string& text);

 private:
  template <class T>
  static bool ReadJson(const std::string& path, T& value, std::size_t maxBytes = engine::json::kMaxTextBytes) {
    std::string text;
    if (!ReadExisting(path, text, maxBytes)) return false;
    const engine::json::ReadResult r = engine::json::ReadCompactText(text, value);
    if (r.IsOk()) return true;
    engine::Log::Warning("JSON 文件无法读取: " + path + " (" + (r.IsFailed() ? r.message : std::string("empty")) + ")");
    return false;
  }
  // The whole text of an existing file; false with "文件不存在" or a warning when there is none.
  static bool ReadExisting(const std::string& path, std::string& text,
                           std::size_t maxBytes = engine::json::kMaxTextBytes);
  static std::optional<std::string> StringJsonText(const std::string& name);
};
