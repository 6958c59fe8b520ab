#pragma once
// The public fields of a record as the logger, the table loader and the field watcher see them.
//
// A record lists its instance fields once, in `Fields` (engine/json/Json.h); those are also the
// fields its JSON holds. Two optional declarations add what the JSON leaves out:
//
//   template <class V> static void ClassFields(V& v) { v("Created", Created); }  // class-level members
//   using Base = Enemy;  // the base class whose fields follow the record's own
//
// Visiting order, per type from the record itself down through its bases: the type's class-level
// fields, then its instance fields, each list in its own order. (C++ cannot interleave the two
// lists; class-level members conventionally stand first in a declaration.) Base fields that the
// derived `Fields` lists as well, by calling `Base::Fields(v)`, are visited once, in the base's
// place, and the same holds for class-level fields a type inherits without declaring its own.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace RecordFields {

namespace detail {

struct Probe {
  template <class U>
  void operator()(std::string_view, U&) const {}
};

}  // namespace detail

template <class T>
concept HasInstanceFields = std::is_class_v<T> && requires(T& t, detail::Probe& v) { t.Fields(v); };
template <class T>
concept HasClassFields = std::is_class_v<T> && requires(detail::Probe& v) { T::ClassFields(v); };
template <class T>
concept HasBase = std::is_class_v<T> && requires { typename T::Base; } &&
                  std::is_base_of_v<typename T::Base, T> && !std::is_same_v<typename T::Base, T>;
// A type that says anything about its fields.
template <class T>
concept Described = HasInstanceFields<T> || HasClassFields<T> || HasBase<T>;

namespace detail {

struct Addresses {
  std::vector<const void*>& out;
  template <class U>
  void operator()(std::string_view, U& member) {
    out.push_back(static_cast<const void*>(&member));
  }
};

template <class V>
struct SkipListed {
  const std::vector<const void*>& skip;
  V& inner;
  template <class U>
  void operator()(std::string_view name, U& member) {
    if (std::find(skip.begin(), skip.end(), static_cast<const void*>(&member)) == skip.end()) inner(name, member);
  }
};

}  // namespace detail

// Calls visit(name, member) for every field of `obj`, in the order above. The visitor gets the
// members themselves; the record's lists are non-const, so const records are visited through a
// const_cast and the visitor must only read them.
template <class T, class V>
void Visit(const T& obj, V& visit) {
  [[maybe_unused]] T& self = const_cast<T&>(obj);
  std::vector<const void*> inherited;
  if constexpr (HasBase<T>) {
    detail::Addresses collect{inherited};
    Visit(static_cast<const typename T::Base&>(obj), collect);
  }
  detail::SkipListed<V> own{inherited, visit};
  if constexpr (HasClassFields<T>) T::ClassFields(own);
  if constexpr (HasInstanceFields<T>) self.Fields(own);
  if constexpr (HasBase<T>) Visit(static_cast<const typename T::Base&>(obj), visit);
}

// Whether `obj` has a field of that name.
template <class T>
bool Has(const T& obj, std::string_view name) {
  bool found = false;
  auto look = [&](std::string_view n, auto&) { found = found || n == name; };
  Visit(obj, look);
  return found;
}

enum class IntRead { Ok, Missing, NotInt32 };

// The first field of that name, when it is a 32-bit integer.
template <class T>
IntRead ReadInt32(const T& obj, std::string_view name, std::int32_t& out) {
  IntRead result = IntRead::Missing;
  auto look = [&]<class U>(std::string_view n, U& member) {
    if (result != IntRead::Missing || n != name) return;
    if constexpr (std::is_same_v<std::remove_cv_t<U>, std::int32_t>) {
      out = member;
      result = IntRead::Ok;
    } else {
      result = IntRead::NotInt32;
    }
  };
  Visit(obj, look);
  return result;
}

}  // namespace RecordFields
