#include "game/shell/ScreenShape.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

ScreenShape ScreenShape::Current() {
  ScreenShape s;
  s.width = std::max(engine::Screen::width(), 0);
  s.height = std::max(engine::Screen::height(), 0);
  const float w = float(s.width), h = float(s.height);
  const engine::Rect raw = engine::Screen::safeArea();
  auto finite = [](float v) { return std::isfinite(v) ? v : 0.f; };
  // Whatever reaches past the screen is cut at its edge.
  const float x0 = std::clamp(finite(raw.x), 0.f, w), y0 = std::clamp(finite(raw.y), 0.f, h);
  const float x1 = std::clamp(finite(raw.xMax()), x0, w), y1 = std::clamp(finite(raw.yMax()), y0, h);
  s.safe = (x1 > x0 && y1 > y0) ? engine::Rect(x0, y0, x1 - x0, y1 - y0) : engine::Rect(0, 0, w, h);
  return s;
}

std::string ScreenShape::Describe() const {
  return fmt::format("{}x{}, 安全区 {},{},{},{}", width, height, safe.x, safe.y, safe.width, safe.height);
}

void ScreenShape::WarnOnce(const std::string& text) {
  // The same news from the next canvas is no news. A screen that keeps changing would fill the
  // log: after a few dozen changes the rest go untold.
  static std::string last;
  static int told = 0;
  constexpr int kMost = 32;
  if (text == last || told > kMost) return;
  last = text;
  if (++told > kMost) {
    engine::Log::Warning("屏幕反复改变，此后不再逐次记录");
    return;
  }
  engine::Log::Warning(text);
}
