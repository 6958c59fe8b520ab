#pragma once
// The generic record operations: write, read, exists, change, copy. Each works on the record's
// concrete type T (a SaveRecord<T>).
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "game/data/SaveData.h"

template <class T>
concept SaveRecordType = std::derived_from<T, SaveData> && engine::json::Record<T> &&
                         std::default_initializable<T> && requires { T::TypeName; };

namespace save_detail {

// Reads the file into `envelope`'s record, and 显示Log with it when the file has that member.
template <class T>
struct ReadEnvelope {
  T record{};
  template <class V>
  void Fields(V& v) {
    v("显示Log", record.显示Log);
    record.Fields(v);
  }
};

enum class FileState { NoName, Missing, Read, Unreadable, Refused };

// What a load found at the record's path.
struct FileRead {
  FileState state = FileState::Missing;
  std::string text;    // the file's bytes when Read
  std::string error;   // why it could not be read (Unreadable, Refused)
  std::string source;  // the file the bytes came from: the record's path, or where a link inside
                       // the data folder leads
  bool tooLarge = false;  // past the records' bound: moved aside rather than copied
};

// Steps of a load that do not depend on the record type.
FileRead ReadFile(const SaveData& obj);
void ReportLoaded(const SaveData& obj, std::string_view typeName);
// A damaged file: reported, and a copy of it kept beside it. True when the copy was kept, so that
// the reset record may go over the damaged file at the next save.
bool ReportNoRecord(const SaveData& obj, const FileRead& read);
bool ReportFailure(const SaveData& obj, const FileRead& read, const std::string& message);
// A link leading out of the data folder: reported, not read, nothing copied.
void ReportRefused(const SaveData& obj, const FileRead& read);
// Writes the text of a record; every outcome is logged.
bool WriteFile(const SaveData& obj, const std::optional<std::string>& 保存文件名, const std::string& text,
               std::string_view typeName);

struct NameCollector {
  std::vector<std::string> names;
  template <class U>
  void operator()(std::string_view name, U&) {
    names.emplace_back(name);
  }
};

}  // namespace save_detail

class SaveDataSystem {
 public:
  // A file exists at obj.文件保存路径().
  static bool 存档存在(const SaveData& obj);

  // Runs fun(obj) when given, then marks obj for saving.
  template <class T>
  static void 数据改变(T& obj, const std::function<void(T&)>& fun = {}) {
    if (fun) fun(obj);
    obj.等待存档();
  }

  // Writes obj in the record file form to its own file, or under 保存文件名 in its folder.
  template <SaveRecordType T>
  static bool 保存数据(T& obj, const std::optional<std::string>& 保存文件名 = std::nullopt) {
    return save_detail::WriteFile(obj, 保存文件名, engine::json::ToRecordText(obj), T::TypeName);
  }

  // Reads obj's file and hands a record to fun: the file's record, or a newly constructed one when
  // the file is missing, empty, unreadable or a link leading out of the data folder (nothing at
  // all when obj has no file name). True when the file was read. After a damaged file, whose
  // bytes are kept in a copy beside it, obj is left marked for saving.
  template <SaveRecordType T>
  static bool 获取存档数据(T& obj, const std::function<void(const T&)>& fun = {}) {
    const save_detail::FileRead read = save_detail::ReadFile(obj);
    // The reset of a damaged record is marked for saving once its bytes are safe in a copy: the
    // next save writes the defaults back, and the damage is not met again at every start.
    auto reset = [&](bool rewrite) {
      if (fun) fun(T{});
      if (rewrite) obj.等待存档();
    };
    switch (read.state) {
      case save_detail::FileState::NoName: return false;
      case save_detail::FileState::Missing: reset(false); return false;
      case save_detail::FileState::Refused:
        save_detail::ReportRefused(obj, read);
        reset(false);
        return false;
      case save_detail::FileState::Unreadable: reset(save_detail::ReportFailure(obj, read, read.error)); return false;
      case save_detail::FileState::Read: break;
    }
    engine::json::ReadResult result;
    std::optional<save_detail::ReadEnvelope<T>> loaded = engine::json::FromRecordText<save_detail::ReadEnvelope<T>>(
        read.text, &result);
    if (loaded) {
      save_detail::ReportLoaded(obj, T::TypeName);
      if (fun) fun(loaded->record);
      return true;
    }
    reset(result.IsNoRecord() ? save_detail::ReportNoRecord(obj, read)
                              : save_detail::ReportFailure(obj, read, result.message));
    return false;
  }

  // Every field of source, the base flags included, into saveData; saveData stays the same object.
  template <SaveRecordType T>
  static void CopyDataFrom(T& saveData, const T& source) {
    if (&saveData != &source) saveData = source;
  }

  // The names of T's fields marked with IncludeField, in declaration order.
  template <class T>
  static std::vector<std::string> GetAllFieldNames(T& saveData) {
    std::vector<std::string> marked;
    if constexpr (requires { T::IncludeFields; }) {
      save_detail::NameCollector all;
      saveData.Fields(all);
      for (const std::string& name : all.names)
        for (const IncludeField& f : T::IncludeFields)
          if (f.name == name) {
            marked.push_back(name);
            break;
          }
    }
    return marked;
  }
};
