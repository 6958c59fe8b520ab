#pragma once
// The one place where an exception escaping game code (a hook, a callback, a handler, a scene
// builder) becomes an error in the log, so that one faulty piece never takes the frame down.
#include <string_view>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Logs the exception being handled as "<where>: <what>". Only called from inside a handler.
[[gnu::cold]] void LogCaughtException(std::string_view where, const Object* context);
}  // namespace detail

// Runs fn. An exception it throws is logged as the error "<where>: <what>" (about `context`
// when given) and goes no further. `where` is text, or a callable giving the text, asked only
// when something was thrown, so the common path builds no string: it is the call and nothing
// more (every Update of every component goes through here). False when fn threw.
template <class Where, class Fn>
inline bool Guarded(const Where& where, Fn&& fn, const Object* context = nullptr) {
  try {
    fn();
    return true;
  } catch (...) {
    if constexpr (std::is_invocable_v<const Where&>) detail::LogCaughtException(where(), context);
    else detail::LogCaughtException(where, context);
  }
  return false;
}

}  // namespace engine
