#include "scenes/StartScene.h"

#include "audio/AudioFile.h"
#include "audio/GameAudio.h"
#include "data/ListenController.h"
#include "data/PlayersDataController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/Theme.h"
#include "shell/GameDataSystem.h"
#include "shell/Global.h"
#include "shell/LoadPlane.h"

namespace scenes {
namespace ui = engine::ui;
using engine::GameObject;
using engine::Vec2;

namespace {

// The services every scene relies on, on the one object that survives scene changes.
void BuildGlobal() {
  GameObject* go = GameObject::Create("Global");
  auto* global = go->AddComponent<Global>();
  go->AddComponent<GameDataSystem>();
  global->LoadPlane = go->AddComponent<LoadPlane>();
  // The records load first: the audio system reads its volumes from the settings.
  go->AddComponent<PlayersDataController>();
  go->AddComponent<ListenController>();
  ui::CreateEventSystem("EventSystem", go);
  CreateGameAudioSystem(go);
}

// Holds the title a moment with the first screen's music, then hands over to the lobby.
class TitleHold : public engine::Component {
 public:
  void Start() override {
    AudioMusic::播放登录界面音乐();
    StartRoutine(Hold());
  }

 private:
  static engine::Routine Hold() {
    co_await engine::Seconds{2.5};
    Global::加载主场景();
  }
};

void BuildTitle() {
  ui::Canvas* canvas = ui::CreateCanvas("Canvas", {1080, 1920}, 0.5f);
  GameObject* root = canvas->gameObject();
  root->AddComponent<TitleHold>();

  GameObject* bg = ui::CreateUIObject("Background", root);
  ui::RectOf(bg)->StretchToParent();
  auto* paper = bg->AddComponent<ui::Image>();
  paper->sprite = theme::PaperSprite();
  paper->raycastTarget = false;

  // Title set vertically, as on a hanging scroll, with the seal beside it.
  theme::AddText(root, "Title", "道\n空\n悟", 220, theme::kInk, {0, 180}, {320, 900})->lineSpacing = 1.05f;
  GameObject* seal = ui::CreateUIObject("Seal", root);
  ui::RectOf(seal)->sizeDelta = {132, 132};
  ui::RectOf(seal)->SetAnchoredPosition({190, -250});
  auto* sealImage = seal->AddComponent<ui::Image>();
  sealImage->sprite = theme::SealSprite();
  sealImage->raycastTarget = false;
  theme::AddText(seal, "Mark", "黑\n白", 44, theme::kPaper, {0, 0}, {132, 132})->lineSpacing = 0.85f;

  theme::AddText(root, "Motto", "行满则至 · 一失即止 · 悟在刹那", 44, theme::kInkSoft, {0, -520}, {1000, 80});
  theme::AddText(root, "Rule", "四列五行，每行一黑，点黑勿白", 36, theme::kInkFaint, {0, -600}, {1000, 70});
}

}  // namespace

void BuildStartScene() {
  BuildGlobal();
  BuildTitle();
}

}  // namespace scenes
