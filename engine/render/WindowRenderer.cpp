#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/QualitySettings.h"
#include "engine/render/internal/SdlDrawer.h"

namespace engine::render {

namespace {

// A graphics card shows up as a device node. Without one, SDL's GL renderer would run on a
// software rasteriser too, after loading a compiler for its shaders: a tenth of a second or more
// before the first frame, for no faster frames than SDL's own software renderer draws.
bool MayHaveGpu() {
  std::error_code ec;
  for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
    if (std::filesystem::exists(node, ec)) return true;
  return false;
}

}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::Create(const Options& o, std::string* error) {
  const auto fail = [&](const std::string& what) -> std::unique_ptr<WindowRenderer> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  std::unique_ptr<WindowRenderer> w(new WindowRenderer());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("could not start SDL video");
  w->ownsVideo_ = true;
  w->design_ = Vec2(static_cast<float>(std::max(o.designWidth, 1)), static_cast<float>(std::max(o.designHeight, 1)));

  int ww = o.windowWidth, wh = o.windowHeight;
  if (ww <= 0 || wh <= 0) {
    // Portrait at the design aspect, as tall as ~85 % of the usable display (at most 960).
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    wh = std::clamp(static_cast<int>(usable.h * 0.85f), 240, 960);
    ww = std::max(1, static_cast<int>(wh * w->design_.x / w->design_.y));
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = o.placed ? o.windowX : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = o.placed ? o.windowY : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  w->window_ = SDL_CreateWindow(o.title.c_str(), x, y, ww, wh, flags);
  if (!w->window_) return fail("could not open the window");
  SDL_SetWindowMinimumSize(w->window_, 90, 160);

  const Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // A driver named in SDL_RENDER_DRIVER is still the one tried first.
  const bool tryGpu = !o.software && (MayHaveGpu() || SDL_GetHint(SDL_HINT_RENDER_DRIVER));
  if (tryGpu) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!w->renderer_) {
    // Else SDL opens a trial GL context to decide how to back the window's pixels, which costs
    // what skipping the GL renderer saved. (SDL_FRAMEBUFFER_ACCELERATION still decides if set.)
    if (!tryGpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | vsync);
  }
  if (!w->renderer_) return fail("could not create a renderer for the window");
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(w->renderer_, &info) == 0) w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  // A software renderer draws into the window's own pixels, which stay as they are between
  // frames; a GPU's back buffer does not keep them.
  const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  w->drawer_ = std::make_unique<SdlDrawer>(w->renderer_, SDL_ScaleModeLinear,
                                           software ? SDL_GetWindowPixelFormat(w->window_) : 0, software);
  w->vSyncSeen_ = QualitySettings::vSyncCount;
  return w;
}

WindowRenderer::~WindowRenderer() {
  // Order matters: the drawer destroys its textures, which belong to the renderer, so it must go
  // first. The renderer in turn goes before its window.
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowRenderer::SetFullscreen(bool on) {
  return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool WindowRenderer::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

// A string_view need not end in a null byte, which SDL requires, hence the temporary string.
void WindowRenderer::SetTitle(std::string_view title) { SDL_SetWindowTitle(window_, std::string(title).c_str()); }

uint32_t WindowRenderer::windowId() const { return SDL_GetWindowID(window_); }

size_t WindowRenderer::cachedTextureCount() const { return drawer_->cachedTextureCount(); }

Letterbox WindowRenderer::WindowLetterbox() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Letterbox::Fit(design_, Vec2(static_cast<float>(w), static_cast<float>(h)));
}

Letterbox WindowRenderer::OutputLetterbox() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox::Fit(design_, Vec2(static_cast<float>(w), static_cast<float>(h)));
}

Vec2 WindowRenderer::WindowToDesign(Vec2 p) const { return WindowLetterbox().ToDesign(p); }
Vec2 WindowRenderer::DesignToWindow(Vec2 p) const { return WindowLetterbox().ToOutput(p); }

bool WindowRenderer::DrawFrame(const DrawList& list) {
  // The game may switch vertical sync while it runs (the frame-rate display's setting).
  if (QualitySettings::vSyncCount != vSyncSeen_) {
    vSyncSeen_ = QualitySettings::vSyncCount;
    SDL_RenderSetVSync(renderer_, vSyncSeen_ > 0 ? 1 : 0);
  }
  return drawer_->Draw(list, OutputLetterbox(), Color(background_.r, background_.g, background_.b, 1), true);
}

bool WindowRenderer::Render(const DrawList& list) {
  const bool drew = DrawFrame(list);
  if (drew) SDL_RenderPresent(renderer_);
  drawer_->EndFrame();
  return drew;
}

void WindowRenderer::Invalidate() { drawer_->Invalidate(); }

const DrawStats& WindowRenderer::stats() const { return drawer_->stats(); }

std::shared_ptr<pixel::Texture> WindowRenderer::RenderAndCapture(const DrawList& list) {
  drawer_->Invalidate();
  DrawFrame(list);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  std::shared_ptr<pixel::Texture> shot;
  if (w > 0 && h > 0) {
    shot = std::make_shared<pixel::Texture>(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->MutablePixels(), shot->pitch()) != 0) {
      shot.reset();
    }
  }
  SDL_RenderPresent(renderer_);
  drawer_->EndFrame();
  return shot;
}

}  // namespace engine::render
