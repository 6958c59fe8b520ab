/*
 * Backs the table loaders with folders and request limits held in one process-wide record, guarded
 * by a mutex and handed out as copies. WebRequestJson gets its text over the network or from disk,
 * and both routes fill the same response, so one check decides whether the callback runs. Encrypt
 * turns text into AES-ECB bytes and then Base64; Decrypt undoes the two steps in reverse order and
 * checks the result. Failures are logged here and reach the caller as false, nullopt or a callback
 * that is not called.
 */
#include "game/data/JsonCommon.h"

#include <cctype>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Utf8.h"
#include "engine/net/Aes.h"
#include "engine/net/Base64.h"
#include "engine/net/Digest.h"
#include "game/data/AtomicFile.h"

namespace json_common {

namespace {

struct Settings {
  // Not recursive: code holding this lock must not call another accessor of the settings, or it
  // deadlocks.
  std::mutex mu;
  std::string dataFolder;
  std::string streamingFolder;
  engine::net::HttpOptions options;
};

Settings& S() {
  // Built on the first call, so the settings are usable even from another file's static
  // initialiser.
  static Settings s;
  return s;
}

// "http:", "https:", "ftp:", "jar:"...: a scheme of two or more characters before a colon. One
// letter and a colon would be a drive, which is a file path.
bool HasScheme(std::string_view path) {
  std::size_t i = 0;
  while (i < path.size() &&
         (std::isalnum(static_cast<unsigned char>(path[i])) || path[i] == '+' || path[i] == '-' || path[i] == '.'))
    ++i;
  return i >= 2 && i < path.size() && path[i] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

}  // namespace

std::string DataFolder() {
  std::lock_guard lock(S().mu);
  // An empty folder means the default, so setting an empty string restores it.
  return S().dataFolder.empty() ? engine::Application::assetsPath() : S().dataFolder;
}

void SetDataFolder(std::string folder) {
  std::lock_guard lock(S().mu);
  S().dataFolder = std::move(folder);
}

std::string StreamingAssetsFolder() {
  std::lock_guard lock(S().mu);
  // The default hangs off assetsPath, not DataFolder, so SetDataFolder does not move it.
  return S().streamingFolder.empty() ? engine::Application::assetsPath() + "/StreamingAssets" : S().streamingFolder;
}

void SetStreamingAssetsFolder(std::string folder) {
  std::lock_guard lock(S().mu);
  S().streamingFolder = std::move(folder);
}

engine::net::HttpOptions RequestOptions() {
  std::lock_guard lock(S().mu);
  return S().options;
}

void SetRequestOptions(engine::net::HttpOptions options) {
  std::lock_guard lock(S().mu);
  S().options = options;
}

bool CheckTableName(std::string_view name) {
  if (Asset::IsPlainFileName(name)) return true;
  engine::Log::Error("JSON表名无效(不能为空，不能含路径分隔符或为 . 和 ..): " + std::string(name));
  return false;
}

std::optional<std::string> ReadTableFile(const std::string& path) {
  std::string text;
  std::string error;
  switch (AtomicFile::Read(path, text, engine::json::kMaxTextBytes, &error)) {
    case AtomicFile::ReadStatus::Ok: return text;
    case AtomicFile::ReadStatus::Missing:
      engine::Log::Error("JSON表读取失败: " + path + " (文件不存在)");
      return std::nullopt;
    default: engine::Log::Error("JSON表读取失败: " + path + " (" + error + ")"); return std::nullopt;
  }
}

// The path is taken by value because the coroutine still uses it after suspending, when a caller's
// string might be gone.
engine::Routine WebRequestJson(std::string path, std::function<void(std::string)> success) {
  engine::Log::Info("WebRequestJson: GET " + path);
  // Shared with the fetch callback, so the response stays alive for as long as either side holds
  // it.
  auto response = std::make_shared<engine::net::HttpResponse>();
  if (HasScheme(path)) {
    engine::Routine fetch = engine::net::Fetch(path, RequestOptions(),
                                               [response](const engine::net::HttpResponse& r) { *response = r; });
    co_await fetch;
  } else {
    // A plain path is the streaming assets folder on a desktop: read straight from the disk.
    std::string error;
    switch (AtomicFile::Read(path, response->body, RequestOptions().maxBytes, &error)) {
      case AtomicFile::ReadStatus::Ok: response->outcome = engine::net::HttpOutcome::Success; break;
      case AtomicFile::ReadStatus::Missing:
        response->outcome = engine::net::HttpOutcome::Failed;
        response->error = "文件不存在";
        break;
      default:
        response->outcome = engine::net::HttpOutcome::Failed;
        response->error = error;
        break;
    }
  }
  if (!response->IsOk()) {
    engine::Log::Error("WebRequestJson 请求失败: " + path + " (" + response->error + ")");
    co_return;
  }
  engine::Log::Info(response->body);
  // The body is moved out last, since the log line above still needs it.
  if (success) success(std::move(response->body));
}

std::string MD5(std::string_view content) {
  const engine::net::Md5Digest d = engine::net::Md5(content);
  return engine::net::HexUpper(d);
}

bool CheckKey(std::string_view key, std::string_view who) {
  // The size counts bytes, not characters: a key of 16 three-byte characters has 48 bytes and is
  // refused.
  if (engine::net::IsAesKeySize(key.size())) return true;
  engine::Log::Error(fmt::format("{}: AES密钥必须是16、24或32字节，收到{}字节", who, key.size()));
  return false;
}

std::optional<std::string> Encrypt(std::string_view key, std::string_view content, std::string_view who) {
  std::string error;
  std::optional<std::string> cipher = engine::net::AesEcbEncrypt(key, content, &error);
  if (!cipher) {
    engine::Log::Error(fmt::format("{}: 加密失败 ({})", who, error));
    return std::nullopt;
  }
  // Cipher bytes can take any value, zero included; Base64 makes them fit for a text file.
  return engine::net::Base64Encode(*cipher);
}

std::optional<std::string> Decrypt(std::string_view key, std::string_view content, std::string_view who) {
  const std::optional<std::string> cipher = engine::net::Base64Decode(content);
  if (!cipher) {
    engine::Log::Error(fmt::format("{}: 解密失败 (不是Base64文本)", who));
    return std::nullopt;
  }
  std::string error;
  std::optional<std::string> plain = engine::net::AesEcbDecrypt(key, *cipher, &error);
  if (!plain) {
    engine::Log::Error(fmt::format("{}: 解密失败 ({})", who, error));
    return std::nullopt;
  }
  // A wrong key can still produce bytes without a decryption error. This catches most such
  // results, but passing it does not prove the key right, as wrong bytes may happen to be valid
  // UTF-8.
  if (!engine::IsUtf8(*plain)) {
    engine::Log::Error(fmt::format("{}: 解密失败 (结果不是UTF-8文本: 密钥错误或文本损坏)", who));
    return std::nullopt;
  }
  return plain;
}

}  // namespace json_common
