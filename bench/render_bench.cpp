// Frame cost of the engine's drawing path against bare SDL2 for the same game screen.
//
// Both sides render, in the offscreen software renderer at 1080 × 1920, a full-screen panel, the
// 4 × 5 tile grid and three HUD texts whose content changes every frame. The engine side is a
// scene of UI components whose canvas builds the DrawList (glyphs come from the font's cache);
// the bare side issues SDL_Render calls directly and renders each text with SDL_ttf every
// frame, as a hand-written game would. Neither side has the game's paper, grid frame or scaled
// pictures: the real screens are measured by screens_bench.
// The two run interleaved, 600 frames each, and the program prints one line
//   engine/bare ratio: R
// (below 1 means the engine is faster), then runs the Google Benchmark cases of each half.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UI.h"

namespace {

using namespace engine;
using namespace engine::render;
using namespace engine::text;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kFrames = 600;
constexpr int kColumns = 4, kRows = 5;
constexpr float kGridTop = 300;

// What the screen shows on frame `i`: the same for both sides.
struct Hud {
  std::string time, score, rate;
};
Hud HudAt(int i) {
  char t[32], s[32], r[32];
  std::snprintf(t, sizeof t, "%.2f", i * 0.0167f);
  std::snprintf(s, sizeof s, "得分 %d", i / 3);
  std::snprintf(r, sizeof r, "%d 块/分", 100 + i % 97);
  return {t, s, r};
}
Rect TileRect(int col, int row) {
  const float w = kWidth / static_cast<float>(kColumns), h = (kHeight - kGridTop) / kRows;
  return Rect(col * w + 2, kGridTop + row * h + 2, w - 4, h - 4);
}
bool IsBlack(int col, int row, int frame) { return col == (row * 7 + frame / 10) % kColumns; }

struct TextSpot {
  Rect rect;
  int size;
  TextAnchor anchor;
};
constexpr TextSpot kSpots[3] = {
    {{40, 60, 400, 120}, 72, TextAnchor::MiddleLeft},
    {{340, 60, 400, 120}, 56, TextAnchor::MiddleCenter},
    {{640, 60, 400, 120}, 44, TextAnchor::MiddleRight},
};
const Color kPanel = Color::FromRGBA8(236, 240, 244), kTile = Color::white(), kBlack = Color::FromRGBA8(20, 20, 24);
const Color kText = Color::FromRGBA8(230, 60, 60);

// The engine's side is a real scene: a canvas with a full-screen panel, twenty tile images and
// three texts, updated every frame and drawn through the UI's own draw list.
struct EngineSide {
  std::unique_ptr<OffscreenRenderer> renderer = OffscreenRenderer::Create(kWidth, kHeight);
  std::unique_ptr<World> world = std::make_unique<World>();
  DrawList list;
  ui::Image* tiles[kRows][kColumns] = {};
  ui::Text* texts[3] = {};

  // Places a rectangle given in top-left design pixels on the y-up canvas.
  static void Place(GameObject* go, const Rect& r) {
    auto* rt = ui::RectOf(go);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = r.size();
    rt->SetAnchoredPosition({r.x, -r.y});
  }

  EngineSide() {
    Screen::Set(kWidth, kHeight);
    ui::Canvas* canvas = ui::CreateCanvas("Canvas", {float(kWidth), float(kHeight)}, 0.5f);
    GameObject* panel = ui::CreateUIObject("Panel", canvas->gameObject());
    ui::RectOf(panel)->StretchToParent();
    panel->AddComponent<ui::Image>()->color = kPanel;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        GameObject* t = ui::CreateUIObject("Tile", panel);
        Place(t, TileRect(col, row));
        tiles[row][col] = t->AddComponent<ui::Image>();
      }
    }
    for (int k = 0; k < 3; ++k) {
      GameObject* t = ui::CreateUIObject("Text", panel);
      Place(t, kSpots[k].rect);
      texts[k] = t->AddComponent<ui::Text>();
      texts[k]->fontSize = kSpots[k].size;
      texts[k]->alignment = kSpots[k].anchor;
      texts[k]->color = kText;
    }
    world->Step(1.0f / 60);
  }

  void Frame(int i) {
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col) tiles[row][col]->color = IsBlack(col, row, i) ? kBlack : kTile;
    const Hud hud = HudAt(i);
    texts[0]->text = hud.time;
    texts[1]->text = hud.score;
    texts[2]->text = hud.rate;
    world->Step(1.0f / 60);
    ui::UISystem::Current().BuildDrawList(list);
    renderer->Render(list);
  }
};

