#pragma once
// The one place where an exception escaping game code (a hook, a callback, a handler, a scene
// builder) becomes an error in the log, so that one faulty piece never takes the frame down.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

// Runs fn. An exception it throws is logged as the error "<where>: <what>" (about `context`
// when given) and goes no further. `where` is text, or a callable giving the text, asked only
// when something was thrown, so the common path never builds a string. False when fn threw.
template <class Where, class Fn>
bool Guarded(const Where& where, Fn&& fn, const Object* context = nullptr) {
  const auto fail = [&](std::string_view what) {
    if constexpr (std::is_invocable_v<const Where&>) Log::Error(fmt::format("{}: {}", where(), what), context);
    else Log::Error(fmt::format("{}: {}", std::string_view(where), what), context);
  };
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    fail(e.what());
  } catch (...) {
    fail("unknown exception");
  }
  return false;
}

}  // namespace engine
