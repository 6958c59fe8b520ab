/*
 * Builds the popup, the stacked tip and the message tips as object trees in code, and registers
 * their builders under resource paths. Each builder takes a parent, creates a root under it, adds
 * the toolkit component that drives the piece, and stores pointers to the inner parts in that
 * component's fields. Titles, messages and extra captions start empty and are filled through those
 * fields. Panel and PopButton are the shared building steps, and a builder keeps no state between
 * calls, so every call yields a separate tree.
 */
#include "scenes/UiTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/UI.h"
#include "scenes/Theme.h"
#include "ui/EffectManager.h"
#include "ui/MessageTip.h"
#include "ui/PopTip.h"
#include "ui/PopTipSystem.h"
#include "ui/Tip.h"
#include "ui/TipSystem.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// This and the next three colours equal the theme constants of the same names but are separate
// copies: a change in the theme does not reach the unqualified uses here.
constexpr Color kScrim{0.10f, 0.09f, 0.08f, 0.55f};
constexpr Color kCard = Color::FromHex(0xF8F3E7);
constexpr Color kRule = Color::FromHex(0xCDBFA5);
constexpr Color kButtonWash = Color::FromHex(0xE7DCC5);
constexpr Color kJade = Color::FromHex(0x3F6B54);
constexpr Color kAmber = Color::FromHex(0x9A6A1F);

// The position is the offset of the panel's centre from its parent's centre, with y upward. Panels
// ignore the pointer by default, so that decoration does not take taps; pass raycast for a surface
// that must be hit.
GameObject* Panel(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color color, bool raycast = false) {
  GameObject* go = ui::CreateUIObject(name, parent);
  ui::RectOf(go)->sizeDelta = size;
  ui::RectOf(go)->SetAnchoredPosition(pos);
  auto* image = go->AddComponent<ui::Image>();
  image->color = color;
  image->raycastTarget = raycast;
  return go;
}

// A popup button: an effect button (it grows under the mouse, punches and clicks) with a caption.
ui::Button* PopButton(const char* name, GameObject* parent, const std::string& caption, Color face, Color ink,
                      ui::Text** captionOut = nullptr) {
  // The face must accept raycasts, since it is the surface through which the button is pressed.
  GameObject* go = Panel(name, parent, {0, 0}, {250, 110}, face, true);
  auto* button = go->AddComponent<ui::Button>();
  go->AddComponent<BtnEffectManager>();
  ui::Text* t = theme::AddText(go, "Text", caption, 44, ink, {0, 0}, {250, 110});
  if (captionOut) *captionOut = t;
  return button;
}

// The button, its caption and Pop_OtherBtn are built together, so whoever makes one from the
// template can set its text and click action through the component without searching the children.
GameObject* BuildOtherButton(GameObject* parent) {
  ui::Text* caption = nullptr;
  ui::Button* button = PopButton("OtherBtn", parent, "", theme::kInk, theme::kPaper, &caption);
  auto* other = button->gameObject()->AddComponent<Pop_OtherBtn>();
  other->Button = button;
  other->Text = caption;
  return button->gameObject();
}

GameObject* BuildPopTip(GameObject* parent) {
  GameObject* root = ui::CreateUIObject("PopTip", parent);
  ui::RectOf(root)->StretchToParent();
  // The backdrop takes every tap meant for what lies behind the popup.
  auto* scrim = root->AddComponent<ui::Image>();
  scrim->color = kScrim;
  auto* pop = root->AddComponent<PopTip>();

  GameObject* card = Panel("Card", root, {0, 40}, {860, 620}, kCard, true);
  // The rule sits in the gap between the two texts: the title's lower edge is at 232 - 50 = 182,
  // the info's upper edge at 40 + 125 = 165, and the rule is at 170.
  Panel("Rule", card, {0, 170}, {760, 3}, kRule);
  Panel("Seal", card, {370, 250}, {36, 36}, theme::kVermilion);
  pop->Title = theme::AddText(card, "Title", "", 60, theme::kInk, {0, 232}, {760, 100});
  ui::Text* info = theme::AddText(card, "Info", "", 44, theme::kInkSoft, {0, 40}, {760, 250});
  info->supportRichText = true;
  info->lineSpacing = 1.15f;
  pop->Info = info;

  // The check box, hidden unless a caller asks for it.
  GameObject* toggleGo = ui::CreateUIObject("Toggle", card);
  ui::RectOf(toggleGo)->sizeDelta = {400, 70};
  ui::RectOf(toggleGo)->SetAnchoredPosition({0, -118});
  toggleGo->AddComponent<ui::Image>()->color = Color::clear();  // the whole row takes the tap
  GameObject* box = Panel("Box", toggleGo, {-160, 0}, {56, 56}, kButtonWash, true);
  GameObject* mark = Panel("Checkmark", box, {0, 0}, {34, 34}, theme::kInk);
  theme::AddText(toggleGo, "Label", "不再提示", 38, theme::kInkSoft, {40, 0}, {300, 70}, ui::TextAnchor::MiddleLeft);
  auto* toggle = toggleGo->AddComponent<ui::Toggle>();
  toggle->targetGraphic = box->GetComponent<ui::Image>();
  toggle->graphic = mark->GetComponent<ui::Image>();
  // Sets the unchecked starting state without raising a change event.
  toggle->SetIsOnWithoutNotify(false);
  pop->Toggle = toggle;
  toggleGo->SetActive(false);

  // The buttons share one row: extra buttons go in before the close button.
  GameObject* row = ui::CreateUIObject("Main", card);
  ui::RectOf(row)->sizeDelta = {800, 120};
  ui::RectOf(row)->SetAnchoredPosition({0, -225});
  auto* layout = row->AddComponent<ui::HorizontalLayoutGroup>();
  layout->spacing = 28;
  layout->childAlignment = ui::TextAnchor::MiddleCenter;
  // Control and expansion are both off, so the buttons keep their own 250 by 110 size and stay
  // grouped in the middle. The two fixed buttons take 250 + 28 + 250 = 528 of the row's 800 units.
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  pop->Main = row->transform();
  pop->Button_Success = PopButton("Button_Success", row, "确定", theme::kInk, theme::kPaper);
  pop->Button_Close = PopButton("Button_Close", row, "关闭", kButtonWash, theme::kInk);
  // The popup gets the builder itself, so the row starts with just the two buttons above.
  pop->OtherBtnTemplate = engine::Template(BuildOtherButton);
  return root;
}

