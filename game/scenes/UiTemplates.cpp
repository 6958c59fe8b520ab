/*
 * Builds the popup, the tips and the energy star in code, object by object. A builder takes the
 * parent, creates the root under it, stores references to the parts in the toolkit's component on
 * that root and returns the root. RegisterUiTemplates files the popup and tip builders under
 * resource paths, whereas StarTemplate hands its template straight to the caller. The star also
 * depends on StarClip, whose tracks find their targets by child name, so the layers and the clip
 * must be changed together.
 */
#include "game/scenes/UiTemplates.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiAnimation.h"
#include "game/lobby/StarController.h"
#include "game/scenes/InkArt.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Theme.h"
#include "game/ui/EffectManager.h"
#include "game/ui/MessageTip.h"
#include "game/ui/PopTip.h"
#include "game/ui/PopTipSystem.h"
#include "game/ui/Tip.h"
#include "game/ui/TipSystem.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Rect;

// Faces of the success and "waring" message tips; the other two kinds take their colours at the
// registration below.
constexpr Color kJade = Color::FromHex(0x3F6B54);
constexpr Color kAmber = Color::FromHex(0x9A6A1F);

// A popup button: an effect button (it grows under the mouse, punches and clicks) with a caption.
// Its place in the row is the row's to decide.
ui::Button* PopButton(const char* name, GameObject* parent, const std::string& caption, Color face, Color ink,
                      ui::Text** captionOut = nullptr) {
  ui::Button* button = kit::Button(name, parent, Rect(0, 0, 250, 110), face);
  // The row places it by its pivot: in the middle, it grows and punches about its centre.
  ui::RectOf(button)->pivot = {0.5f, 0.5f};
  button->gameObject()->AddComponent<BtnEffectManager>();
  ui::Text* t = kit::Wrapping(kit::Label("Text", button->gameObject(), Rect(0, 0, 250, 110), caption, 44, ink));
  // BuildOtherButton needs the caption to store it in its component; the popup's two fixed buttons
  // pass nothing and their captions stay as built.
  if (captionOut) *captionOut = t;
  return button;
}

// The caption starts empty. Button and text are stored in Pop_OtherBtn, so whoever creates an
// extra button can reach both through the component instead of searching the children by name.
GameObject* BuildOtherButton(GameObject* parent) {
  ui::Text* caption = nullptr;
  ui::Button* button = PopButton("OtherBtn", parent, "", theme::kInk, theme::kPaper, &caption);
  auto* other = button->gameObject()->AddComponent<Pop_OtherBtn>();
  other->Button = button;
  other->Text = caption;
  return button->gameObject();
}

// Lays out the popup on a card in fixed coordinates, then fills PopTip's references as the parts
// are made. Title and info start empty.
GameObject* BuildPopTip(GameObject* parent) {
  GameObject* root = kit::Stretch("PopTip", parent);
  // The backdrop takes every tap meant for what lies behind the popup.
  kit::Fill(root, theme::kScrim, true);
  auto* pop = root->AddComponent<PopTip>();

  GameObject* card = kit::Panel("Card", root, Rect(110, 610, 860, 620), theme::kCard, true)->gameObject();
  // Vertical positions are relative to the card: the title ends at 28 + 100 = 128, this line
  // covers 138.5 to 141.5 and the info starts at 145. Moving one means moving the others.
  kit::RuleLine(card, Rect(50, 138.5f, 760, 3), theme::kRule);
  kit::Seal(card, Rect(782, 42, 36, 36));
  pop->Title = kit::Wrapping(kit::Label("Title", card, Rect(50, 28, 760, 100), "", 60, theme::kInk));
  ui::Text* info = kit::Wrapping(kit::Label("Info", card, Rect(50, 145, 760, 250), "", 44, theme::kInkSoft));
  info->supportRichText = true;
  info->lineSpacing = 1.15f;
  // Callers colour lines of their own (a bright green countdown); a strip of ink keeps them legible.
  info->markupBackdrop = theme::kInk;
  pop->Info = info;

  // The check box, hidden unless a caller asks for it.
  GameObject* toggleGo = kit::Box("Toggle", card, Rect(230, 393, 400, 70));
  kit::Fill(toggleGo, Color::clear(), true);  // the whole row takes the tap
  // Centred in the 70-high row, 7 + 56 + 7; the mark below is centred in the box the same way, 11
  // + 34 + 11.
  ui::Image* box = kit::Panel("Box", toggleGo, Rect(12, 7, 56, 56), theme::kButtonWash, true);
  ui::Image* mark = kit::Panel("Checkmark", box->gameObject(), Rect(11, 11, 34, 34), theme::kInk);
  kit::Wrapping(
      kit::Label("Label", toggleGo, Rect(90, 0, 300, 70), "不再提示", 38, theme::kInkSoft, ui::TextAnchor::MiddleLeft));
  auto* toggle = toggleGo->AddComponent<ui::Toggle>();
  toggle->targetGraphic = box;
  toggle->graphic = mark;
  // Set without notifying, so building the popup doesn't count as the player changing the choice.
  toggle->SetIsOnWithoutNotify(false);
  pop->Toggle = toggle;
  toggleGo->SetActive(false);

  // The buttons share one row: extra buttons go in before the close button.
  GameObject* row = kit::Box("Main", card, Rect(30, 475, 800, 120));
  // Two buttons with one gap take 250 + 28 + 250 = 528 of the row's 800 and are centred as a
  // group.
  auto* layout = row->AddComponent<ui::HorizontalLayoutGroup>();
  layout->spacing = 28;
  layout->childAlignment = ui::TextAnchor::MiddleCenter;
  // With control and expansion both off, the row only positions the buttons; they keep the 250 by
  // 110 size PopButton gave them.
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  pop->Main = row->transform();
  pop->Button_Success = PopButton("Button_Success", row, "确定", theme::kInk, theme::kPaper);
  pop->Button_Close = PopButton("Button_Close", row, "关闭", theme::kButtonWash, theme::kInk);
  // Kept as a template and not built here, so a fresh popup holds just the two fixed buttons.
  pop->OtherBtnTemplate = engine::Template(BuildOtherButton);
  return root;
}

