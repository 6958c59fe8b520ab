#include "game/scenes/GameSceneLayout.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiTweens.h"
#include "game/data/DesktopSettings.h"
#include "game/gameplay/GameKeys.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/Ghost.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/gameplay/RunReplay.h"
#include "game/gameplay/TapFeedback.h"
#include "game/gameplay/TapsPlot.h"
#include "game/scenes/GameSceneRunKind.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Theme.h"
#include "game/shell/Global.h"
#include "game/ui/EffectManager.h"
#include "game/ui/UIPlatform.h"
#include "game/util/ComponentExtensions.h"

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
constexpr Color kInkGrey = theme::kInkQuiet;
constexpr Color kGridGap = Color::FromHex(0x3C3833);
constexpr Color kRule = theme::kRule;
constexpr Color kSeal = theme::kVermilion;
constexpr Color kButtonWash = theme::kButtonWash;
constexpr Color kScrim = theme::kScrim;
// The wrong tile's mark: a red that holds its own on the veil, opaque, so it costs one plain fill.
constexpr Color kMiss{0.84f, 0.12f, 0.09f, 1.0f};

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

// Beside the tile count's caption, faint: how far the mode's best run was at this moment.
void BuildGhost(GameObject* hud) {
  GameObject* mark = Box("GhostMark", hud, Rect(548, 6, 92, 34));
  Label("GhostCaption", mark, Rect(0, 0, 34, 34), "影", 26, kInkGrey);
  ui::Text* count = Label("Ghost", mark, Rect(36, 0, 56, 34), "0", 26, kInkGrey, ui::TextAnchor::MiddleLeft);
  // On the HUD, which always wakes: the mark itself rests hidden until there is a ghost to show.
  auto* ghost = hud->AddComponent<Ghost>();
  ghost->count = engine::Ref<ui::Text>(count);
  ghost->mark = engine::Ref<GameObject>(mark);
  mark->SetActive(false);
}

// A replay's mark at the header's right, its speed beside the word, and a cover over the grid
// that takes the player's taps (the replay's own go to the tiles directly).
RunReplay* BuildReplay(GameObject* canvas, GridController* grid) {
  GameObject* mark = Box("Replay", canvas, Rect(780, 60, 260, 84));
  ui::Image* seal = Panel("ReplayMark", mark, Rect(0, 0, 130, 84), kSeal);
  Label("Text", seal->gameObject(), Rect(0, 0, 130, 84), "回放", 40, kPaper);
  ui::Text* speed = Label("ReplaySpeed", mark, Rect(140, 0, 120, 84), "×1", 36, kInk, ui::TextAnchor::MiddleLeft);
  GameObject* cover = Panel("ReplayCover", canvas, kGridArea, Color(0, 0, 0, 0), true)->gameObject();
  auto* replay = mark->AddComponent<RunReplay>();
  replay->grid = engine::Ref<GridController>(grid);
  replay->mark = engine::Ref<GameObject>(mark);
  replay->speedText = engine::Ref<ui::Text>(speed);
  replay->cover = engine::Ref<GameObject>(cover);
  cover->SetActive(false);
  return replay;
}

Header BuildHeader(GameObject* canvas) {
  Header h;
  h.back = TextButton("BackButton", canvas, Rect(40, 60, 180, 84), "‹ 返回", 38, kButtonWash, kInk);
  // An effect button, as every button of the lobby: pivoted in its middle, so it grows under the
  // mouse and punches about its centre; the rectangle stays where it was.
  ui::RectTransform* backRect = ui::RectOf(h.back);
  backRect->pivot = {0.5f, 0.5f};
  backRect->SetAnchoredPosition({40 + 180 / 2.f, -(60 + 84 / 2.f)});
  h.back->gameObject()->AddComponent<BtnEffectManager>();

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
  BuildGhost(hud);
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
  // At a desktop the keys are named too: the player's own where they chose them.
  std::string keys;
  for (const std::string& lane : DesktopSettings::Current().lanes)
    keys += (keys.empty() ? "" : " ") + engine::KeyName(engine::KeyFromName(lane));
  Label("Hint", canvas, Rect(60, 1856, 960, 44),
        PhoneBuild() ? "点最下一行的黑块 · 误触白块即止" : "点最下一行的黑块 · 误触白块即止 · 键盘 " + keys, 28,
        kInkGrey);
  return grid;
}

// Over the bottom row, in a rectangle of the grid's own size and place: each lane's key, faint
// enough to leave the tile's colour the message, grey enough to be read on black and on white.
// Hidden until a lane key is used.
std::vector<engine::Ref<ui::Text>> LaneLetters(GameObject* layer, const GridController* grid) {
  // The one grey at 4.5:1 against both black and white.
  constexpr Color kLetter = Color::FromHex(0x767676);
  const float gapX = grid->horizontalSpacing, gapY = grid->verticalSpacing;
  const float w = (kGridArea.width - gapX * static_cast<float>(grid->columns - 1)) / static_cast<float>(grid->columns);
  const float h = (kGridArea.height - gapY * static_cast<float>(grid->rows - 1)) / static_cast<float>(grid->rows);
  const float bottom = (h + gapY) * static_cast<float>(grid->rows - 1);
  std::vector<engine::Ref<ui::Text>> letters;
  for (int col = 0; col < grid->columns; ++col) {
    ui::Text* t = Label("LaneKey" + std::to_string(col), layer,
                        Rect((w + gapX) * static_cast<float>(col), bottom + h - 64, w, 56), "", 36, kLetter);
    t->gameObject()->SetActive(false);
    letters.emplace_back(t);
  }
  return letters;
}