GameObject* BuildTip(GameObject* parent) {
  GameObject* root = ui::CreateUIObject("Tip", parent);
  auto* tip = root->AddComponent<Tip>();
  tip->CanvasGroup = root->AddComponent<ui::CanvasGroup>();
  // The group covers the whole tip, text included, so a tip on screen never takes a tap meant for
  // what is below it.
  tip->CanvasGroup->blocksRaycasts = false;
  auto* row = root->AddComponent<ui::HorizontalLayoutGroup>();
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  auto* fit = root->AddComponent<ui::ContentSizeFitter>();
  // Sizes grow from the inside out: the text sets the background's size, and the background sets
  // the root's. With the padding below, content 300 wide and 50 high gives a tip of 388 by 90.
  fit->horizontalFit = fit->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  tip->LayoutGroup = row;
  tip->SizeFitter = fit;

  GameObject* back = ui::CreateUIObject("Image", root);
  auto* image = back->AddComponent<ui::Image>();
  image->color = Color{theme::kInk.r, theme::kInk.g, theme::kInk.b, 0.88f};
  image->raycastTarget = false;
  auto* pad = back->AddComponent<ui::HorizontalLayoutGroup>();
  pad->padding = {44, 44, 20, 20};
  pad->childForceExpandWidth = pad->childForceExpandHeight = false;
  auto* backFit = back->AddComponent<ui::ContentSizeFitter>();
  backFit->horizontalFit = backFit->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  tip->Image = image;

  ui::Text* text = theme::AddText(back, "Text", "", 42, theme::kPaper, {0, 0}, {100, 60});
  // Without wrapping, the preferred width is that of the full line; the 100 by 60 given above is
  // only a starting size and does not limit the text.
  text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  tip->Text = text;
  return root;
}

// Returns a builder that differs only in its background colour. The colour is captured by value
// because the builder is kept and called after this function has returned.
engine::Template::Builder MessageTipBuilder(Color face) {
  return [face](GameObject* parent) {
    GameObject* root = ui::CreateUIObject("MessageTip", parent);
    ui::RectOf(root)->sizeDelta = {760, 96};
    auto* group = root->AddComponent<ui::CanvasGroup>();
    // A new message is invisible until the group's alpha is raised.
    group->alpha = 0;
    group->blocksRaycasts = false;
    Panel("Background", root, {0, 0}, {760, 96}, face);
    auto* item = root->AddComponent<MessageTipItem>();
    // Added after the background so that it draws on top. The bar has a fixed size and does not
    // grow with its text; 720 inside 760 leaves a margin of 20 on each side.
    item->TipText = theme::AddText(root, "Text", "", 42, theme::kPaper, {0, 0}, {720, 96});
    return root;
  };
}

}  // namespace

// Only builders are handed over here. The paths are lookup keys, so code that loads a template
// must use exactly the same spelling.
void RegisterUiTemplates() {
  engine::Resources::AddTemplate(PopTipSystem::TemplatePath, BuildPopTip);
  engine::Resources::AddTemplate(TipSystem::TemplatePath, BuildTip);
  engine::Resources::AddTemplate("Tip/message_default", MessageTipBuilder(Color{0.12f, 0.11f, 0.09f, 0.9f}));
  engine::Resources::AddTemplate("Tip/message_success", MessageTipBuilder(kJade));
  engine::Resources::AddTemplate("Tip/message_waring", MessageTipBuilder(kAmber));
  engine::Resources::AddTemplate("Tip/message_error", MessageTipBuilder(theme::kVermilion));
}

}  // namespace scenes