struct BareSide {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  TTF_Font* fonts[3] = {};

  BareSide() {
    const auto& f = Font::Default();
    for (int k = 0; k < 3; ++k) fonts[k] = TTF_OpenFontIndex(f->path().c_str(), kSpots[k].size, f->faceIndex());
  }
  ~BareSide() {
    for (TTF_Font* f : fonts) TTF_CloseFont(f);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  static void Fill(SDL_Renderer* r, const Rect& rect, Color c) {
    SDL_SetRenderDrawColor(r, Color::To8(c.r), Color::To8(c.g), Color::To8(c.b), 255);
    const SDL_Rect q{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                     static_cast<int>(rect.height)};
    SDL_RenderFillRect(r, &q);
  }
  // No clear first: the panel covers the whole frame, and a hand-written game would not pay for a
  // pass that is never seen.
  void Frame(int i) {
    Fill(renderer, Rect(0, 0, kWidth, kHeight), kPanel);
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col)
        Fill(renderer, TileRect(col, row), IsBlack(col, row, i) ? kBlack : kTile);
    }
    const Hud hud = HudAt(i);
    const std::string* texts[3] = {&hud.time, &hud.score, &hud.rate};
    const SDL_Color c{Color::To8(kText.r), Color::To8(kText.g), Color::To8(kText.b), 255};
    for (int k = 0; k < 3; ++k) {
      SDL_Surface* s = TTF_RenderUTF8_Blended(fonts[k], texts[k]->c_str(), c);
      if (!s) continue;
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
      const Rect& r = kSpots[k].rect;
      const int col = static_cast<int>(kSpots[k].anchor) % 3;
      const int x = static_cast<int>(col == 0 ? r.x : col == 1 ? r.x + (r.width - s->w) / 2 : r.xMax() - s->w);
      const SDL_Rect d{x, static_cast<int>(r.y + (r.height - s->h) / 2), s->w, s->h};
      SDL_RenderCopy(renderer, t, nullptr, &d);
      SDL_DestroyTexture(t);
      SDL_FreeSurface(s);
    }
    SDL_RenderPresent(renderer);
  }
};

bool Setup() {
  std::string error;
  if (Font::Default()) return true;
  if (!Font::InitDefault(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

void BM_EngineFrame(benchmark::State& state) {
  EngineSide side;
  int i = 0;
  for (auto _ : state) side.Frame(i++);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_BareFrame(benchmark::State& state) {
  BareSide side;
  int i = 0;
  for (auto _ : state) side.Frame(i++);
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond);

// Layout alone: what a changing HUD text costs the UI per frame once its glyphs are cached.
void BM_LayoutHudText(benchmark::State& state) {
  TextSettings s;
  s.fontSize = 72;
  s.size = Vec2(400, 120);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(HudAt(i++).time, s));
}
BENCHMARK(BM_LayoutHudText);

}  // namespace

int main(int argc, char** argv) {
  if (!Setup()) return 1;
  {
    EngineSide engine;
    BareSide bare;
    for (int i = 0; i < 10; ++i) {  // warm both caches and the allocator
      engine.Frame(i);
      bare.Frame(i);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, bareTime{};
    for (int i = 0; i < kFrames; ++i) {
      // Alternate which side goes first so neither always inherits a warm or cold cache.
      for (int pass = 0; pass < 2; ++pass) {
        const bool engineTurn = (pass == 0) == (i % 2 == 0);
        const auto t0 = Clock::now();
        if (engineTurn) engine.Frame(i);
        else bare.Frame(i);
        (engineTurn ? engineTime : bareTime) += Clock::now() - t0;
      }
    }
    const double e = std::chrono::duration<double, std::milli>(engineTime).count() / kFrames;
    const double b = std::chrono::duration<double, std::milli>(bareTime).count() / kFrames;
    std::fprintf(stderr, "engine %.3f ms/frame, bare %.3f ms/frame\n", e, b);
    std::printf("engine/bare ratio: %.3f\n", e / b);
    std::fflush(stdout);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
