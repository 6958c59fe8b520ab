// Outside text quoted in a message: one line, control characters escaped, a short excerpt; and
// the log's console and file lines, which stay one line whatever an entry holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace {

bool HoldsAControlByte(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7f;
  });
}

}  // namespace

TEST(QuotedText, ControlCharactersAndStrayBytesAreShownEscaped) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"plain 道空悟", "plain 道空悟"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"\xc2\x85next line\xe2\x80\xa8", "\\u0085next line\\u2028"},  // C1 and the line separator
      {"bad \xff\xc3 bytes", "bad \\xff\\xc3 bytes"},                // not UTF-8: each byte shown
      {"C:\\path\\n", "C:\\path\\n"},                                // a backslash stays as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::OneLine(c.text), c.shown);
    EXPECT_EQ(engine::OneLine(engine::OneLine(c.text)), c.shown) << "escaping twice changes nothing";
    EXPECT_FALSE(HoldsAControlByte(engine::OneLine(c.text)));
  }
}

TEST(QuotedText, AnExcerptIsCutAtACharacterAndNeverInsideAnEscape) {
  EXPECT_EQ(engine::Excerpt("short", 10), "short");
  EXPECT_EQ(engine::Excerpt("exactly10!", 10), "exactly10!");
  EXPECT_EQ(engine::Excerpt("eleven char", 10), "eleven cha...");
  EXPECT_EQ(engine::Excerpt("道空悟道", 10), "道空悟...");     // 9 bytes: the fourth would cross 10
  EXPECT_EQ(engine::Excerpt("abcdefgh\n", 9), "abcdefgh...");  // "\n" is two bytes shown
  EXPECT_EQ(engine::Excerpt("abcdef\x1b", 9), "abcdef...");    // "\x1b" is four
  const std::string huge(100000, 'x');
  EXPECT_EQ(engine::Excerpt(huge).size(), 103u);  // 100 and the mark
}

// An entry whose text holds a line feed or an escape sequence is one line on the console and in
// the log file, with the control characters shown; the memory sink keeps the text as it was.
TEST(QuotedText, TheLogsLinesStayOneLine) {
  const std::string dir = testing::TempDir() + "quoted-text-log";
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/log.txt";
  const std::string text = "bad value 'a\nE forged line\x1b[31m'";
  {
    auto sink = std::make_shared<engine::FileLogSink>(file);
    ASSERT_TRUE(sink->IsOpen());
    sink->Write({engine::LogLevel::Error, text, "ob\nject"});
  }
  std::ifstream in(file);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "E bad value 'a\\nE forged line\\x1b[31m'\n");

  // The console sink writes to stderr: caught through a pipe in its place.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(fds[1], STDERR_FILENO);
  engine::ConsoleLogSink(false).Write({engine::LogLevel::Error, text, "ob\nject"});
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(fds[1]);
  std::string shown;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  EXPECT_EQ(shown, "E bad value 'a\\nE forged line\\x1b[31m' (ob\\nject)\n");

  engine::MemoryLogSink memory;
  memory.Write({engine::LogLevel::Error, text, ""});
  EXPECT_EQ(memory.Texts().at(0), text);
  std::filesystem::remove_all(dir);
}