// The card comes up into its place and out of the veil, a short movement; the miss mark above
// the grid stays in view all the while.
class EnterWithMove : public engine::Component {
 public:
  float rise = 48;
  float duration = 0.24f;

  void OnEnable() override {
    ui::RectTransform* rt = ui::RectOf(this);
    auto* group = GetComponent<ui::CanvasGroup>();
    if (!rt || !group) return;
    if (!placed_) {
      rest_ = rt->anchoredPosition();
      placed_ = true;
    }
    engine::KillTweens(rt);
    engine::KillTweens(group);
    // With calm motion the card fades in at its place.
    rt->SetAnchoredPosition({rest_.x, rest_.y - (UIPlatform::IsReducedMotion() ? 0 : rise)});
    group->alpha = 0;
    engine::TweenAnchorPos(rt, rest_, duration).SetEase(engine::Ease::OutCubic);
    engine::TweenFade(group, 1, duration).SetEase(engine::Ease::OutQuad);
  }

 private:
  Vec2 rest_{};
  bool placed_ = false;
};

struct Settlement {
  GameSettlement* panel = nullptr;
  ui::Button* again = nullptr;
  GameObject* card = nullptr;
  ui::Text* plotCaption = nullptr;
  ui::Text* plotPeak = nullptr;
  TapsPlot* plot = nullptr;
};

Settlement BuildSettlement(GameObject* canvas) {
  GameObject* panel = kit::Stretch("GameSettlement", canvas);
  auto* s = panel->AddComponent<GameSettlement>();
  // The veil covers the grid only: the header with the run's last readings and the back button
  // stay in view above the card.
  Panel("Veil", panel, Rect(0, 470, 1080, 1450), kScrim, true);

  // The card ends above the bottom row, so the tile that ended the run stays in sight under it.
  constexpr Rect card(90, 480, 900, 1080);
  GameObject* c = Panel("Card", panel, card, kCard)->gameObject();
  c->AddComponent<ui::CanvasGroup>();
  c->AddComponent<EnterWithMove>();
  // The ink edge just outside the card belongs to it, so it comes up with the card.
  GameObject* edge = ui::CreateUIObject("CardEdge", c);
  ui::RectOf(edge)->StretchToParent();
  ui::RectOf(edge)->sizeDelta = {8, 8};
  kit::EdgeFrame(edge, 4, kGridGap);

  s->topRightTimeText = Label("topRightTimeText", c, Rect(64, 40, 500, 50), "一局终了", 34, kInkGrey,
                              ui::TextAnchor::MiddleLeft);
  ui::Image* seal = kit::Seal(c, Rect(760, 28, 100, 100));
  s->topRightScoreText = Label("topRightScoreText", seal->gameObject(), Rect(0, 0, 100, 100), "结算", 36, kPaper);

  s->centerStatusTitleText = Label("centerStatusTitleText", c, Rect(0, 112, 900, 170), "", 140, kInk);
  // A lost run's verdict in the seal's red, one of the game's own inks.
  s->lostColor = theme::kSealInk;
  s->failureReasonText = Label("failureReasonText", c, Rect(0, 288, 900, 36), "本局手速", 28, kInkGrey);
  s->centerCpsText = Label("centerCpsText", c, Rect(0, 326, 900, 80), "", 64, kInk);
  s->topRightCpsText = Label("topRightCpsText", c, Rect(0, 406, 900, 34), "每分钟点中黑块之数", 24, kInkGrey);
  kit::RuleLine(c, Rect(120, 458, 660, 2), kRule);

  s->bestRecordText = Label("bestRecordText", c, Rect(0, 472, 900, 44), "", 32, kInkSoft);
  ui::Image* stamp = Panel("NewRecord", c, Rect(650, 474, 124, 40), kSeal);
  Label("Text", stamp->gameObject(), Rect(0, 0, 124, 40), "新纪录", 26, kPaper);
  stamp->gameObject()->SetActive(false);
  s->newRecordMark = engine::Ref<GameObject>(stamp->gameObject());

  // The plot leaves the right of its row to the run's rhythm (GameSceneRunKind).
  ui::Text* caption = Label("TapsPlotCaption", c, Rect(90, 530, 240, 30), "每秒点中", 24, kInkGrey,
                            ui::TextAnchor::MiddleLeft);
  ui::Text* peak = Label("TapsPlotPeak", c, Rect(330, 530, 240, 30), "", 24, kInkGrey, ui::TextAnchor::MiddleRight);
  auto* plot = Box("TapsPlot", c, Rect(90, 566, 480, 100))->AddComponent<TapsPlot>();
  plot->barColor = kInkSoft;
  plot->peakColor = kSeal;
  plot->peakText = engine::Ref<ui::Text>(peak);
  s->tapsPlot = engine::Ref<TapsPlot>(plot);
  kit::RuleLine(c, Rect(90, 667, 720, 2), kInkGrey);

  Panel("QuoteWash", c, Rect(80, 690, 740, 196), kQuoteWash);
  Panel("QuoteMark", c, Rect(80, 690, 8, 196), kSeal);
  ui::Text* quote = Label("quoteText", c, Rect(124, 700, 660, 176), "", 42, kInkSoft);
  quote->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  quote->lineSpacing = 1.3f;
  s->quoteText = quote;

  ui::Button* again = TextButton("AgainButton", c, Rect(90, 916, 345, 100), "再来一局", 42, kInk, kPaper);
  again->colors.pressedColor = Color::FromRGBA8(150, 150, 150);
  engine::Ref<GameSettlement> self(s);
  again->onClick.AddListener([self] {
    if (self) self->再来一局();
  });
  again->gameObject()->AddComponent<ArmWhenShown>()->button = engine::Ref<ui::Button>(again);

  ui::Text* hint = nullptr;
  ui::Button* home = TextButton("ReturnButton", c, Rect(465, 916, 345, 100), "返回大厅", 42, kButtonWash, kInk, &hint);
  home->onClick.AddListener([] {
    if (Global::加载主场景) Global::加载主场景();
  });
  s->bottomReturnHintText = hint;
  home->gameObject()->AddComponent<ArmWhenShown>()->button = engine::Ref<ui::Button>(home);

  panel->SetActive(false);  // hidden until the run ends
  return {s, again, c, caption, peak, plot};
}

