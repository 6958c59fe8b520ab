#include "scenes/GameScene.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/UI.h"
#include "gameplay/GameProcess.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameSettlement.h"
#include "gameplay/Grid.h"
#include "gameplay/GridController.h"
#include "scenes/Theme.h"
#include "shell/Global.h"
#include "util/ComponentExtensions.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

// Rice paper, ink and a seal's vermilion, as in the rest of the game.
constexpr Color kPaper = theme::kPaper;
constexpr Color kCard = Color::FromHex(0xF8F3E7);
constexpr Color kQuoteWash = Color::FromHex(0xEDE3CE);
constexpr Color kInk = theme::kInk;
constexpr Color kInkSoft = Color::FromHex(0x3A342E);
constexpr Color kInkGrey = Color::FromHex(0x6E655B);
constexpr Color kGridGap = Color::FromHex(0x3C3833);
constexpr Color kRule = Color::FromHex(0xCDBFA5);
constexpr Color kSeal = theme::kVermilion;
constexpr Color kButtonWash = Color::FromHex(0xE7DCC5);
constexpr Color kScrim{0.10f, 0.09f, 0.08f, 0.55f};

// The grid's rectangle and the ink frame around it.
constexpr Rect kGridArea(60, 500, 960, 1340);
constexpr float kGridBorder = 8;

// A rectangle placed by its top-left corner inside the parent's rectangle, in design pixels with
// y growing downward, as the layout below is drawn up.
GameObject* Box(const std::string& name, GameObject* parent, Rect r) {
  GameObject* go = ui::CreateUIObject(name, parent);
  ui::RectTransform* rt = ui::RectOf(go);
  rt->SetAnchors({0, 1}, {0, 1});
  rt->pivot = {0, 1};
  rt->sizeDelta = {r.width, r.height};
  rt->SetAnchoredPosition({r.x, -r.y});
  return go;
}

GameObject* Stretch(const std::string& name, GameObject* parent) {
  GameObject* go = ui::CreateUIObject(name, parent);
  ui::RectOf(go)->StretchToParent();
  return go;
}

ui::Image* Fill(GameObject* go, Color c, bool raycast = false) {
  auto* img = go->AddComponent<ui::Image>();
  img->color = c;
  img->raycastTarget = raycast;
  return img;
}

ui::Image* Panel(const std::string& name, GameObject* parent, Rect r, Color c, bool raycast = false) {
  return Fill(Box(name, parent, r), c, raycast);
}

