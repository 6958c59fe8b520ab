#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  std::string context;  // name of the object the message is about, if any
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& e) = 0;
};

// Console: warnings yellow, errors red, and rich-text colour tags shown as true colour. Each entry
// is one line: control characters in its text are shown escaped (engine/core/Utf8.h, OneLine).
class ConsoleLogSink : public LogSink {
 public:
  explicit ConsoleLogSink(bool colour);
  void Write(const LogEntry& e) override;

 private:
  bool colour_;
};

// One line per entry: "I text", "W text" or "E text", flushed at once so a crash loses nothing;
// control characters in the text are shown escaped, as on the console.
class FileLogSink : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogEntry& e) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every entry, for tests that check exact texts.
class MemoryLogSink : public LogSink {
 public:
  void Write(const LogEntry& e) override;
  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Texts(LogLevel level) const;
  std::vector<std::string> Texts() const;  // all levels
  bool Contains(LogLevel level, std::string_view text) const;
  bool ContainsSubstring(LogLevel level, std::string_view part) const;
  int Count(LogLevel level, std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mu_;
  std::vector<LogEntry> entries_;
};

// Turns <color=#RRGGBB>…</color> into ANSI true-colour escapes; other tags are left out.
std::string RichTextToAnsi(std::string_view text);
// Drops every rich-text tag, keeping only the visible characters.
std::string StripRichText(std::string_view text);

class Log {
 public:
  static void Info(std::string_view text, const Object* context = nullptr);
  static void Warning(std::string_view text, const Object* context = nullptr);
  static void Error(std::string_view text, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // The console sink is on by default; tests and the headless runner may turn it off.
  static void SetConsoleEnabled(bool on);
  static bool ConsoleEnabled();
};

// Captures the log for the lifetime of the object (tests).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  MemoryLogSink& sink() { return *sink_; }
  MemoryLogSink* operator->() { return sink_.get(); }

 private:
  std::shared_ptr<MemoryLogSink> sink_;
};

}  // namespace engine
