#pragma once
// Enums list their members once, in a traits specialisation, so that they can be printed by name,
// parsed, counted, iterated and stepped without a hand-written switch per enum.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

namespace engine {

template <class E>
struct EnumMember {
  E value;
  std::string_view name;
  std::string_view description = {};
};

// Specialise with: static constexpr std::array<EnumMember<E>, N> members{{...}};
template <class E>
struct EnumTraits;

template <class E>
concept ListedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::members; };

template <ListedEnum E>
constexpr std::size_t EnumCount() {
  return EnumTraits<E>::members.size();
}

template <ListedEnum E>
constexpr const auto& EnumMembers() {
  return EnumTraits<E>::members;
}

template <ListedEnum E>
constexpr std::optional<std::size_t> EnumIndex(E v) {
  const auto& m = EnumTraits<E>::members;
  for (std::size_t i = 0; i < m.size(); ++i)
    if (m[i].value == v) return i;
  return std::nullopt;
}

// A value outside the list prints as its number, as the stored form does.
template <ListedEnum E>
std::string EnumName(E v) {
  if (auto i = EnumIndex(v)) return std::string(EnumTraits<E>::members[*i].name);
  return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(v)));
}

template <ListedEnum E>
constexpr std::string_view EnumDescription(E v) {
  if (auto i = EnumIndex(v)) return EnumTraits<E>::members[*i].description;
  return {};
}

template <ListedEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) {
  for (const auto& m : EnumTraits<E>::members)
    if (m.name == name) return m.value;
  return std::nullopt;
}

template <ListedEnum E>
constexpr bool EnumIsListed(E v) {
  return EnumIndex(v).has_value();
}

// Steps through the list in declaration order, wrapping at both ends.
template <ListedEnum E>
constexpr E EnumStep(E v, int steps = 1) {
  const auto& m = EnumTraits<E>::members;
  const long long n = static_cast<long long>(m.size());
  const long long i = static_cast<long long>(EnumIndex(v).value_or(0));
  const long long j = ((i + steps) % n + n) % n;
  return m[static_cast<std::size_t>(j)].value;
}

template <ListedEnum E>
constexpr auto EnumToInt(E v) {
  return static_cast<std::underlying_type_t<E>>(v);
}

}  // namespace engine

template <engine::ListedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
  template <class Ctx>
  auto format(E v, Ctx& ctx) const {
    const std::string s = engine::EnumName(v);
    return fmt::formatter<std::string_view>::format(std::string_view(s), ctx);
  }
};
