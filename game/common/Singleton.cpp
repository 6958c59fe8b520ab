/*
 * Gets a type's class name without its namespaces by demangling the runtime name, then cutting the
 * text.
 */
#include "game/common/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace singleton_detail {

std::string ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  // When demangling fails, the raw type name goes through the same cut.
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop the namespaces: the last "::" outside template brackets.
  int depth = 0;
  std::size_t cut = 0;
  // For a::B<c::D> the cut stops at 3, giving B<c::D>.
  for (std::size_t i = 0; i + 1 < full.size(); ++i) {
    if (full[i] == '<') ++depth;
    else if (full[i] == '>') --depth;
    else if (depth == 0 && full[i] == ':' && full[i + 1] == ':') cut = i + 2;
  }
  return full.substr(cut);
}

}  // namespace singleton_detail
