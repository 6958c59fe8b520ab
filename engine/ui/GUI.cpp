/*
 * Collects the labels made during a GUI pass and turns them into draw commands. The static front
 * ends forward to the current world's GUISystem, so scene code holds no state of its own. A hook
 * at the end of the layout phase empties the label list and the area stack before new labels come
 * in. Stacked labels are measured first, then join explicitly placed ones in AddLabel, which takes
 * the text layout from a two-frame cache. AppendDraw reads the finished list without changing it.
 */
#include "engine/ui/GUI.h"

#include <cstring>
#include <functional>

#include "engine/core/Application.h"

namespace engine::ui {
namespace {

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull + (h << 6) + (h >> 2); }
uint64_t Bits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

constexpr Vec2 kShadowOffset{2, 2};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Static front ends

GUIStyle& GUI::labelStyle() {
  // One style shared by all worlds. Edits to it last, but reach only labels made afterwards,
  // because AddLabel copies the style.
  static GUIStyle style;
  return style;
}

void GUI::Label(const Rect& rect, std::string_view text) { Label(rect, text, labelStyle()); }
void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
  GUISystem::Current().AddLabel(rect, text, style);
}
const std::vector<GUILabel>& GUI::labels() { return GUISystem::Current().labels(); }

void GUILayout::BeginArea(const Rect& area) { GUISystem::Current().BeginArea(area); }
void GUILayout::EndArea() { GUISystem::Current().EndArea(); }
void GUILayout::Label(std::string_view text) { Label(text, GUI::labelStyle()); }
void GUILayout::Label(std::string_view text, const GUIStyle& style) { GUISystem::Current().LayoutLabel(text, style); }

// ---------------------------------------------------------------------------------------------
// GUISystem

GUISystem::GUISystem(World& world) : world_(world) {
  // Last in the layout phase: the GUI pass follows it directly.
  hook_ = world_.AddPhaseHook(
      FramePhase::Layout, [this] { BeginPass(); }, 1'000'000);
}

// The hook captures this, so it must not outlive the system.
GUISystem::~GUISystem() { world_.RemovePhaseHook(hook_); }

GUISystem& GUISystem::Current() { return World::Current().GetService<GUISystem>(); }

void GUISystem::BeginPass() {
  // Clearing the areas also drops one left open by a missing EndArea, which would otherwise shift
  // and clip the next frame's labels.
  labels_.clear();
  areas_.clear();
  rootCursor_ = 0;
  // Last frame's layouts become previous_, and the clear then discards those from the frame
  // before. A layout unused for one whole frame is therefore released.
  previous_.swap(current_);
  current_.clear();
}

// Colours stay out of the key because they are applied only in AppendDraw, so a label that merely
// changes colour keeps its layout.
std::shared_ptr<const text::TextLayout> GUISystem::LayoutFor(std::string_view str, const GUIStyle& style, Vec2 size) {
  uint64_t key = std::hash<std::string_view>{}(str);
  key = Mix(key, static_cast<uint64_t>(style.fontSize));
  key = Mix(key, Bits(size.x));
  key = Mix(key, Bits(size.y));
  // Wrapping takes bit 0 and the alignment the bits above it: alignment value 4 with wrapping
  // gives 8 | 1 = 9.
  key = Mix(key, (style.wordWrap ? 1u : 0u) | (static_cast<uint64_t>(style.alignment) << 1));
  if (auto it = current_.find(key); it != current_.end()) return it->second;
  std::shared_ptr<const text::TextLayout> layout;
  if (auto it = previous_.find(key); it != previous_.end()) {
    layout = it->second;
  } else {
    text::TextSettings s;
    s.fontSize = style.fontSize;
    s.alignment = style.alignment;
    s.horizontalOverflow = style.wordWrap ? text::HorizontalWrapMode::Wrap : text::HorizontalWrapMode::Overflow;
    s.verticalOverflow = text::VerticalWrapMode::Overflow;
    s.richText = true;
    s.size = size;
    layout = text::MakeTextLayout(str, s);
  }
  // A layout found in previous_ is stored again here, or it would be lost at the next swap.
  current_[key] = layout;
  return layout;
}

// The rectangle is in screen pixels even inside an area; the innermost area only supplies the
// clip.
void GUISystem::AddLabel(const Rect& rect, std::string_view str, const GUIStyle& style) {
  GUILabel l;
  l.rect = rect;
  l.text = std::string(str);
  l.style = style;
  if (!areas_.empty()) {
    l.clipped = true;
    l.clip = areas_.back().rect;
  }
  l.layout = LayoutFor(str, style, rect.size());
  labels_.push_back(std::move(l));
}

void GUISystem::BeginArea(const Rect& area) {
  // Areas nest: a rectangle is relative to the area it opens in.
  Rect r = area;
  // Stored rectangles are already in screen pixels, so adding the direct parent is enough: {5, 20}
  // opened inside an area at {10, 10} starts at {15, 30}.
  if (!areas_.empty()) {
    r.x += areas_.back().rect.x;
    r.y += areas_.back().rect.y;
  }
  areas_.push_back({r, 0});
}

void GUISystem::EndArea() {
  // An EndArea without a matching BeginArea does nothing.
  if (!areas_.empty()) areas_.pop_back();
}

void GUISystem::LayoutLabel(std::string_view str, const GUIStyle& style) {
  const Rect area = areas_.empty() ? Rect(0, 0, float(Screen::width()), float(Screen::height())) : areas_.back().rect;
  const float cursor = areas_.empty() ? rootCursor_ : areas_.back().cursor;
  text::TextSettings s;
  s.fontSize = style.fontSize;
  s.horizontalOverflow = style.wordWrap ? text::HorizontalWrapMode::Wrap : text::HorizontalWrapMode::Overflow;
  // The height fixes both this label's rectangle and the start of the next: in an area at y 10, a
  // label 30 high puts its successor at y 40.
  const float height = text::PreferredHeight(str, s, area.width);
  AddLabel(Rect(area.x, area.y + cursor, area.width, height), str, style);
  (areas_.empty() ? rootCursor_ : areas_.back().cursor) += height;
}

void GUISystem::AppendDraw(render::DrawList& out) const {
  for (const GUILabel& l : labels_) {
    // Skipping before PushClip keeps pushes and pops paired.
    if (!l.layout || l.layout->glyphs.empty()) continue;
    if (l.clipped) out.PushClip(l.clip);
    // The shadow goes first so that the text covers it.
    if (l.style.shadowColor.a > 0) out.AddText(l.layout, l.rect.min() + kShadowOffset, l.style.shadowColor, 1);
    out.AddText(l.layout, l.rect.min(), l.style.textColor, 1);
    if (l.clipped) out.PopClip();
  }
}

}  // namespace engine::ui
