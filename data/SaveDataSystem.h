#pragma once
// The generic record operations: write, read, exists, change, copy. Each works on the record's
// concrete type T (a SaveRecord<T>).
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/SaveData.h"
#include "engine/json/Json.h"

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

enum class FileState { NoName, Missing, Read, Unreadable };

// Steps of a load that do not depend on the record type.
FileState ReadFile(const SaveData& obj, std::string& text, std::string& error);
void ReportLoaded(const SaveData& obj, std::string_view typeName);
void ReportNoRecord(const SaveData& obj);
void ReportFailure(const SaveData& obj, const std::string& message);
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
  // the file is missing, empty or unreadable (nothing at all when obj has no file name). True
  // when the file was read.
  template <SaveRecordType T>
  static bool 获取存档数据(T& obj, const std::function<void(const T&)>& fun = {}) {
    std::string text;
    std::string error;
    switch (save_detail::ReadFile(obj, text, error)) {
      case save_detail::FileState::NoName:
        return false;
      case save_detail::FileState::Missing: {
        if (fun) fun(T{});
        return false;
      }
      case save_detail::FileState::Unreadable: {
        save_detail::ReportFailure(obj, error);
        if (fun) fun(T{});
        return false;
      }
      case save_detail::FileState::Read:
        break;
    }
    engine::json::ReadResult result;
    std::optional<save_detail::ReadEnvelope<T>> loaded =
        engine::json::FromRecordText<save_detail::ReadEnvelope<T>>(text, &result);
    if (loaded) {
      save_detail::ReportLoaded(obj, T::TypeName);
      if (fun) fun(loaded->record);
      return true;
    }
    if (result.noRecord())
      save_detail::ReportNoRecord(obj);
    else
      save_detail::ReportFailure(obj, result.message);
    if (fun) fun(T{});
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
