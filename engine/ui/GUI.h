#pragma once
// Immediate-mode labels for the GUI pass (Component::OnGUI): what a component says there is
// drawn over every canvas in this frame only. Rectangles are screen pixels from the top-left,
// y down.
//
//   void OnGUI() override {
//     GUILayout::BeginArea({10, 10, 400, 300});
//     GUILayout::Label("触点数量: 1");
//     GUILayout::EndArea();
//   }
//
// The labels of a frame are kept until the next frame's GUI pass begins, so a test can read them
// after a step.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/text/TextLayout.h"

namespace engine::ui {

struct GUIStyle {
  int fontSize = 24;
  Color textColor = Color::white();
  // Drawn under the text, offset by two pixels, so that it reads on light and dark scenes alike.
  Color shadowColor{0, 0, 0, 0.75f};
  bool wordWrap = true;
  text::TextAnchor alignment = text::TextAnchor::UpperLeft;
};

struct GUILabel {
  Rect rect;  // screen pixels from the top-left
  std::string text;
  GUIStyle style;
  bool clipped = false;
  Rect clip;  // the area it was laid out in, when inside one
  std::shared_ptr<const text::TextLayout> layout;
};

class GUI {
 public:
  // The style labels take when none is given.
  static GUIStyle& labelStyle();
  static void Label(const Rect& rect, std::string_view text);
  static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
  // This frame's labels, in the order they were made (later ones draw on top).
  static const std::vector<GUILabel>& labels();
};

// Labels stacked from the top of an area, each as tall as its text wrapped at the area's width.
// Without an area the whole screen is the area.
class GUILayout {
 public:
  static void BeginArea(const Rect& area);
  static void EndArea();
  static void Label(std::string_view text);
  static void Label(std::string_view text, const GUIStyle& style);
};

// The per-world state behind GUI and GUILayout; the UI system draws it after the canvases.
class GUISystem : public Service {
 public:
  explicit GUISystem(World& world);
  ~GUISystem() override;
  static GUISystem& Current();

  void AddLabel(const Rect& rect, std::string_view text, const GUIStyle& style);
  void BeginArea(const Rect& area);
  void EndArea();
  void LayoutLabel(std::string_view text, const GUIStyle& style);
  const std::vector<GUILabel>& labels() const { return labels_; }
  void AppendDraw(render::DrawList& out) const;

 private:
  void BeginPass();
  std::shared_ptr<const text::TextLayout> LayoutFor(std::string_view text, const GUIStyle& style, Vec2 size);

  struct Area {
    Rect rect;
    float cursor = 0;  // y of the next label, from the area's top
  };
  World& world_;
  int hook_ = 0;
  std::vector<GUILabel> labels_;
  std::vector<Area> areas_;
  float rootCursor_ = 0;  // y of the next label laid out outside any area
  // Layouts of the last frame and this one, so unchanged labels are not laid out again.
  std::unordered_map<uint64_t, std::shared_ptr<const text::TextLayout>> previous_, current_;
};

}  // namespace engine::ui
