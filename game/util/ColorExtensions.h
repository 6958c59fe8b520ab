#pragma once
// Colour helpers: HTML-style colour texts, alpha replacement and the battery ramp.
#include <string_view>

#include "engine/core/Math.h"

namespace ColorExtensions {

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case; short forms double each
// digit, no alpha means opaque) or a colour name of the rich-text set (red, cyan, blue, darkblue,
// lightblue, purple, yellow, lime, fuchsia, white, silver, grey, black, orange, brown, maroon,
// green, olive, navy, teal, aqua, magenta; any case). Anything else writes
// "Invalid color string: <text>" to the error log and gives opaque white.
engine::Color ToColor(std::string_view text);

// The colour with its alpha replaced.
constexpr engine::Color SetA(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Red (1, 0.2, 0.2) when empty, yellow (1, 1, 0) at half, green (0.2, 1, 0.2) when full, linear
// in between; value / max is clamped to [0, 1] and alpha is 1. A zero `max` reads as full for a
// positive value and as empty otherwise.
engine::Color GetBatteryColor(int value, int max = 100);

}  // namespace ColorExtensions
