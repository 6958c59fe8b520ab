#pragma once
// Envelope curves for timed effects.
#include <algorithm>
#include <cmath>

namespace LineFun {

// Rises linearly from 0 at x = 0 to h at x = w, holds h until x = w + t, and falls back to 0 at
// x = 2w + t. The value is capped at h from above only, so outside that span it goes negative;
// callers that need [0, h] clamp themselves. The timed transitions use it with h = 1.
inline float Trapezoid(float x, float w, float t = 0, float h = 1) {
  const float c = w + t * 0.5f;
  return std::min(h * (c - std::fabs(x - c)) / w, h);
}

}  // namespace LineFun