ui::Text* Label(const std::string& name, GameObject* parent, Rect r, const std::string& str, int size, Color c,
                ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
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

// A plain button: a wash with a centred caption; its click action is set by whoever owns it.
ui::Button* TextButton(const std::string& name, GameObject* parent, Rect r, const std::string& caption, int size,
                       Color wash, Color ink, ui::Text** captionOut = nullptr) {
  GameObject* go = Box(name, parent, r);
  ui::Image* img = Fill(go, wash, true);
  auto* b = go->AddComponent<ui::Button>();
  b->targetGraphic = engine::Ref<ui::Graphic>(img);
  b->colors.pressedColor = Color::FromRGBA8(215, 205, 188);
  b->colors.highlightedColor = Color::white();
  ui::Text* t = Label("Text", go, Rect(0, 0, r.width, r.height), caption, size, ink);
  if (captionOut) *captionOut = t;
  return b;
}

// The panel appears under a finger that was tapping the bottom row; its button takes taps only
// after a short moment, so the last rushed taps of a run cannot leave the scene by accident.
class ArmWhenShown : public engine::Component {
 public:
  engine::Ref<ui::Button> button;
  float delay = 0.6f;

  void OnEnable() override {
    if (!button) return;
    button->SetInteractable(false);
    ComponentExtensions::Transition(engine::Ref<engine::Component>(this), delay, [b = button] {
      if (b) b->SetInteractable(true);
    });
  }
};

// The header: back button, the mode's seal with its name, the motto, and the three HUD readings.
struct Header {
  ui::Button* back = nullptr;
  ui::Text* title = nullptr;
  ui::Text* subtitle = nullptr;
  ui::Text* time = nullptr;
  ui::Text* score = nullptr;
  ui::Text* cps = nullptr;
};

Header BuildHeader(GameObject* canvas) {
  Header h;
  h.back = TextButton("BackButton", canvas, Rect(40, 60, 180, 84), "‹ 返回", 38, kButtonWash, kInk);

  ui::Image* seal = Panel("Seal", canvas, Rect(474, 44, 132, 132), Color::white());
  seal->sprite = theme::SealSprite();
  h.title = Label("Title", seal->gameObject(), Rect(0, 0, 132, 132), "道", 92, kPaper);
  h.subtitle = Label("Subtitle", canvas, Rect(140, 196, 800, 60), "", 40, kInkGrey);

  GameObject* hud = Box("HUD", canvas, Rect(60, 286, 960, 140));
  const char* captions[] = {"用时", "块数", "手速"};
  ui::Text** values[] = {&h.time, &h.score, &h.cps};
  const char* names[] = {"topRightTimeText", "topRightScoreText", "topRightCpsText"};
  for (int i = 0; i < 3; ++i) {
    const float x = 320.f * static_cast<float>(i);
    Label(std::string(names[i]) + "Caption", hud, Rect(x, 0, 320, 44), captions[i], 30, kInkGrey);
    *values[i] = Label(names[i], hud, Rect(x, 50, 320, 80), "", i == 2 ? 48 : 56, kInk);
    if (i > 0) Panel("Divider", hud, Rect(x - 1, 14, 2, 112), kRule);
  }
  Panel("Rule", canvas, Rect(60, 452, 960, 3), kInkSoft);
  return h;
}

GridController* BuildGrid(GameObject* canvas) {
  constexpr Rect area = kGridArea;
  constexpr float border = kGridBorder;
  // The frame shows through the gaps between the tiles as thin ink lines.
  Panel("GridFrame", canvas, Rect(area.x - border, area.y - border, area.width + 2 * border, area.height + 2 * border),
        kGridGap);
  GameObject* go = Box("Grid", canvas, area);
  auto* grid = go->AddComponent<GridController>();
  grid->Grid_Template = GridTileTemplate();
  grid->horizontalSpacing = 8;
  grid->verticalSpacing = 8;
  Label("Hint", canvas, Rect(60, 1856, 960, 44), "点最下一行的黑块 · 误触白块即止", 28, kInkGrey);
  return grid;
}

GameSettlement* BuildSettlement(GameObject* canvas) {
  GameObject* panel = Stretch("GameSettlement", canvas);
  auto* s = panel->AddComponent<GameSettlement>();
  // The veil covers the grid only: the header with the run's last readings and the back button
  // stay in view above the card.
  Panel("Veil", panel, Rect(0, 470, 1080, 1450), kScrim, true);

  constexpr Rect card(90, 560, 900, 1200);
  Panel("CardEdge", panel, Rect(card.x - 4, card.y - 4, card.width + 8, card.height + 8), kGridGap);
  GameObject* c = Panel("Card", panel, card, kCard)->gameObject();

  s->topRightTimeText = Label("topRightTimeText", c, Rect(64, 60, 500, 50), "一局终了", 34, kInkGrey,
                              ui::TextAnchor::MiddleLeft);
  ui::Image* seal = Panel("Seal", c, Rect(740, 44, 110, 110), Color::white());
  seal->sprite = theme::SealSprite();
  s->topRightScoreText = Label("topRightScoreText", seal->gameObject(), Rect(0, 0, 110, 110), "结算", 40, kPaper);

  s->centerStatusTitleText = Label("centerStatusTitleText", c, Rect(0, 160, 900, 230), "", 190, kInk);
  s->failureReasonText = Label("failureReasonText", c, Rect(0, 404, 900, 50), "本局手速", 34, kInkGrey);
  s->centerCpsText = Label("centerCpsText", c, Rect(0, 456, 900, 110), "", 84, kInk);
  s->topRightCpsText = Label("topRightCpsText", c, Rect(0, 568, 900, 44), "每分钟点中黑块之数", 28, kInkGrey);
  Panel("Rule", c, Rect(120, 646, 660, 2), kRule);

  Panel("QuoteWash", c, Rect(80, 690, 740, 300), kQuoteWash);
  Panel("QuoteMark", c, Rect(80, 690, 8, 300), kSeal);
  ui::Text* quote = Label("quoteText", c, Rect(124, 710, 660, 260), "", 42, kInkSoft);
  quote->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  quote->lineSpacing = 1.3f;
  s->quoteText = quote;

  ui::Text* hint = nullptr;
  ui::Button* home = TextButton("ReturnButton", c, Rect(210, 1046, 480, 110), "返回大厅", 46, kInk, kPaper, &hint);
  home->colors.pressedColor = Color::FromRGBA8(150, 150, 150);
  home->onClick.AddListener([] {
    if (Global::加载主场景) Global::加载主场景();
  });
  s->bottomReturnHintText = hint;
  home->gameObject()->AddComponent<ArmWhenShown>()->button = engine::Ref<ui::Button>(home);

  panel->SetActive(false);  // hidden until the run ends
  return s;
}

// The rice paper shows only around the grid, so it is laid in four strips cut from the one sheet
// rather than under the whole screen: a software-drawn frame then scales far fewer textured pixels.
void LayPaper(GameObject* canvas) {
  const std::shared_ptr<engine::render::Sprite> sheet = theme::PaperSprite();
  const float kx = sheet->rect.width / 1080.f, ky = sheet->rect.height / 1920.f;
  const Rect strips[] = {
      Rect(0, 0, 1080, kGridArea.y - kGridBorder),
      Rect(0, kGridArea.y - kGridBorder, kGridArea.x - kGridBorder, kGridArea.height + 2 * kGridBorder),
      Rect(kGridArea.xMax() + kGridBorder, kGridArea.y - kGridBorder, 1080 - kGridArea.xMax() - kGridBorder,
           kGridArea.height + 2 * kGridBorder),
      Rect(0, kGridArea.yMax() + kGridBorder, 1080, 1920 - kGridArea.yMax() - kGridBorder),
  };
  GameObject* paper = Stretch("Paper", canvas);
  for (const Rect& r : strips) {
    auto piece = std::make_shared<engine::render::Sprite>(*sheet);
    piece->rect = Rect(sheet->rect.x + r.x * kx, sheet->rect.y + r.y * ky, r.width * kx, r.height * ky);
    Panel("Strip", paper, r, Color::white())->sprite = std::move(piece);
  }
}

}  // namespace

