// The daily book's load path: the input stands as `daily.json` in the data folder and is loaded as
// a start loads it. Whatever it holds, the book is sound afterwards (one entry per day, oldest
// first, every best within the rules), a run of today goes in, and what is written reads back as
// the same book.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/data/SaveClock.h"
#include "game/gameplay/DailyBook.h"
#include "support/FuzzData.h"

namespace {

bool Sound(const DailyBook& book) {
  for (std::size_t i = 0; i < book.days().size(); ++i) {
    const DailyDay& d = book.days()[i];
    if (i > 0 && !(book.days()[i - 1].date < d.date)) return false;
    if (d.runs < 1 || d.best.tiles < 0 || d.best.tiles > kDailyTiles || !(d.best.time >= 0)) return false;
    if (d.best.won != (d.best.tiles == kDailyTiles)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& root = fuzzdata::Root();
  static const ScopedSaveClock clock([] {
    DateTime t;
    t.Year = 2025;
    t.Month = 3;
    t.Day = 10;
    t.Hour = 12;
    return t;
  }());
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(root, ec)) std::filesystem::remove_all(e.path(), ec);
  const std::string_view bytes = fuzzdata::AsText(data, size);
  fuzzdata::WriteBytes(root + "/" + DailyBook::kFileName, bytes);

  engine::ScopedLogCapture log;
  DailyBook book(root);
  book.Load();
  FUZZ_CHECK(Sound(book), bytes);
  const std::size_t before = book.days().size();
  book.Record(DailyDate::Parse("2025-03-10").value(), {false, 3, 1.5f});
  FUZZ_CHECK(Sound(book), bytes);
  FUZZ_CHECK(book.days().size() <= before + 1, bytes);
  if (!book.writable()) return 0;  // a later version's book is left as it was
  DailyBook again(root);
  again.Load();
  FUZZ_CHECK(again.days() == book.days(), bytes);
  return 0;
}
