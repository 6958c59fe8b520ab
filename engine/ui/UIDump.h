#pragma once
// The UI tree as data, for the runner's --dump-ui and for tests.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct UIDumpEntry {
  std::string path;                  // names from the root joined with "/"
  Rect rect;                         // on screen, design pixels from the TOP-LEFT: x, y, width, height
  float alpha = 1;                   // canvas-group alpha multiplied down the tree
  std::optional<std::string> text;   // a Text's string as set, tags included
  std::optional<Color> color;        // its graphic's colour as set
  std::optional<bool> interactable;  // selectables: interactable and allowed by canvas groups
  bool raycast = false;  // a press at the rectangle's centre reaches this object (it or a child is the topmost hit)
  std::optional<float> value;         // sliders: their value; filled images (progress bars): the fill amount
  std::optional<bool> isOn;           // toggles
  std::optional<std::string> sprite;  // images showing a sprite: its resource name
};

// Every active object under a canvas, in drawing order.
std::vector<UIDumpEntry> DumpUI();
// The same as a JSON array of objects: {"path", "rect": [x, y, w, h], "alpha", "text"?, "color"?: [r, g, b, a],
// "interactable"?, "raycast", "value"?, "isOn"?, "sprite"?}; rects rounded to 0.01, alpha, colours and
// values to 0.0001.
std::string DumpUIJson(int indent = 2);
// The entry with exactly this path, or null.
const UIDumpEntry* FindInDump(const std::vector<UIDumpEntry>& dump, const std::string& path);

}  // namespace engine::ui
