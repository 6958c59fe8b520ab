#pragma once
// The screen as the screen adaptation reads it: its size and its safe area in pixels (origin
// bottom-left). The safe area is taken inside the screen, and one with no area left counts as the
// whole screen, so every canvas works from a rectangle it can lay out in.
#include <string>

#include "engine/core/Math.h"

struct ScreenShape {
  int width = 0;
  int height = 0;
  engine::Rect safe;

  static ScreenShape Current();
  bool operator==(const ScreenShape&) const = default;

  // Insets of the safe area from the screen's edges, in pixels.
  float left() const { return safe.x; }
  float right() const { return float(width) - safe.xMax(); }
  float bottom() const { return safe.y; }
  float top() const { return float(height) - safe.yMax(); }

  // "1080x1920, 安全区 0,60,1080,1760", for the log.
  std::string Describe() const;
  // A warning told once however many canvases run into it one after another: each scene's
  // canvas and the global object's own find the same screen.
  static void WarnOnce(const std::string& text);
};
