/*
 * Converts single objects to and from JSON text itself and forwards the table, request, digest and
 * AES work to json_common, passing its own name for the AES error messages. Everything is static,
 * so one key serves the whole process. Encryption and decryption read that key at the moment of
 * the call, so text must be decrypted under the same key that was set when it was encrypted.
 */
#pragma once
// The twin of Json (Json.h) with the same operations and behaviour, except that its table loaders
// write no log line per entry. It keeps its own AES key setting, with the same default.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/JsonCommon.h"

class JsonExtensions {
 public:
  template <class T>
  static std::string ToJson(const T& message) {
    // Unescaping runs on the finished text, turning its Unicode escapes back into readable
    // characters.
    return engine::json::UnescapeUnicode(engine::json::ToCompactText(message));
  }

  template <class T>
  static std::optional<T> ToObject(std::string_view json) {
    engine::json::ReadResult r;
    std::optional<T> value = engine::json::FromCompactText<T>(json, &r);
    // Text that holds no value also ends here, without a parse failure; r tells the two apart for
    // the message.
    if (!value)
      engine::Log::Error(
          fmt::format("JSON解析失败: {} ({})", engine::TypeName<T>(), r.IsFailed() ? r.message : "没有内容"));
    return value;
  }

  template <class T>
  static bool HasAttr(std::string_view AttrName) {
    return json_common::HasAttr<T>(AttrName);
  }

  template <class T>
  static std::optional<std::map<std::int32_t, T>> FromListJson(std::string_view JsonFileName, std::string_view ID) {
    return json_common::FromListJson<T>(JsonFileName, ID, false);
  }

  template <class T>
  static engine::Routine GetJson(std::string JsonFileName, std::string ID,
                                 std::function<void(std::map<std::int32_t, T>)> success) {
    // The strings and callback are moved into the coroutine, which keeps them until the request
    // ends.
    return json_common::GetJson<T>(std::move(JsonFileName), std::move(ID), std::move(success), false);
  }

  static engine::Routine WebRequestJson(std::string path, std::function<void(std::string)> success) {
    return json_common::WebRequestJson(std::move(path), std::move(success));
  }

  static std::string EncryptMD5_32(std::string_view encryptContent) { return json_common::MD5(encryptContent); }
  static std::string DecryptMD5_32(std::string_view decryptContent) { return json_common::MD5(decryptContent); }

  // Obfuscation, not secrecy: the key ships with the application (see Json::SetKeyValue).
  static std::optional<std::string> ConductEncryption(std::string_view content) {
    return json_common::Encrypt(_keyValue, content, "JsonExtensions");
  }
  static std::optional<std::string> ConductDecryption(std::string_view content) {
    return json_common::Decrypt(_keyValue, content, "JsonExtensions");
  }
  static bool SetKeyValue(std::string key) {
    // Checked before the assignment, so a refused key leaves the previous one in use.
    if (!json_common::CheckKey(key, "JsonExtensions")) return false;
    _keyValue = std::move(key);
    return true;
  }
  // At 32 characters it has a length that CheckKey accepts.
  static constexpr std::string_view kDefaultKeyValue = "73915820467391582046739158204673";

 private:
  static inline std::string _keyValue{kDefaultKeyValue};
};
