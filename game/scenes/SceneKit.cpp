#include "game/scenes/SceneKit.h"

#include <memory>

#include "engine/ui/UI.h"
#include "game/scenes/Theme.h"

namespace kit {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Rect;

GameObject* Box(const std::string& name, GameObject* parent, Rect r) {
  GameObject* go = ui::CreateUIObject(name, parent);
  Place(go, r);
  return go;
}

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

ui::Image* Fill(GameObject* go, Color c, bool raycast) {
  auto* img = go->AddComponent<ui::Image>();
  img->color = c;
  img->raycastTarget = raycast;
  return img;
}

ui::Image* Panel(const std::string& name, GameObject* parent, Rect r, Color c, bool raycast) {
  return Fill(Box(name, parent, r), c, raycast);
}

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

ui::Text* Wrapping(ui::Text* t) {
  t->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  t->verticalOverflow = ui::VerticalWrapMode::Truncate;
  return t;
}

ui::Button* Button(const std::string& name, GameObject* parent, Rect r, Color face) {
  GameObject* go = Box(name, parent, r);
  ui::Image* img = Fill(go, face, true);
  auto* b = go->AddComponent<ui::Button>();
  b->targetGraphic = engine::Ref<ui::Graphic>(img);
  return b;
}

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

GameObject* PaperAround(GameObject* parent, Rect hole, engine::Vec2 screen) {
  const std::shared_ptr<engine::render::Sprite> sheet = theme::PaperSprite();
  const float kx = sheet->rect.width / screen.x, ky = sheet->rect.height / screen.y;
  const Rect strips[] = {
      Rect(0, 0, screen.x, hole.y),
      Rect(0, hole.y, hole.x, hole.height),
      Rect(hole.xMax(), hole.y, screen.x - hole.xMax(), hole.height),
      Rect(0, hole.yMax(), screen.x, screen.y - hole.yMax()),
  };
  GameObject* paper = Stretch("Paper", parent);
  for (const Rect& r : strips) {
    auto piece = std::make_shared<engine::render::Sprite>(*sheet);
    piece->rect = Rect(sheet->rect.x + r.x * kx, sheet->rect.y + r.y * ky, r.width * kx, r.height * ky);
    Panel("Strip", paper, r, Color::white())->sprite = std::move(piece);
  }
  return paper;
}

ui::Image* Seal(GameObject* parent, Rect r) {
  ui::Image* seal = Panel("Seal", parent, r, Color::white());
  seal->sprite = theme::SealSprite();
  return seal;
}

ui::Image* RuleLine(GameObject* parent, Rect r, Color c) { return Panel("Rule", parent, r, c); }

void EdgeFrame(GameObject* go, float width, Color c) {
  struct Strip {
    const char* name;
    engine::Vec2 min, max, size;
  };
  const Strip strips[] = {{"Top", {0, 1}, {1, 1}, {0, width}},
                          {"Bottom", {0, 0}, {1, 0}, {0, width}},
                          {"Left", {0, 0}, {0, 1}, {width, -2 * width}},
                          {"Right", {1, 0}, {1, 1}, {width, -2 * width}}};
  for (const Strip& s : strips) {
    GameObject* strip = ui::CreateUIObject(s.name, go);
    ui::RectTransform* rt = ui::RectOf(strip);
    rt->SetAnchors(s.min, s.max);
    rt->pivot = {s.min.x == s.max.x ? s.min.x : 0.5f, s.min.y == s.max.y ? s.min.y : 0.5f};
    rt->sizeDelta = s.size;
    rt->SetAnchoredPosition({0, 0});
    Fill(strip, c);
  }
}

}  // namespace kit
