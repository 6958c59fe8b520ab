/*
 * Builds interface pieces for the toolkit scene in code: chat bubbles, a numbered route arrow, tab
 * toggles and tab pages. Each builder creates a root under the given parent, adds children and
 * components, then hands Refs to them to the component that drives the piece. Bubbles and the
 * arrow are reached by resource path once RegisterToolkitTemplates has run, while tabs and pages
 * come back as Template values. The shapes are white sprites drawn pixel by pixel on first use and
 * shared from then on, so colour belongs on each Image and never in the shared texture.
 */
#include "game/scenes/ToolkitTemplates.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/pixel/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Theme.h"
#include "game/ui/ChatBubble.h"
#include "game/ui/ID_Tab.h"
#include "game/ui/RouteArrow.h"

namespace scenes {
namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Rect;

// A white rounded rectangle with a nine-slice border, for bubbles and tabs (tinted by colour).
std::shared_ptr<engine::render::Sprite> RoundedSprite() {
  // The static initialiser runs once, on the first call; later calls return the same sprite, so a
  // change made through one holder shows in all.
  static std::shared_ptr<engine::render::Sprite> sprite = [] {
    const int n = 48, r = 16;
    auto tex = std::make_shared<engine::pixel::Texture>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Clamping the pixel centre to 16..32 gives the nearest point of an inner square, so d is
        // zero inside it, a straight distance beside it and a radial one only in the corners.
        const float cx = std::fmin(std::fmax(float(x) + 0.5f, float(r)), float(n - r));
        const float cy = std::fmin(std::fmax(float(y) + 0.5f, float(r)), float(n - r));
        const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
        // The half pixel softens the rim without fading the straight sides. Pixel (0, 24) has d =
        // 15.5 and alpha 1; corner pixel (0, 0) has d of about 21.9 and alpha 0.
        const float a = std::fmin(1.f, std::fmax(0.f, float(r) - d + 0.5f));
        tex->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
      }
    auto s = engine::render::Sprite::FromTexture(tex, "rounded");
    // The border equals the corner radius, so slicing keeps the curves unstretched. AddImage also
    // reads it to choose the sliced type.
    s->border = {float(r), float(r), float(r), float(r)};
    return s;
  }();
  return sprite;
}

// A filled disc, for expressions.
std::shared_ptr<engine::render::Sprite> DiscSprite() {
  static std::shared_ptr<engine::render::Sprite> sprite = [] {
    const int n = 64;
    auto tex = std::make_shared<engine::pixel::Texture>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float d = std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f);
        // Coverage falls to zero at radius 32. Pixel (0, 32) lies about 31.5 from the centre and
        // gets roughly half alpha.
        const float a = std::fmin(1.f, std::fmax(0.f, n / 2.f - d));
        tex->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
      }
    return engine::render::Sprite::FromTexture(tex, "disc");
  }();
  return sprite;
}

