#pragma once
// The bare name of a C++ type ("PlayersSaveData", "vector<int>"), for log lines and for resources
// found by a type's name. A type may name itself with `static constexpr std::string_view TypeName`;
// otherwise the compiler's name is demangled and its namespaces are dropped.
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

std::string BareTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  if constexpr (requires { std::string_view(T::TypeName); })
    return std::string(std::string_view(T::TypeName));
  else
    return BareTypeName(typeid(T));
}

}  // namespace engine
