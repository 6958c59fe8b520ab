#pragma once
// The drawing code both renderers share: replays a DrawList on an SDL_Renderer (software or
// accelerated) through a letterbox, and keeps one SDL_Texture per engine Texture it has drawn.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::render {

class SdlDrawer {
 public:
  SdlDrawer(SDL_Renderer* renderer, SDL_ScaleMode scaleMode);
  ~SdlDrawer();
  SdlDrawer(const SdlDrawer&) = delete;
  SdlDrawer& operator=(const SdlDrawer&) = delete;

  // Fills the design area with `background` and draws the list; leaves no clip set. With
  // `clipToDesign` nothing lands outside the letterbox's design area (the bars stay as they are).
  void Draw(const DrawList& list, const Letterbox& lb, Color background, bool clipToDesign);
  // Once per frame: releases uploads whose texture is gone or has not been drawn for a while.
  void EndFrame();
  size_t cachedTextureCount() const { return cache_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<const pixel::Texture> source;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
    bool opaque = false;  // every pixel has full alpha
  };
  // The upload of `t` ready to blit with `tint`.
  SDL_Texture* Acquire(const std::shared_ptr<const pixel::Texture>& t, SDL_Color tint);
  void Fill(const Quad& q, Color c, const Letterbox& lb);
  void Textured(SDL_Texture* tex, const pixel::Texture& src, const Quad& q, const Rect& uv, Color tint, const Letterbox& lb);
  // Draws the part of a picture far larger than the output that shows; false when it is not.
  bool CopyVisiblePart(SDL_Texture* tex, const SDL_Rect& s, const SDL_Rect& d);
  void Glyphs(const text::TextLayout& layout, const Affine2& m, Color tint, const Letterbox& lb);
  void ApplyClip();
  // One past the last opaque, unclipped fill covering the whole design area (0: none).
  size_t FirstVisible(const DrawList& list, const Letterbox& lb) const;
  // SDL_RenderGeometry ignores texture colour and alpha mods: the tint goes on the vertices,
  // minus the colour part already baked into a software upload.
  Color VertexTint(Color tint) const { return bakeTint_ ? Color(1, 1, 1, tint.a) : tint; }
  void Geometry(SDL_Texture* tex, const Vec2 (&corners)[4], const Rect& uv, Color c);

  SDL_Renderer* renderer_;
  SDL_ScaleMode scaleMode_;
  std::unordered_map<uint64_t, Entry> cache_;
  uint64_t frame_ = 0;
  std::vector<SDL_Rect> clips_;
  std::vector<uint8_t> scratch_;
  bool bakeTint_ = false;
};

}  // namespace engine::render
