#pragma once
// The drawing code both renderers share: replays a DrawList on an SDL_Renderer (software or
// accelerated) through a letterbox, and keeps one SDL_Texture per engine Texture it has drawn.
//
// A frame costs what changed. A list equal to the last one drawn is not drawn at all. Into a
// target that keeps its pixels (a surface in memory, a software window), a changed list is drawn
// only inside the rectangles where it differs from the last one, and everything drawn there
// gives exactly the pixels a full redraw would. Anything an opaque draw covers later is left out;
// on a software renderer, opaque pictures are uploaded in the frame's own format, and a picture
// drawn at one size frame after frame is kept at that size, so it is copied rather than scaled.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::render {

// Pixel rectangles of the output, max exclusive.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelBox&) const = default;
};

// What a drawer did so far, for tests and diagnostics.
struct DrawStats {
  uint64_t drawCalls = 0;      // SDL fills, copies and geometry issued
  uint64_t framesDrawn = 0;    // Draw calls that drew something
  uint64_t framesSkipped = 0;  // Draw calls whose list equalled the last one
  uint64_t pixelsDrawn = 0;    // area of the rectangles redrawn
};

class SdlDrawer {
 public:
  // `frameFormat` is the pixel format of what the renderer draws into when it is software (0 when
  // unknown); `retained` says that target keeps its pixels from one frame to the next.
  SdlDrawer(SDL_Renderer* renderer, SDL_ScaleMode scaleMode, uint32_t frameFormat = 0, bool retained = false);
  ~SdlDrawer();
  SdlDrawer(const SdlDrawer&) = delete;
  SdlDrawer& operator=(const SdlDrawer&) = delete;

  // Brings the target up to `list`: the design area shows `background` under the list; with
  // `clipToDesign` nothing lands outside it and the rest of the output is black. False when the
  // list, letterbox and background equal the last frame's: nothing was drawn, the target is as it
  // was. Leaves no clip set.
  bool Draw(const DrawList& list, const Letterbox& lb, Color background, bool clipToDesign);
  // The next Draw draws everything (the target's pixels were lost or must be read in full).
  void Invalidate() { hasLast_ = false; }
  // Once per frame: releases uploads whose texture is gone or has not been drawn for a while.
  void EndFrame();
  size_t cachedTextureCount() const { return cache_.size() + kept_.size(); }
  const DrawStats& stats() const { return stats_; }
  // The renderer's own target, when it is a surface in memory: plain fills go straight into it.
  void DrawDirectlyInto(SDL_Surface* surface);

 private:
  using Box = PixelBox;
  // How one command is drawn, worked out once per changed frame.
  enum class How : uint8_t {
    Skip,          // nothing shows
    FillRect,      // an axis-aligned fill
    FillGeometry,  // any other fill
    Copy,          // a picture at its own size
    CopyKept,      // a picture from its copy kept at the size it is drawn at
    CopyScaled,    // a picture scaled while drawn
    CopyFlipped,   // a mirrored picture
    Geometry,      // a rotated or skewed picture
    Text,
    PushClip,
    PopClip,
  };
  struct Item {
    How how = How::Skip;
    Box bounds;          // output pixels it may change, within its clip (a clip's own box)
    Box clip;            // the clip it is drawn under in a whole frame
    Box cover;           // pixels it leaves in a colour of its own, whatever was under them
    bool exact = false;  // drawn under any clip, it gives its own pixels inside that clip
    SDL_Rect src{}, dst{};
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<const pixel::Texture> source;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
    uint32_t format = 0;
    bool opaque = false;  // every pixel has full alpha
    size_t bytes = 0;     // a kept copy's pixels
  };
  struct KeptKey {
    uint64_t upload = 0;
    int x = 0, y = 0, w = 0, h = 0, dw = 0, dh = 0;
    bool operator==(const KeptKey&) const = default;
  };
  struct KeptHash {
    size_t operator()(const KeptKey& k) const;
  };
  struct Opacity {
    bool known = false;
    uint32_t version = 0;
    bool opaque = false;
    uint64_t lastUsed = 0;
  };

