#pragma once
// Number texts that read the same on every machine: no process locale is consulted.
#include <cstdint>
#include <string>

namespace NumberFormat {

// A whole number with a comma between every group of three digits, the invariant "N0" form:
// 1234567 → "1,234,567", -1234 → "-1,234", 999 → "999".
std::string N0(std::int64_t value);

}  // namespace NumberFormat
