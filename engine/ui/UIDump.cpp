/*
 * Turns the live UI into a flat list of entries and prints that list as JSON. DumpUI works in two
 * passes: a walk in drawing order records each object's rectangle and state, then a raycast at
 * each recorded centre finds what a press there would reach. The entries, objects and centres are
 * filled in step and matched by index. Without a UISystem the list is empty.
 */
#include "engine/ui/UIDump.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {
Rect ScreenBounds(const UINode& n) { return n.world.MapRect(n.rect); }
}  // namespace

std::vector<UIDumpEntry> DumpUI() {
  std::vector<UIDumpEntry> out;
  UISystem* ui = UISystem::CurrentOrNull();
  if (!ui) return out;
  std::vector<Ref<GameObject>> objects;
  std::vector<Vec2> centres;
  const float screenH = float(Screen::height());
  ui->Walk([&](const UINode& n) {
    UIDumpEntry e;
    e.path = n.go->Path();
    const Rect b = ScreenBounds(n);
    // The walk's y runs up from the bottom: on a screen 1920 high, a rectangle from y 100 to 150
    // starts 1770 below the top.
    e.rect = Rect(b.x, screenH - b.yMax(), b.width, b.height);
    e.alpha = n.alpha;
    if (n.graphic) {
      e.color = n.graphic->color;
      if (auto* t = dynamic_cast<const Text*>(n.graphic)) e.text = t->text;
    }
    // The node's graphic is the first enabled one on the object, so a Text beside it has to be
    // looked up.
    if (!e.text)
      if (auto* t = n.go->GetComponent<Text>()) e.text = t->text;
    if (auto* s = n.go->GetComponent<Selectable>()) e.interactable = s->IsInteractable();
    if (auto* s = n.go->GetComponent<Slider>()) e.value = s->value();
    if (auto* t = n.go->GetComponent<Toggle>()) e.isOn = t->IsOn();
    if (auto* img = n.go->GetComponent<Image>()) {
      if (img->activeSprite()) e.sprite = img->activeSprite()->name;
      if (!e.value && img->type == Image::Type::Filled) e.value = img->fillAmount;
    }
    out.push_back(std::move(e));
    objects.emplace_back(n.go);
    // An empty rectangle has no point to press; the far-off centre makes the second pass skip it,
    // leaving raycast false.
    centres.push_back(b.width > 0 && b.height > 0 ? b.center() : Vec2(-1e9f, -1e9f));
    return true;
  });
  std::vector<RaycastResult> hits;
  for (std::size_t i = 0; i < out.size(); ++i) {
    hits.clear();
    if (centres[i].x < -1e8f) continue;
    ui->Raycast(centres[i], hits);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    out[i].raycast = top && objects[i] && top->IsChildOf(objects[i].get());
  }
  return out;
}

namespace {
// Floats printed as the shortest decimals that round-trip, after rounding away float noise.
double Tidy(float v, double step) {
  // Dividing by a whole number avoids the error in a step like 0.01: 12.345678 becomes 1235 / 100
  // = 12.35.
  const double k = std::round(1 / step);
  return std::round(double(v) * k) / k;
}
}  // namespace

std::string DumpUIJson(int indent) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (const UIDumpEntry& e : DumpUI()) {
    nlohmann::ordered_json j;
    j["path"] = e.path;
    j["rect"] = {Tidy(e.rect.x, 0.01), Tidy(e.rect.y, 0.01), Tidy(e.rect.width, 0.01), Tidy(e.rect.height, 0.01)};
    j["alpha"] = Tidy(e.alpha, 1e-4);
    if (e.text) j["text"] = *e.text;
    if (e.color)
      j["color"] = {Tidy(e.color->r, 1e-4), Tidy(e.color->g, 1e-4), Tidy(e.color->b, 1e-4), Tidy(e.color->a, 1e-4)};
    if (e.interactable) j["interactable"] = *e.interactable;
    j["raycast"] = e.raycast;
    if (e.value) j["value"] = Tidy(*e.value, 1e-4);
    if (e.isOn) j["isOn"] = *e.isOn;
    if (e.sprite) j["sprite"] = *e.sprite;
    arr.push_back(std::move(j));
  }
  // Invalid UTF-8 in a text or name is replaced instead of making dump throw.
  return arr.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

const UIDumpEntry* FindInDump(const std::vector<UIDumpEntry>& dump, const std::string& path) {
  // Returns the first match when siblings share a name; the pointer lives only as long as the
  // caller's vector.
  for (const UIDumpEntry& e : dump)
    if (e.path == path) return &e;
  return nullptr;
}

}  // namespace engine::ui