// The size grows from the inside out: the text's preferred size plus padding sizes the background,
// and the background sizes the root. Both levels need their own layout group and fitter, or a
// longer text would not widen the tip.
GameObject* BuildTip(GameObject* parent) {
  GameObject* root = ui::CreateUIObject("Tip", parent);
  auto* tip = root->AddComponent<Tip>();
  tip->CanvasGroup = root->AddComponent<ui::CanvasGroup>();
  // A tip may lie over buttons, so it lets taps through.
  tip->CanvasGroup->blocksRaycasts = false;
  auto* row = root->AddComponent<ui::HorizontalLayoutGroup>();
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  auto* fit = root->AddComponent<ui::ContentSizeFitter>();
  fit->horizontalFit = fit->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  tip->LayoutGroup = row;
  tip->SizeFitter = fit;

  GameObject* back = ui::CreateUIObject("Image", root);
  auto* image = back->AddComponent<ui::Image>();
  image->color = Color{theme::kInk.r, theme::kInk.g, theme::kInk.b, 0.88f};
  image->raycastTarget = false;
  auto* pad = back->AddComponent<ui::HorizontalLayoutGroup>();
  // Adds 88 to the width and 40 to the height: a text measuring 300 by 60 gets a background of 388
  // by 100.
  pad->padding = {44, 44, 20, 20};
  pad->childForceExpandWidth = pad->childForceExpandHeight = false;
  auto* backFit = back->AddComponent<ui::ContentSizeFitter>();
  backFit->horizontalFit = backFit->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  tip->Image = image;

  // Its size is the layout's to decide; a tip stays on one line.
  ui::Text* text = kit::Wrapping(kit::Label("Text", back, Rect(0, 0, 100, 60), "", 42, theme::kPaper));
  text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  tip->Text = text;
  return root;
}

// One builder serves all the message tips, which differ only in their face. The colour is captured
// by value because the returned function is run long after this call has ended.
engine::Template::Builder MessageTipBuilder(Color face) {
  return [face](GameObject* parent) {
    GameObject* root = ui::CreateUIObject("MessageTip", parent);
    ui::RectOf(root)->sizeDelta = {760, 96};
    auto* group = root->AddComponent<ui::CanvasGroup>();
    // Built invisible: whatever shows the tip has to raise this alpha.
    group->alpha = 0;
    group->blocksRaycasts = false;
    kit::Panel("Background", root, Rect(0, 0, 760, 96), face);
    auto* item = root->AddComponent<MessageTipItem>();
    // Inset by 20 on both sides, 20 + 720 + 20 = 760, to keep long lines off the edges.
    item->TipText = kit::Wrapping(kit::Label("Text", root, Rect(20, 0, 720, 96), "", 42, theme::kPaper));
    return root;
  };
}

}  // namespace

