/*
 * Turns a message into a LogEntry and passes it to the console and the registered sinks. The sink
 * list, the console sink and its switch share one LogState behind a mutex, which Log::Write holds
 * only while it copies the list. The console and file sinks flatten the text to one line; the
 * console then converts or drops its rich-text tags. The memory sink stores entries unchanged
 * under a mutex of its own.
 */
#include "engine/core/Log.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/Utf8.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mu;
  std::vector<std::shared_ptr<LogSink>> sinks;
  // Created by the first Write that finds the console enabled, so the terminal check happens then
  // and its answer is kept.
  std::shared_ptr<LogSink> console;
  bool consoleOn = true;
};

// A function-local static is built on first use, so logging also works from the initialisers of
// other static objects.
LogState& State() {
  static LogState s;
  return s;
}

const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

// Packs six hex digits into one number and splits it into bytes: "FF8000" gives 255, 128, 0. With
// eight digits the last two are neither checked nor used. On false, r, g and b are left unset.
bool ParseHexColor(std::string_view hex, int& r, int& g, int& b) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  unsigned v = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = hex[i];
    unsigned d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * 16 + d;
  }
  r = (v >> 16) & 255;
  g = (v >> 8) & 255;
  b = v & 255;
  return true;
}

// Walks the text and calls `tag` for each <...> that looks like a rich-text tag, `plain` for the rest.
template <class Tag, class Plain>
void WalkRichText(std::string_view s, Tag tag, Plain plain) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      const auto close = s.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view inner = s.substr(i + 1, close - i - 1);
        const bool known = inner.starts_with("color=") || inner == "/color" || inner.starts_with("size=") ||
                           inner == "/size" || inner == "b" || inner == "/b" || inner == "i" || inner == "/i";
        if (known) {
          tag(inner);
          i = close + 1;
          continue;
        }
      }
    }
    // An unclosed or unknown tag is ordinary text. Only its '<' is consumed here, so a real tag
    // further on is still found: in "<x<b>" the first '<' and the x are plain, then <b> is a tag.
    plain(s[i]);
    ++i;
  }
}

}  // namespace

std::string RichTextToAnsi(std::string_view text) {
  std::string out;
  std::vector<std::string> stack;
  WalkRichText(
      text,
      [&](std::string_view tag) {
        if (tag.starts_with("color=")) {
          std::string_view v = tag.substr(6);
          if (!v.empty() && v[0] == '#') v.remove_prefix(1);
          int r, g, b;
          std::string code = ParseHexColor(v, r, g, b) ? fmt::format("\x1b[38;2;{};{};{}m", r, g, b) : "";
          // An unreadable colour is pushed too, as an empty code, so that its </color> pops this
          // entry and not the enclosing colour.
          stack.push_back(code);
          out += code;
        } else if (tag == "/color") {
          if (!stack.empty()) stack.pop_back();
          // Code 39 resets only the foreground; the enclosing colour, if there is one, is then
          // sent again.
          out += "\x1b[39m";
          if (!stack.empty()) out += stack.back();
        }
      },
      [&](char c) { out += c; });
  return out;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  WalkRichText(
      text, [](std::string_view) {}, [&](char c) { out += c; });
  return out;
}

ConsoleLogSink::ConsoleLogSink(bool colour) : colour_(colour) {}

// An entry is one line, whatever text it quotes: a line feed in it would split it, an escape
// sequence would drive the terminal.
void ConsoleLogSink::Write(const LogEntry& e) {
  // Flattened before the tags are converted: done afterwards, OneLine would also escape the colour
  // codes added here.
  const std::string text = OneLine(e.text);
  std::string line;
  if (colour_) {
    const char* lead = e.level == LogLevel::Error ? "\x1b[31m" : e.level == LogLevel::Warning ? "\x1b[33m" : "";
    line = fmt::format("{}{} {}\x1b[0m", lead, Prefix(e.level), RichTextToAnsi(text));
  } else {
    line = fmt::format("{} {}", Prefix(e.level), StripRichText(text));
  }
  if (!e.context.empty()) line += fmt::format(" ({})", OneLine(e.context));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Mode "w" empties an existing file. If the open fails, file_ stays null and Write drops its
// entries.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}
FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}
void FileLogSink::Write(const LogEntry& e) {
  if (!file_) return;
  const std::string text = OneLine(e.text);
  // Tags stay in the text as written, and the entry's context is not printed.
  std::fprintf(file_, "%s %s\n", Prefix(e.level), text.c_str());
  std::fflush(file_);
}

void MemoryLogSink::Write(const LogEntry& e) {
  std::lock_guard lock(mu_);
  entries_.push_back(e);
}
std::vector<LogEntry> MemoryLogSink::Entries() const {
  std::lock_guard lock(mu_);
  return entries_;
}
std::vector<std::string> MemoryLogSink::Texts(LogLevel level) const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}
std::vector<std::string> MemoryLogSink::Texts() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.text);
  return out;
}
// Takes no lock itself: Count locks mu_, and a std::mutex must not be locked twice by one thread.
bool MemoryLogSink::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
bool MemoryLogSink::ContainsSubstring(LogLevel level, std::string_view part) const {
  std::lock_guard lock(mu_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text.find(part) != std::string::npos; });
}
int MemoryLogSink::Count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mu_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const LogEntry& e) { return e.level == level && e.text == text; }));
}
void MemoryLogSink::Clear() {
  std::lock_guard lock(mu_);
  entries_.clear();
}

void Log::Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
  // The object's name is copied, so an entry kept by a sink outlives the object it is about.
  LogEntry e{level, std::string(text), context ? context->name : std::string()};
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    auto& s = State();
    std::lock_guard lock(s.mu);
    if (s.consoleOn) {
      if (!s.console) s.console = std::make_shared<ConsoleLogSink>(isatty(fileno(stderr)) != 0);
      sinks.push_back(s.console);
    }
    sinks.insert(sinks.end(), s.sinks.begin(), s.sinks.end());
  }
  // Called with the lock released, so a sink may itself log or change the sink list without
  // deadlock. The copied shared_ptrs keep a sink alive if it is removed meanwhile; it may still
  // receive this entry.
  for (auto& sink : sinks) sink->Write(e);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.sinks.push_back(std::move(sink));
}
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  // Removes every registration of this sink; one added twice receives entries twice until then.
  std::erase(s.sinks, sink);
}
void Log::SetConsoleEnabled(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.consoleOn = on;
}
bool Log::ConsoleEnabled() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  return s.consoleOn;
}

// The capture is one more sink: the console and other sinks go on receiving the same entries.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<MemoryLogSink>()) { Log::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

}  // namespace engine