// Over the grid, in a rectangle of its own size and place: the flash of each column under the
// settlement, and the miss mark above it.
TapFeedback* BuildTapFeedback(GridController* grid, GameObject* flashLayer, GameObject* markLayer) {
  auto* feedback = flashLayer->AddComponent<TapFeedback>();
  feedback->grid = engine::Ref<GridController>(grid);
  for (int col = 0; col < grid->columns; ++col) {
    GameObject* flash = ui::CreateUIObject("TapFlash" + std::to_string(col), flashLayer);
    flash->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false;
    // A ring, so the tile's own colour, and the black tile that may just have come down into it,
    // show through at once.
    kit::EdgeFrame(flash, 16, kInkGrey);
    flash->SetActive(false);
    feedback->flashes.emplace_back(flash);
  }
  GameObject* mark = ui::CreateUIObject("MissMark", markLayer);
  kit::Fill(mark, kMiss);
  mark->SetActive(false);
  feedback->missMark = engine::Ref<GameObject>(mark);
  return feedback;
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
    // A tap lands as the finger or the mouse button goes down, as a key does: at ten taps a
    // second the wait for the release is felt. The click path is the same, so the grid's rules hold.
    button->clickOnPress = true;
    auto* tile = go->AddComponent<Grid>();
    tile->Image = engine::Ref<ui::Image>(img);
    tile->Button = engine::Ref<ui::Button>(button);
    return go;
  });
}

void BuildGameSceneLayout() {
  ui::Canvas* canvas = kit::ScreenCanvas("Canvas");
  // The global object brings the event system; a scene started on its own brings its own.
  if (!ui::EventSystem::CurrentOrNull()) ui::CreateEventSystem();
  GameObject* root = canvas->gameObject();
  // The rice paper shows only around the grid: a software-drawn frame then scales far fewer
  // textured pixels than a sheet under the whole screen.
  GameObject* paper = kit::PaperAround(
      root, Rect(kGridArea.x - kGridBorder, kGridArea.y - kGridBorder, kGridArea.width + 2 * kGridBorder,
                 kGridArea.height + 2 * kGridBorder));

  const Header header = BuildHeader(root);
  GridController* grid = BuildGrid(root);
  kit::HoleFollows(paper, root->FindChild("GridFrame"));
  GameObject* laneKeys = Box("LaneKeys", root, kGridArea);
  GameObject* flashes = Box("TapFlashes", root, kGridArea);
  RunReplay* replay = BuildReplay(root, grid);
  const Settlement settled = BuildSettlement(root);
  replay->againButton = engine::Ref<GameObject>(settled.again->gameObject());
  GameSettlement* settlement = settled.panel;
  GameObject* marks = Box("GridMarks", root, kGridArea);
  TapFeedback* feedback = BuildTapFeedback(grid, flashes, marks);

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
  controller->返回按钮 = engine::Ref<BtnEffectManager>(header.back->GetComponent<BtnEffectManager>());

  auto* keys = controller->gameObject()->AddComponent<GameKeys>();
  keys->grid = engine::Ref<GridController>(grid);
  keys->返回按钮 = engine::Ref<ui::Button>(header.back);
  keys->againButton = engine::Ref<ui::Button>(settled.again);
  keys->laneLetters = LaneLetters(laneKeys, grid);

  BuildRunKindParts({root, settled.card, settled.plotCaption, settled.plotPeak, settled.plot, grid, settlement,
                     feedback, controller->gameObject()});
}

}  // namespace scenes
