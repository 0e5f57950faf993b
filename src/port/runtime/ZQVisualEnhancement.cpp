#include "port/runtime/ZQVisualEnhancement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDraw.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"

ZQVisualEnhancement* ZQVisualEnhancement::instance = nullptr;

namespace {

const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQVisualEnhancement", [] { ZQVisualEnhancement::instance = nullptr; });
  return true;
}();

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}
// The ACES filmic curve (Narkowicz's fit), linear in and out.
float Aces(float x) { return std::clamp(x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f); }

struct Curves {
  std::array<float, 256> linear{};  // byte -> linear
  std::array<uint8_t, 256> tone{};  // byte -> exposed, tonemapped byte
};

void BuildCurves(const ZQEnhancementProfile& p, Curves& c) {
  const float exposure = std::exp2(p.postExposure);
  for (int i = 0; i < 256; ++i) {
    const float lin = ToLinear(static_cast<float>(i) / 255.0f);
    c.linear[static_cast<size_t>(i)] = lin;
    const float v = lin * exposure;
    c.tone[static_cast<size_t>(i)] =
        static_cast<uint8_t>(std::lround(ToSrgb(p.acesTonemapping ? Aces(v) : std::min(v, 1.0f)) * 255.0f));
  }
}

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

}  // namespace

ZQEnhancementProfile ZQEnhancementProfile::For(bool low) {
  ZQEnhancementProfile p;
  p.postExposure = low ? 0.44f : 0.62f;
  p.bloomThreshold = low ? 0.9f : 0.8f;
  p.bloomIntensity = low ? 0.62f : 1.45f;
  p.bloomScatter = low ? 0.58f : 0.68f;
  p.bloomClamp = low ? 4.0f : 8.0f;
  p.bloomHighQuality = !low;
  p.grainIntensity = low ? 0.035f : 0.1f;
  p.grainResponse = 0.72f;
  p.acesTonemapping = true;
  return p;
}

void ZQEnhancementProfile::Apply(uint8_t* rgba, int w, int h, int pitch, float time) const {
  if (!rgba || w <= 0 || h <= 0) return;
  static Curves curves;
  static ZQEnhancementProfile built{-100};
  if (built.postExposure != postExposure || built.acesTonemapping != acesTonemapping) {
    BuildCurves(*this, curves);
    built = *this;
  }
  // Bloom: the bright share of the frame on a coarse grid (8 pixels a cell, 4
  // when high quality), blurred by the scatter and added back, in linear light.
  const int cell = bloomHighQuality ? 4 : 8;
  const int bw = (w + cell - 1) / cell, bh = (h + cell - 1) / cell;
  std::vector<float> bloom(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 3, 0.0f);
  bool anyBloom = false;
  if (bloomIntensity > 0) {
    const float inv = 1.0f / static_cast<float>(cell * cell);
    for (int by = 0; by < bh; ++by)
      for (int bx = 0; bx < bw; ++bx) {
        float s[3] = {0, 0, 0};
        for (int y = by * cell; y < std::min(h, by * cell + cell); ++y) {
          const uint8_t* px = rgba + static_cast<std::ptrdiff_t>(y) * pitch + bx * cell * 4;
          for (int x = bx * cell; x < std::min(w, bx * cell + cell); ++x, px += 4)
            for (int c = 0; c < 3; ++c) s[c] += curves.linear[px[c]];
        }
        const float r = s[0] * inv, g = s[1] * inv, b = s[2] * inv;
        const float bright = std::max({r, g, b});
        const float over = std::min(bright - bloomThreshold, bloomClamp);
        if (over <= 0) continue;
        const float k = over / std::max(bright, 1e-4f);
        float* o = &bloom[(static_cast<size_t>(by) * static_cast<size_t>(bw) + static_cast<size_t>(bx)) * 3];
        o[0] = r * k;
        o[1] = g * k;
        o[2] = b * k;
        anyBloom = true;
      }
    if (anyBloom) {
      // Two box passes each way; the scatter sets how far the glow spreads.
      const int radius = std::max(1, static_cast<int>(std::lround(bloomScatter * 4)));
      std::vector<float> tmp(bloom.size());
      for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < bh; ++y)
          for (int x = 0; x < bw; ++x)
            for (int c = 0; c < 3; ++c) {
              float s = 0;
              int n = 0;
              for (int d = -radius; d <= radius; ++d) {
                const int xx = std::clamp(x + d, 0, bw - 1);
                s += bloom[(static_cast<size_t>(y) * static_cast<size_t>(bw) + static_cast<size_t>(xx)) * 3 + static_cast<size_t>(c)];
                ++n;
              }
              tmp[(static_cast<size_t>(y) * static_cast<size_t>(bw) + static_cast<size_t>(x)) * 3 + static_cast<size_t>(c)] = s / static_cast<float>(n);
            }
        for (int y = 0; y < bh; ++y)
          for (int x = 0; x < bw; ++x)
            for (int c = 0; c < 3; ++c) {
              float s = 0;
              int n = 0;
              for (int d = -radius; d <= radius; ++d) {
                const int yy = std::clamp(y + d, 0, bh - 1);
                s += tmp[(static_cast<size_t>(yy) * static_cast<size_t>(bw) + static_cast<size_t>(x)) * 3 + static_cast<size_t>(c)];
                ++n;
              }
              bloom[(static_cast<size_t>(y) * static_cast<size_t>(bw) + static_cast<size_t>(x)) * 3 + static_cast<size_t>(c)] = s / static_cast<float>(n);
            }
      }
    }
  }
  // Tone, then the bloom (through the same curve's slope, kept simple: added
  // after tonemapping), then the grain, which fades in the highlights.
  const uint32_t seed = Hash(static_cast<uint32_t>(time * 24.0f));
  const float grain = grainIntensity * 40.0f;
  const float bloomGain = bloomIntensity * 255.0f;
  for (int y = 0; y < h; ++y) {
    uint8_t* px = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    const float* brow = &bloom[static_cast<size_t>(std::min(y / cell, bh - 1)) * static_cast<size_t>(bw) * 3];
    for (int x = 0; x < w; ++x, px += 4) {
      float v[3] = {static_cast<float>(curves.tone[px[0]]), static_cast<float>(curves.tone[px[1]]),
                    static_cast<float>(curves.tone[px[2]])};
      if (anyBloom) {
        const float* b = brow + static_cast<size_t>(x / cell) * 3;
        for (int c = 0; c < 3; ++c) v[c] += b[c] * bloomGain;
      }
      if (grain > 0) {
        const float lum = (v[0] * 0.299f + v[1] * 0.587f + v[2] * 0.114f) / 255.0f;
        const uint32_t r = Hash(seed ^ (static_cast<uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<uint32_t>(y) * 0x85EBCA77u));
        const float n = (static_cast<float>(r & 0xFF) / 255.0f - 0.5f) * grain * (1 - grainResponse * lum);
        for (float& c : v) c += n;
      }
      for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(std::clamp(v[c], 0.0f, 255.0f));
    }
  }
}

