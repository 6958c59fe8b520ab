#pragma once
// Records written to the information log as one readable line each, optionally behind a title:
//   ILog::Info("Level_3", level)  →  Level_3: { ID : 3 , Name : Gate }
// A record's text lists its public fields (util/RecordFields.h: its own class-level and instance
// fields, then its bases'), each as "name : value" in its default text (util/ValueText.h). A
// string, number, bool or enum is written as "{ value }". Which rule applies is decided by the
// type the call is made with. Every call writes exactly one log entry; a list's records stand in
// it one per line.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "game/util/ValueText.h"

class ILog {
 public:
  template <class T>
  static void Info(const T& dic) {
    Log({}, GetStringOfT(dic));
  }
  template <class T>
  static void Info(const std::vector<T>& dicList) {
    Log({}, ListText(dicList));
  }
  template <class T>
  static void Info(std::string_view frist, const T& dic) {
    Log(frist, GetStringOfT(dic));
  }
  template <class T>
  static void Info(std::string_view frist, const std::vector<T>& dicList) {
    Log(frist, ListText(dicList));
  }

 private:
  // "frist: str", or str alone without a title.
  static void Log(std::string_view frist, std::string_view str) {
    if (frist.empty()) engine::Log::Info(str);
    else engine::Log::Info(std::string(frist) + ": " + std::string(str));
  }

  template <class T>
  static std::string GetStringOfT(const T& Dic) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_convertible_v<const T&, std::string_view>)
      return "{ " + ValueText::Of(Dic) + " }";
    else return ValueText::RecordText(Dic);
  }

  template <class T>
  static std::string ListText(const std::vector<T>& dicList) {
    std::string out;
    for (std::size_t i = 0; i < dicList.size(); ++i) {
      if (i) out += "\n";
      out += GetStringOfT(dicList[i]);
    }
    return out;
  }
};