engine::Template GridTileTemplate() {
  return engine::Template([](GameObject* parent) {
    GameObject* go = ui::CreateUIObject("Grid", parent);
    auto* img = go->AddComponent<ui::Image>();
    img->color = Color::white();
    auto* button = go->AddComponent<ui::Button>();
    // The tile's own colour is the whole message: no tint may grey a white tile or lighten a black one.
    button->transition = ui::Selectable::Transition::None;
    auto* tile = go->AddComponent<Grid>();
    tile->Image = engine::Ref<ui::Image>(img);
    tile->Button = engine::Ref<ui::Button>(button);
    return go;
  });
}

void BuildGameScene() {
  ui::Canvas* canvas = ui::CreateCanvas("Canvas", {1080, 1920}, 0.5f);
  // The global object brings the event system; a scene started on its own brings its own.
  if (!ui::EventSystem::CurrentOrNull()) ui::CreateEventSystem();
  GameObject* root = canvas->gameObject();
  LayPaper(root);

  const Header header = BuildHeader(root);
  BuildGrid(root);
  GameSettlement* settlement = BuildSettlement(root);

  auto* process = GameObject::Create("GameProcess")->AddComponent<GameProcess>();
  process->topRightCpsText = engine::Ref<ui::Text>(header.cps);
  process->topRightTimeText = engine::Ref<ui::Text>(header.time);
  process->topRightScoreText = engine::Ref<ui::Text>(header.score);
  process->GameSettlement = engine::Ref<GameSettlement>(settlement);
  process->Title = engine::Ref<ui::Text>(header.title);
  process->Subtitle = engine::Ref<ui::Text>(header.subtitle);

  auto* controller = GameObject::Create("GameScene")->AddComponent<GameScene>();
  controller->SceneType = SceneType::游戏界面;
  controller->UICanvas = engine::Ref<ui::Canvas>(canvas);
  controller->返回按钮 = engine::Ref<ui::Button>(header.back);
}

}  // namespace scenes