// Built on the first call and shared from then on; it is const, so no star can alter it for the
// others.
std::shared_ptr<const engine::anim::AnimationClip> StarClip() {
  namespace anim = engine::anim;
  using engine::Ease;
  static const std::shared_ptr<const anim::AnimationClip> clip = [] {
    // The clip lasts 0.4 s. Keys hold a time, a value and the easing towards the next key, which
    // is why the last key of a track names none.
    auto c = std::make_shared<anim::AnimationClip>("点亮", 0.4f);
    // The star is pressed on like a seal: it turns in, swells past its size and settles, while
    // its ink blooms out around it and the outline beneath fades.
    c->Add(ui::GroupAlphaTrack("Lit", {{0, 0, Ease::OutQuad}, {0.16f, 1}}));
    // A star of 56 pixels peaks at about 66 (56 × 1.18) at 0.24 s and is back at 56 when the clip
    // ends.
    c->Add(anim::ScaleTrack(
        "Lit", {{0, {0.3f, 0.3f, 1}, Ease::OutQuad}, {0.24f, {1.18f, 1.18f, 1}, Ease::InOutSine}, {0.4f, {1, 1, 1}}}));
    // Upright by 0.3 s, so the last 0.1 s is settling in size alone.
    c->Add(anim::RotationTrack("Lit", {{0, -36, Ease::OutCubic}, {0.3f, 0}}));
    // The drawings change every 0.08 s; the fourth stays from 0.24 s to the end while the alpha
    // track below fades it out.
    c->Add(ui::SpriteTrack("Bloom", {{0, theme::InkBloomSprite(0)},
                                     {0.08f, theme::InkBloomSprite(1)},
                                     {0.16f, theme::InkBloomSprite(2)},
                                     {0.24f, theme::InkBloomSprite(3)}}));
    c->Add(ui::GraphicAlphaTrack("Bloom", {{0, 0, Ease::OutQuad}, {0.05f, 0.9f, Ease::InQuad}, {0.4f, 0}}));
    // Multiplies the layer's own size, already 1.6 times the star: at 56 pixels the bloom ends at
    // 56 × 1.6 × 1.5, about 134.
    c->Add(anim::ScaleTrack("Bloom", {{0, {0.7f, 0.7f, 1}, Ease::OutQuad}, {0.4f, {1.5f, 1.5f, 1}}}));
    // Stops at 0.3 and not at 0, so a trace of the outline remains beneath the lit star.
    c->Add(ui::GraphicAlphaTrack("Dark", {{0, 1}, {0.2f, 0.3f}}));
    return c;
  }();
  return clip;
}

// The size is captured by value, as the template may be built from long after this call.
engine::Template StarTemplate(float size) {
  return engine::Template([size](GameObject* parent) {
    GameObject* go = ui::CreateUIObject("Star", parent);
    ui::RectOf(go)->sizeDelta = {size, size};
    // The names given here are the ones StarClip's tracks look up; a renamed layer would no longer
    // be animated.
    auto layer = [&](const char* name, std::shared_ptr<engine::render::Sprite> sprite, float scale) {
      GameObject* g = ui::CreateUIObject(name, go);
      ui::RectOf(g)->sizeDelta = {size * scale, size * scale};
      auto* image = g->AddComponent<ui::Image>();
      image->sprite = std::move(sprite);
      image->raycastTarget = false;
      return g;
    };
    layer("Dark", theme::StarSprite(false), 1);
    // Bloom and Lit start at alpha 0 and Dark stays opaque, which matches the clip at time 0: a
    // new star looks dark before anything is played.
    layer("Bloom", theme::InkBloomSprite(0), 1.6f)->GetComponent<ui::Image>()->color.a = 0;
    layer("Lit", theme::StarSprite(true), 1)->AddComponent<ui::CanvasGroup>()->alpha = 0;
    go->AddComponent<engine::anim::Animation>()->AddClip(StarClip());
    go->AddComponent<Star>();
    return go;
  });
}

// The paths are lookup keys and must match what the loading code asks for letter for letter,
// including the spelling "message_waring".
void RegisterUiTemplates() {
  engine::Resources::AddTemplate(PopTipSystem::TemplatePath, BuildPopTip);
  engine::Resources::AddTemplate(TipSystem::TemplatePath, BuildTip);
  engine::Resources::AddTemplate("Tip/message_default", MessageTipBuilder(Color{0.12f, 0.11f, 0.09f, 0.9f}));
  engine::Resources::AddTemplate("Tip/message_success", MessageTipBuilder(kJade));
  engine::Resources::AddTemplate("Tip/message_waring", MessageTipBuilder(kAmber));
  engine::Resources::AddTemplate("Tip/message_error", MessageTipBuilder(theme::kVermilion));
}

}  // namespace scenes
