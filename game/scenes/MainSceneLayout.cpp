#include "game/scenes/MainSceneLayout.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/data/PlayersDataController.h"
#include "game/gameplay/RunKind.h"
#include "game/lobby/ChangeButton.h"
#include "game/lobby/Currency.h"
#include "game/lobby/EnergyDisplay.h"
#include "game/lobby/GameSetting.h"
#include "game/lobby/LaneKeysSetting.h"
#include "game/lobby/LobbyKeys.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/Mark.h"
#include "game/lobby/NewRecordNotice.h"
#include "game/lobby/OnOff.h"
#include "game/lobby/Plan_DAO.h"
#include "game/lobby/Plan_DU.h"
#include "game/lobby/Plan_Daily.h"
#include "game/lobby/Plan_Practice.h"
#include "game/lobby/Plan_Setting.h"
#include "game/lobby/Plan_WU.h"
#include "game/lobby/Rank_Self.h"
#include "game/lobby/RecordItem.h"
#include "game/lobby/StarController.h"
#include "game/lobby/TextShow.h"
#include "game/lobby/UIPanel.h"
#include "game/lobby/UI_RedDot.h"
#include "game/scenes/InkArt.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Theme.h"
#include "game/scenes/UiTemplates.h"
#include "game/shell/Panel.h"
#include "game/ui/EffectManager.h"
#include "game/ui/OptionsSwipeSelector.h"
#include "game/ui/UIView.h"
#include "game/ui/UIViewController.h"

