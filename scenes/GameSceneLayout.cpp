#include "scenes/GameSceneLayout.h"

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
#include "scenes/SceneKit.h"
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
using kit::Box;
using kit::Label;
using kit::Panel;
using kit::TextButton;

// Rice paper, ink and a seal's vermilion, as in the rest of the game.
constexpr Color kPaper = theme::kPaper;
constexpr Color kCard = theme::kCard;
constexpr Color kQuoteWash = Color::FromHex(0xEDE3CE);
constexpr Color kInk = theme::kInk;
constexpr Color kInkSoft = Color::FromHex(0x3A342E);
constexpr Color kInkGrey = Color::FromHex(0x6E655B);
constexpr Color kGridGap = Color::FromHex(0x3C3833);
constexpr Color kRule = theme::kRule;
constexpr Color kSeal = theme::kVermilion;
constexpr Color kButtonWash = theme::kButtonWash;
constexpr Color kScrim = theme::kScrim;

// The grid's rectangle and the ink frame around it.
constexpr Rect kGridArea(60, 500, 960, 1340);
constexpr float kGridBorder = 8;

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

  ui::Image* seal = kit::Seal(canvas, Rect(474, 44, 132, 132));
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
  kit::RuleLine(canvas, Rect(60, 452, 960, 3), kInkSoft);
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
  GameObject* panel = kit::Stretch("GameSettlement", canvas);
  auto* s = panel->AddComponent<GameSettlement>();
  // The veil covers the grid only: the header with the run's last readings and the back button
  // stay in view above the card.
  Panel("Veil", panel, Rect(0, 470, 1080, 1450), kScrim, true);

  constexpr Rect card(90, 560, 900, 1200);
  Panel("CardEdge", panel, Rect(card.x - 4, card.y - 4, card.width + 8, card.height + 8), kGridGap);
  GameObject* c = Panel("Card", panel, card, kCard)->gameObject();

  s->topRightTimeText = Label("topRightTimeText", c, Rect(64, 60, 500, 50), "一局终了", 34, kInkGrey,
                              ui::TextAnchor::MiddleLeft);
  ui::Image* seal = kit::Seal(c, Rect(740, 44, 110, 110));
  s->topRightScoreText = Label("topRightScoreText", seal->gameObject(), Rect(0, 0, 110, 110), "结算", 40, kPaper);

  s->centerStatusTitleText = Label("centerStatusTitleText", c, Rect(0, 160, 900, 230), "", 190, kInk);
  s->failureReasonText = Label("failureReasonText", c, Rect(0, 404, 900, 50), "本局手速", 34, kInkGrey);
  s->centerCpsText = Label("centerCpsText", c, Rect(0, 456, 900, 110), "", 84, kInk);
  s->topRightCpsText = Label("topRightCpsText", c, Rect(0, 568, 900, 44), "每分钟点中黑块之数", 28, kInkGrey);
  kit::RuleLine(c, Rect(120, 646, 660, 2), kRule);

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

void BuildGameSceneLayout() {
  ui::Canvas* canvas = ui::CreateCanvas("Canvas", {1080, 1920}, 0.5f);
  // The global object brings the event system; a scene started on its own brings its own.
  if (!ui::EventSystem::CurrentOrNull()) ui::CreateEventSystem();
  GameObject* root = canvas->gameObject();
  // The rice paper shows only around the grid: a software-drawn frame then scales far fewer
  // textured pixels than a sheet under the whole screen.
  kit::PaperAround(root, Rect(kGridArea.x - kGridBorder, kGridArea.y - kGridBorder, kGridArea.width + 2 * kGridBorder,
                              kGridArea.height + 2 * kGridBorder));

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
