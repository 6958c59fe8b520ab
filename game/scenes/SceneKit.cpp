/*
 * Builds the pieces of a screen in code: canvas, boxes, text, buttons, borders and paper.
 * Rectangles are given from the parent's top-left corner with y downwards, and Place turns them
 * into the UI's upward coordinates, so most helpers go through Box and then add their component.
 * Two private components rerun in LateUpdate to refit artwork when the parent or a followed object
 * changes shape. PaperAround has to run before HoleFollows, which looks for the component it adds.
 */
#include "game/scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/ui/UI.h"
#include "game/scenes/Theme.h"
#include "game/shell/Config.h"
#include "game/shell/SafeArea.h"
#include "game/shell/SafeLayout.h"

namespace kit {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

// Returns the canvas, not the SafeArea child that SafeLayout receives as its frame. The scaler is
// set to constant pixel size and then handed to Config together with the screen-following flags.
ui::Canvas* ScreenCanvas(const std::string& name, GameObject* parent) {
  ui::Canvas* canvas = ui::CreateCanvas(name, kDesign, 0.5f, parent);
  GameObject* go = canvas->gameObject();
  auto* scaler = go->GetComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  auto* config = go->AddComponent<Config>();
  config->DesignResolution = config->RealResolution = ResolutionType::Size_1080x1920;
  config->followScreen = true;
  config->allowUpscale = true;
  config->scaler = engine::Ref<ui::CanvasScaler>(scaler);
  auto* layout = go->AddComponent<SafeLayout>();
  layout->design = kDesign;
  GameObject* frame = Stretch("SafeArea", go);
  auto* area = frame->AddComponent<SafeArea>();
  area->inCanvasUnits = true;
  // From the tallest phones to a tablet held upright; a window wider than that shows the
  // portrait in its middle, paper on both sides.
  area->minAspect = 0.4f;
  // Width over height: the 1080 by 1920 design is 0.5625, well inside the limits, while a square
  // window at 1.0 is beyond this one.
  area->maxAspect = 0.75f;
  layout->frame = engine::Ref<ui::RectTransform>(ui::RectOf(frame));
  return canvas;
}

GameObject* Box(const std::string& name, GameObject* parent, Rect r) {
  GameObject* go = ui::CreateUIObject(name, parent);
  Place(go, r);
  return go;
}

// Both anchors sit on the parent's top-left corner, so sizeDelta is the full size and the object
// does not stretch with its parent. Rect(40, 100, 200, 50) becomes position (40, -100) and size
// 200 by 50.
void Place(GameObject* go, Rect r) {
  ui::RectTransform* rt = ui::RectOf(go);
  rt->SetAnchors({0, 1}, {0, 1});
  rt->pivot = {0, 1};
  rt->sizeDelta = {r.width, r.height};
  rt->SetAnchoredPosition({r.x, -r.y});
}

GameObject* Stretch(const std::string& name, GameObject* parent) {
  GameObject* go = ui::CreateUIObject(name, parent);
  ui::RectOf(go)->StretchToParent();
  return go;
}

// Adds a new Image each time, so the object should not have one yet.
ui::Image* Fill(GameObject* go, Color c, bool raycast) {
  auto* img = go->AddComponent<ui::Image>();
  img->color = c;
  img->raycastTarget = raycast;
  return img;
}

ui::Image* Panel(const std::string& name, GameObject* parent, Rect r, Color c, bool raycast) {
  return Fill(Box(name, parent, r), c, raycast);
}

// Text too large for r spills out instead of being cut, so r mainly fixes where the alignment is
// measured from. Raycasts are off so that a caption does not take the touch meant for the button
// under it.
ui::Text* Label(const std::string& name, GameObject* parent, Rect r, const std::string& str, int size, Color c,
                ui::TextAnchor align) {
  auto* t = Box(name, parent, r)->AddComponent<ui::Text>();
  t->text = str;
  t->fontSize = size;
  t->color = c;
  t->alignment = align;
  t->raycastTarget = false;
  t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  t->verticalOverflow = ui::VerticalWrapMode::Overflow;
  return t;
}

// Reverses Label's overflow: lines break at the width of the box and those below its height are
// dropped. Returning t lets it enclose a Label call.
ui::Text* Wrapping(ui::Text* t) {
  t->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  t->verticalOverflow = ui::VerticalWrapMode::Truncate;
  return t;
}

// The face must stay a raycast target even when its colour is transparent, because it is the
// graphic that receives the touch.
ui::Button* Button(const std::string& name, GameObject* parent, Rect r, Color face) {
  GameObject* go = Box(name, parent, r);
  ui::Image* img = Fill(go, face, true);
  auto* b = go->AddComponent<ui::Button>();
  b->targetGraphic = engine::Ref<ui::Graphic>(img);
  return b;
}

// The caption's rectangle starts at 0, 0 because it is relative to the button, not to the button's
// parent. captionOut may be null when the caller will not change the text later.
ui::Button* TextButton(const std::string& name, GameObject* parent, Rect r, const std::string& caption, int size,
                       Color wash, Color ink, ui::Text** captionOut) {
  ui::Button* b = Button(name, parent, r, wash);
  b->colors.pressedColor = Color::FromRGBA8(215, 205, 188);
  b->colors.highlightedColor = Color::white();
  ui::Text* t = Label("Text", b->gameObject(), Rect(0, 0, r.width, r.height), caption, size, ink);
  if (captionOut) *captionOut = t;
  return b;
}

ui::Image* PaperBackground(GameObject* parent) {
  ui::Image* paper = Fill(Stretch("Background", parent), Color::white());
  paper->sprite = theme::PaperSprite();
  return paper;
}

namespace {

// The four strips of the sheet around a hole in a rectangle of `size`, from its top-left corner.
void CutPaper(const std::vector<engine::Ref<ui::Image>>& strips, const engine::render::Sprite& sheet, Rect hole,
              engine::Vec2 size) {
  // Sheet pixels per layout unit, so a sheet 540 wide over a size of 1080 gives 0.5. Both sides of
  // size must be above zero.
  const float kx = sheet.rect.width / size.x, ky = sheet.rect.height / size.y;
  // Top and bottom take the full width, left and right only the height of the hole, so no strips
  // overlap. For 1080 by 1920 and a hole at (100, 200, 880, 1500), the top is 200 high, the sides
  // 100 wide and the bottom starts at 1700, 220 high.
  const Rect cuts[] = {
      Rect(0, 0, size.x, hole.y),
      Rect(0, hole.y, hole.x, hole.height),
      Rect(hole.xMax(), hole.y, size.x - hole.xMax(), hole.height),
      Rect(0, hole.yMax(), size.x, size.y - hole.yMax()),
  };
  for (std::size_t i = 0; i < strips.size() && i < std::size(cuts); ++i) {
    if (!strips[i]) continue;
    const Rect& r = cuts[i];
    Place(strips[i]->gameObject(), r);
    // Each strip needs its own copy, since the sheet is shared and only the rectangle differs.
    // Offsetting from the sheet's own origin keeps the paper's grain continuous across the strips.
    auto piece = std::make_shared<engine::render::Sprite>(sheet);
    piece->rect = Rect(sheet.rect.x + r.x * kx, sheet.rect.y + r.y * ky, r.width * kx, r.height * ky);
    strips[i]->sprite = std::move(piece);
  }
}

// Keeps the hole on an object's rectangle, and the sheet over the whole parent, when the screen's
// shape moves the one and sizes the other.
class PaperHole : public engine::Component {
 public:
  // Empty until HoleFollows sets it; until then LateUpdate returns early and the first cut stays.
  engine::Ref<ui::RectTransform> hole;
  std::vector<engine::Ref<ui::Image>> strips;
  std::shared_ptr<const engine::render::Sprite> sheet;
  Rect cut;           // the hole as cut, from the paper's top-left corner
  engine::Vec2 size;  // the paper's size as cut