namespace {

// Images ignore the pointer by default here; a caller that needs hits must turn raycastTarget back
// on.
ui::Image* AddImage(GameObject* go, Color color, std::shared_ptr<engine::render::Sprite> sprite = nullptr) {
  auto* image = go->AddComponent<ui::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  // Tests image->sprite because the parameter has just been moved from. A null sprite, or one
  // without a left border such as the disc, keeps the default type.
  if (image->sprite && image->sprite->border.left > 0) image->type = ui::Image::Type::Sliced;
  image->raycastTarget = false;
  return image;
}

// Both bubble variants share this builder; withMood only adds the face and its Mood component.
// Without it, 表情 is left unset.
ChatBubble* BuildBubble(GameObject* parent, bool withMood) {
  GameObject* root = ui::CreateUIObject("ChatBubble", parent);
  ui::RectOf(root)->pivot = {0.5f, 0};  // the bubble stands on the point it follows
  AddImage(root, Color(1, 1, 1, 0.95f), RoundedSprite());
  auto* layout = root->AddComponent<ui::HorizontalLayoutGroup>();
  layout->padding = {18, 18, 12, 12};
  layout->spacing = 10;
  layout->childAlignment = ui::TextAnchor::MiddleCenter;
  layout->childControlWidth = layout->childControlHeight = true;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  // The group controls child sizes without expanding them, and the fitter takes the preferred
  // total, so the bubble grows with its text plus 18 units at each side and 12 above and below.
  auto* fitter = root->AddComponent<ui::ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  auto* group = root->AddComponent<ui::CanvasGroup>();
  // Covers the whole bubble, children included, so it does not intercept input meant for what lies
  // behind it.
  group->blocksRaycasts = false;
  auto* bubble = root->AddComponent<ChatBubble>();
  bubble->LayoutGroup = engine::Ref<ui::LayoutGroup>(layout);
  bubble->CanvasGroup = engine::Ref<ui::CanvasGroup>(group);

  if (withMood) {
    // Created before the text, so the face is the earlier child in the horizontal row.
    GameObject* face = ui::CreateUIObject("Mood", root);
    auto* le = face->AddComponent<ui::LayoutElement>();
    le->SetPreferredWidth(44);
    le->SetPreferredHeight(44);
    ui::Image* disc = AddImage(face, theme::kGold, DiscSprite());
    ui::Text* glyph = kit::Wrapping(kit::Label("Glyph", face, Rect(0, 0, 44, 44), "", 28, theme::kPaper));
    auto* mood = face->AddComponent<Mood>();
    // The handler outlives this call, so it captures Refs rather than the raw pointers and tests
    // each before use.
    engine::Ref<ui::Image> discRef(disc);
    engine::Ref<ui::Text> glyphRef(glyph);
    // The expression's states: a colour and a character for each mood.
    mood->ExpressionPlayer = [discRef, glyphRef](const std::string& state) {
      static const std::map<std::string, std::pair<Color, const char*>> looks = {
          {"愤怒", {theme::kVermilion, "怒"}},
          {"咒骂", {Color::FromHex(0x6A3D7A), "骂"}},
          {"幸福", {theme::kGold, "福"}},
          {"满意", {Color::FromHex(0x4C7A4C), "满"}},
      };
      const auto it = looks.find(state);
      // An unknown state leaves the previous colour and character in place.
      if (it == looks.end()) return;
      if (discRef) discRef->color = it->second.first;
      if (glyphRef) glyphRef->text = it->second.second;
    };
    // The face starts inactive, with a gold disc and an empty glyph, and nothing in this builder
    // turns it on.
    face->SetActive(false);
    bubble->表情 = engine::Ref<Mood>(mood);
  }

  GameObject* textGo = ui::CreateUIObject("Text", root);
  auto* text = textGo->AddComponent<ui::Text>();
  text->fontSize = 28;
  text->color = theme::kInk;
  text->alignment = ui::TextAnchor::MiddleLeft;
  text->raycastTarget = false;
  textGo->AddComponent<ui::LayoutElement>();
  bubble->MesText = engine::Ref<ui::Text>(text);
  return bubble;
}

GameObject* BuildRouteArrow(GameObject* parent) {
  GameObject* root = ui::CreateUIObject("RouteArrow", parent);
  ui::RectOf(root)->sizeDelta = {0, 0};
  auto* arrow = root->AddComponent<RouteArrow>();
  GameObject* bar = ui::CreateUIObject("Arrow", root);
  ui::RectOf(bar)->sizeDelta = {100, 10};
  arrow->箭头 = engine::Ref<ui::Image>(
      AddImage(bar, Color(theme::kVermilion.r, theme::kVermilion.g, theme::kVermilion.b, 0.8f)));
  GameObject* head = ui::CreateUIObject("Head", bar);
  // Anchored to the middle of the bar's right edge, so the head stays at the tip when the bar's
  // length changes.
  ui::RectOf(head)->SetAnchors({1, 0.5f}, {1, 0.5f});
  ui::RectOf(head)->sizeDelta = {26, 26};
  // Turns the 26-unit square into a diamond whose corner points along the bar.
  ui::RectOf(head)->localEulerZ = 45;
  AddImage(head, theme::kVermilion);
  // The number stands just above the point the arrow starts from.
  ui::Text* id = kit::Wrapping(kit::Label("Id", root, Rect(-40, -50, 80, 40), "0", 30, theme::kInk));
  arrow->编号 = engine::Ref<ui::Text>(id);
  return root;
}

}  // namespace

