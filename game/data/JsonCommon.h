#pragma once
// What Json and JsonExtensions share: the folders their tables come from, the limits of their web
// requests, the table parser, the digest and the AES text form. Use the two classes, not this.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeName.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "game/data/Asset.h"
#include "game/util/ILog.h"
#include "game/util/RecordFields.h"

namespace json_common {

// The application's own data folder (the built assets) and its streaming assets folder. The
// streaming folder may also be an http or https address, from which tables are then fetched.
std::string DataFolder();
void SetDataFolder(std::string folder);
std::string StreamingAssetsFolder();
void SetStreamingAssetsFolder(std::string folder);

// Timeouts and size cap of every web request made for the tables.
engine::net::HttpOptions RequestOptions();
void SetRequestOptions(engine::net::HttpOptions options);

// The table name must stay inside its folder: a plain file name, nothing that leads elsewhere.
bool CheckTableName(std::string_view name);

// Fetches `path` (an http or https URL, or a file path) and hands its text to `success` only
// when it really came: a 2xx answer or a file that was read. Anything else logs an error with the
// status or the reason, and success is not called.
engine::Routine WebRequestJson(std::string path, std::function<void(std::string)> success);

std::string MD5(std::string_view content);
// The AES text form (see Json.h); `who` names the caller in error messages.
std::optional<std::string> Encrypt(std::string_view key, std::string_view content, std::string_view who);
std::optional<std::string> Decrypt(std::string_view key, std::string_view content, std::string_view who);
// True for a key the AES text form can use (16, 24 or 32 bytes); logs why not otherwise.
bool CheckKey(std::string_view key, std::string_view who);

std::optional<std::string> ReadTableFile(const std::string& path);

template <class T>
bool HasAttr(std::string_view name) {
  return RecordFields::Has(T{}, name);
}

template <class T>
bool CheckIdField(std::string_view ID) {
  if (HasAttr<T>(ID)) return true;
  engine::Log::Error(engine::TypeName<T>() + "类没有" + std::string(ID) + "属性！");
  return false;
}

// The list of T in `text`, keyed by each entry's 32-bit integer field ID, in list order. Nothing,
// with an error naming `source`, when the text is not a list of T, an entry's ID is not such an
// integer, or a key occurs twice.
template <class T>
std::optional<std::map<std::int32_t, T>> ParseTable(std::string_view text, std::string_view ID, bool logEntries,
                                                    std::string_view source) {
  std::vector<T> list;
  const engine::json::ReadResult r = engine::json::ReadCompactText(text, list);
  if (!r.IsOk()) {
    engine::Log::Error(fmt::format("JSON表读取失败: {} ({})", source, r.IsFailed() ? r.message : "没有内容"));
    return std::nullopt;
  }
  std::map<std::int32_t, T> table;
  for (T& entry : list) {
    std::int32_t key = 0;
    if (RecordFields::ReadInt32(entry, ID, key) != RecordFields::IntRead::Ok) {
      engine::Log::Error(fmt::format("JSON表读取失败: {} ({}.{} 不是32位整数字段)", source, engine::TypeName<T>(), ID));
      return std::nullopt;
    }
    if (table.count(key)) {
      engine::Log::Error(fmt::format("JSON表读取失败: {} (键 {} 重复)", source, key));
      return std::nullopt;
    }
    if (logEntries) ILog::Info(fmt::format("{0}_{1}", engine::TypeName<T>(), key), entry);
    table.emplace(key, std::move(entry));
  }
  return table;
}

template <class T>
std::optional<std::map<std::int32_t, T>> FromListJson(std::string_view JsonFileName, std::string_view ID,
                                                      bool logEntries) {
  if (!CheckIdField<T>(ID)) return std::nullopt;
  if (!CheckTableName(JsonFileName)) return std::nullopt;
  const std::string path = DataFolder() + "/AssetBundle/json/" + std::string(JsonFileName) + ".json";
  const std::optional<std::string> text = ReadTableFile(path);
  if (!text) return std::nullopt;
  return ParseTable<T>(*text, ID, logEntries, path);
}

template <class T>
engine::Routine GetJson(std::string JsonFileName, std::string ID,
                        std::function<void(std::map<std::int32_t, T>)> success, bool logEntries) {
  if (!CheckIdField<T>(ID)) co_return;
  if (!CheckTableName(JsonFileName)) co_return;
  std::string path = StreamingAssetsFolder() + "/" + JsonFileName + ".json";
  engine::Routine request = WebRequestJson(path, [ID, logEntries, path, success](std::string text) {
    std::optional<std::map<std::int32_t, T>> table = ParseTable<T>(text, ID, logEntries, path);
    if (table && success) success(std::move(*table));
  });
  co_await request;
}

}  // namespace json_common
