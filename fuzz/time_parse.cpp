// The time parser and what reads its result: the input stands as a record's last offline time.
// A parsed time is a real calendar time that writes and reads back as itself, and the offline
// energy credited from it never leaves the energy or its accumulator out of range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/data/PlayersSaveData.h"
#include "game/data/Players_EnergySystem.h"
#include "game/data/SaveClock.h"
#include "support/FuzzData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Root();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzdata::AsText(data, size);
  if (const std::optional<DateTime> t = DateTime::ParseInvariant(text)) {
    FUZZ_CHECK(t->Month >= 1 && t->Month <= 12 && t->Day >= 1 && t->Day <= 31, text);
    FUZZ_CHECK(t->Hour >= 0 && t->Hour < 24 && t->Minute >= 0 && t->Minute < 60 && t->Second >= 0 && t->Second < 60,
               text);
    FUZZ_CHECK(DateTime::ParseInvariant(t->ToInvariantString()) == t, text);
    FUZZ_CHECK(DateTime::FromEpochSeconds(t->ToEpochSeconds()) == *t, text);
    FUZZ_CHECK(t->ToFileStamp().size() >= 15, text);
  }

  ScopedSaveClock clock(DateTime{2024, 3, 7, 10, 5, 9}, 8 * 3600);
  PlayersSaveData record;
  record.FileName = "a.json";
  record.上次离线时间 = std::string(text);
  // The energy the record starts with comes from the input too, so every branch is reached.
  const uint8_t seed = size > 0 ? data[size - 1] : 0;
  record.Energy.体力上限 = 1 + seed % 7;
  record.Energy.体力 = seed % 9;
  record.Energy.体力恢复累计秒 = (seed & 0x80) ? INT32_MAX - seed : seed * 13;
  const int32_t start = record.Energy.体力;
  Players_EnergySystem::应用启动离线体力累计(&record);
  for (int tick = 0; tick < 3; ++tick) Players_EnergySystem::体力恢复计算(&record);
  FUZZ_CHECK(record.Energy.体力恢复累计秒 >= 0, text);
  FUZZ_CHECK(record.Energy.体力 >= start, text);
  FUZZ_CHECK(record.Energy.体力 <= std::max(start, record.Energy.体力上限), text);
  return 0;
}
