/*
 * Reads the floats held by the four pass materials and turns them into effects on the pixels of
 * the current render target. Draw is the entry: Compute and Film gather the values afresh, and
 * each result goes by pointer to a small callback that casts it back to its type. The order
 * matters, since each step works on the picture the one before left: the pass, the film look, the
 * black bands of lost eyes, then the gamma lift. Between frames the values live only in the
 * materials.
 */
#include "player/ScreenEffects.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/RenderDraw.h"
#include "player/ScreenFilm.h"
#include "player/ScreenGamma.h"
#include "player/ScreenTextures.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A look value the graphics tuning may have written, else the default.
float FloatOr(const eng::Material& m, const char* name, float def) {
  // A tuned 0 counts as not set, so a _VignettePower of 0 gives the default 1.6, not a power of 0.
  return m.HasProperty(name) && m.GetFloat(name) != 0 ? m.GetFloat(name) : def;
}
eng::Color ColorOr(const eng::Material& m, const char* name, eng::Color def) {
  const eng::Color c = m.GetColor(name);
  return c.a > 0 ? c : def;
}

std::shared_ptr<eng::Material> Pass(const char* shader, const char* name) {
  auto m = eng::Material::Create(shader);
  m->name = name;
  return m;
}

void RunPass(uint8_t* rgba, int w, int h, int pitch, void* user) {
  ScreenPass::Apply(rgba, w, h, pitch, *static_cast<const ScreenPassParams*>(user));
}

void RunFilm(uint8_t* rgba, int w, int h, int pitch, void* user) {
  ScreenFilm::Apply(rgba, w, h, pitch, *static_cast<const ScreenFilmParams*>(user));
}

void RunGamma(uint8_t* rgba, int w, int h, int pitch, void* user) {
  ScreenGamma::Apply(rgba, w, h, pitch, *static_cast<const float*>(user));
}
}  // namespace

ScreenEffects::ScreenEffects()
    : mainPass(Pass(kMainShader, kMainMaterial)),
      damagePass(Pass(kDamageShader, kDamageMaterial)),
      bonusPass(Pass(kBonusShader, kBonusMaterial)),
      blurPass(Pass(kBlurShader, kBlurMaterial)) {
  lit = false;  // a pass over the lit frame
  // Both are neutral at 1: a _BrightMult of 0 would black out the frame, and a _Consciousness of 0
  // would give a tunnel of at least 0.8.
  mainPass->SetFloat("_BrightMult", 1);
  mainPass->SetFloat("_Consciousness", 1);
  // For the low-spec stand-in that draws pain as a layer: red that keeps to the edges.
  mainPass->SetTexture(ScreenTextures::kPainTexture, ScreenTextures::PainEdges());
}

ScreenPassParams ScreenEffects::Compute(int height) const {
  ScreenPassParams p;
  const eng::Material& m = *mainPass;
  const eng::Material& d = *damagePass;
  p.time = eng::Time::unscaledTime();
  p.bright = Clamp01(m.GetFloat("_BrightMult"));
  p.lift = Clamp01(m.GetFloat("_Brightness")) * 0.35f;
  // The dark tunnel: low oxygen, blood loss beyond the healthy baseline, fading consciousness.
  const float oxy = Clamp01((m.GetFloat("_LowOxyAmt") - 0.1f) * 0.12f);
  // Nothing up to a loss of 0.2, full from about 0.87: 0.6 gives (0.6 - 0.2) * 1.5 = 0.6.
  const float blood = Clamp01((d.GetFloat("_Bloodloss") - 0.2f) * 1.5f);
  const float faint = Clamp01(blurPass->GetFloat("_BlurIntensity") * 0.3f);
  const float focus = Clamp01(m.GetFloat("_BadFocusAmount") * 0.6f);
  const float fog = Clamp01(1 - m.GetFloat("_Consciousness")) * 0.8f;
  // Each cause closes a share of what the others leave open, so the result stays within 0..1:
  // blood 0.5 with fog 0.4 gives 1 - 0.5 * 0.6 = 0.7. Faint and focus count half here and darken
  // the whole frame through dim as well.
  p.tunnel = 1 - (1 - oxy) * (1 - blood) * (1 - fog) * (1 - faint * 0.5f) * (1 - focus * 0.5f);
  p.dim = 1 - (1 - faint * 0.5f) * (1 - focus * 0.5f);
  p.darknessColor = ColorOr(m, "_DarknessColor", {0, 0, 0, 1});
  p.desaturate = Clamp01(blood * 0.85f + Clamp01(m.GetFloat("_FrostAmount")) * 0.25f);
  p.pain = Clamp01(m.GetFloat("_Pain"));
  p.painColor = ColorOr(m, "_PainColor", p.painColor);
  p.painOpacity = FloatOr(m, "_PainOpacity", p.painOpacity);
  p.painPower = FloatOr(m, "_PainStrength", p.painPower);
  p.frost = Clamp01(m.GetFloat("_FrostAmount"));
  p.heat = Clamp01(m.GetFloat("_OverheatAmount"));
  p.dirt = Clamp01(m.GetFloat("_Dirtyness"));
  // One float drives three effects at their own rates: an intensity of 2 gives a blur of 0.9, a
  // veil of 0.24 and a faint of 0.6.
  p.blur = Clamp01(blurPass->GetFloat("_BlurIntensity") * 0.45f);
  p.veil = Clamp01(blurPass->GetFloat("_BlurIntensity") * 0.12f);
  p.brain = Clamp01(d.GetFloat("_BrainDamage"));
  // The fringes grow with brain damage and the distortion pass (tuned by "_ChromaMax", a share of the height).
  const bool newAberration = bonusPass->shader() && bonusPass->shader()->name() == kNewBonusShader;
  // Needs p.brain, so it must stay below the line that sets it. An intensity of 1 adds 0.1, or
  // 0.16 on the New shader.
  const float chroma =
      Clamp01(p.brain + bonusPass->GetFloat("_Intensity") * 0.1f * (newAberration ? kNewAberrationSpread : 1.0f));
  // Full chroma on 1080 rows with the default share gives 0.012 * 1080, about 13 pixels;
  // ScreenPass leaves out shifts under half a pixel.
  p.chromaPixels = chroma * FloatOr(d, "_ChromaMax", 0.012f) * static_cast<float>(height);
  p.vignette = Clamp01(m.GetFloat("_VignetteStrength")) * 0.4f;
  p.vignettePower = FloatOr(m, "_VignettePower", 1.6f);
  p.flip = bonusPass->GetFloat("_FlipScreen") > 0.5f;
  return p;
}

