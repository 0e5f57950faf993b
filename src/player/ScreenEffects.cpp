#include "player/ScreenEffects.h"

#include <algorithm>

#include "engine/render/RenderDraw.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

ScreenEffects::ScreenEffects()
    : mainPass(eng::Material::Create(kMainShader)),
      damagePass(eng::Material::Create(kDamageShader)),
      bonusPass(eng::Material::Create(kBonusShader)),
      blurPass(eng::Material::Create(kBlurShader)) {
  mainPass->SetFloat("_BrightMult", 1);
  mainPass->SetFloat("_Consciousness", 1);
}

ScreenEffects::Overlay ScreenEffects::Compute() const {
  Overlay o{};
  const eng::Material& m = *mainPass;
  // Darkness: the arrival fade-in, low oxygen, blood loss beyond the healthy
  // baseline and fading consciousness (the blur pass's intensity).
  float bright = Clamp01(m.GetFloat("_BrightMult"));
  float oxy = Clamp01((m.GetFloat("_LowOxyAmt") - 0.1f) * 0.12f);
  float blood = Clamp01((damagePass->GetFloat("_Bloodloss") - 0.2f) * 1.5f);
  float faint = Clamp01(blurPass->GetFloat("_BlurIntensity") * 0.3f);
  float focus = Clamp01(m.GetFloat("_BadFocusAmount") * 0.6f);
  float fog = Clamp01(1 - m.GetFloat("_Consciousness")) * 0.8f;
  float dark = 1 - bright * (1 - oxy) * (1 - blood) * (1 - faint) * (1 - focus) * (1 - fog);
  o.darken = {0, 0, 0, Clamp01(dark)};
  o.pain = {0.55f, 0.02f, 0.02f, Clamp01(m.GetFloat("_Pain") * 0.45f)};
  o.frost = {0.7f, 0.85f, 1.0f, Clamp01(m.GetFloat("_FrostAmount") * 0.3f)};
  o.heat = {1.0f, 0.45f, 0.1f, Clamp01(m.GetFloat("_OverheatAmount") * 0.25f)};
  float lift = Clamp01(m.GetFloat("_Brightness")) * 0.35f;
  o.brighten = {lift, lift, lift, 1};
  o.veil = {0.72f, 0.7f, 0.66f, Clamp01(blurPass->GetFloat("_BlurIntensity") * 0.18f)};
  o.brain = {0.45f, 0.1f, 0.6f, Clamp01(damagePass->GetFloat("_BrainDamage") * 0.35f)};
  o.blind = Clamp01(damagePass->GetFloat("_EyeDamage") * 0.5f);
  o.flipped = bonusPass->GetFloat("_FlipScreen") > 0.5f;
  return o;
}

void ScreenEffects::Draw(const eng::RenderView&) {
  const Overlay o = Compute();
  const eng::Vector2Int size = eng::Draw::TargetSize();
  const eng::Rect all{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
  eng::Draw::SetMatrix(eng::Affine2D{});
  if (o.brighten.r > 0) {
    const eng::Vector2 c[4] = {{0, 0}, {all.width, 0}, {all.width, all.height}, {0, all.height}};
    std::vector<eng::DrawVertex> v;
    for (int i : {0, 1, 2, 0, 2, 3}) v.push_back({c[i], o.brighten, {0, 0}});
    eng::Draw::TrianglesAdditive(v, nullptr);
  }
  for (const eng::Color& c : {o.veil, o.brain, o.frost, o.heat, o.pain, o.darken})
    if (c.a > 0.002f) eng::Draw::FillRect(all, c);
  if (o.blind > 0.002f) {
    // Black bands close in from all four edges; both eyes gone leaves nothing.
    const float bx = all.width * 0.5f * o.blind, by = all.height * 0.5f * o.blind;
    const eng::Color black{0, 0, 0, 1};
    eng::Draw::FillRect({0, 0, all.width, by}, black);
    eng::Draw::FillRect({0, all.height - by, all.width, by}, black);
    eng::Draw::FillRect({0, 0, bx, all.height}, black);
    eng::Draw::FillRect({all.width - bx, 0, bx, all.height}, black);
  }
}
