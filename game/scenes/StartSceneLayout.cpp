#include "game/scenes/StartSceneLayout.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/ads/RewardAd.h"
#include "game/audio/GameAudio.h"
#include "game/data/ListenController.h"
#include "game/data/PlayersDataController.h"
#include "game/debug/WatchController.h"
#include "game/scenes/Art.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Theme.h"
#include "game/scenes/ToolkitSceneLayout.h"
#include "game/shell/ClientInfo.h"
#include "game/shell/GameDataSystem.h"
#include "game/shell/Global.h"
#include "game/shell/LoadPlane.h"
#include "game/shell/SafeArea.h"
#include "game/shell/StartScene.h"
#include "game/shell/TouchSystem.h"
#include "game/ui/Ellipsis.h"
#include "game/ui/TipController.h"

namespace scenes {
namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Rect;

namespace {

// Sorting of the global object's canvases over every scene's (which sort at 0): popups without a
// scene canvas, then the loading panel over them, then tips, which take no taps, over everything.
constexpr int kPopupLayerOrder = 10;
constexpr int kLoadPlaneOrder = 20;
constexpr int kTipsOrder = 30;

// A canvas nested in the global overlay that draws over the loading panel and takes no taps.
GameObject* Layer(const char* name, GameObject* parent) {
  GameObject* go = kit::Stretch(name, parent);
  auto* c = go->AddComponent<ui::Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = kTipsOrder;
  return go;
}

// The overlay of the global object: the popup layer, the stacked tips and the floating tips.
void BuildOverlay(GameObject* global, Global* g) {
  ui::Canvas* canvas = ui::CreateCanvas("UI", {1080, 1920}, 0.5f, global);
  canvas->sortingOrder = kPopupLayerOrder;
  GameObject* root = canvas->gameObject();
  g->popupLayer = kit::Stretch("Popups", root);

  GameObject* tips = Layer("Tips", root);
  GameObject* column = kit::Box("TipController", tips, Rect(40, 260, 1000, 700));
  auto* layout = column->AddComponent<ui::VerticalLayoutGroup>();
  layout->spacing = 18;
  layout->childAlignment = ui::TextAnchor::UpperCenter;
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  column->AddComponent<TipController>()->ColumnLayout = layout;
  Layer("High", root);
}

// The loading panel, an object of its own: hiding it leaves everything else on the global object
// running. Its backdrop takes every tap while it shows.
LoadPlane* BuildLoadPlane(GameObject* global) {
  ui::Canvas* canvas = ui::CreateCanvas("LoadPlane", {1080, 1920}, 0.5f, global);
  canvas->sortingOrder = kLoadPlaneOrder;
  GameObject* root = canvas->gameObject();
  auto* plane = root->AddComponent<LoadPlane>();
  kit::Fill(kit::Stretch("Backdrop", root), theme::kPaper, true);
  ui::Image* picture = kit::Fill(kit::Stretch("Image_加载图", root), Color::white());
  plane->Image_加载图 = picture;

  kit::Panel("Band", root, Rect(0, 1440, 1080, 300), Color{theme::kPaper.r, theme::kPaper.g, theme::kPaper.b, 0.82f});
  ui::Text* line = kit::Label("加载提示", root, Rect(60, 1490, 960, 90), "", 46, theme::kInk);
  auto* dots = line->gameObject()->AddComponent<Ellipsis>();
  dots->Text = line;
  plane->加载提示 = dots;

  GameObject* bar = kit::Box("加载进度条", root, Rect(190, 1630, 700, 18));
  kit::Fill(bar, theme::kRule);
  auto* slider = bar->AddComponent<ui::Slider>();
  slider->minValue = 0;
  slider->maxValue = 100;
  slider->wholeNumbers = true;
  slider->SetInteractable(false);
  slider->transition = ui::Selectable::Transition::None;
  GameObject* fill = kit::Stretch("Fill", bar);
  kit::Fill(fill, theme::kInk);
  slider->fillRect = ui::RectOf(fill);
  plane->加载进度条 = slider;
  return plane;
}

// Takes the pictures over from their painters on the second frame.
class PicturesHandOver : public engine::Component {
 public:
  void Update() override {
    if (++frames_ < 2) return;
    art::FinishPictures();
    SetEnabled(false);
  }