ScreenFilmParams ScreenEffects::Film() const {
  ScreenFilmParams f;
  const eng::Material& m = *mainPass;
  // The film look belongs to the New screen shader; the values stay on the material after New ends.
  if (!m.shader() || m.shader()->name() != kNewMainShader) return f;
  f.time = eng::Time::unscaledTime();
  // Copied without clamping; ScreenFilm deals with zeros and out-of-range values itself.
  f.worldBrightness = m.GetFloat("_WorldBrightness");
  f.lightBoost = m.GetFloat("_LightBoost");
  f.gammaPop = m.GetFloat("_GammaPop");
  f.colorTemp = m.GetFloat("_ColorTemp");
  f.tempStrength = m.GetFloat("_TempStrength");
  f.filmTint = m.GetColor("_FilmTint");
  f.filmStrength = m.GetFloat("_FilmStrength");
  f.filmFog = m.GetFloat("_FilmFog");
  f.grainBase = m.GetFloat("_GrainBase");
  f.grainStrength = m.GetFloat("_GrainStrength");
  f.grainFloor = m.GetFloat("_GrainFloor");
  f.grainSpeed = m.GetFloat("_GrainSpeed");
  f.ogGrainStrength = m.GetFloat("_OGGrainStrength");
  f.ogGrainScale = m.GetFloat("_OGGrainScale");
  f.ditherAmount = m.GetFloat("_DitherAmount");
  f.ditherLevels = m.GetFloat("_DitherLevels");
  f.ditherScale = m.GetFloat("_DitherScale");
  f.ditherRange = m.GetFloat("_DitherRange");
  return f;
}

// An _EyeDamage of 1 closes the view halfway, 2 or more wholly.
float ScreenEffects::Blindness() const { return Clamp01(damagePass->GetFloat("_EyeDamage") * 0.5f); }

void ScreenEffects::Draw(const eng::RenderView&) {
  const eng::Vector2Int size = eng::Draw::TargetSize();
  const eng::Rect all{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
  ScreenPassParams p = Compute(size.y);
  if (p.Active()) eng::Draw::ProcessPixels(all, &RunPass, &p);
  ScreenFilmParams film = Film();
  if (film.Active()) eng::Draw::ProcessPixels(all, &RunFilm, &film);
  const float blind = Blindness();
  if (blind > 0.002f) {
    // Black bands close in from all four edges; both eyes gone leaves nothing.
    eng::Draw::SetMatrix(eng::Affine2D{});
    // Opposite bands each cover half the target at a blindness of 1 and so meet in the middle; at
    // 0.5 on 1080 rows the top and bottom ones are 270 tall.
    const float bx = all.width * 0.5f * blind, by = all.height * 0.5f * blind;
    const eng::Color black{0, 0, 0, 1};
    eng::Draw::FillRect({0, 0, all.width, by}, black);
    eng::Draw::FillRect({0, all.height - by, all.width, by}, black);
    eng::Draw::FillRect({0, 0, bx, all.height}, black);
    eng::Draw::FillRect({all.width - bx, 0, bx, all.height}, black);
  }
  // The brightness preference lifts the finished picture, last of all.
  float gamma = Gamma();
  // The same threshold as in ScreenGamma::Apply, so a lift it would ignore starts no pass. Coming
  // after the bands, it lifts their black a little too.
  if (gamma > 0.002f) eng::Draw::ProcessPixels(all, &RunGamma, &gamma);
}

float ScreenEffects::Gamma() const { return Clamp01(mainPass->GetFloat("_Gamma")); }
