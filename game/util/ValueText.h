#pragma once
// The default text of a value, as logs and diagnostics print it: texts as they stand, numbers in
// their shortest exact form (1.5, 2, -3), bools as True and False, listed enums by name, records
// as their braced field list ("{ ID : 3 , Name : Gate }"), lists as "[a, b]", an absent value
// (empty optional, null pointer) as the empty text, and a pointed-to object by its type name, so
// that objects that point at each other cannot make the text endless.
#include <concepts>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/Enum.h"
#include "engine/core/TypeName.h"
#include "game/util/RecordFields.h"

namespace ValueText {

template <class U>
std::string Of(const U& v);

// "{ name : value , name : value }" over the record's fields (RecordFields order); a record with
// none gives "{  }".
template <class T>
std::string RecordText(const T& record);

namespace detail {

template <class U>
concept TextLike = std::convertible_to<const U&, std::string_view>;

template <class U>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class U>
concept PointerLike = std::is_pointer_v<U> || requires(const U& p) {
  typename U::element_type;
  { static_cast<bool>(p) };
};

}  // namespace detail

template <class U>
std::string Of(const U& v) {
  if constexpr (detail::TextLike<U>) {
    if constexpr (std::is_pointer_v<std::decay_t<U>>) {
      if (v == nullptr) return {};
    }
    return std::string(std::string_view(v));
  } else if constexpr (std::is_same_v<U, bool>) {
    return v ? "True" : "False";
  } else if constexpr (std::is_same_v<U, char>) {
    return std::string(1, v);
  } else if constexpr (engine::ListedEnum<U>) {
    return engine::EnumName(v);
  } else if constexpr (std::is_enum_v<U>) {
    return fmt::format("{}", static_cast<std::underlying_type_t<U>>(v));
  } else if constexpr (std::is_arithmetic_v<U>) {
    return fmt::format("{}", v);
  } else if constexpr (detail::IsOptional<U>::value) {
    return v ? Of(*v) : std::string();
  } else if constexpr (detail::PointerLike<U>) {
    if (!v) return {};
    using Pointee = std::remove_cvref_t<decltype(*v)>;
    return engine::TypeName<Pointee>();
  } else if constexpr (RecordFields::Described<U>) {
    return RecordText(v);
  } else if constexpr (std::ranges::input_range<U>) {
    std::string out = "[";
    bool first = true;
    for (const auto& e : v) {
      if (!first) out += ", ";
      first = false;
      out += Of(e);
    }
    return out + "]";
  } else if constexpr (fmt::is_formattable<U>::value) {
    return fmt::format("{}", v);
  } else {
    return engine::TypeName<U>();
  }
}

template <class T>
std::string RecordText(const T& record) {
  std::string entries;
  auto add = [&](std::string_view name, const auto& member) {
    if (!entries.empty()) entries += " , ";
    entries += name;
    entries += " : ";
    entries += Of(member);
  };
  RecordFields::Visit(record, add);
  return "{ " + entries + " }";
}

}  // namespace ValueText
