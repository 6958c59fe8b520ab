// The unescape step that follows the compact writer: whatever text it is given it never breaks a
// JSON text that was valid, and what the writer makes of any string survives the step unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "support/FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzdata::AsText(data, size);
  const std::string out = engine::json::UnescapeUnicode(text);

  // A valid list of strings reads back as the same list after the step.
  std::vector<std::string> before;
  if (engine::json::ReadCompactText(text, before).IsOk()) {
    std::vector<std::string> after;
    FUZZ_CHECK(engine::json::ReadCompactText(out, after).IsOk(), text);
    FUZZ_CHECK(after == before, text);
  }

  // Any bytes as a name in a list, written compact and unescaped, read back as what the writer wrote.
  const std::vector<std::string> list = {std::string(text), "存档"};
  const std::string compact = engine::json::ToCompactText(list);
  std::vector<std::string> written;
  FUZZ_CHECK(engine::json::ReadCompactText(compact, written).IsOk(), compact);
  std::vector<std::string> unescaped;
  FUZZ_CHECK(engine::json::ReadCompactText(engine::json::UnescapeUnicode(compact), unescaped).IsOk(), compact);
  FUZZ_CHECK(unescaped == written, compact);
  // The step never grows a text.
  FUZZ_CHECK(out.size() <= text.size(), text);
  return 0;
}
