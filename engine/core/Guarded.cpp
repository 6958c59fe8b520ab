/*
 * Rethrows the exception in flight to learn its type, then logs its message, or a fixed phrase for
 * anything not derived from std::exception.
 */
#include "engine/core/Guarded.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine::detail {

void LogCaughtException(std::string_view where, const Object* context) {
  try {
    throw;
  } catch (const std::exception& e) { Log::Error(fmt::format("{}: {}", where, e.what()), context); } catch (...) {
    Log::Error(fmt::format("{}: unknown exception", where), context);
  }
}

}  // namespace engine::detail
