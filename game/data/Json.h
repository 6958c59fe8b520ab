#pragma once
// JSON text of records, keyed configuration tables, fetched text, MD5 digests and the AES text
// form of the makers' toolkit. JsonExtensions (JsonExtensions.h) does the same, without a log
// line per table entry.
//
// Tables are JSON lists of records, read from the application's data folder
// ("AssetBundle/json/<name>.json") or fetched from its streaming assets folder ("<name>.json"),
// and keyed by a 32-bit integer field of each entry. Failures never reach the caller as data:
// every operation that can fail answers nothing (or does not call its callback) and says why in
// the error log.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/JsonCommon.h"

class Json {
 public:
  // The compact JSON text of a record or value, non-ASCII characters as themselves.
  template <class T>
  static std::string ToJson(const T& message) {
    return engine::json::UnescapeUnicode(engine::json::ToCompactText(message));
  }

  // The text read into a newly constructed T; nothing, with an error, when it is not one.
  template <class T>
  static std::optional<T> ToObject(std::string_view json) {
    engine::json::ReadResult r;
    std::optional<T> value = engine::json::FromCompactText<T>(json, &r);
    if (!value)
      engine::Log::Error(
          fmt::format("JSON解析失败: {} ({})", engine::TypeName<T>(), r.IsFailed() ? r.message : "没有内容"));
    return value;
  }

  // T has a public field (instance or class-level, its own or inherited) named AttrName.
  template <class T>
  static bool HasAttr(std::string_view AttrName) {
    return json_common::HasAttr<T>(AttrName);
  }

  // The table JsonFileName from the data folder, every entry logged under "<type>_<key>".
  template <class T>
  static std::optional<std::map<std::int32_t, T>> FromListJson(std::string_view JsonFileName, std::string_view ID) {
    return json_common::FromListJson<T>(JsonFileName, ID, true);
  }

  // The table JsonFileName fetched from the streaming assets folder, handed to success when it
  // arrived and parsed.
  template <class T>
  static engine::Routine GetJson(std::string JsonFileName, std::string ID,
                                 std::function<void(std::map<std::int32_t, T>)> success) {
    return json_common::GetJson<T>(std::move(JsonFileName), std::move(ID), std::move(success), true);
  }

  // Fetches a text (an http or https URL, or a file path); success sees it only when it came.
  static engine::Routine WebRequestJson(std::string path, std::function<void(std::string)> success) {
    return json_common::WebRequestJson(std::move(path), std::move(success));
  }

  // The MD5 digest of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
  static std::string EncryptMD5_32(std::string_view encryptContent) { return json_common::MD5(encryptContent); }
  // A digest cannot be reversed: this is the digest of the argument, as EncryptMD5_32 gives it.
  static std::string DecryptMD5_32(std::string_view decryptContent) { return json_common::MD5(decryptContent); }

  // AES (ECB, PKCS#7) of the text's UTF-8 bytes under the key setting, as standard Base64. The
  // form is kept because files written with it must still read; it scrambles, it does not
  // protect (see engine/net/Aes.h), and the key ships with the application.
  static std::optional<std::string> ConductEncryption(std::string_view content) {
    return json_common::Encrypt(_keyValue, content, "Json");
  }
  // The text back; nothing, with an error, for a text that is not Base64, not whole blocks, fails
  // the padding check or is not UTF-8 (a wrong key or a damaged text).
  static std::optional<std::string> ConductDecryption(std::string_view content) {
    return json_common::Decrypt(_keyValue, content, "Json");
  }

  // The AES key setting: its UTF-8 bytes are the key, so it must be 16, 24 or 32 bytes long (32
  // for the files written so far). A deployment sets its own at start; a key of another length
  // is refused with an error and the old one stays. This obfuscates stored text, it is not a
  // secret: anyone with the application has the key.
  static bool SetKeyValue(std::string key) {
    if (!json_common::CheckKey(key, "Json")) return false;
    _keyValue = std::move(key);
    return true;
  }
  static constexpr std::string_view kDefaultKeyValue = "73915820467391582046739158204673";

  // Where tables are read from and how long fetching may take; shared with JsonExtensions.
  static std::string DataFolder() { return json_common::DataFolder(); }
  static void SetDataFolder(std::string folder) { json_common::SetDataFolder(std::move(folder)); }
  static std::string StreamingAssetsFolder() { return json_common::StreamingAssetsFolder(); }
  static void SetStreamingAssetsFolder(std::string folder) { json_common::SetStreamingAssetsFolder(std::move(folder)); }
  static engine::net::HttpOptions RequestOptions() { return json_common::RequestOptions(); }
  static void SetRequestOptions(engine::net::HttpOptions options) { json_common::SetRequestOptions(options); }

 private:
  static inline std::string _keyValue{kDefaultKeyValue};
};
