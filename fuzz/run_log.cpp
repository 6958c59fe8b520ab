// The run-log reader on any bytes, and what follows a log it takes: it answers a log or one line
// of what is wrong, never both and never neither; a log it takes writes back to a text that reads
// as the same log; and re-playing it ends in one line, verified or not, whatever its taps say.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/gameplay/RunLog.h"
#include "support/FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzdata::AsText(data, size);
  const RunLogParse read = ParseRunLog(text);
  FUZZ_CHECK(read.log.has_value() == read.error.empty(), text);
  FUZZ_CHECK(read.error.find('\n') == std::string::npos, read.error);
  if (!read.log) return 0;

  const RunLog& log = *read.log;
  for (const RunTap& t : log.taps) FUZZ_CHECK(t.ms >= 0 && t.col >= 0 && t.col < kRunColumns, text);
  const std::string again = RunLogText(log);
  const RunLogParse back = ParseRunLog(again);
  FUZZ_CHECK(back.log && *back.log == log, again);

  const Verdict v = Verify(log);
  FUZZ_CHECK(!v.line.empty() && v.line.find('\n') == std::string::npos, text);
  FUZZ_CHECK(v.ok == v.line.starts_with("verified: "), v.line);
  FUZZ_CHECK(v.badTap >= 0 && static_cast<std::size_t>(v.badTap) <= log.taps.size(), v.line);
  return 0;
}
