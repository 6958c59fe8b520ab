/*
 * Builds the lobby canvas with its titles and three mode cards, and turns a tap on a card into a
 * run. While a card is built, its best record is read from the player's saved data through
 * BestText and BestOf. A tap goes to StartRun, which hands the mode and its goal to the game scene
 * through GameProcess's static fields.
 */
#include "scenes/MainSceneLayout.h"

#include <fmt/format.h>

#include "audio/AudioFile.h"
#include "data/PlayersDataController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "gameplay/GameProcess.h"
#include "lobby/MainScene.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "shell/Global.h"

namespace scenes {
namespace ui = engine::ui;
using engine::GameObject;
using engine::Rect;

namespace {

// Returns the first record stored for the mode, or null when the controller, its save data or such
// a record is absent. The pointer refers into the saved list, so use it at once and do not keep
// it.
const GameRecord* BestOf(游戏mode mode) {
  auto* c = PlayersDataController::Instance();
  if (!c || !c->PlayersSaveData) return nullptr;
  for (const auto& r : c->PlayersSaveData->最佳游戏记录)
    if (r.mode == mode) return &r;
  return nullptr;
}

std::string BestText(游戏mode mode) {
  const GameRecord* r = BestOf(mode);
  if (!r) return "尚无记录";
  // A 道 record is shown as a time, so 12.3 reads "最佳 12.30s"; the other modes show a tile count.
  switch (mode) {
    case 游戏mode::道: return fmt::format("最佳 {:.2f}s", r->时间);
    case 游戏mode::空: return fmt::format("最佳 {} 块", r->块数);
    default: return fmt::format("最佳 {} 块", r->块数);
  }
}

void StartRun(游戏mode mode, int32_t tiles, float seconds) {
  AudioUI::通用按钮点击音效();
  GameProcess::游戏mode = mode;
  // Only the goal the mode uses is written; the other static keeps its earlier value. Both mode
  // and goal are set before the scene load is requested.
  if (mode == 游戏mode::悟) GameProcess::目标时间 = seconds;
  else GameProcess::目标块数 = tiles;
  Global::加载游戏场景();
}

// One mode: an ink block with the mode's word, its rule and the best record beneath.
void AddModeButton(GameObject* parent, const char* name, 游戏mode mode, const std::string& rule, float top,
                   std::function<void()> onClick) {
  // With top 575 the centre is 160 + 760 / 2 = 540 across and 575 + 250 / 2 = 700 down. Tops 300
  // apart leave gaps of 50 between cards.
  ui::Button* button = kit::Button(name, parent, Rect(160, top, 760, 250), theme::kInk);
  button->onClick.AddListener(std::move(onClick));
  GameObject* go = button->gameObject();
  kit::Label("Word", go, Rect(20, 15, 220, 220), engine::EnumName(mode), 150, theme::kPaper);
  kit::Label("Rule", go, Rect(260, 52, 460, 70), rule, 46, theme::kPaper, ui::TextAnchor::MiddleLeft);
  kit::Label("Best", go, Rect(260, 137, 460, 60), BestText(mode), 36, theme::kInkFaint, ui::TextAnchor::MiddleLeft);
}

}  // namespace

void BuildMainSceneLayout() {
  ui::Canvas* canvas = ui::CreateCanvas("Canvas", {1080, 1920}, 0.5f);
  GameObject* root = canvas->gameObject();
  root->AddComponent<MainScene>()->SceneType = SceneType::主界面;
  kit::PaperBackground(root);

  kit::Label("Title", root, Rect(40, 240, 1000, 160), "道 · 空 · 悟", 110, theme::kInk);
  kit::Label("Motto", root, Rect(40, 400, 1000, 80), "择一而行", 48, theme::kInkSoft);

  // The 道 card is centred at (540, 700): scripts and players alike find it there.
  AddModeButton(root, "道", 游戏mode::道, "三十块，速者居先", 575, [] { StartRun(游戏mode::道, 30, 0); });
  AddModeButton(root, "空", 游戏mode::空, "无穷之行，一失即止", 875, [] {
    auto* c = PlayersDataController::Instance();
    // The earlier tile count is read at the tap, not when the card is built, and falls back to 0
    // without save data.
    StartRun(游戏mode::空, c && c->PlayersSaveData ? c->PlayersSaveData->上次的空记录块数() : 0, 0);
  });
  AddModeButton(root, "悟", 游戏mode::悟, "八秒之内，多点见功", 1175, [] { StartRun(游戏mode::悟, 0, 8.0f); });

  kit::Label("Rule", root, Rect(40, 1625, 1000, 70), "四列五行，每行一黑，点黑勿白", 36, theme::kInkFaint);
}

}  // namespace scenes
