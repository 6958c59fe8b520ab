#include "engine/render/SdlDrawer.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

// Uploads not drawn for this many frames are released; an atlas-free glyph cache would
// otherwise keep every character ever shown on the GPU.
constexpr uint64_t kIdleFrames = 600;
constexpr uint64_t kSweepEvery = 60;
constexpr size_t kMaxUploads = 4096;

constexpr float kEps = 1e-3f;

int Round(float v) { return static_cast<int>(std::lround(v)); }

SDL_Color ToSdl(Color c) { return {Color::To8(c.r), Color::To8(c.g), Color::To8(c.b), Color::To8(c.a)}; }

bool Near(float a, float b) { return std::fabs(a - b) < kEps; }

// Corners forming an axis-aligned rectangle in their natural order (top-left first, clockwise),
// possibly mirrored: then a plain blit does the job, exactly on whole pixels.
enum class Shape { Rect, MirrorX, MirrorY, MirrorXY, Other };
Shape Classify(const Vec2 (&o)[4]) {
  if (!(Near(o[0].y, o[1].y) && Near(o[2].y, o[3].y) && Near(o[0].x, o[3].x) && Near(o[1].x, o[2].x))) {
    return Shape::Other;
  }
  const bool mx = o[1].x < o[0].x, my = o[3].y < o[0].y;
  return mx ? (my ? Shape::MirrorXY : Shape::MirrorX) : (my ? Shape::MirrorY : Shape::Rect);
}

