// Frame cost of the toolkit scene with 50 border markers on moving things and 20 chat bubbles
// alive, headless, in microseconds per frame (the Time column): the update alone, the update with
// the frame's draw list, and with the draw list rendered offscreen at 1080 × 1920.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Frame.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Font.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/ToolkitSceneLayout.h"
#include "game/shell/GameDataSystem.h"
#include "game/ui/ChatBubble.h"

namespace {

constexpr int kMarkers = 50;
constexpr int kBubbles = 20;

struct BusyToolkit {
  std::unique_ptr<engine::World> world;

  bool Start(std::string* error) {
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::Set(1080, 1920);
    if (!engine::text::Font::Default() && !engine::text::Font::InitDefault(error)) return false;
    scenes::RegisterAll();
    engine::SceneManager::Register("ToolkitBench", [] {
      // As in a development build: the overlays are there.
      engine::GameObject::Create("Config")->AddComponent<GameDataSystem>()->BasicConfig->打包环境 = 打包环境::开发;
      scenes::BuildToolkitSceneLayout({kMarkers, kBubbles, 0});
    });
    world = std::make_unique<engine::World>();
    if (!world->LoadSceneNow("ToolkitBench")) return false;
    // Long enough for every bubble to be made, sized and faded in.
    for (int i = 0; i < 90; ++i) world->Step(1.0f / 60);
    return Bubbles() >= kBubbles;
  }
  int Bubbles() const {
    int n = 0;
    for (auto& root : engine::SceneManager::GetActiveScene()->roots())
      n += static_cast<int>(root->GetComponentsInChildren<ChatBubble>().size());
    return n;
  }
  ~BusyToolkit() {
    if (world) world->Shutdown();
  }
};

void BM_ToolkitFrame_Update(benchmark::State& state) {
  BusyToolkit scene;
  std::string err;
  if (!scene.Start(&err)) {
    state.SkipWithError(("the toolkit scene did not fill up: " + err).c_str());
    return;
  }
  for (auto _ : state) scene.world->Step(1.0f / 60);
  state.counters["bubbles"] = scene.Bubbles();
}
BENCHMARK(BM_ToolkitFrame_Update)->Unit(benchmark::kMicrosecond);

void BM_ToolkitFrame_UpdateAndDrawList(benchmark::State& state) {
  BusyToolkit scene;
  std::string err;
  if (!scene.Start(&err)) {
    state.SkipWithError(("the toolkit scene did not fill up: " + err).c_str());
    return;
  }
  engine::render::DrawList list;
  for (auto _ : state) {
    scene.world->Step(1.0f / 60);
    list.Clear();
    app::BuildDrawList(list);
  }
  state.counters["draw_commands"] = static_cast<double>(list.size());
  state.counters["bubbles"] = scene.Bubbles();
}
BENCHMARK(BM_ToolkitFrame_UpdateAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_ToolkitFrame_UpdateAndRender(benchmark::State& state) {
  BusyToolkit scene;
  std::string err;
  auto renderer = engine::render::OffscreenRenderer::Create(1080, 1920, &err);
  if (!renderer || !scene.Start(&err)) {
    state.SkipWithError(("no renderer, or the toolkit scene did not fill up: " + err).c_str());
    return;
  }
  engine::render::DrawList list;
  for (auto _ : state) {
    scene.world->Step(1.0f / 60);
    list.Clear();
    app::BuildDrawList(list);
    renderer->Render(list);
  }
  state.counters["draw_commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ToolkitFrame_UpdateAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
