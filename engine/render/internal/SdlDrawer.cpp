#include "engine/render/internal/SdlDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Memory.h"

namespace engine::render {

namespace {

// Uploads not drawn for this many frames are released; an atlas-free glyph cache would
// otherwise keep every character ever shown on the GPU.
constexpr uint64_t kIdleFrames = 600;
constexpr uint64_t kSweepEvery = 60;
constexpr size_t kMaxUploads = 4096;
// More changed rectangles than this are merged; more pieces than this are not worth cutting.
constexpr size_t kMaxRects = 16;
constexpr size_t kMaxPieces = 32;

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

bool SameQuad(const Quad& a, const Quad& b) {
  return a.p[0] == b.p[0] && a.p[1] == b.p[1] && a.p[2] == b.p[2] && a.p[3] == b.p[3];
}

bool SameAffine(const Affine2& a, const Affine2& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool SameLetterbox(const Letterbox& a, const Letterbox& b) {
  return a.designSize == b.designSize && a.outputSize == b.outputSize && a.scale == b.scale && a.offset == b.offset;
}

bool IsClip(DrawOp op) { return op == DrawOp::PushClip || op == DrawOp::PopClip; }

// 32-bit formats whose pixels are 0xAARRGGBB words (the X of RGB888 ignored).
bool IsArgbWord(uint32_t format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888; }

}  // namespace

// Pixel rectangles.
namespace {
using Box = PixelBox;
Box ToBox(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }
SDL_Rect ToRect(const Box& b) { return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }
Box Meet(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Box Join(const Box& a, const Box& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool Overlap(const Box& a, const Box& b) { return !Meet(a, b).empty(); }
bool Inside(const Box& inner, const Box& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}
int64_t Area(const Box& b) { return b.empty() ? 0 : int64_t{b.x1 - b.x0} * (b.y1 - b.y0); }
// Every pixel corners that do not lie on whole pixels may touch, with a pixel to spare.
Box Outward(const Vec2 (&o)[4]) {
  float x0 = o[0].x, y0 = o[0].y, x1 = o[0].x, y1 = o[0].y;
  for (const Vec2& p : o) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
          static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
}
}  // namespace

size_t SdlDrawer::KeptHash::operator()(const KeptKey& k) const {
  uint64_t h = k.upload * 0x9E3779B97F4A7C15ull;
  for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, SDL_ScaleMode scaleMode, uint32_t frameFormat, bool retained)
    : renderer_(renderer), scaleMode_(scaleMode), frameFormat_(frameFormat), retained_(retained) {
  SDL_RendererInfo info;
  bakeTint_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // Only 0xAARRGGBB frames are written in their own format; others take the uploads as they are.
  if (!bakeTint_ || !IsArgbWord(frameFormat_)) frameFormat_ = 0;
}

SdlDrawer::~SdlDrawer() {
  for (auto& [id, e] : cache_) SDL_DestroyTexture(e.texture);
  for (auto& [id, e] : kept_) SDL_DestroyTexture(e.texture);
}

// ---------------------------------------------------------------------------------------------
// Uploads

bool SdlDrawer::Opaque(const pixel::Texture& t) {
  Opacity& o = opacity_[t.id()];
  o.lastUsed = frame_;
  if (o.known && o.version == t.version()) return o.opaque;
  o.known = true;
  o.version = t.version();
  o.opaque = true;
  const uint8_t* px = t.pixels();
  for (int y = 0; y < t.height() && o.opaque; ++y) {
    const uint8_t* row = px + static_cast<size_t>(y) * t.pitch();
    for (int x = 0; x < t.width(); ++x)
      if (row[x * 4 + 3] != 255) {
        o.opaque = false;
        break;
      }
  }
  return o.opaque;
}

bool SdlDrawer::UsesFrameFormat(const pixel::Texture& t, SDL_Color tint) {
  // A picture that covers what is under it is copied 1:1 when it is in the frame's format. One
  // blended with what is under it keeps the upload format SDL's blend always saw, whose rounding
  // the frames' pixels depend on.
  return frameFormat_ != 0 && tint.a == 255 && Opaque(t);
}

const uint8_t* SdlDrawer::Prepared(const pixel::Texture& t, SDL_Color tint, uint32_t format) {
  const bool white = !bakeTint_ || (tint.r == 255 && tint.g == 255 && tint.b == 255);
  if (format == SDL_PIXELFORMAT_RGBA32 && white) return t.pixels();
  const size_t n = static_cast<size_t>(t.pitch()) * t.height();
  scratch_.resize(n);
  const uint8_t* src = t.pixels();
  const auto mul = [&](uint8_t v, uint8_t k) -> uint32_t {
    return white ? v : static_cast<uint32_t>((v * k + 127) / 255);
  };
  if (format == SDL_PIXELFORMAT_RGBA32) {
    for (size_t i = 0; i < n; i += 4) {
      scratch_[i] = static_cast<uint8_t>(mul(src[i], tint.r));
      scratch_[i + 1] = static_cast<uint8_t>(mul(src[i + 1], tint.g));
      scratch_[i + 2] = static_cast<uint8_t>(mul(src[i + 2], tint.b));
      scratch_[i + 3] = src[i + 3];
    }
  } else {
    for (size_t i = 0; i < n; i += 4) {
      const uint32_t word = uint32_t{src[i + 3]} << 24 | mul(src[i], tint.r) << 16 | mul(src[i + 1], tint.g) << 8 |
                            mul(src[i + 2], tint.b);
      std::memcpy(&scratch_[i], &word, 4);
    }
  }
  return scratch_.data();
}

SDL_Texture* SdlDrawer::Acquire(const std::shared_ptr<const pixel::Texture>& t, SDL_Color tint) {
  if (!t || t->width() == 0 || t->height() == 0) return nullptr;
  // Software blits with a colour modulation take SDL's slow generic path, while plain alpha
  // blending has a fast one; so there the tint's colour is multiplied into the upload (one
  // upload per texture and colour in use), and only its alpha is left to the blit.
  const uint32_t rgb = bakeTint_ ? (uint32_t{tint.r} << 16 | uint32_t{tint.g} << 8 | tint.b) : 0xFFFFFFu;
  const bool frameFormat = UsesFrameFormat(*t, tint);
  const uint32_t format = frameFormat ? frameFormat_ : static_cast<uint32_t>(SDL_PIXELFORMAT_RGBA32);
  const uint64_t key = t->id() << 25 | uint64_t{frameFormat} << 24 | rgb;
  auto it = cache_.find(key);
  const bool fresh = it == cache_.end();
  if (fresh) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
    if (!tex) return nullptr;
    SDL_SetTextureScaleMode(tex, scaleMode_);
    it = cache_.emplace(key, Entry{tex, t, t->version(), frame_, format, false}).first;
  }
  Entry& e = it->second;
  if (fresh || e.version != t->version()) {
    SDL_UpdateTexture(e.texture, nullptr, Prepared(*t, tint, format), t->pitch());
    e.version = t->version();
    e.opaque = Opaque(*t);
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

SdlDrawer::KeptKey SdlDrawer::KeyOf(const pixel::Texture& t, SDL_Color tint, const SDL_Rect& src, const SDL_Rect& dst) {
  const uint32_t rgb = uint32_t{tint.r} << 16 | uint32_t{tint.g} << 8 | tint.b;
  const bool frameFormat = UsesFrameFormat(t, tint);
  return {t.id() << 25 | uint64_t{frameFormat} << 24 | rgb, src.x, src.y, src.w, src.h, dst.w, dst.h};
}

SDL_Texture* SdlDrawer::AcquireKept(const std::shared_ptr<const pixel::Texture>& t, SDL_Color tint, const SDL_Rect& src,
                                    int dw, int dh) {
  const KeptKey key = KeyOf(*t, tint, src, {0, 0, dw, dh});
  auto it = kept_.find(key);
  if (it != kept_.end() && (it->second.version != t->version() || it->second.source.expired())) {
    SDL_DestroyTexture(it->second.texture);
    keptBytes_ -= it->second.bytes;
    kept_.erase(it);
    it = kept_.end();
  }
  if (it == kept_.end()) {
    const size_t bytes = static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4;
    MakeRoomForKept(bytes);
    // Scaled once exactly as SDL scales it while blitting (the same linear stretch, in the
    // upload's own format), so a copy of it shows the very pixels a scaled draw would. It is
    // stretched straight into the texture's own pixels: a software texture can be locked.
    const uint32_t format = UsesFrameFormat(*t, tint) ? frameFormat_ : static_cast<uint32_t>(SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, dw, dh);
    if (!tex) return nullptr;
    const uint8_t* pixels = Prepared(*t, tint, format);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), t->width(), t->height(), 32,
                                                           t->pitch(), format);
    void* target = nullptr;
    int pitch = 0;
    bool made = false;
    if (from && SDL_LockTexture(tex, nullptr, &target, &pitch) == 0) {
      SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(target, dw, dh, 32, pitch, format);
      made = to && SDL_SoftStretchLinear(from, &src, to, nullptr) == 0;
      SDL_FreeSurface(to);
      SDL_UnlockTexture(tex);
    }
    SDL_FreeSurface(from);
    if (!made) {
      SDL_DestroyTexture(tex);
      return nullptr;
    }
    it = kept_.emplace(key, Entry{tex, t, t->version(), frame_, format, Opaque(*t), bytes}).first;
    keptBytes_ += bytes;
  }
  Entry& e = it->second;
  e.lastUsed = frame_;
  SDL_SetTextureBlendMode(e.texture, e.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(e.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(e.texture, tint.a);
  return e.texture;
}

// Copies kept for a screen and a half: the background and what is drawn over it scaled. A whole
// screen scaled over another (the loading panel's picture over the paper) covers it, so what lies
// under it is not drawn and gives way, rather than both staying until the sweep.
void SdlDrawer::MakeRoomForKept(size_t more) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const size_t budget = static_cast<size_t>(w) * static_cast<size_t>(h) * 6;
  if (keptBytes_ + more <= budget) return;
  bool freed = false;
  for (auto it = kept_.begin(); it != kept_.end() && keptBytes_ + more > budget;) {
    if (it->second.lastUsed == frame_) {
      ++it;
      continue;
    }
    SDL_DestroyTexture(it->second.texture);
    keptBytes_ -= it->second.bytes;
    it = kept_.erase(it);
    freed = true;
  }
  if (freed) ReturnFreeMemory();
}

void SdlDrawer::EndFrame() {
  ++frame_;
  // A colour tween on a text makes a new upload per glyph per frame; past the cap, keep only
  // what the last frames drew.
  const bool crowded = cache_.size() > kMaxUploads;
  if (frame_ % kSweepEvery != 0 && !crowded) return;
  const uint64_t idle = crowded ? 2 : kIdleFrames;
  bool freed = false;
  const auto sweep = [&](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (it->second.source.expired() || frame_ - it->second.lastUsed > idle) {
        SDL_DestroyTexture(it->second.texture);
        keptBytes_ -= it->second.bytes;  // 0 for uploads
        it = map.erase(it);
        freed = true;
      } else {
        ++it;
      }
    }
  };
  sweep(cache_);
  sweep(kept_);
  std::erase_if(opacity_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kIdleFrames; });
  std::erase_if(seenScaled_, [&](const auto& kv) { return frame_ - kv.second > kIdleFrames; });
  // A kept copy is a whole screen of pixels; the allocator would keep its memory resident.
  if (freed) ReturnFreeMemory();
}

// ---------------------------------------------------------------------------------------------
// Planning: what each command touches, covers, and how it is drawn

void SdlDrawer::Plan(const DrawList& list, const Letterbox& lb, const Box& area) {
  const auto& cmds = list.commands();
  items_.assign(cmds.size(), Item{});
  covers_.clear();
  clipStack_.assign(1, area);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const double outputArea = double(outW) * outH;
  for (size_t i = 0; i < cmds.size(); ++i) {
    const DrawCommand& c = cmds[i];
    Item& it = items_[i];
    const Box clip = clipStack_.back();
    it.clip = clip;
    switch (c.op) {
      case DrawOp::Fill: {
        if (c.color.a <= 0) break;
        const Vec2 o[4] = {lb.ToOutput(c.quad.p[0]), lb.ToOutput(c.quad.p[1]), lb.ToOutput(c.quad.p[2]),
                           lb.ToOutput(c.quad.p[3])};
        if (Classify(o) == Shape::Other) {
          it.how = How::FillGeometry;
          it.bounds = Meet(Outward(o), clip);
        } else {
          it.how = How::FillRect;
          it.bounds = Meet(ToBox(PixelRect(o[0].x, o[0].y, o[2].x, o[2].y)), clip);
          it.exact = true;
          if (Color::To8(c.color.a) == 255) it.cover = it.bounds;
        }
        break;
      }
      case DrawOp::Textured: {
        const auto& t = list.texture(c.resource);
        if (!t || t->width() == 0 || t->height() == 0 || c.color.a <= 0) break;
        const Vec2 o[4] = {lb.ToOutput(c.quad.p[0]), lb.ToOutput(c.quad.p[1]), lb.ToOutput(c.quad.p[2]),
                           lb.ToOutput(c.quad.p[3])};
        const Shape shape = Classify(o);
        if (shape == Shape::Other) {
          it.how = How::Geometry;
          it.bounds = Meet(Outward(o), clip);
          break;
        }
        const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
        it.src = PixelRect(c.uv.xMin() * w, c.uv.yMin() * h, c.uv.xMax() * w, c.uv.yMax() * h);
        it.dst = PixelRect(o[0].x, o[0].y, o[2].x, o[2].y);
        if (it.src.w <= 0 || it.src.h <= 0 || it.dst.w <= 0 || it.dst.h <= 0) break;
        it.bounds = Meet(ToBox(it.dst), clip);
        const SDL_Color tint = ToSdl(c.color);
        if (shape != Shape::Rect) {
          it.how = How::CopyFlipped;
        } else if (it.src.w == it.dst.w && it.src.h == it.dst.h) {
          it.how = How::Copy;
          it.exact = true;
        } else if (bakeTint_ && scaleMode_ == SDL_ScaleModeLinear && double(it.dst.w) * it.dst.h <= outputArea) {
          // Seen at this size before: from now on it is kept at this size.
          const KeptKey key = KeyOf(*t, tint, it.src, it.dst);
          const auto [seen, first] = seenScaled_.try_emplace(key, frame_);
          const bool keep = kept_.count(key) != 0 || (!first && seen->second < frame_);
          seen->second = frame_;
          it.how = keep ? How::CopyKept : How::CopyScaled;
          it.exact = keep;
        } else {
          it.how = How::CopyScaled;
        }
        const bool huge = it.how == How::CopyScaled && double(it.dst.w) * it.dst.h > 2.0 * Area(clip);
        if (!huge && it.how != How::CopyFlipped && tint.a == 255 && Opaque(*t)) it.cover = it.bounds;
        break;
      }
      case DrawOp::Text: PlanText(c, list.text(c.resource), lb, clip, it); break;
      case DrawOp::PushClip: {
        const Vec2 a = lb.ToOutput(c.clip.min()), b = lb.ToOutput(c.clip.max());
        Box r = Meet(ToBox(PixelRect(a.x, a.y, b.x, b.y)), clip);
        if (r.empty()) r = {clip.x0, clip.y0, clip.x0, clip.y0};
        clipStack_.push_back(r);
        it.how = How::PushClip;
        it.bounds = r;
        break;
      }
      case DrawOp::PopClip:
        // An unbalanced pop never removes the window's own clip.
        if (clipStack_.size() > 1) clipStack_.pop_back();
        it.how = How::PopClip;
        break;
    }
    if (it.how != How::PushClip && it.how != How::PopClip && it.bounds.empty()) it = Item{};
    if (!it.cover.empty()) covers_.push_back(i);
  }
}

void SdlDrawer::PlanText(const DrawCommand& c, const text::TextLayout& layout, const Letterbox& lb, const Box& clip,
                         Item& it) {
  const Color tint = c.color;
  if (tint.a <= 0 || layout.glyphs.empty()) return;
  const Affine2& m = c.transform;
  // The same placement Glyphs draws with.
  const bool straight = Near(m.b, 0) && Near(m.c, 0) && m.a > 0 && m.d > 0;
  const float sx = m.a * lb.scale, sy = m.d * lb.scale;
  const Vec2 origin = lb.ToOutput({m.tx, m.ty});
  const int ox = Round(origin.x), oy = Round(origin.y);
  const Affine2 toOutput = Affine2{lb.scale, 0, 0, lb.scale, lb.offset.x, lb.offset.y} * m;
  Box b;
  bool exact = straight;
  for (const auto& g : layout.glyphs) {
    if ((g.color * tint).a <= 0 || !g.bitmap) continue;
    if (straight) {
      const int x0 = Round(g.rect.xMin() * sx), x1 = Round(g.rect.xMax() * sx);
      const int y0 = Round(g.rect.yMin() * sy), y1 = Round(g.rect.yMax() * sy);
      if (x1 <= x0 || y1 <= y0) continue;
      b = Join(b, {ox + x0, oy + y0, ox + x1, oy + y1});
      // A glyph blitted at its own size is exact under any clip; a scaled one is not.
      if (x1 - x0 != g.bitmap->width() || y1 - y0 != g.bitmap->height()) exact = false;
    } else {
      b = Join(b, Outward(Quad::FromRect(g.rect, toOutput).p));
    }
  }
  it.how = How::Text;
  it.bounds = Meet(b, clip);
  it.exact = exact;
}

// ---------------------------------------------------------------------------------------------
// What changed since the last frame

bool SdlDrawer::Same(const DrawList& a, size_t i, const DrawList& b, size_t j, uint32_t version) const {
  const DrawCommand& x = a.commands()[i];
  const DrawCommand& y = b.commands()[j];
  if (x.op != y.op) return false;
  switch (x.op) {
    case DrawOp::Fill: return SameQuad(x.quad, y.quad) && x.color == y.color;
    case DrawOp::Textured: {
      const auto& tx = a.texture(x.resource);
      const auto& ty = b.texture(y.resource);
      return tx.get() == ty.get() && (!ty || ty->version() == version) && SameQuad(x.quad, y.quad) &&
             x.color == y.color && x.uv == y.uv;
    }
    case DrawOp::Text:
      // Layouts never change once made, and the last frame's list keeps its own alive, so the
      // same object is the same text.
      return &a.text(x.resource) == &b.text(y.resource) && SameAffine(x.transform, y.transform) && x.color == y.color;
    case DrawOp::PushClip: return x.clip == y.clip;
    case DrawOp::PopClip: return true;
  }
  return false;
}

bool SdlDrawer::Changes(const DrawList& list, std::vector<Box>& out) const {
  const size_t n0 = last_.size(), n1 = list.size();
  const size_t both = std::min(n0, n1);
  size_t p = 0;
  while (p < both && Same(last_, p, list, p, lastVersions_[p])) ++p;
  size_t s = 0;
  while (s < both - p && Same(last_, n0 - 1 - s, list, n1 - 1 - s, lastVersions_[n0 - 1 - s])) ++s;
  const auto add = [&](const Item& it) {
    if (!it.bounds.empty()) out.push_back(it.bounds);
  };
  // A changed clip changes what everything after it may touch: that is a frame of its own.
  if (n0 == n1) {
    for (size_t k = p; k < n1 - s; ++k) {
      if (Same(last_, k, list, k, lastVersions_[k])) continue;
      if (IsClip(last_.commands()[k].op) || IsClip(list.commands()[k].op)) return false;
      add(lastItems_[k]);
      add(items_[k]);
    }
    return true;
  }
  for (size_t k = p; k < n0 - s; ++k) {
    if (IsClip(last_.commands()[k].op)) return false;
    add(lastItems_[k]);
  }
  for (size_t k = p; k < n1 - s; ++k) {
    if (IsClip(list.commands()[k].op)) return false;
    add(items_[k]);
  }
  return true;
}

void SdlDrawer::Settle(std::vector<Box>& rects, const Box& area) const {
  for (Box& r : rects) r = Meet(r, area);
  std::erase_if(rects, [](const Box& r) { return r.empty(); });
  for (bool changed = true; changed;) {
    changed = false;
    // A draw that is not exact under a clip is drawn whole wherever it is drawn at all.
    for (const Item& it : items_) {
      if (it.exact || it.how == How::Skip || it.how == How::PushClip || it.how == How::PopClip) continue;
      for (Box& r : rects)
        if (Overlap(it.bounds, r) && !Inside(it.bounds, r)) {
          r = Join(r, it.bounds);
          changed = true;
        }
    }
    // Overlapping rectangles would draw their shared pixels twice.
    for (size_t a = 0; a < rects.size(); ++a)
      for (size_t b = a + 1; b < rects.size();)
        if (Overlap(rects[a], rects[b])) {
          rects[a] = Join(rects[a], rects[b]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
          b = a + 1;
          changed = true;
        } else {
          ++b;
        }
    while (rects.size() > kMaxRects) {
      size_t ba = 0, bb = 1;
      int64_t best = -1;
      for (size_t a = 0; a < rects.size(); ++a)
        for (size_t b = a + 1; b < rects.size(); ++b) {
          const int64_t growth = Area(Join(rects[a], rects[b])) - Area(rects[a]) - Area(rects[b]);
          if (best < 0 || growth < best) best = growth, ba = a, bb = b;
        }
      rects[ba] = Join(rects[ba], rects[bb]);
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bb));
      changed = true;
    }
  }
}

void SdlDrawer::Uncovered(const Box& visible, long after, std::vector<Box>& out) const {
  out.assign(1, visible);
  std::vector<Box> next;
  for (size_t idx : covers_) {
    if (static_cast<long>(idx) <= after) continue;
    const Box& cv = items_[idx].cover;
    next.clear();
    for (const Box& p : out) {
      if (!Overlap(p, cv)) {
        next.push_back(p);
        continue;
      }
      const int y0 = std::max(p.y0, cv.y0), y1 = std::min(p.y1, cv.y1);
      if (cv.y0 > p.y0) next.push_back({p.x0, p.y0, p.x1, cv.y0});
      if (cv.y1 < p.y1) next.push_back({p.x0, cv.y1, p.x1, p.y1});
      if (cv.x0 > p.x0) next.push_back({p.x0, y0, cv.x0, y1});
      if (cv.x1 < p.x1) next.push_back({cv.x1, y0, p.x1, y1});
    }
    out.swap(next);
    if (out.empty()) return;
    // Drawing more than needed is always right, since the covering draws come later.
    if (out.size() > kMaxPieces) {
      out.assign(1, visible);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void SdlDrawer::SetClip(const Box& b) {
  if (b.empty()) {
    // SDL reads an empty clip rectangle as "no clip"; an empty mask must hide everything.
    const SDL_Rect none{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &none);
  } else {
    const SDL_Rect r = ToRect(b);
    SDL_RenderSetClipRect(renderer_, &r);
  }
}

void SdlDrawer::FillBox(const Box& b, SDL_Color c, bool blend) {
  ++stats_.drawCalls;
  if (!blend && direct_) {
    // SDL fills with stores that go around the cache, four times slower here than a copy of the
    // same pixels; a frame that keeps its pixels in memory is filled in place instead, with the
    // very word SDL would write.
    SDL_RenderFlush(renderer_);
    const Box part = Meet(b, {0, 0, direct_->w, direct_->h});
    if (part.empty()) return;
    const uint32_t word = SDL_MapRGBA(direct_->format, c.r, c.g, c.b, c.a);
    const auto row = [&](int y) {
      return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(direct_->pixels) +
                                         static_cast<size_t>(y) * static_cast<size_t>(direct_->pitch)) +
             part.x0;
    };
    // One row word by word, the others copied from it: the library's copy moves wide words.
    const size_t n = static_cast<size_t>(part.x1 - part.x0);
    uint32_t* first = row(part.y0);
    std::fill(first, first + n, word);
    for (int y = part.y0 + 1; y < part.y1; ++y) std::memcpy(row(y), first, n * sizeof(uint32_t));
    return;
  }
  const SDL_Rect r = ToRect(b);
  SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &r);
}

void SdlDrawer::DrawDirectlyInto(SDL_Surface* surface) {
  direct_ = surface && surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface) ? surface : nullptr;
}

void SdlDrawer::CopyPart(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, const Box& part) {
  const SDL_Rect s{src.x + part.x0 - dst.x, src.y + part.y0 - dst.y, part.x1 - part.x0, part.y1 - part.y0};
  const SDL_Rect d = ToRect(part);
  SDL_RenderCopy(renderer_, tex, &s, &d);
  ++stats_.drawCalls;
}

void SdlDrawer::Replay(const DrawList& list, const Letterbox& lb, Color background, const Box& r) {
  clipStack_.assign(1, r);
  SetClip(r);
  std::vector<Box> pieces;
  // The background shows only where nothing opaque lies over it.
  Uncovered(r, -1, pieces);
  for (const Box& p : pieces) FillBox(p, ToSdl(background), false);
  const auto& cmds = list.commands();
  for (size_t i = 0; i < cmds.size(); ++i) {
    const Item& it = items_[i];
    const DrawCommand& c = cmds[i];
    if (it.how == How::PushClip) {
      clipStack_.push_back(Meet(it.bounds, clipStack_.back()));
      SetClip(clipStack_.back());
      continue;
    }
    if (it.how == How::PopClip) {
      if (clipStack_.size() > 1) clipStack_.pop_back();
      SetClip(clipStack_.back());
      continue;
    }
    if (it.how == How::Skip) continue;
    const Box visible = Meet(it.bounds, clipStack_.back());
    if (visible.empty()) continue;
    Uncovered(visible, static_cast<long>(i), pieces);
    if (pieces.empty()) continue;  // later opaque draws cover all of it here
    switch (it.how) {
      case How::FillRect:
        for (const Box& p : pieces) FillBox(p, ToSdl(c.color), Color::To8(c.color.a) != 255);
        break;
      case How::Copy:
      case How::CopyKept: {
        const auto& t = list.texture(c.resource);
        const SDL_Color tint = ToSdl(c.color);
        SDL_Texture* tex = it.how == How::Copy ? Acquire(t, tint) : AcquireKept(t, tint, it.src, it.dst.w, it.dst.h);
        if (!tex) break;
        const SDL_Rect src = it.how == How::Copy ? it.src : SDL_Rect{0, 0, it.dst.w, it.dst.h};
        for (const Box& p : pieces) CopyPart(tex, src, it.dst, p);
        break;
      }
      case How::FillGeometry: Fill(c.quad, c.color, lb); break;
      case How::CopyScaled:
      case How::CopyFlipped:
      case How::Geometry: {
        const auto& t = list.texture(c.resource);
        if (SDL_Texture* tex = Acquire(t, ToSdl(c.color))) Textured(tex, *t, c.quad, c.uv, c.color, lb, it.clip);
        break;
      }
      case How::Text: Glyphs(list.text(c.resource), c.transform, c.color, lb); break;
      default: break;
    }
  }
}

bool SdlDrawer::Draw(const DrawList& list, const Letterbox& lb, Color background, bool clipToDesign) {
  const Rect a = lb.DesignArea();
  const Box area = ToBox(PixelRect(a.xMin(), a.yMin(), a.xMax(), a.yMax()));
  const bool sameView = hasLast_ && SameLetterbox(lb, lastLb_) && background == lastBackground_ &&
                        clipToDesign == lastClipToDesign_;
  const size_t n = list.size();
  if (sameView && n == last_.size()) {
    size_t i = 0;
    while (i < n && Same(last_, i, list, i, lastVersions_[i])) ++i;
    if (i == n) {
      ++stats_.framesSkipped;
      return false;
    }
  }
  Plan(list, lb, area);
  std::vector<Box> rects;
  const bool partial = retained_ && sameView && Changes(list, rects);
  if (partial) {
    Settle(rects, area);
  } else {
    rects.assign(1, area);
    if (clipToDesign) {
      // The bars around the design area.
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      ++stats_.drawCalls;
    }
  }
  for (const Box& r : rects) {
    Replay(list, lb, background, r);
    stats_.pixelsDrawn += static_cast<uint64_t>(Area(r));
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  last_ = list;
  lastItems_.swap(items_);
  lastVersions_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const DrawCommand& c = list.commands()[i];
    const auto* t = c.op == DrawOp::Textured ? list.texture(c.resource).get() : nullptr;
    lastVersions_[i] = t ? t->version() : 0;
  }
  lastLb_ = lb;
  lastBackground_ = background;
  lastClipToDesign_ = clipToDesign;
  hasLast_ = true;
  if (rects.empty()) {
    ++stats_.framesSkipped;
    return false;
  }
  ++stats_.framesDrawn;
  return true;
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
  ++stats_.drawCalls;
}

void SdlDrawer::Fill(const Quad& q, Color c, const Letterbox& lb) {
  if (c.a <= 0) return;
  const Vec2 o[4] = {lb.ToOutput(q.p[0]), lb.ToOutput(q.p[1]), lb.ToOutput(q.p[2]), lb.ToOutput(q.p[3])};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Geometry(nullptr, o, Rect(0, 0, 1, 1), c);
}

void SdlDrawer::Textured(SDL_Texture* tex, const pixel::Texture& src, const Quad& q, const Rect& uv, Color tint,
                         const Letterbox& lb, const Box& clip) {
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
  ++stats_.drawCalls;
  if (shape == Shape::Rect) {
    if (!CopyVisiblePart(tex, s, d, ToRect(clip))) SDL_RenderCopy(renderer_, tex, &s, &d);
  } else {
    const int flip = (shape == Shape::MirrorX || shape == Shape::MirrorXY ? SDL_FLIP_HORIZONTAL : 0) |
                     (shape == Shape::MirrorY || shape == Shape::MirrorXY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, tex, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

bool SdlDrawer::CopyVisiblePart(SDL_Texture* tex, const SDL_Rect& s, const SDL_Rect& d, const SDL_Rect& bounds) {
  // A software renderer scales a tinted picture into a surface of the whole destination before
  // clipping it: a map magnified far past the output would cost that much memory every frame.
  // Only a destination well beyond the output is cut down, to the source texels that can be seen,
  // each kept exactly where it falls. `bounds` is the clip of the whole frame, so a frame drawn
  // in parts cuts the picture as the whole frame does.
  if (SDL_RectEmpty(&bounds)) return false;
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
      ++stats_.drawCalls;
    } else {
      const Quad q = Quad::FromRect(g.rect, toOutput);
      Geometry(tex, q.p, Rect(0, 0, 1, 1), VertexTint(c));
    }
  }
}

}  // namespace engine::render