void ZQEnhancementVolume::Draw(const eng::RenderView&) {
  const eng::Vector2Int size = eng::Draw::TargetSize();
  const eng::Rect all{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
  struct Job {
    const ZQEnhancementProfile* p;
    float t;
  } job{&profile, eng::Time::unscaledTime()};
  eng::Draw::ProcessPixels(
      all,
      [](uint8_t* rgba, int w, int h, int pitch, void* user) {
        auto* j = static_cast<Job*>(user);
        j->p->Apply(rgba, w, h, pitch, j->t);
      },
      &job);
}

// --- The service --------------------------------------------------------------------

bool ZQVisualEnhancement::IsGameplayScene() {
  auto* e = eng::Engine::currentOrNull();
  eng::Scene* s = e ? e->activeScene() : nullptr;
  if (!s) return false;
  std::string n = s->name();
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n == "samplescene";
}

void ZQVisualEnhancement::Install() {
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQVisualEnhancement>();
}

void ZQVisualEnhancement::ApplyProfileValues() {
  if (volume) volume->profile = ZQEnhancementProfile::For(ZQGraphicsQuality::LowSpec());
}

void ZQVisualEnhancement::RefreshForActiveScene() {
  if (!volume) return;
  const bool game = IsGameplayScene();
  volume->SetEnabled(game && !ZQGraphicsModeConfig::UseNewGraphics());
  if (game) ApplyProfileValues();
  // The cameras' HDR, dithering and anti-aliasing have no counterpart in this renderer.
}

void ZQVisualEnhancement::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  auto* holder = eng::GameObject::Create(kProfileName, gameObject());
  volume = holder->AddComponent<ZQEnhancementVolume>();
  volume->sortingOrder = 32000;  // after the screen passes: it treats the whole frame
  ApplyProfileValues();
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) { RefreshForActiveScene(); });
  settingListener_ = ZQGraphicsQuality::AddSettingChanged([this] { ApplyProfileValues(); });
  RefreshForActiveScene();
}

void ZQVisualEnhancement::Update() {
  if (instance != this) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextCameraRefresh) return;
  nextCameraRefresh = now + 2;
  if (IsGameplayScene() && volume) volume->SetEnabled(!ZQGraphicsModeConfig::UseNewGraphics());
}

void ZQVisualEnhancement::OnDestroy() {
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  ZQGraphicsQuality::RemoveSettingChanged(settingListener_);
  instance = nullptr;
}
