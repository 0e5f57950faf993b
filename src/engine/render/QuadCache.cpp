#include "engine/render/QuadCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Texture.h"

namespace eng {

namespace {

// Frames in a row the same quads must come before they are cached: building
// costs several direct draws, and a view coming to rest still moves now and then.
constexpr int kSightingsBeforeCaching = 3;

// As the device turns a colour channel into a byte.
bool OpaqueAlpha(float a) {
  a = a < 0 ? 0 : (a > 1 ? 1 : a);
  return static_cast<int>(a * 255.0f + 0.5f) >= 255;
}

bool SameVertex(const DrawVertex& a, const DrawVertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y &&
         a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

}  // namespace

struct QuadCache::State {
  // What the quads were drawn with the last time.
  std::vector<DrawVertex> quads;
  uint64_t texId = 0, texVersion = 0;
  const void* target = nullptr;
  int clip[4] = {};
  Vector2Int screen{};
  bool built = false, failed = false;
  int sightings = 0;  // frames in a row with these quads
  RenderTexturePtr rt;  // empty when nothing of the quads lies in the clip
  DrawVertex copy[6];
  // Whether the texture's texels are all opaque, per version.
  uint64_t opaqueId = 0, opaqueVersion = 0;
  bool opaque = false;

  bool Opaque(const Texture& t) {
    if (opaqueId != t.id() || opaqueVersion != t.version()) {
      opaqueId = t.id();
      opaqueVersion = t.version();
      const auto& px = t.pixels();
      opaque = !px.empty();
      for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
    }
    return opaque;
  }

  // Draws the quads once into `rt` at their target pixels. Every vertex moves
  // by whole pixels, so the device takes the same paths and gives the same pixels.
  bool Build(RenderSystem& rs, const Texture& tex, const int* cl) {
    RenderDevice& dev = rs.device();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const DrawVertex& v : quads) {
      if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return false;
      minX = std::min(minX, v.position.x);
      minY = std::min(minY, v.position.y);
      maxX = std::max(maxX, v.position.x);
      maxY = std::max(maxY, v.position.y);
    }
    int x0 = std::max(cl[0], int(std::floor(minX))), y0 = std::max(cl[1], int(std::floor(minY)));
    int x1 = std::min(cl[0] + cl[2], int(std::ceil(maxX))), y1 = std::min(cl[1] + cl[3], int(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) {
      rt.reset();  // nothing in view
      return true;
    }
    int w = x1 - x0, h = y1 - y0;
    if (w > 8192 || h > 8192) return false;
    std::vector<DrawVertex> moved(quads);
    const float fx = float(x0), fy = float(y0);
    for (DrawVertex& v : moved) {
      float px = v.position.x - fx, py = v.position.y - fy;
      if (px + fx != v.position.x || py + fy != v.position.y) return false;  // the move would round
      v.position = {px, py};
    }
    if (!rt) rt = RenderTexture::Create(w, h);
    else if (rt->width() != w || rt->height() != h) rt->SetSize(w, h);
    Rect c{float(cl[0] - x0), float(cl[1] - y0), float(cl[2]), float(cl[3])};
    // Drawn on the CPU where the device can (the same pixels, without a render target's round trip).
    bool onCpu = dev.BeginKept(*rt);
    if (onCpu) {
      dev.Clear(Color(0, 0, 0, 0));
      dev.SetClip(&c);
      dev.Geometry(moved.data(), int(moved.size()), &tex);
      onCpu = dev.EndKept();
    }
    if (!onCpu) {
      RenderTexture* prev = dev.target();
      dev.SetTarget(rt.get());
      if (dev.target() != rt.get()) {
        dev.SetTarget(prev);
        rs.ApplyClip();
        rt.reset();
        return false;
      }
      dev.Clear(Color(0, 0, 0, 0));
      dev.SetClip(&c);
      dev.Geometry(moved.data(), int(moved.size()), &tex);
      dev.SetTarget(prev);
      dev.KeepPixels(*rt);
    }
    rs.ApplyClip();
    float X0 = fx, Y0 = fy, X1 = float(x1), Y1 = float(y1);
    Color white = Color::white();
    copy[0] = {{X0, Y0}, white, {0, 0}};
    copy[1] = {{X1, Y0}, white, {1, 0}};
    copy[2] = {{X1, Y1}, white, {1, 1}};
    copy[3] = copy[0];
    copy[4] = copy[2];
    copy[5] = {{X0, Y1}, white, {0, 1}};
    return true;
  }
};

QuadCache::QuadCache() : s_(std::make_unique<State>()) {}
QuadCache::~QuadCache() = default;
QuadCache::QuadCache(const QuadCache&) : s_(std::make_unique<State>()) {}
QuadCache& QuadCache::operator=(const QuadCache& o) {
  if (this != &o) {
    s_ = std::make_unique<State>();
    fromCache_ = false;
  }
  return *this;
}

void QuadCache::Draw(RenderSystem& rs, const std::vector<DrawVertex>& quads, const Texture& tex) {
  fromCache_ = false;
  RenderDevice& dev = rs.device();
  if (dev.discardDraws()) return;  // a frame nobody sees leaves the cache as it is
  auto direct = [&] {
    if (quads.size() >= 6) dev.Geometry(quads.data(), int(quads.size() - quads.size() % 6), &tex);
  };
  // Only opaque copies give the same pixels through a transparent cache: the
  // copy of the cache blends each pixel fully over or leaves it alone.
  bool cacheable = !rs.clipStack.empty() && quads.size() >= 6 && quads.size() % 6 == 0 &&
                   !dynamic_cast<const RenderTexture*>(&tex) && s_->Opaque(tex);
  for (size_t i = 0; cacheable && i < quads.size(); ++i) cacheable = OpaqueAlpha(quads[i].color.a);
  if (!cacheable) {
    s_->built = false;
    s_->quads.clear();
    direct();
    return;
  }
  const Rect& r = rs.clipStack.back();
  int clip[4] = {int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.xMax())), int(std::ceil(r.yMax()))};
  State& s = *s_;
  bool same = s.texId == tex.id() && s.texVersion == tex.version() && s.target == dev.target() &&
              std::equal(clip, clip + 4, s.clip) && s.screen == dev.screenSize() && s.quads.size() == quads.size();
  for (size_t i = 0; same && i < quads.size(); ++i) same = SameVertex(s.quads[i], quads[i]);
  if (!same) {
    // Seen this way for the first time (the view moves): draw directly.
    s.quads = quads;
    s.texId = tex.id();
    s.texVersion = tex.version();
    s.target = dev.target();
    std::copy(clip, clip + 4, s.clip);
    s.screen = dev.screenSize();
    s.built = s.failed = false;
    s.sightings = 1;
    direct();
    return;
  }
  if (!s.built) {
    // A view coming to rest stands still for a frame now and then: build only once it has rested.
    if (++s.sightings < kSightingsBeforeCaching) {
      direct();
      return;
    }
    if (s.failed || !s.Build(rs, tex, clip)) {
      s.failed = true;
      direct();
      return;
    }
    s.built = true;
  }
  if (s.rt) dev.Geometry(s.copy, 6, s.rt.get());
  fromCache_ = true;
}

}  // namespace eng