  // Measures the hole in the paper's own space every frame, but recuts only when a position or
  // size has moved by a thousandth of a unit or more, which spares new sprites on still frames.
  void LateUpdate() override {
    ui::RectTransform* paper = ui::RectOf(this);
    if (!hole || !paper || !sheet) return;
    const Rect own = paper->rect();
    Vec2 corners[4];
    hole->GetWorldCorners(corners);
    // Corner 1 is the top-left and corner 3 the bottom-right. Going through world space lets the
    // hole belong to any branch of the hierarchy.
    const Vec2 a = paper->InverseTransformPoint(corners[1]), b = paper->InverseTransformPoint(corners[3]);
    // Flips y back to downwards: on a paper spanning -540 to 540 and -960 to 960, a corner at
    // (-440, 760) gives 100, 200.
    const Rect at(a.x - own.x, own.yMax() - a.y, b.x - a.x, a.y - b.y);
    auto near = [](float p, float q) { return std::fabs(p - q) < 1e-3f; };
    if (near(at.x, cut.x) && near(at.y, cut.y) && near(at.width, cut.width) && near(at.height, cut.height) &&
        near(own.width, size.x) && near(own.height, size.y))
      return;
    // Leaving before cut and size are stored means the next frame tries again, and CutPaper never
    // divides by an empty paper.
    if (!(own.width > 0) || !(own.height > 0) || !std::isfinite(at.x) || !std::isfinite(at.y)) return;
    cut = at;
    size = own.size();
    CutPaper(strips, *sheet, cut, size);
  }
};

}  // namespace

namespace {

// A picture over its parent as the design shows it, and on a parent of another shape as large as
// it takes to cover it without stretching, centred.
class Covering : public engine::Component {
 public:
  void LateUpdate() override {
    auto* image = GetComponent<ui::Image>();
    ui::RectTransform* rt = ui::RectOf(this);
    const ui::RectTransform* parent = rt ? ui::AsRect(rt->parent()) : nullptr;
    if (!image || !parent) return;
    const Vec2 room = parent->rect().size();
    const std::shared_ptr<engine::render::Sprite>& sprite = image->sprite;
    const bool design = std::fabs(room.x - kDesign.x) < 1e-3f && std::fabs(room.y - kDesign.y) < 1e-3f;
    if (design || !sprite || !(sprite->rect.width > 0) || !(sprite->rect.height > 0) || !(room.x > 0) ||
        !(room.y > 0)) {
      // Undoes an earlier covering fit once the parent is back at the design size; the anchor test
      // avoids resetting the rectangle on each frame.
      if (rt->anchorMin != Vec2(0, 0) || rt->anchorMax != Vec2(1, 1)) rt->StretchToParent();
      return;
    }
    // The larger ratio leaves no gap: a 1080 by 1920 sprite in a 1440 by 1920 parent gets 1.333,
    // becoming 1440 by 2560 and overhanging 320 at top and bottom.
    const float k = std::max(room.x / sprite->rect.width, room.y / sprite->rect.height);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {sprite->rect.width * k, sprite->rect.height * k};
    rt->SetAnchoredPosition({0, 0});
  }
};

}  // namespace

// Call once per image, since each call adds another Covering. Keep makes SafeLayout leave the
// rectangle to that component.
void CoverParent(ui::Image* image) {
  if (!image) return;
  ui::RectOf(image)->StretchToParent();
  SafeLayout::Keep(image->gameObject());
  image->gameObject()->AddComponent<Covering>();
}

// hole and screen must be in the same units, screen being the full size the paper is expected to
// have. The cut is made at once, so the paper is right before any LateUpdate.
GameObject* PaperAround(GameObject* parent, Rect hole, engine::Vec2 screen) {
  const std::shared_ptr<engine::render::Sprite> sheet = theme::PaperSprite();
  GameObject* paper = Stretch("Paper", parent);
  // It cuts itself to the hole: the screen's layout leaves its strips alone.
  SafeLayout::Keep(paper);
  auto* cutter = paper->AddComponent<PaperHole>();
  for (int i = 0; i < 4; ++i) cutter->strips.emplace_back(Panel("Strip", paper, Rect(), Color::white()));
  cutter->sheet = sheet;
  // Recording what was cut lets the first LateUpdate skip the work if the layout already matches.
  cutter->cut = hole;
  cutter->size = screen;
  CutPaper(cutter->strips, *sheet, hole, screen);
  return paper;
}

// Does nothing when paper is null or was not made by PaperAround.
void HoleFollows(GameObject* paper, GameObject* hole) {
  if (auto* cutter = paper ? paper->GetComponent<PaperHole>() : nullptr)
    cutter->hole = engine::Ref<ui::RectTransform>(ui::RectOf(hole));
}

ui::Image* Seal(GameObject* parent, Rect r) {
  ui::Image* seal = Panel("Seal", parent, r, Color::white());
  seal->sprite = theme::SealSprite();
  return seal;
}

ui::Image* RuleLine(GameObject* parent, Rect r, Color c) { return Panel("Rule", parent, r, c); }

// The strips are anchored to the edges of go, so the border follows later changes of its size.
void EdgeFrame(GameObject* go, float width, Color c) {
  struct Strip {
    const char* name;
    engine::Vec2 min, max, size;
  };
  // The sides are shortened by both thicknesses so the corners are not painted twice, which would
  // show with a translucent colour. At width 4 on a 200 by 100 object, the top is 200 by 4 and the
  // left 4 by 92.
  const Strip strips[] = {{"Top", {0, 1}, {1, 1}, {0, width}},
                          {"Bottom", {0, 0}, {1, 0}, {0, width}},
                          {"Left", {0, 0}, {0, 1}, {width, -2 * width}},
                          {"Right", {1, 0}, {1, 1}, {width, -2 * width}}};
  for (const Strip& s : strips) {
    GameObject* strip = ui::CreateUIObject(s.name, go);
    ui::RectTransform* rt = ui::RectOf(strip);
    rt->SetAnchors(s.min, s.max);
    // On the axis where the anchors meet, the pivot lies on that same edge, which keeps the strip
    // inside the object. On the stretched axis, 0.5 splits the shortening evenly between both
    // ends.
    rt->pivot = {s.min.x == s.max.x ? s.min.x : 0.5f, s.min.y == s.max.y ? s.min.y : 0.5f};
    rt->sizeDelta = s.size;
    rt->SetAnchoredPosition({0, 0});
    Fill(strip, c);
  }
}

}  // namespace kit
