// The lobby at rest and the swipe selector under a finger, headless, in microseconds per frame
// (the Time column).
//
// BM_LobbyIdleFrame: a lobby in which nothing moves (full energy, no pointer, views at rest). Its
// counters say how many of 120 idle frames changed anything: the UI dump (texts, rectangles,
// alphas, colours) and the geometry of the draw list. Both are 0 when an idle lobby draws nothing
// new. BM_LobbyIdleFrameAndDraw adds building the draw list and rendering it offscreen.
// BM_SelectorDragFrame: every frame the pointer moves on the 道 page's selector; the counter
// late_moves says how many frames ended with the strip elsewhere than under the finger (0: the
// strip follows in the frame of the move). BM_LobbyRestingDesktop: the idle lobby as it opens, with
// the keyboard's focus ring shown, and with calm motion on; the same counter for its drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/Frame.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/data/DesktopSettings.h"
#include "game/data/PlayersDataController.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/Plan_DAO.h"
#include "game/scenes/MainSceneLayout.h"
#include "game/shell/Global.h"
#include "game/ui/OptionsSwipeSelector.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Lobby {
  std::unique_ptr<engine::World> world;
  std::string dir;
  MainScene* main = nullptr;

  bool Open() {
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::Set(1080, 1920);
    std::string err;
    if (!engine::text::Font::InitDefault(&err)) return false;
    dir = (std::filesystem::temp_directory_path() / ("tiles-lobby-bench-" + std::to_string(::getpid()))).string();
    engine::Application::SetPersistentDataPath(dir);
    engine::SceneManager::Register("MainScene", scenes::BuildMainSceneLayout);
    world = std::make_unique<engine::World>();
    engine::GameObject* g = engine::GameObject::Create("Global");
    g->AddComponent<Global>();
    g->AddComponent<PlayersDataController>();
    engine::ui::CreateEventSystem("EventSystem", g);
    world->Step(kFrame);
    if (!world->LoadSceneNow("MainScene")) return false;
    world->StepSeconds(1.0f, kFrame);
    main = MainScene::Instance();
    return main != nullptr;
  }
  ~Lobby() {
    if (world) world->Shutdown();
    world.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

bool SameGeometry(const engine::render::DrawList& a, const engine::render::DrawList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto& x = a.commands()[i];
    const auto& y = b.commands()[i];
    if (x.op != y.op || !(x.color == y.color) || !(x.clip == y.clip) || !(x.uv == y.uv)) return false;
    for (int k = 0; k < 4; ++k)
      if (!(x.quad.p[k] == y.quad.p[k])) return false;
  }
  return true;
}

void BM_LobbyIdleFrame(benchmark::State& state) {
  Lobby lobby;
  if (!lobby.Open()) {
    state.SkipWithError("the lobby did not open");
    return;
  }
  engine::render::DrawList before, after;
  app::BuildDrawList(before);
  std::string dump = engine::ui::DumpUIJson(0);
  int dumpChanges = 0, drawChanges = 0;
  for (int i = 0; i < 120; ++i) {
    lobby.world->Step(kFrame);
    after.Clear();
    app::BuildDrawList(after);
    std::string now = engine::ui::DumpUIJson(0);
    dumpChanges += now != dump;
    drawChanges += !SameGeometry(before, after);
    dump = std::move(now);
    std::swap(before, after);
  }
  for (auto _ : state) lobby.world->Step(kFrame);
  state.counters["changed_frames_dump"] = dumpChanges;
  state.counters["changed_frames_draw"] = drawChanges;
}
BENCHMARK(BM_LobbyIdleFrame)->Unit(benchmark::kMicrosecond);

// The resting lobby as a desktop player may leave it: arg 0 as it opens, 1 with the focus ring
// shown on the 道 card (a Tab pressed), 2 with calm motion on. changed_frames_draw counts the
// frames of two idle seconds whose drawing differed from the frame before (0: the window rests);
// the time is one idle frame, drawn, to compare across the three.
void BM_LobbyRestingDesktop(benchmark::State& state) {
  DesktopSettings desktop;
  desktop.reducedMotion = state.range(0) == 2;
  DesktopSettings::Set(desktop);
  std::string err;
  auto renderer = engine::render::OffscreenRenderer::Create(1080, 1920, &err);
  Lobby lobby;
  if (!renderer || !lobby.Open()) {
    state.SkipWithError("no renderer or no lobby");
    DesktopSettings::Reset();
    return;
  }
  if (state.range(0) == 1) {
    const engine::KeyCode tab = engine::KeyFromName("Tab");
    engine::Input::Current().QueueKey(tab, true);
    lobby.world->Step(kFrame);
    engine::Input::Current().QueueKey(tab, false);
    lobby.world->StepSeconds(0.5f, kFrame);
  }
  engine::render::DrawList before, list;
  app::BuildDrawList(before);
  int drawChanges = 0;
  for (int i = 0; i < 120; ++i) {
    lobby.world->Step(kFrame);
    list.Clear();
    app::BuildDrawList(list);
    drawChanges += !SameGeometry(before, list);
    std::swap(before, list);
  }
  for (auto _ : state) {
    lobby.world->Step(kFrame);
    list.Clear();
    app::BuildDrawList(list);
    renderer->Render(list);
  }
  state.counters["changed_frames_draw"] = drawChanges;
  state.counters["draw_commands"] = static_cast<double>(list.size());
  DesktopSettings::Reset();
}
BENCHMARK(BM_LobbyRestingDesktop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_LobbyIdleFrameAndDraw(benchmark::State& state) {
  std::string err;
  auto renderer = engine::render::OffscreenRenderer::Create(1080, 1920, &err);
  Lobby lobby;
  if (!renderer || !lobby.Open()) {
    state.SkipWithError("no renderer or no lobby");
    return;
  }
  engine::render::DrawList list;
  for (auto _ : state) {
    lobby.world->Step(kFrame);
    list.Clear();
    app::BuildDrawList(list);
    renderer->Render(list);
  }
  state.counters["draw_commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_LobbyIdleFrameAndDraw)->Unit(benchmark::kMicrosecond);

void BM_SelectorDragFrame(benchmark::State& state) {
  Lobby lobby;
  if (!lobby.Open()) {
    state.SkipWithError("the lobby did not open");
    return;
  }
  lobby.main->UIViewController->SwitchTo(MainScene::DaoPanel);
  lobby.world->StepSeconds(0.6f, kFrame);
  auto* page = lobby.main->UIViewController->GetView(MainScene::DaoPanel)->GetComponent<Plan_DAO>();
  OptionsSwipeSelector* sel = page->块选择.get();
  auto& input = engine::Input::Current();
  const engine::Vec2 p = engine::ui::RectOf(sel)->WorldRect().center();
  input.QueueMouseButton(0, true, p);
  lobby.world->Step(kFrame);
  input.QueueMouseMove(p + engine::Vec2(-20, 0));  // the drag begins
  lobby.world->Step(kFrame);
  const float start = sel->content->anchoredPosition().x;
  int late = 0;
  int i = 0;
  for (auto _ : state) {
    const float dx = -static_cast<float>(i++ % 200);  // inside the strip's bounds: no rubber band
    input.QueueMouseMove(p + engine::Vec2(-20 + dx, 0));
    lobby.world->Step(kFrame);
    late += std::fabs(sel->content->anchoredPosition().x - (start + dx)) > 1e-3f;
  }
  input.QueueMouseButton(0, false, p);
  lobby.world->Step(kFrame);
  state.counters["late_moves"] = late;
}
BENCHMARK(BM_SelectorDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
