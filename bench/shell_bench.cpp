// What the shell costs a frame, in microseconds (the Time column), headless with drawing: the
// lobby with the loading panel hidden, with the panel's object gone altogether, and with the panel
// showing; the panel showing over an empty scene (its own drawing); and a frame in which a click
// opens a popup, which must be on screen when that frame ends.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Frame.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/scenes/Scenes.h"
#include "game/shell/Global.h"
#include "game/shell/LoadPlane.h"
#include "game/ui/PopTip.h"

namespace {

enum class Panel { Hidden, Removed, Showing };

struct Shell {
  std::unique_ptr<engine::render::OffscreenRenderer> renderer;
  std::unique_ptr<engine::World> world;
  engine::render::DrawList list;

  bool Start(const std::string& scene, std::string* err) {
    engine::Log::SetConsoleEnabled(false);
    if (!engine::text::Font::Default() && !engine::text::Font::InitDefault(err)) return false;
    engine::Screen::Set(1080, 1920);
    renderer = engine::render::OffscreenRenderer::Create(1080, 1920, err);
    if (!renderer) return false;
    scenes::RegisterAll();
    engine::SceneManager::Register("BenchEmpty", [] { engine::GameObject::Create("Nothing"); });
    world = std::make_unique<engine::World>();
    if (!world->LoadSceneNow("StartScene") || !world->LoadSceneNow(scene)) return false;
    for (int i = 0; i < 10; ++i) Frame();
    return true;
  }
  void Frame() {
    world->Step(1.0f / 60);
    list.Clear();
    app::BuildDrawList(list);
    renderer->Render(list);
  }
  ~Shell() {
    if (world) world->Shutdown();
  }
};

void Prepare(Shell& s, Panel panel) {
  engine::GameObject* go = LoadPlane::Instance()->gameObject();
  if (panel == Panel::Removed) engine::Destroy(go);
  if (panel == Panel::Showing) go->SetActive(true);  // shown as a load shows it, minus the load
  for (int i = 0; i < 5; ++i) s.Frame();
}

void BM_LobbyFrame(benchmark::State& state) {
  Shell s;
  std::string err;
  if (!s.Start("MainScene", &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  Prepare(s, static_cast<Panel>(state.range(0)));
  for (auto _ : state) s.Frame();
}
BENCHMARK(BM_LobbyFrame)
    ->ArgName("panel_hidden0_removed1_showing2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

void BM_PanelAloneFrame(benchmark::State& state) {
  Shell s;
  std::string err;
  if (!s.Start("BenchEmpty", &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  Prepare(s, static_cast<Panel>(state.range(0)));
  for (auto _ : state) s.Frame();
}
BENCHMARK(BM_PanelAloneFrame)->ArgName("panel_hidden0_showing2")->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// The click frame: the event system takes the click, the button asks for a popup, the popup's
// copy is made, laid out and drawn, all before the frame ends.
void BM_PopupOpensInTheFrameOfTheClick(benchmark::State& state) {
  Shell s;
  std::string err;
  if (!s.Start("MainScene", &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  engine::GameObject* canvas = Global::Instance()->UICanvas->gameObject();
  engine::GameObject* go = engine::ui::CreateUIObject("BenchOffer", canvas);
  engine::ui::RectOf(go)->sizeDelta = {200, 100};
  engine::ui::RectOf(go)->SetAnchoredPosition({0, -860});
  go->AddComponent<engine::ui::Image>();
  go->AddComponent<engine::ui::Button>()->onClick.AddListener([] { Global::弹窗("体力不足", "下一点体力还要一会儿"); });
  for (int i = 0; i < 3; ++i) s.Frame();
  const engine::Vec2 at = engine::ui::RectOf(go)->WorldRect().center();
  for (auto _ : state) {
    engine::Input::Current().QueueMouseButton(0, true, at);
    engine::Input::Current().QueueMouseButton(0, false, at);
    s.Frame();
    state.PauseTiming();
    PopTip* pop = canvas->GetComponentInChildren<PopTip>();
    if (!pop) {
      state.SkipWithError("no popup at the end of the click's frame");
      break;
    }
    pop->Close();
    s.world->Step(1.0f / 60);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PopupOpensInTheFrameOfTheClick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