namespace scenes {
namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::Vec2;

namespace {

// The card's face rectangle of every page, and the ink frame around it.
constexpr Rect kPageCard(90, 470, 900, 980);
constexpr float kFrame = 6;

// The pivot moves to the middle, the rectangle stays: buttons then grow and punch about their
// centre, and slide as a whole.
GameObject* Centred(GameObject* go) {
  ui::RectTransform* rt = ui::RectOf(go);
  const Vec2 size = rt->sizeDelta;
  const Vec2 p = rt->anchoredPosition();
  rt->pivot = {0.5f, 0.5f};
  rt->SetAnchoredPosition({p.x + size.x / 2, p.y - size.y / 2});
  return go;
}

template <class T>
T* EffectButton(ui::Button* b) {
  Centred(b->gameObject());
  return b->gameObject()->AddComponent<T>();
}

ViewChild Slide(GameObject* go, HideDirection d, float show = 0.35f, std::vector<ViewChild> next = {}) {
  ViewChild c;
  c.elementObject = go;
  c.Direction = d;
  c.ShowDuration = show;
  c.NextChilds = std::move(next);
  return c;
}

std::string BestText(游戏mode mode) {
  auto* c = PlayersDataController::Instance();
  if (!c || !c->PlayersSaveData) return "尚无记录";
  for (const auto& r : c->PlayersSaveData->最佳游戏记录)
    if (r.mode == mode) {
      if (mode == 游戏mode::道) return fmt::format("最佳 {:.2f}s", r.时间);
      return fmt::format("最佳 {} 块", r.块数);
    }
  return "尚无记录";
}

// One mode: an ink block with the mode's word, its rule and the best record beneath.
UI_Button* ModeCard(GameObject* parent, 游戏mode mode, const std::string& rule, float top) {
  const std::string word = engine::EnumName(mode);
  ui::Button* button = kit::Button(word, parent, Rect(160, top, 760, 250), theme::kInk);
  GameObject* go = button->gameObject();
  kit::Label("Word", go, Rect(20, 15, 220, 220), word, 150, theme::kPaper);
  kit::Label("Rule", go, Rect(260, 52, 460, 70), rule, 46, theme::kPaper, ui::TextAnchor::MiddleLeft);
  kit::Label("Best", go, Rect(260, 137, 460, 60), BestText(mode), 36, theme::kInkFaint, ui::TextAnchor::MiddleLeft);
  return EffectButton<UI_Button>(button);
}

// A full-screen page of the view controller, hidden until it is switched to, with its card.
struct Page {
  UIView* view = nullptr;
  GameObject* card = nullptr;
};
Page MakePage(GameObject* root, const std::string& name, const std::string& title, Rect face = kPageCard) {
  Page p;
  GameObject* page = kit::Stretch(name, root);
  p.view = page->AddComponent<UIView>();
  p.view->InitShow = false;
  GameObject* frame = kit::Panel(
                          "Card", page,
                          Rect(face.x - kFrame, face.y - kFrame, face.width + 2 * kFrame, face.height + 2 * kFrame),
                          theme::kInk, true)
                          ->gameObject();
  p.card = kit::Panel("Face", frame, Rect(kFrame, kFrame, face.width, face.height), theme::kCard)->gameObject();
  kit::Label("Title", p.card, Rect(0, 50, face.width, 120), title, 80, theme::kInk);
  kit::RuleLine(p.card, Rect(150, 185, face.width - 300, 3), theme::kRule);
  p.view->Childs = {Slide(Centred(frame), HideDirection::下)};
  return p;
}

BtnEffectManager* PageButton(GameObject* card, const std::string& name, Rect r, const std::string& caption,
                             bool primary) {
  ui::Button* b = kit::TextButton(name, card, r, caption, 48, primary ? theme::kInk : theme::kButtonWash,
                                  primary ? theme::kPaper : theme::kInk);
  return EffectButton<BtnEffectManager>(b);
}

// A strip of option labels the finger drags; the chosen one stands in the middle, in ink.
OptionsSwipeSelector* Selector(GameObject* card, float top) {
  GameObject* area = kit::Box("块选择", card, Rect(90, top, 720, 220));
  kit::Fill(area, theme::kPaperDeep, true);  // the touch area
  area->AddComponent<ui::RectMask2D>();
  kit::Panel("Mark", area, Rect(285, 180, 150, 6), theme::kVermilion);
  auto* sel = area->AddComponent<OptionsSwipeSelector>();
  GameObject* strip = ui::CreateUIObject("Content", area);  // centred: the geometry is about the middle
  sel->content = ui::RectOf(strip);
  sel->optionSpacingFollowsRootRect = false;
  sel->optionSpacingPixels = 240;
  sel->rebuildItemsOnPlay = false;  // the page gives its options in its own first frame
  sel->labelNormalColor = theme::kInkQuiet;
  sel->labelSelectedColor = theme::kInk;
  sel->optionItemTemplate = engine::Template([](GameObject* parent) {
    GameObject* item = ui::CreateUIObject("Label", parent);
    ui::RectOf(item)->sizeDelta = {240, 200};
    auto* t = item->AddComponent<ui::Text>();
    t->fontSize = 84;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    return item;
  });
  return sel;
}

template <class Plan>
Plan* OptionsPage(GameObject* root, const std::string& name, const std::string& title, const std::string& hint) {
  Page p = MakePage(root, name, title);
  auto* plan = p.view->gameObject()->AddComponent<Plan>();
  kit::Label("Hint", p.card, Rect(0, 215, kPageCard.width, 70), hint, 40, theme::kInkSoft);
  plan->块选择 = Selector(p.card, 340);
  plan->返回 = PageButton(p.card, "返回", Rect(120, 700, 300, 120), "返回", false);
  plan->开始游戏 = PageButton(p.card, "开始游戏", Rect(480, 700, 300, 120), "开始", true);
  return plan;
}

Plan_DU* RecordsPage(GameObject* root) {
  Page p = MakePage(root, "Plan_DU", "度 · 往昔之迹");
  auto* plan = p.view->gameObject()->AddComponent<Plan_DU>();
  GameObject* list = kit::Box("Records", p.card, Rect(70, 240, 760, 480));
  auto* group = list->AddComponent<ui::VerticalLayoutGroup>();
  group->spacing = 30;
  group->childControlWidth = group->childControlHeight = false;
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  plan->LayoutGroup = group;
  auto* rank = list->AddComponent<Rank_Self>();
  struct Row {
    const char* word;
    const char* unit;
    Ref<RecordItem>* field;
  };
  const Row rows[] = {{"道", "最速", &rank->道记录}, {"空", "最远", &rank->空记录}, {"悟", "最多", &rank->悟记录}};
  for (const Row& r : rows) {
    GameObject* row = kit::Panel(std::string(r.word) + "记录", list, Rect(0, 0, 760, 140), theme::kPaper)->gameObject();
    auto* item = row->AddComponent<RecordItem>();
    item->str1 = kit::Label("str1", row, Rect(20, 0, 120, 140), r.word, 84, theme::kInk);
    item->str2 = kit::Label("str2", row, Rect(150, 0, 120, 140), r.unit, 36, theme::kInkQuiet);
    item->str3 = kit::Label("str3", row, Rect(290, 0, 450, 100), "尚无记录", 42, theme::kInkSoft,
                            ui::TextAnchor::MiddleLeft);
    // Under the line: whether its run's log holds, and the run itself to watch.
    item->verified = kit::Label("Verified", row, Rect(290, 96, 160, 36), "", 28, theme::kInkSoft,
                                ui::TextAnchor::MiddleLeft);
    item->verified->gameObject()->SetActive(false);
    item->watch = kit::TextButton("Watch", row, Rect(590, 92, 150, 44), "观看", 28, theme::kButtonWash, theme::kInk);
    item->watch->gameObject()->SetActive(false);
    *r.field = item;
  }
  plan->返回 = PageButton(p.card, "返回", Rect(300, 780, 300, 120), "返回", false);
  return plan;
}

// A switch: a wash track with the knob of ink and the two words beside it.
OnOff* Switch(GameObject* row, const std::string& name) {
  ui::Button* track = kit::Button(name, row, Rect(500, 20, 240, 90), theme::kButtonWash);
  auto* sw = track->gameObject()->AddComponent<OnOff>();
  sw->Btn = track;
  GameObject* knob = ui::CreateUIObject("Knob", track->gameObject());  // centred: it slides about the middle
  ui::RectOf(knob)->sizeDelta = {100, 74};
  ui::RectOf(knob)->SetAnchoredPosition({58, 0});
  kit::Fill(knob, theme::kInk);
  sw->切换物体 = knob;
  auto word = [&](const char* name, const char* text, float x) {
    GameObject* go = ui::CreateUIObject(name, track->gameObject());
    ui::RectOf(go)->sizeDelta = {110, 90};
    ui::RectOf(go)->SetAnchoredPosition({x, 0});
    auto* t = go->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = 38;
    t->color = theme::kInk;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
  };
  sw->开 = word("开", "开", 58);  // beside the knob on its "on" side
  sw->关 = word("关", "关", -58);
  sw->关->color.a = 0;
  return sw;
}

// The desktop's own block of the settings page, from `top` down: calm motion, and the lanes' keys
// with the way back to the defaults.
void DesktopBlock(GameObject* card, Plan_Setting* plan, float top) {
  GameObject* calm = kit::Box("减少动效", card, Rect(70, top, 760, 130));
  kit::Label("Caption", calm, Rect(20, 0, 460, 130), "减少动效", 50, theme::kInk, ui::TextAnchor::MiddleLeft);
  plan->reducedMotionSwitch = Switch(calm, "Switch");

  GameObject* lanes = kit::Box("键位", card, Rect(70, top + 150, 760, 110));
  kit::Label("Caption", lanes, Rect(20, 0, 200, 110), "键位", 50, theme::kInk, ui::TextAnchor::MiddleLeft);
  auto* keys = lanes->AddComponent<LaneKeysSetting>();
  for (int lane = 0; lane < 4; ++lane) {
    ui::Text* word = nullptr;
    ui::Button* b = kit::TextButton("Lane" + std::to_string(lane), lanes,
                                    Rect(230 + 130.f * static_cast<float>(lane), 5, 110, 100), "", 40,
                                    theme::kButtonWash, theme::kInk, &word);
    keys->laneButtons.emplace_back(EffectButton<BtnEffectManager>(b));
    keys->laneWords.emplace_back(word);
  }
  keys->restoreDefaults = PageButton(card, "恢复默认", Rect(300, top + 290, 300, 100), "恢复默认", false);
  plan->laneKeys = keys;
}

// The ghost of the best run, a desktop choice of its own (对影), from `top` down.
void GhostBlock(GameObject* card, Plan_Setting* plan, float top) {
  GameObject* row = kit::Box("对影", card, Rect(70, top, 760, 110));
  kit::Label("Caption", row, Rect(20, 0, 460, 110), "对影", 50, theme::kInk, ui::TextAnchor::MiddleLeft);
  plan->ghostSwitch = Switch(row, "Switch");
  kit::Place(plan->ghostSwitch->Btn->gameObject(), Rect(500, 10, 240, 90));
}

Plan_Setting* SettingsPage(GameObject* root) {
  // Taller than the other pages' cards, downwards (what stood on it stays where it stood): it
  // holds the desktop's own settings as well.
  Page p = MakePage(root, "Plan_Setting", "设置", Rect(90, 470, 900, 1440));
  auto* plan = p.view->gameObject()->AddComponent<Plan_Setting>();
  GameObject* list = kit::Box("Switches", p.card, Rect(70, 240, 760, 480));
  auto* group = list->AddComponent<ui::VerticalLayoutGroup>();
  group->spacing = 24;
  group->childControlWidth = group->childControlHeight = false;
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  plan->LayoutGroup = group;
  auto row = [&](const char* name, const char* caption) {
    GameObject* r = kit::Box(name, list, Rect(0, 0, 760, 130));
    kit::Label("Caption", r, Rect(20, 0, 460, 130), caption, 50, theme::kInk, ui::TextAnchor::MiddleLeft);
    return Switch(r, "Switch");
  };
  plan->音乐开关 = row("音乐", "音乐");
  plan->音效开关 = row("音效", "音效");
  plan->自定义开关 = row("自定义游戏", "自定义游戏");
  kit::Label("Hint", p.card, Rect(0, 690, kPageCard.width, 60), "自定义游戏开启后，道与悟先择块数与时限", 34,
             theme::kInkQuiet);
  DesktopBlock(p.card, plan, 780);
  GhostBlock(p.card, plan, 1180);
  plan->返回 = PageButton(p.card, "返回", Rect(300, 1300, 300, 120), "返回", false);
  return plan;
}

// The energy as a row of stars beside its number: it sizes itself to the stars it holds.
StarController* EnergyStars(GameObject* bar, Rect r) {
  GameObject* go = kit::Box("Stars", bar, r);
  auto* group = go->AddComponent<ui::HorizontalLayoutGroup>();
  group->spacing = 10;
  group->childAlignment = ui::TextAnchor::MiddleLeft;
  group->childControlWidth = group->childControlHeight = false;
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  go->AddComponent<ui::ContentSizeFitter>()->horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  auto* stars = go->AddComponent<StarController>();
  stars->StarTemplate = StarTemplate(56);
  return stars;
}

// While the energy is spent: a brush pointer swinging under the top-up button and a line that
// says what it is for, pulsing.
engine::Template SpentReminder() {
  return engine::Template([](GameObject* bar) {
    GameObject* go = kit::Box("耗尽提示", bar, Rect(0, 0, 1080, 200));
    GameObject* arrow = kit::Box("Pointer", go, Rect(665, 122, 70, 70));
    ui::RectTransform* rt = ui::RectOf(arrow);
    rt->pivot = {0.5f, 1};  // it swings from its tip, which touches the button
    rt->SetAnchoredPosition({rt->anchoredPosition().x + 35, rt->anchoredPosition().y});
    auto* image = arrow->AddComponent<ui::Image>();
    image->sprite = theme::BrushArrowSprite();
    image->raycastTarget = false;
    arrow->AddComponent<Mark>();
    // The pointer pulses, the line holds still: a line that fades to a fifth cannot be read.
    arrow->AddComponent<TextShow>();
    kit::Label("Hint", go, Rect(200, 150, 455, 46), "体力已尽，看广告可补满", 30, theme::kSealInk,
               ui::TextAnchor::MiddleRight);
    return go;
  });
}

// One counter of the bar: its picture, its number and, when it has one, its add button.
CurrencyItem* Counter(GameObject* bar, const std::string& name, Rect r, std::shared_ptr<engine::render::Sprite> icon,
                      bool addButton) {
  GameObject* go = kit::Box(name, bar, r);
  auto* item = go->AddComponent<CurrencyItem>();
  GameObject* picture = kit::Box("Icon", go, Rect(0, 14, 72, 72));
  auto* image = picture->AddComponent<ui::Image>();
  image->sprite = std::move(icon);
  image->raycastTarget = false;
  item->ValueText = kit::Label("Value", go, Rect(84, 0, r.width - 84 - (addButton ? 76 : 0), 100), "0", 44, theme::kInk,
                               ui::TextAnchor::MiddleLeft);
  if (addButton) {
    ui::Button* add = kit::TextButton("Add", go, Rect(r.width - 66, 20, 60, 60), "+", 44, theme::kButtonWash,
                                      theme::kInk);
    EffectButton<BtnEffectManager>(add);
    item->AddButton = add;
  }
  return item;
}

// The coins and the diamonds, following the player's record.
Currency* CurrencyBar(GameObject* hall, Rect r) {
  GameObject* go = Centred(kit::Box("Currency", hall, r));
  // The counters first, so the bar finds them when it wakes.
  CurrencyItem* gold = Counter(go, "Gold", Rect(0, 0, 480, 100), theme::CoinSprite(), true);
  CurrencyItem* diamond = Counter(go, "Diamond", Rect(520, 0, 380, 100), theme::GemSprite(), false);
  auto* bar = go->AddComponent<Currency>();
  bar->Gold = gold;
  bar->Diamond = diamond;
  return bar;
}

// A two-state sound switch: the word in ink while the sound plays, struck through while muted.
ChangeButton* SoundSwitch(GameObject* drawer, const std::string& name, const std::string& word, float top) {
  ui::Button* b = kit::Button(name, drawer, Rect(10, top, 90, 100), theme::kButtonWash);
  GameObject* go = b->gameObject();
  GameObject* off = kit::Stretch("未激活", go);
  kit::Label("Word", off, Rect(0, 0, 90, 100), word, 52, theme::kInk);
  GameObject* on = kit::Stretch("激活", go);
  kit::Label("Word", on, Rect(0, 0, 90, 100), word, 52, theme::kInkQuiet);
  GameObject* stroke = kit::Panel("Stroke", on, Rect(8, 47, 74, 6), theme::kVermilion)->gameObject();
  stroke->transform()->localEulerZ = -30;
  auto* sw = EffectButton<ChangeButton>(b);
  sw->未激活状态 = off;
  sw->激活状态 = on;
  return sw;
}

// The quick sound drawer: its button sits in the bottom corner; the drawer slides in from the
// right edge above it with the music and effect switches.
GameSetting* SoundDrawer(GameObject* hall) {
  GameObject* go = kit::Stretch("GameSetting", hall);
  auto* drawer = go->AddComponent<GameSetting>();
  drawer->设置 = EffectButton<UI_Button>(
      kit::TextButton("声", go, Rect(965, 1740, 100, 100), "声", 48, theme::kButtonWash, theme::kInk));
  // Both belong to the bottom-right corner, whatever the screen's shape: the button 15 in from the
  // right edge and 80 up from the bottom, the drawer above it.
  ui::RectTransform* button = ui::RectOf(drawer->设置.get());
  button->anchorMin = button->anchorMax = {1, 0};
  button->SetAnchoredPosition({1015 - kit::kDesign.x, kit::kDesign.y - 1790});
  GameObject* vertical = kit::Panel("Vertical", go, Rect(970, 1490, 110, 240), theme::kCard, true)->gameObject();
  ui::RectTransform* rt = ui::RectOf(vertical);
  // Anchored on the right edge: x 0 rests flush with it, x = its width lies just beyond.
  rt->anchorMin = rt->anchorMax = {1, 0};
  rt->pivot = {1, 1};
  rt->SetAnchoredPosition({0, kit::kDesign.y - 1490});
  vertical->AddComponent<ui::CanvasGroup>();
  kit::RuleLine(vertical, Rect(0, 0, 3, 240), theme::kRule);
  drawer->音乐 = SoundSwitch(vertical, "音乐", "乐", 10);
  drawer->音效 = SoundSwitch(vertical, "音效", "效", 130);
  drawer->Vertical = rt;
  return drawer;
}

// A notification dot in the corner of a button, hidden until something is new.
UI_RedDot* RedDot(GameObject* parent, Rect r) {
  GameObject* go = kit::Box("红点", parent, r);
  auto* image = go->AddComponent<ui::Image>();
  image->sprite = theme::DotSprite();
  image->raycastTarget = false;
  go->AddComponent<ui::CanvasGroup>();
  auto* dot = go->AddComponent<UI_RedDot>();
  go->AddComponent<NewRecordNotice>()->红点 = dot;
  return dot;
}

// The records page as a panel with the dot: once it has been shown the dot goes, and its records
// are no longer news.
void NoticeOnOpening(GameObject* page, UI_RedDot* dot) {
  auto* panel = page->AddComponent<Panel>();
  panel->隐藏模式 = true;  // the view controller shows and hides the page; the panel never destroys it
  auto* wrapper = page->AddComponent<UIPanel>();
  wrapper->Panel = panel;
  wrapper->红点 = dot;
  Ref<Panel> shown(panel);
  page->GetComponent<UIView>()->ShowAnimationEndFun = [shown] {
    if (!shown) return;
    shown->显示面板();
    NewRecordNotice::MarkSeen();
  };
}

// A card of the row below the modes: its word above a line of its own.
ui::Button* SmallCard(GameObject* hall, const std::string& word, Rect r, const std::string& line) {
  ui::Button* b = kit::Button(word, hall, r, theme::kButtonWash);
  kit::Label("Word", b->gameObject(), Rect(0, 8, r.width, 74), word, 60, theme::kInk);
  kit::Label("Caption", b->gameObject(), Rect(0, 84, r.width, 36), line, 26, theme::kInkSoft);
  return b;
}

// The part of a page's card below its title, active only while the page shows.
GameObject* ContentOf(const Page& p) {
  GameObject* content = kit::Stretch("Content", p.card);
  auto* keeper = p.view->gameObject()->AddComponent<ContentWhileShown>();
  keeper->view = Ref<UIView>(p.view);
  keeper->content = Ref<GameObject>(content);
  content->SetActive(false);
  return content;
}

// The 今日 page: today's date, best and runs, the streak, the strip of the last fourteen days.
Plan_Daily* DailyPageOf(GameObject* root) {
  Page p = MakePage(root, "Plan_Daily", "今日 · 同局");
  auto* plan = p.view->gameObject()->AddComponent<Plan_Daily>();
  GameObject* face = ContentOf(p);
  plan->content = Ref<GameObject>(face);
  plan->ink = theme::kInk;
  plan->paper = theme::kPaperDeep;
  plan->wash = theme::kInkFaint;
  plan->date = kit::Label("Date", face, Rect(0, 205, kPageCard.width, 50), "", 34, theme::kInkQuiet);
  plan->best = kit::Label("Best", face, Rect(0, 270, kPageCard.width, 90), "", 60, theme::kInk);
  plan->runs = kit::Label("Runs", face, Rect(0, 365, kPageCard.width / 2, 60), "", 38, theme::kInkSoft);
  plan->streak = kit::Label("Streak", face, Rect(kPageCard.width / 2, 365, kPageCard.width / 2, 60), "", 38,
                            theme::kInkSoft);
  // Fourteen marks in one row, today last and underlined in seal red.
  GameObject* strip = kit::Box("Strip", face, Rect(72, 470, 756, 60));
  for (int i = 0; i < DailyBook::kStripDays; ++i) {
    // One plain square a day, its colour the mark: two objects a day keep a resting lobby cheap.
    ui::Image* mark = kit::Panel("Day" + std::to_string(i), strip, Rect(54.0f * static_cast<float>(i), 0, 48, 48),
                                 theme::kPaperDeep);
    plan->marks[static_cast<std::size_t>(i)] = mark;
    plan->markDays[static_cast<std::size_t>(i)] = kit::Label("Day", mark->gameObject(), Rect(0, 0, 48, 48), "", 22,
                                                             theme::kInk);
  }
  kit::Panel("Today", strip, Rect(54.0f * (DailyBook::kStripDays - 1), 54, 48, 5), theme::kVermilion);
  kit::Label("Legend", face, Rect(0, 545, kPageCard.width, 44), "墨为成，灰为行，白为缺", 28, theme::kInkQuiet);
  kit::Label("Hint", face, Rect(0, 610, kPageCard.width, 60), "三十块 · 人人同格 · 每局一点体力", 34, theme::kInkSoft);
  plan->back = PageButton(face, "返回", Rect(120, 780, 300, 120), "返回", false);
  plan->start = PageButton(face, "开始游戏", Rect(480, 780, 300, 120), "开始", true);
  return plan;
}

// The 练习 page: a mode and a pace, chosen by tapping, and a start that costs nothing.
Plan_Practice* PracticePageOf(GameObject* root) {
  Page p = MakePage(root, "Plan_Practice", "练习 · 不计");
  auto* plan = p.view->gameObject()->AddComponent<Plan_Practice>();
  GameObject* face = ContentOf(p);
  plan->ink = theme::kInk;
  plan->paper = theme::kPaper;
  plan->wash = theme::kButtonWash;
  auto choice = [&](GameObject* row, const std::string& name, Rect r, const std::string& word, int size) {
    ui::Text* caption = nullptr;
    ui::Button* b = kit::TextButton(name, row, r, word, size, theme::kButtonWash, theme::kInk, &caption);
    Plan_Practice::Choice c;
    c.face = b->GetComponent<ui::Image>();
    c.word = caption;
    c.button = EffectButton<BtnEffectManager>(b);
    return c;
  };
  kit::Label("ModeCaption", face, Rect(0, 210, kPageCard.width, 50), "择一道", 36, theme::kInkSoft);
  GameObject* modes = kit::Box("Modes", face, Rect(120, 270, 660, 130));
  const char* words[] = {"道", "空", "悟"};
  for (int i = 0; i < 3; ++i)
    plan->modes.push_back(choice(modes, words[i], Rect(230.0f * static_cast<float>(i), 0, 200, 130), words[i], 80));
  kit::Label("PaceCaption", face, Rect(0, 440, kPageCard.width, 50), "节拍（每秒击数）", 36, theme::kInkSoft);
  GameObject* paces = kit::Box("Paces", face, Rect(90, 500, 720, 110));
  for (std::size_t i = 0; i < NextRun::kPaces.size(); ++i) {
    const int beats = NextRun::kPaces[i];
    const std::string word = beats == 0 ? "无" : std::to_string(beats);
    plan->paces.push_back(
        choice(paces, "Pace" + std::to_string(beats), Rect(148.0f * static_cast<float>(i), 0, 128, 110), word, 50));
  }
  kit::Label("Hint", face, Rect(0, 650, kPageCard.width, 60), "不耗体力 · 不计纪录 · R 或空格即刻再来", 32,
             theme::kInkQuiet);
  plan->back = PageButton(face, "返回", Rect(120, 780, 300, 120), "返回", false);
  plan->start = PageButton(face, "开始游戏", Rect(480, 780, 300, 120), "开始", true);
  return plan;
}

// The practice page's controls in reading order: the modes, the paces, back and start.
std::vector<Ref<GameObject>> PracticeControls(const Plan_Practice* plan) {
  std::vector<Ref<GameObject>> list;
  for (const auto* row : {&plan->modes, &plan->paces})
    for (const Plan_Practice::Choice& c : *row) list.emplace_back(c.button ? c.button->gameObject() : nullptr);
  list.emplace_back(plan->back ? plan->back->gameObject() : nullptr);
  list.emplace_back(plan->start ? plan->start->gameObject() : nullptr);
  return list;
}

}  // namespace

void BuildMainSceneLayout() {
  ui::Canvas* canvas = kit::ScreenCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  auto* lobby = root->AddComponent<MainScene>();
  lobby->SceneType = SceneType::主界面;
  kit::PaperBackground(root);

  // View 0: the lobby itself.
  GameObject* hall = kit::Stretch("Lobby", root);
  auto* hallView = hall->AddComponent<UIView>();

  GameObject* bar = Centred(kit::Box("TopBar", hall, Rect(0, 40, 1080, 150)));
  kit::Label("EnergyCaption", bar, Rect(40, 30, 100, 90), "体力", 44, theme::kInkSoft);
  lobby->体力显示 = kit::Label("Energy", bar, Rect(140, 15, 100, 120), "", 88, theme::kInk);
  lobby->体力值 = EnergyStars(bar, Rect(245, 22, 330, 60));
  lobby->体力恢复倒计时 = kit::Label("Countdown", bar, Rect(245, 92, 330, 46), "", 32, theme::kInkQuiet,
                                     ui::TextAnchor::MiddleLeft);
  lobby->Button_每日奖励 = EffectButton<BtnEffectManager>(
      kit::TextButton("补体力", bar, Rect(600, 30, 200, 90), "补体力", 42, theme::kVermilion, theme::kPaper));
  auto* energy = lobby->体力值->gameObject()->AddComponent<EnergyDisplay>();
  energy->Stars = lobby->体力值;
  energy->reminderParent = bar;
  energy->spentReminder = SpentReminder();
  lobby->设置界面 = EffectButton<BtnEffectManager>(
      kit::TextButton("设置", bar, Rect(880, 30, 150, 90), "设置", 42, theme::kButtonWash, theme::kInk));

  kit::Label("Title", hall, Rect(40, 240, 1000, 160), "道 · 空 · 悟", 110, theme::kInk);
  kit::Seal(hall, Rect(850, 262, 96, 96));
  kit::Label("Motto", hall, Rect(40, 400, 1000, 80), "择一而行", 48, theme::kInkSoft);

  // The 道 card is centred at (540, 700): scripts and players alike find it there.
  lobby->道 = ModeCard(hall, 游戏mode::道, "三十块，速者居先", 575);
  lobby->空 = ModeCard(hall, 游戏mode::空, "无穷之行，一失即止", 875);
  lobby->悟 = ModeCard(hall, 游戏mode::悟, "八秒之内，多点见功", 1175);

  // Below the modes, one row: the daily grid, the records (度, where it always stood) and practice.
  ui::Button* daily = SmallCard(hall, "今日", Rect(160, 1465, 240, 130), "每日一局");
  ui::Button* records = SmallCard(hall, "度", Rect(420, 1465, 240, 130), "往昔之迹");
  ui::Button* practice = SmallCard(hall, "练习", Rect(680, 1465, 240, 130), "不耗体力");
  lobby->度 = EffectButton<UI_Button>(records);
  UI_RedDot* dot = RedDot(records->gameObject(), Rect(202, 10, 28, 28));
  daily->gameObject()->AddComponent<DailyCard>()->caption =
      daily->gameObject()->FindChild("Caption")->GetComponent<ui::Text>();
  lobby->dailyCard = EffectButton<UI_Button>(daily);
  lobby->practiceCard = EffectButton<UI_Button>(practice);

  kit::Label("Rule", hall, Rect(40, 1625, 1000, 70), "四列五行，每行一黑，点黑勿白", 36, theme::kInkQuiet);

  Currency* purse = CurrencyBar(hall, Rect(40, 1725, 900, 100));
  GameSetting* sound = SoundDrawer(hall);

  hallView->Childs = {
      Slide(bar, HideDirection::上),
      Slide(lobby->道->gameObject(), HideDirection::左, 0.2f,
            {Slide(lobby->空->gameObject(), HideDirection::左, 0.2f,
                   {Slide(lobby->悟->gameObject(), HideDirection::左, 0.2f)})}),
      Slide(daily->gameObject(), HideDirection::下),
      Slide(records->gameObject(), HideDirection::下),
      Slide(practice->gameObject(), HideDirection::下),
      Slide(purse->gameObject(), HideDirection::下),
      Slide(sound->设置->gameObject(), HideDirection::右),
  };

  // Views 1 to 4, in the order the lobby switches to them.
  auto* dao = OptionsPage<Plan_DAO>(root, "Plan_DAO", "道 · 择块数", "左右滑动，择定块数");
  auto* wu = OptionsPage<Plan_WU>(root, "Plan_WU", "悟 · 定时限", "左右滑动，定下时限");
  auto* du = RecordsPage(root);
  NoticeOnOpening(du->gameObject(), dot);
  auto* setting = SettingsPage(root);
  auto* today = DailyPageOf(root);
  auto* training = PracticePageOf(root);

  auto* views = root->AddComponent<UIViewController>();
  views->views = {Ref<UIView>(hallView),           dao->GetComponent<UIView>(),     wu->GetComponent<UIView>(),
                  du->GetComponent<UIView>(),      setting->GetComponent<UIView>(), today->GetComponent<UIView>(),
                  training->GetComponent<UIView>()};
  lobby->UIViewController = views;

  // The keyboard's focus: a seal-red ring a little outside the focused control, over every control
  // of the lobby and its pages in the order they are read.
  auto* keys = root->AddComponent<LobbyKeys>();
  keys->focusRingTemplate = engine::Template([](GameObject* parent) {
    GameObject* ring = ui::CreateUIObject("FocusRing", parent);
    ui::RectOf(ring)->StretchToParent();
    ui::RectOf(ring)->sizeDelta = {28, 28};
    kit::EdgeFrame(ring, 7, theme::kVermilion);
    ring->SetActive(false);
    return ring;
  });
  keys->focusRing = engine::Instantiate(keys->focusRingTemplate, lobby->道->gameObject());
  auto go = [](const engine::Component* c) { return Ref<GameObject>(c ? c->gameObject() : nullptr); };
  const Rank_Self* rank = du->gameObject()->GetComponentInChildren<Rank_Self>();
  auto track = [](const OnOff* sw) { return Ref<GameObject>(sw && sw->Btn ? sw->Btn->gameObject() : nullptr); };
  std::vector<Ref<GameObject>> settings = {track(setting->音乐开关.get()), track(setting->音效开关.get()),
                                           track(setting->自定义开关.get()), track(setting->reducedMotionSwitch.get())};
  for (const auto& lane : setting->laneKeys->laneButtons) settings.push_back(go(lane.get()));
  settings.push_back(go(setting->laneKeys->restoreDefaults.get()));
  settings.push_back(track(setting->ghostSwitch.get()));
  settings.push_back(go(setting->返回.get()));
  keys->controls = {
      {go(lobby->Button_每日奖励.get()), go(lobby->设置界面.get()), go(lobby->道.get()), go(lobby->空.get()),
       go(lobby->悟.get()), go(lobby->dailyCard.get()), go(lobby->度.get()), go(lobby->practiceCard.get()),
       Ref<GameObject>(purse->Gold->AddButton->gameObject()), go(sound->设置.get())},
      {go(dao->块选择.get()), go(dao->返回.get()), go(dao->开始游戏.get())},
      {go(wu->块选择.get()), go(wu->返回.get()), go(wu->开始游戏.get())},
      {go(rank->道记录->watch.get()), go(rank->空记录->watch.get()), go(rank->悟记录->watch.get()), go(du->返回.get())},
      settings,
      {go(today->back.get()), go(today->start.get())},
      PracticeControls(training),
  };
  // The lobby's first choice is the 道 card; the daily page's its start.
  keys->firstChoice = {2, 0, 0, 0, 0, 1, 0};
  keys->drawerControls = {go(sound->音乐.get()), go(sound->音效.get())};
  keys->views = views;
  keys->soundDrawer = sound;
  keys->laneKeys = setting->laneKeys;
}

}  // namespace scenes