void RegisterToolkitTemplates() {
  // Makes repeated calls harmless: the three paths are registered only once per run.
  static bool done = false;
  if (done) return;
  done = true;
  engine::Resources::AddTemplate("Import/ChatBubble/ChatBubble",
                                 [](GameObject* p) { return BuildBubble(p, false)->gameObject(); });
  engine::Resources::AddTemplate("Import/ChatBubble/ChatBubble_Mood",
                                 [](GameObject* p) { return BuildBubble(p, true)->gameObject(); });
  engine::Resources::AddTemplate("Import/RouteArrow/RouteArrow", [](GameObject* p) { return BuildRouteArrow(p); });
}

engine::Template TabToggleTemplate() {
  return engine::Template([](GameObject* parent) {
    GameObject* root = ui::CreateUIObject("Tab", parent);
    ui::RectOf(root)->sizeDelta = {220, 96};
    ui::Image* back = AddImage(root, theme::kPaperDeep, RoundedSprite());
    // AddImage switched this off; the background is the toggle's target graphic and has to receive
    // the pointer.
    back->raycastTarget = true;
    GameObject* check = ui::CreateUIObject("Checkmark", root);
    ui::RectOf(check)->StretchToParent();
    // This fill is shared: the Toggle uses it as its graphic and ID_TabToggle holds it as OnImage,
    // so both act on one Image.
    ui::Image* on = AddImage(check, theme::kVermilion, RoundedSprite());
    ui::Text* label = kit::Wrapping(kit::Label("Label", root, Rect(0, 0, 220, 96), "", 40, theme::kInk));
    // The bar sizes its tabs: the caption stays centred on whatever width its tab is given.
    ui::RectOf(label)->StretchToParent();
    GameObject* mark = ui::CreateUIObject("Underline", root);
    // Anchors from 0.2 to 0.8 with no extra width keep the underline at 60 percent of the tab: 132
    // units at the initial 220, and in proportion once the bar resizes it.
    ui::RectOf(mark)->SetAnchors({0.2f, 0}, {0.8f, 0});
    ui::RectOf(mark)->sizeDelta = {0, 8};
    AddImage(mark, theme::kInk);
    mark->SetActive(false);
    auto* toggle = root->AddComponent<ui::Toggle>();
    toggle->graphic = engine::Ref<ui::Graphic>(on);
    toggle->targetGraphic = engine::Ref<ui::Graphic>(back);
    auto* tab = root->AddComponent<ID_TabToggle>();
    tab->_Toggle = engine::Ref<ui::Toggle>(toggle);
    tab->BackImage = engine::Ref<ui::Image>(back);
    tab->OnImage = engine::Ref<ui::Image>(on);
    tab->Texts = {engine::Ref<ui::Text>(label)};
    // The underline starts inactive and is handed over here, leaving its visibility to the tab
    // component.
    tab->OtherActive = engine::Ref<GameObject>(mark);
    return root;
  });
}

engine::Template TabPageTemplate() {
  return engine::Template([](GameObject* parent) {
    GameObject* root = ui::CreateUIObject("Page", parent);
    ui::RectOf(root)->StretchToParent();
    AddImage(root, Color(1, 1, 1, 0.6f), RoundedSprite());
    // The text sits on its own stretched child, apart from the translucent background on the root,
    // and starts with no string set.
    GameObject* content = ui::CreateUIObject("Content", root);
    ui::RectOf(content)->StretchToParent();
    auto* text = content->AddComponent<ui::Text>();
    text->fontSize = 34;
    text->color = theme::kInkSoft;
    text->alignment = ui::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return root;
  });
}

}  // namespace scenes