  // The upload of `t` ready to blit with `tint`.
  SDL_Texture* Acquire(const std::shared_ptr<const pixel::Texture>& t, SDL_Color tint);
  // The upload of `t` kept scaled from `src` to `dw` × `dh`, made now when missing.
  SDL_Texture* AcquireKept(const std::shared_ptr<const pixel::Texture>& t, SDL_Color tint, const SDL_Rect& src, int dw,
                           int dh);
  // Releases kept copies this frame has not drawn, until `more` bytes fit beside the rest.
  void MakeRoomForKept(size_t more);
  bool Opaque(const pixel::Texture& t);
  bool UsesFrameFormat(const pixel::Texture& t, SDL_Color tint);
  KeptKey KeyOf(const pixel::Texture& t, SDL_Color tint, const SDL_Rect& src, const SDL_Rect& dst);
  // `t`'s pixels as an upload of `format` holds them, with the tint's colour where it is baked in.
  const uint8_t* Prepared(const pixel::Texture& t, SDL_Color tint, uint32_t format);

  void Plan(const DrawList& list, const Letterbox& lb, const Box& area);
  void PlanText(const DrawCommand& c, const text::TextLayout& layout, const Letterbox& lb, const Box& clip, Item& it);
  // Rectangles where `list` differs from the last frame drawn; false when that is everything.
  bool Changes(const DrawList& list, std::vector<Box>& out) const;
  bool Same(const DrawList& a, size_t i, const DrawList& b, size_t j, uint32_t version) const;
  // Grows the rectangles until each holds every inexact draw it touches whole; merges overlaps.
  void Settle(std::vector<Box>& rects, const Box& area) const;
  void Replay(const DrawList& list, const Letterbox& lb, Color background, const Box& r);
  // `visible` less what the opaque draws after item `after` cover (all of them for -1).
  void Uncovered(const Box& visible, long after, std::vector<Box>& out) const;

  // An axis-aligned fill, blended or written over what is there.
  void FillBox(const Box& b, SDL_Color c, bool blend);
  void CopyPart(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, const Box& part);
  void Fill(const Quad& q, Color c, const Letterbox& lb);
  // A picture drawn whole; `clip` is the clip a whole frame draws it under.
  void Textured(SDL_Texture* tex, const pixel::Texture& src, const Quad& q, const Rect& uv, Color tint,
                const Letterbox& lb, const Box& clip);
  // Draws the part of a picture far larger than `bounds` that shows; false when it is not.
  bool CopyVisiblePart(SDL_Texture* tex, const SDL_Rect& s, const SDL_Rect& d, const SDL_Rect& bounds);
  void Glyphs(const text::TextLayout& layout, const Affine2& m, Color tint, const Letterbox& lb);
  void SetClip(const Box& b);
  // SDL_RenderGeometry ignores texture colour and alpha mods: the tint goes on the vertices,
  // minus the colour part already baked into a software upload.
  Color VertexTint(Color tint) const { return bakeTint_ ? Color(1, 1, 1, tint.a) : tint; }
  void Geometry(SDL_Texture* tex, const Vec2 (&corners)[4], const Rect& uv, Color c);

  SDL_Renderer* renderer_;
  SDL_Surface* direct_ = nullptr;
  SDL_ScaleMode scaleMode_;
  uint32_t frameFormat_;
  bool retained_;
  bool bakeTint_ = false;
  std::unordered_map<uint64_t, Entry> cache_;
  std::unordered_map<KeptKey, Entry, KeptHash> kept_;
  size_t keptBytes_ = 0;
  std::unordered_map<KeptKey, uint64_t, KeptHash> seenScaled_;  // scaled draws: frame last planned
  std::unordered_map<uint64_t, Opacity> opacity_;
  uint64_t frame_ = 0;
  std::vector<uint8_t> scratch_;

  // This frame's plan.
  std::vector<Item> items_;
  std::vector<size_t> covers_;  // items with a cover, in order
  // The last frame drawn.
  bool hasLast_ = false;
  DrawList last_;
  std::vector<Item> lastItems_;
  std::vector<uint32_t> lastVersions_;
  Letterbox lastLb_;
  Color lastBackground_;
  bool lastClipToDesign_ = false;

  std::vector<Box> clipStack_;
  Box replayClip_;
  DrawStats stats_;
};

}  // namespace engine::render
