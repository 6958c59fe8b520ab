#include "game/util/NumberFormat.h"

namespace NumberFormat {

std::string N0(std::int64_t value) {
  // Digits of the magnitude, worked in unsigned so the most negative value has one too.
  std::uint64_t m = value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  char buf[32];
  char* end = buf + sizeof buf;
  char* p = end;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + m % 10);
    m /= 10;
    ++digits;
  } while (m != 0);
  if (value < 0) *--p = '-';
  return std::string(p, end);
}

}  // namespace NumberFormat
