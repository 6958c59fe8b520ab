/*
 * Builds the lobby: a paper background, the title texts and three mode buttons, each with its best
 * saved record. A tap goes to StartRun, which writes the mode and its target into static fields of
 * GameProcess and then asks Global for the game scene; the fields carry the choice over, so they
 * are written before the load. The record texts are read once, during the build.
 */
#include "scenes/LobbyScene.h"

#include <fmt/format.h>

#include "audio/AudioFile.h"
#include "data/PlayersDataController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "gameplay/GameProcess.h"
#include "scenes/Theme.h"
#include "shell/Global.h"
#include "shell/SceneSystem.h"

namespace scenes {
namespace ui = engine::ui;
using engine::GameObject;
using engine::Vec2;

namespace {

// Null when there is no controller, no save data or no entry for the mode. The pointer leads into
// the save's own list, so use it at once and do not keep it.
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
  // 道 has a fixed number of tiles, so its record is a time; the other modes are measured in tiles.
  switch (mode) {
    case 游戏mode::道: return fmt::format("最佳 {:.2f}s", r->时间);
    case 游戏mode::空: return fmt::format("最佳 {} 块", r->块数);
    default: return fmt::format("最佳 {} 块", r->块数);
  }
}

void StartRun(游戏mode mode, int32_t tiles, float seconds) {
  AudioUI::通用按钮点击音效();
  GameProcess::游戏mode = mode;
  // Only the target for the chosen mode is written and the other argument is dropped, so a 悟 run
  // leaves 目标块数 as it was.
  if (mode == 游戏mode::悟) GameProcess::目标时间 = seconds;
  else GameProcess::目标块数 = tiles;
  Global::加载游戏场景();
}

// One mode: an ink block with the mode's word, its rule and the best record beneath.
void AddModeButton(GameObject* parent, const char* name, 游戏mode mode, const std::string& rule, float y,
                   std::function<void()> onClick) {
  GameObject* go = ui::CreateUIObject(name, parent);
  auto* rt = ui::RectOf(go);
  rt->sizeDelta = {760, 250};
  rt->SetAnchoredPosition({0, y});
  auto* face = go->AddComponent<ui::Image>();
  face->color = theme::kInk;
  auto* button = go->AddComponent<ui::Button>();
  button->onClick.AddListener(std::move(onClick));
  theme::AddText(go, "Word", engine::EnumName(mode), 150, theme::kPaper, {-250, 0}, {220, 220});
  theme::AddText(go, "Rule", rule, 46, theme::kPaper, {110, 38}, {460, 70}, ui::TextAnchor::MiddleLeft);
  theme::AddText(go, "Best", BestText(mode), 36, theme::kInkFaint, {110, -42}, {460, 60}, ui::TextAnchor::MiddleLeft);
}

// The lobby's scene controller: its canvas becomes the global one and the lobby music starts.
class LobbyController : public SceneSystem<LobbyController> {};

}  // namespace

void BuildLobbyScene() {
  ui::Canvas* canvas = ui::CreateCanvas("Canvas", {1080, 1920}, 0.5f);
  GameObject* root = canvas->gameObject();
  root->AddComponent<LobbyController>()->SceneType = SceneType::主界面;
  GameObject* bg = ui::CreateUIObject("Background", root);
  ui::RectOf(bg)->StretchToParent();
  auto* paper = bg->AddComponent<ui::Image>();
  paper->sprite = theme::PaperSprite();
  paper->raycastTarget = false;

  theme::AddText(root, "Title", "道 · 空 · 悟", 110, theme::kInk, {0, 640}, {1000, 160});
  theme::AddText(root, "Motto", "择一而行", 48, theme::kInkSoft, {0, 520}, {1000, 80});

  // The 30 repeats the 三十块 of the rule text, as 8.0f repeats 八秒 below; change number and text
  // together.
  AddModeButton(root, "道", 游戏mode::道, "三十块，速者居先", 260, [] { StartRun(游戏mode::道, 30, 0); });
  AddModeButton(root, "空", 游戏mode::空, "无穷之行，一失即止", -40, [] {
    // Looked up at the tap, not during the build, so the target follows the save as it then
    // stands; without save data it is 0.
    auto* c = PlayersDataController::Instance();
    StartRun(游戏mode::空, c && c->PlayersSaveData ? c->PlayersSaveData->上次的空记录块数() : 0, 0);
  });
  AddModeButton(root, "悟", 游戏mode::悟, "八秒之内，多点见功", -340, [] { StartRun(游戏mode::悟, 0, 8.0f); });

  theme::AddText(root, "Rule", "四列五行，每行一黑，点黑勿白", 36, theme::kInkFaint, {0, -700}, {1000, 70});
}

}  // namespace scenes