SDL_Rect PixelRect(float x0, float y0, float x1, float y1) {
  const int l = Round(std::min(x0, x1)), r = Round(std::max(x0, x1));
  const int t = Round(std::min(y0, y1)), b = Round(std::max(y0, y1));
  return {l, t, r - l, b - t};
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, SDL_ScaleMode scaleMode) : renderer_(renderer), scaleMode_(scaleMode) {
  SDL_RendererInfo info;
  bakeTint_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDrawer::~SdlDrawer() {
  for (auto& [id, e] : cache_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SdlDrawer::Acquire(const std::shared_ptr<const pixel::Texture>& t, SDL_Color tint) {
  if (!t || t->width() == 0 || t->height() == 0) return nullptr;
  // Software blits with a colour modulation take SDL's slow generic path, while plain alpha
  // blending has a fast one; so there the tint's colour is multiplied into the upload (one
  // upload per texture and colour in use), and only its alpha is left to the blit.
  const uint32_t rgb = bakeTint_ ? (uint32_t{tint.r} << 16 | uint32_t{tint.g} << 8 | tint.b) : 0xFFFFFFu;
  const uint64_t key = t->id() << 24 | rgb;
  auto it = cache_.find(key);
  const bool fresh = it == cache_.end();
  if (fresh) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, scaleMode_);
    it = cache_.emplace(key, Entry{tex, t, t->version(), frame_}).first;
  }
  Entry& e = it->second;
  if (fresh || e.version != t->version()) {
    if (rgb == 0xFFFFFFu) {
      SDL_UpdateTexture(e.texture, nullptr, t->pixels(), t->pitch());
    } else {
      const size_t n = static_cast<size_t>(t->pitch()) * t->height();
      scratch_.resize(n);
      const uint8_t* src = t->pixels();
      for (size_t i = 0; i < n; i += 4) {
        scratch_[i] = static_cast<uint8_t>((src[i] * tint.r + 127) / 255);
        scratch_[i + 1] = static_cast<uint8_t>((src[i + 1] * tint.g + 127) / 255);
        scratch_[i + 2] = static_cast<uint8_t>((src[i + 2] * tint.b + 127) / 255);
        scratch_[i + 3] = src[i + 3];
      }
      SDL_UpdateTexture(e.texture, nullptr, scratch_.data(), t->pitch());
    }
    e.version = t->version();
    e.opaque = true;
    const uint8_t* px = t->pixels();
    for (int y = 0; y < t->height() && e.opaque; ++y) {
      const uint8_t* row = px + static_cast<size_t>(y) * t->pitch();
      for (int x = 0; x < t->width(); ++x)
        if (row[x * 4 + 3] != 255) {
          e.opaque = false;
          break;
        }
    }
  }
  e.lastUsed = frame_;
  // An opaque picture drawn at full alpha covers what is under it: copying skips the blend,
  // which is most of a stretched blit's cost in software.
  SDL_SetTextureBlendMode(e.texture, e.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (bakeTint_) {
    SDL_SetTextureColorMod(e.texture, 255, 255, 255);
  } else {
    SDL_SetTextureColorMod(e.texture, tint.r, tint.g, tint.b);
  }
  SDL_SetTextureAlphaMod(e.texture, tint.a);
  return e.texture;
}

void SdlDrawer::EndFrame() {
  ++frame_;
  // A colour tween on a text makes a new upload per glyph per frame; past the cap, keep only
  // what the last frames drew.
  const bool crowded = cache_.size() > kMaxUploads;
  if (frame_ % kSweepEvery != 0 && !crowded) return;
  const uint64_t idle = crowded ? 2 : kIdleFrames;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.source.expired() || frame_ - it->second.lastUsed > idle) {
      SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlDrawer::Geometry(SDL_Texture* tex, const Vec2 (&o)[4], const Rect& uv, Color c) {
  const SDL_Color col = ToSdl(c);
  const SDL_Vertex v[4] = {
      {{o[0].x, o[0].y}, col, {uv.xMin(), uv.yMin()}},
      {{o[1].x, o[1].y}, col, {uv.xMax(), uv.yMin()}},
      {{o[2].x, o[2].y}, col, {uv.xMax(), uv.yMax()}},
      {{o[3].x, o[3].y}, col, {uv.xMin(), uv.yMax()}},
  };
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void SdlDrawer::Fill(const Quad& q, Color c, const Letterbox& lb) {
  if (c.a <= 0) return;
  const Vec2 o[4] = {lb.ToOutput(q.p[0]), lb.ToOutput(q.p[1]), lb.ToOutput(q.p[2]), lb.ToOutput(q.p[3])};
  const SDL_Color col = ToSdl(c);
  SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  if (Classify(o) != Shape::Other) {
    const SDL_Rect r = PixelRect(o[0].x, o[0].y, o[2].x, o[2].y);
    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Geometry(nullptr, o, Rect(0, 0, 1, 1), c);
}

void SdlDrawer::Textured(SDL_Texture* tex, const pixel::Texture& src, const Quad& q, const Rect& uv, Color tint,
                         const Letterbox& lb) {
  if (tint.a <= 0) return;
  const Vec2 o[4] = {lb.ToOutput(q.p[0]), lb.ToOutput(q.p[1]), lb.ToOutput(q.p[2]), lb.ToOutput(q.p[3])};
  const Shape shape = Classify(o);
  if (shape == Shape::Other) {
    Geometry(tex, o, uv, VertexTint(tint));
    return;
  }
  const float w = static_cast<float>(src.width()), h = static_cast<float>(src.height());
  const SDL_Rect s = PixelRect(uv.xMin() * w, uv.yMin() * h, uv.xMax() * w, uv.yMax() * h);
  const SDL_Rect d = PixelRect(o[0].x, o[0].y, o[2].x, o[2].y);
  if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) return;
  if (shape == Shape::Rect) {
    if (!CopyVisiblePart(tex, s, d)) SDL_RenderCopy(renderer_, tex, &s, &d);
  } else {
    const int flip = (shape == Shape::MirrorX || shape == Shape::MirrorXY ? SDL_FLIP_HORIZONTAL : 0) |
                     (shape == Shape::MirrorY || shape == Shape::MirrorXY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, tex, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

bool SdlDrawer::CopyVisiblePart(SDL_Texture* tex, const SDL_Rect& s, const SDL_Rect& d) {
  // A software renderer scales a tinted picture into a surface of the whole destination before
  // clipping it: a map magnified far past the output would cost that much memory every frame.
  // Only a destination well beyond the output is cut down, to the source texels that can be seen,
  // each kept exactly where it falls.
  SDL_Rect bounds;
  SDL_RenderGetClipRect(renderer_, &bounds);
  if (SDL_RectEmpty(&bounds)) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    bounds = {0, 0, w, h};
  }
  if (double(d.w) * d.h <= 2.0 * bounds.w * bounds.h) return false;
  SDL_Rect seen;
  if (!SDL_IntersectRect(&d, &bounds, &seen)) return true;  // nothing of it shows
  const double kx = double(d.w) / s.w, ky = double(d.h) / s.h;
  const int sx0 = s.x + static_cast<int>(std::floor((seen.x - d.x) / kx));
  const int sx1 = s.x + static_cast<int>(std::ceil((seen.x + seen.w - d.x) / kx));
  const int sy0 = s.y + static_cast<int>(std::floor((seen.y - d.y) / ky));
  const int sy1 = s.y + static_cast<int>(std::ceil((seen.y + seen.h - d.y) / ky));
  const SDL_Rect part{sx0, sy0, std::min(sx1, s.x + s.w) - sx0, std::min(sy1, s.y + s.h) - sy0};
  const SDL_FRect to{float(d.x + (part.x - s.x) * kx), float(d.y + (part.y - s.y) * ky), float(part.w * kx),
                     float(part.h * ky)};
  SDL_RenderCopyF(renderer_, tex, &part, &to);
  return true;
}

void SdlDrawer::Glyphs(const text::TextLayout& layout, const Affine2& m, Color tint, const Letterbox& lb) {
  if (tint.a <= 0 || layout.glyphs.empty()) return;
  // Unrotated, unmirrored texts (nearly all of them) go glyph by glyph as whole-pixel blits,
  // placed from one rounded origin so the spacing the layout computed is kept exactly.
  const bool straight = Near(m.b, 0) && Near(m.c, 0) && m.a > 0 && m.d > 0;
  const float sx = m.a * lb.scale, sy = m.d * lb.scale;
  const Vec2 origin = lb.ToOutput({m.tx, m.ty});
  const int ox = Round(origin.x), oy = Round(origin.y);
  const Affine2 toOutput = Affine2{lb.scale, 0, 0, lb.scale, lb.offset.x, lb.offset.y} * m;
  for (const auto& g : layout.glyphs) {
    const Color c = g.color * tint;
    if (c.a <= 0) continue;
    SDL_Texture* tex = Acquire(g.bitmap, ToSdl(c));
    if (!tex) continue;
    if (straight) {
      const int x0 = Round(g.rect.xMin() * sx), x1 = Round(g.rect.xMax() * sx);
      const int y0 = Round(g.rect.yMin() * sy), y1 = Round(g.rect.yMax() * sy);
      if (x1 <= x0 || y1 <= y0) continue;
      const SDL_Rect d{ox + x0, oy + y0, x1 - x0, y1 - y0};
      SDL_RenderCopy(renderer_, tex, nullptr, &d);
    } else {
      const Quad q = Quad::FromRect(g.rect, toOutput);
      Geometry(tex, q.p, Rect(0, 0, 1, 1), VertexTint(c));
    }
  }
}

void SdlDrawer::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else if (clips_.back().w <= 0 || clips_.back().h <= 0) {
    // SDL reads an empty clip rectangle as "no clip"; an empty mask must hide everything.
    const SDL_Rect none{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &none);
  } else {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }
}

size_t SdlDrawer::FirstVisible(const DrawList& list, const Letterbox& lb) const {
  const Rect a = lb.DesignArea();
  const SDL_Rect area = PixelRect(a.xMin(), a.yMin(), a.xMax(), a.yMax());
  const auto& cmds = list.commands();
  int depth = 0;
  size_t first = 0;
  for (size_t i = 0; i < cmds.size(); ++i) {
    const DrawCommand& c = cmds[i];
    if (c.op == DrawOp::PushClip) ++depth;
    if (c.op == DrawOp::PopClip && depth > 0) --depth;
    if (c.op != DrawOp::Fill || depth != 0 || Color::To8(c.color.a) != 255) continue;
    const Vec2 o[4] = {lb.ToOutput(c.quad.p[0]), lb.ToOutput(c.quad.p[1]), lb.ToOutput(c.quad.p[2]),
                       lb.ToOutput(c.quad.p[3])};
    if (Classify(o) == Shape::Other) continue;
    const SDL_Rect r = PixelRect(o[0].x, o[0].y, o[2].x, o[2].y);
    if (r.x <= area.x && r.y <= area.y && r.x + r.w >= area.x + area.w && r.y + r.h >= area.y + area.h) first = i + 1;
  }
  return first;
}

void SdlDrawer::Draw(const DrawList& list, const Letterbox& lb, Color background, bool clipToDesign) {
  clips_.clear();
  const Rect a = lb.DesignArea();
  const SDL_Rect area = PixelRect(a.xMin(), a.yMin(), a.xMax(), a.yMax());
  if (clipToDesign) clips_.push_back(area);
  const size_t base = clips_.size();
  ApplyClip();
  // Everything under an opaque fill over the whole canvas (the usual full-screen panel) is
  // never seen: start at that fill and skip the background, which saves a full-frame pass.
  const size_t first = FirstVisible(list, lb);
  if (first == 0) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Color::To8(background.r), Color::To8(background.g), Color::To8(background.b),
                           Color::To8(background.a));
    if (clipToDesign) {
      SDL_RenderFillRect(renderer_, &area);
    } else {
      SDL_RenderClear(renderer_);
    }
  }
  const auto& cmds = list.commands();
  for (size_t i = first == 0 ? 0 : first - 1; i < cmds.size(); ++i) {
    const DrawCommand& cmd = cmds[i];
    switch (cmd.op) {
      case DrawOp::Fill:
        Fill(cmd.quad, cmd.color, lb);
        break;
      case DrawOp::Textured: {
        const auto& t = list.texture(cmd.resource);
        if (cmd.color.a <= 0) break;
        if (SDL_Texture* tex = Acquire(t, ToSdl(cmd.color))) Textured(tex, *t, cmd.quad, cmd.uv, cmd.color, lb);
        break;
      }
      case DrawOp::Text:
        Glyphs(list.text(cmd.resource), cmd.transform, cmd.color, lb);
        break;
      case DrawOp::PushClip: {
        const Vec2 a = lb.ToOutput(cmd.clip.min()), b = lb.ToOutput(cmd.clip.max());
        SDL_Rect r = PixelRect(a.x, a.y, b.x, b.y);
        if (!clips_.empty()) {
          SDL_Rect out;
          if (!SDL_IntersectRect(&r, &clips_.back(), &out)) out = {clips_.back().x, clips_.back().y, 0, 0};
          r = out;
        }
        clips_.push_back(r);
        ApplyClip();
        break;
      }
      case DrawOp::PopClip:
        // An unbalanced pop never removes the window's own clip.
        if (clips_.size() > base) clips_.pop_back();
        ApplyClip();
        break;
    }
  }
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine::render
