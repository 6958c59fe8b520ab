#include "scenes/StartSceneLayout.h"

#include "audio/AudioFile.h"
#include "audio/GameAudio.h"
#include "data/ListenController.h"
#include "data/PlayersDataController.h"
#include "debug/WatchController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "scenes/ToolkitSceneLayout.h"
#include "shell/GameDataSystem.h"
#include "shell/Global.h"
#include "shell/LoadPlane.h"

namespace scenes {
namespace ui = engine::ui;
using engine::GameObject;
using engine::Rect;

namespace {

// The services every scene relies on, on the one object that survives scene changes.
void BuildGlobal() {
  GameObject* go = GameObject::Create("Global");
  auto* global = go->AddComponent<Global>();
  go->AddComponent<GameDataSystem>()->BasicConfig->打包环境 = ConfiguredBuildEnvironment();
  // Its own object: hiding the panel must never switch off what else lives on the global object.
  global->LoadPlane = GameObject::Create("LoadPlane", go)->AddComponent<LoadPlane>();
  // The records load first: the audio system reads its volumes from the settings.
  go->AddComponent<PlayersDataController>();
  go->AddComponent<ListenController>();
  ui::CreateEventSystem("EventSystem", go);
  // Watched fields are compared once a frame for as long as the game runs: the lobby's coins,
  // diamonds and energy stars follow the records through it.
  go->AddComponent<WatchController>();
  CreateGameAudioSystem(go);
  AddDevTools(go);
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
  kit::PaperBackground(root);

  // Title set vertically, as on a hanging scroll, with the seal beside it.
  kit::Label("Title", root, Rect(380, 330, 320, 900), "道\n空\n悟", 220, theme::kInk)->lineSpacing = 1.05f;
  ui::Image* seal = kit::Seal(root, Rect(664, 1144, 132, 132));
  kit::Label("Mark", seal->gameObject(), Rect(0, 0, 132, 132), "黑\n白", 44, theme::kPaper)->lineSpacing = 0.85f;

  kit::Label("Motto", root, Rect(40, 1440, 1000, 80), "行满则至 · 一失即止 · 悟在刹那", 44, theme::kInkSoft);
  kit::Label("Rule", root, Rect(40, 1525, 1000, 70), "四列五行，每行一黑，点黑勿白", 36, theme::kInkFaint);
}

}  // namespace

void BuildStartSceneLayout() {
  BuildGlobal();
  BuildTitle();
}

}  // namespace scenes
