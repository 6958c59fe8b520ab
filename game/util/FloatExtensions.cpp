#include "game/util/FloatExtensions.h"

#include <cmath>

#include "game/util/Calc.h"

namespace FloatExtensions {

float ToAngle(float value) {
  // The second remainder folds the case where a tiny negative angle plus 360 rounds to 360.
  return std::fmod(std::fmod(value, 360.f) + 360.f, 360.f);
}

float Round(float f, int num) { return static_cast<float>(Calc::round(static_cast<double>(f), num)); }

}  // namespace FloatExtensions
