#pragma once
// The random member of an enum, beside the other enum helpers.
#include "engine/core/Enum.h"
#include "game/util/Calc.h"

namespace EnumExtensions {

// The same pick as Calc::RandomEnum: a declared value of T, uniformly, from the engine source.
template <engine::ListedEnum T>
T RandomEnum() {
  return Calc::RandomEnum<T>();
}

}  // namespace EnumExtensions
