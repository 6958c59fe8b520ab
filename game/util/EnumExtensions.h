#pragma once
// Enum helpers over the members an enum lists in its engine::EnumTraits: descriptions, counts,
// stepping and number maps. RandomEnum comes from util/EnumRandom.h.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Enum.h"
#include "game/util/EnumRandom.h"

namespace EnumExtensions {

// The description declared for the member, else its name (a value outside the list gives its
// number, as it prints).
template <engine::ListedEnum E>
std::string GetDescription(E value) {
  const std::string_view d = engine::EnumDescription(value);
  return d.empty() ? engine::EnumName(value) : std::string(d);
}

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// A value as a 32-bit int: integers keep their low 32 bits (so 2^32 + 7 gives 7 and 0xFFFFFFFFu
// gives −1), floating-point values are truncated toward zero, enums and bools give their
// number, and an absent value (nullopt, nullptr) gives 0. A float beyond the int range saturates
// at its end and NaN gives 0: a float cast in C++ has no defined result there.
template <class T>
int32_t ToInt32(const T& value) {
  if constexpr (detail::IsOptional<T>::value) {
    return value ? ToInt32(*value) : 0;
  } else if constexpr (std::is_null_pointer_v<T>) {
    return 0;
  } else if constexpr (std::is_enum_v<T>) {
    return ToInt32(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(t);
  } else {
    static_assert(std::is_integral_v<T>, "ToInt32 takes numbers, enums and optional values");
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }
}

// The number of declared members.
template <engine::ListedEnum E>
constexpr int GetCount(E = {}) {
  return static_cast<int>(engine::EnumCount<E>());
}

namespace detail {
// Declared members in ascending order of their numbers; members sharing a number keep their
// declaration order.
template <engine::ListedEnum E>
std::vector<E> Ascending() {
  std::vector<E> values;
  values.reserve(engine::EnumCount<E>());
  for (const auto& m : engine::EnumMembers<E>()) values.push_back(m.value);
  std::stable_sort(values.begin(), values.end(), [](E a, E b) { return engine::EnumToInt(a) < engine::EnumToInt(b); });
  return values;
}
}  // namespace detail

// The next declared member in ascending order of numbers, the last one wrapping to the first; a
// value that is not declared gives the first.
template <engine::ListedEnum E>
E Next(E value) {
  const std::vector<E> values = detail::Ascending<E>();
  static_assert(engine::EnumCount<E>() > 0, "Next needs an enum with at least one listed member");
  const auto it = std::find(values.begin(), values.end(), value);
  const std::size_t next = it == values.end() ? 0 : static_cast<std::size_t>(it - values.begin()) + 1;
  return values[next == values.size() ? 0 : next];
}

// Number → member for every declared member. Two members sharing a number throw
// std::invalid_argument: the map could not tell them apart.
template <engine::ListedEnum E>
std::map<int32_t, E> ToDictionary() {
  std::map<int32_t, E> out;
  for (E v : detail::Ascending<E>())
    if (!out.emplace(ToInt32(v), v).second)
      throw std::invalid_argument("EnumExtensions::ToDictionary: two members share the number " +
                                  std::to_string(ToInt32(v)));
  return out;
}

}  // namespace EnumExtensions
