#pragma once
// The base of every save record: a plain object whose fields are written as one JSON file under
// the data folder's "Save" folder and read back into the same live object.
//
// A record derives from SaveRecord<T> (SaveRecord.h), names its type in `TypeName` and lists its
// stored fields once in `Fields` (engine/json/Json.h). The base flag 显示Log is not written, but a
// file that carries it sets it; 需要存档 is never stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"

// How the player data controller keeps its list of save files.
enum class 存档模式 : int32_t {
  无限模式 = 0,  // the list holds only names of files that exist
  栏位模式 = 1,  // a fixed number of slots; an empty string marks an empty slot
};

template <>
struct engine::EnumTraits<存档模式> {
  static constexpr std::array<EnumMember<存档模式>, 2> members{{
      {存档模式::无限模式, "无限模式", "unlimited: names of existing files only"},
      {存档模式::栏位模式, "栏位模式", "slots: a fixed number, empty string for an empty slot"},
  }};
};

// The field marker: a record marks fields by naming them in
//   static constexpr IncludeField IncludeFields[] = {{"金币"}, {"钻石"}};
// and SaveDataSystem::GetAllFieldNames lists the marked ones in declaration order.
struct IncludeField {
  std::string_view name;
};

class SaveData {
 public:
  static constexpr std::string_view SaveFilesName = "Save";
  // A record's file, and the list of them, is a few hundred bytes to a few kilobytes; one past this
  // bound is none of this game's and is not read: its value tree alone would cost many times its
  // size in memory.
  static constexpr std::size_t MaxFileBytes = 1024 * 1024;

  bool 需要存档 = false;  // set by a change, cleared by a successful save; never stored
  bool 显示Log = true;    // false silences the record's information messages

  virtual ~SaveData() = default;

  // The record's type name, e.g. "SettingData".
  std::string 文件类名() const { return std::string(TypeName()); }
  virtual std::string 文件名() const;
  // Absolute folder of the record's file.
  virtual std::string 文件所处文件夹() const;
  std::string 文件保存路径() const;
  bool IsExists() const;

  // The record waits for the next periodic save.
  virtual void 等待存档();
  // Writes the record (under `保存文件名` in its folder when given, else its own file). A record
  // that could not be written stays marked for saving and the error is in the log; answers
  // whether the file was written.
  virtual bool Save(const std::optional<std::string>& 保存文件名 = std::nullopt);
  // Takes over the file's content; without a readable file the record gets the values of a newly
  // constructed one (a damaged file is kept beside it first). An empty file name leaves it as is.
  virtual void Load();
  void DeleteSave();
  // The information log, unless 显示Log is off.
  void Log(std::string_view str) const;

 protected:
  SaveData() = default;
  SaveData(const SaveData&) = default;
  SaveData& operator=(const SaveData&) = default;

  // Implemented once for every record type by SaveRecord<T>.
  virtual std::string_view TypeName() const = 0;
  virtual bool WriteRecord(const std::optional<std::string>& 保存文件名) = 0;
  virtual bool ReadRecord() = 0;
};