 private:
  int frames_ = 0;
};

// The configuration asset as the desktop build ships it.
std::shared_ptr<BasicConfig> ShippedConfig() {
  auto c = std::make_shared<BasicConfig>();
  c->游戏模式 = PhoneBuild() ? 游戏模式::手机模式 : 游戏模式::电脑模式;
  c->打包环境 = ConfiguredBuildEnvironment();
  c->Logo = {art::StudioSeal(), art::TitleSeal()};
  c->加载图片 = art::LoadingPictures();
  c->加载台词 = {"墨落纸上，黑白自分", "行满则至，欲速则不达", "一失即止，心静手自稳", "悟在刹那，莫随白去",
                 "四列五行，每行一黑"};
  return c;
}

// The services every scene relies on, on the one object that survives scene changes.
void BuildGlobal(const std::shared_ptr<BasicConfig>& config) {
  GameObject* go = GameObject::Create("Global");
  auto* global = go->AddComponent<Global>();
  go->AddComponent<GameDataSystem>()->BasicConfig = config;
  // The records load first: the audio system reads its volumes from the settings.
  go->AddComponent<PlayersDataController>();
  go->AddComponent<ListenController>();
  go->AddComponent<TouchSystem>();
  go->AddComponent<RewardAd>();
  ui::CreateEventSystem("EventSystem", go);
  // Watched fields are compared once a frame for as long as the game runs: the lobby's coins,
  // diamonds and energy stars follow the records through it.
  go->AddComponent<WatchController>();
  go->AddComponent<PicturesHandOver>();
  CreateGameAudioSystem(go);
  BuildOverlay(go, global);
  global->LoadPlane = BuildLoadPlane(go);
  AddDevTools(go);
}

// The splash, silent: the health notice every game here opens with, then the studio's seal and
// the game's own, then the lobby.
void BuildSplash(const BasicConfig& config) {
  ui::Canvas* canvas = ui::CreateCanvas("Canvas", {1080, 1920}, 0.5f);
  GameObject* root = canvas->gameObject();
  kit::PaperBackground(root);
  GameObject* safe = kit::Stretch("Safe", root);
  safe->AddComponent<SafeArea>();
  auto* splash = root->AddComponent<LoginScene>();

  GameObject* notice = kit::Box("Notice", safe, Rect(90, 640, 900, 640));
  splash->CanvasGroup = notice->AddComponent<ui::CanvasGroup>();
  kit::Label("Title", notice, Rect(0, 0, 900, 100), "健康游戏忠告", 64, theme::kInk);
  kit::RuleLine(notice, Rect(250, 126, 400, 3), theme::kRule);
  kit::Label("Text", notice, Rect(0, 170, 900, 420),
             "抵制不良游戏，拒绝盗版游戏。\n"
             "注意自我保护，谨防受骗上当。\n"
             "适度游戏益脑，沉迷游戏伤身。\n"
             "合理安排时间，享受健康生活。",
             44, theme::kInkSoft)
      ->lineSpacing = 1.5f;

  GameObject* logo = kit::Box("Logo", safe, Rect(330, 750, 420, 420));
  splash->LogoGroup = logo->AddComponent<ui::CanvasGroup>();
  splash->LogoGroup->alpha = 0;
  ui::Image* mark = kit::Fill(logo, Color::white());
  mark->preserveAspect = true;
  splash->Logos = config.Logo;
  if (!splash->Logos.empty()) mark->sprite = splash->Logos.front();

  ui::Text* client = kit::Label("ClientInfo", safe, Rect(40, 1840, 1000, 40), "", 26, theme::kInkQuiet);
  client->gameObject()->AddComponent<ClientInfo>()->text = client;
}

}  // namespace

void BuildStartSceneLayout() {
  const auto config = ShippedConfig();
  BuildGlobal(config);
  BuildSplash(*config);
}

}  // namespace scenes
