/*
 * Paints a limb's condition into a texture laid one sorting step above the limb's own sprite.
 * AddTo reads the opaque pixels of the base picture into a mask, creates the texture, overlay and
 * optional drip, and draws once. From then on Update goes through Refresh, which compares a
 * quantized signature and the shader tuning with those last drawn and repaints only on a
 * difference. Draw takes its strengths from that signature, and its speckles come from a fixed
 * hash, so marks stay in place between repaints.
 */
#include "body/LimbVisuals.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// MatValue uses these values as indices into kLimbParam, so both lists must keep the same order.
enum MatParam { kSkin, kMuscle, kBloodOverlay, kPain, kInfection, kDirt, kSnow, kOverlayVis };
// The limb's shader parameter behind each of ours.
const Limb::MatParam kLimbParam[8] = {Limb::kSkinDamage, Limb::kMuscleDamage, Limb::kBloodOverlay,
                                      Limb::kPain,       Limb::kInfectionPercent, Limb::kDirtyness,
                                      Limb::kSnowAmount, Limb::kOverlayVis};

// Maps 0..full to whole steps from 0 to 20, rounding to the nearest and clamping what lies
// outside. Level(37, 100) is 0.37 * 20 + 0.5 = 7.9, cut to 7, which Draw turns back into 0.35.
int Level(float v, float full) { return static_cast<int>(std::clamp(v / full, 0.0f, 1.0f) * 20 + 0.5f); }

// A fixed pattern value in [0, 1) for a pixel and a layer.
float Noise(int limb, int x, int y, int layer) {
  // The result depends on nothing but the four inputs. A pixel that passes a threshold therefore
  // still passes it when the threshold grows, so marks spread instead of jumping about.
  uint32_t h = uint32_t(limb) * 73856093u ^ uint32_t(x) * 19349663u ^ uint32_t(y) * 83492791u ^ uint32_t(layer) * 2654435761u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffffu) / 65536.0f;
}

// Blends c over under with unmultiplied alpha; dividing by the resulting alpha undoes the
// weighting. Red 1 at alpha 0.5 over red 0 at alpha 1 gives alpha 1 and red 0.5. The early exit
// avoids dividing by zero when both are clear.
eng::Color Over(eng::Color under, eng::Color c) {
  const float a = c.a + under.a * (1 - c.a);
  if (a <= 0) return eng::Color::clear();
  auto mix = [&](float cu, float cc) { return (cc * c.a + cu * under.a * (1 - c.a)) / a; };
  return {mix(under.r, c.r), mix(under.g, c.g), mix(under.b, c.b), a};
}

}  // namespace

LimbVisuals* LimbVisuals::AddTo(Limb* limb, int index) {
  if (!limb) return nullptr;
  auto* sr = limb->GetComponent<eng::SpriteRenderer>();
  if (!sr || !sr->sprite || !sr->sprite->texture) return nullptr;
  auto* v = limb->gameObject()->AddComponent<LimbVisuals>();
  v->limb = limb;
  v->index = index;
  const eng::Texture& base = *sr->sprite->texture;
  const int w = base.width(), h = base.height();
  v->shape.assign(size_t(w * h), false);
  // Alpha above 0.5 counts as limb. The mask is indexed y * w + x with the base texture's width,
  // and Draw relies on the state texture having that same size.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v->shape[size_t(y * w + x)] = base.GetPixel(x, y).a > 0.5f;
  v->tex = eng::Texture::Create(w, h);
  v->tex->filterMode = eng::FilterMode::Point;
  v->tex->name = "limb state";
  auto* go = eng::GameObject::Create("LimbState", limb->gameObject());
  v->overlay = go->AddComponent<eng::SpriteRenderer>();
  // Taking over the limb sprite's pivot and pixels per unit keeps the overlay aligned with the
  // picture beneath it.
  v->overlay->sprite = eng::Sprite::Create(v->tex, {0, 0, float(w), float(h)}, sr->sprite->pivot, sr->sprite->pixelsPerUnit);
  v->overlay->sortingOrder = sr->sortingOrder + 1;
  v->overlay->sortingLayerID = sr->sortingLayerID;
  if (eng::Shader::Find(kShader)) {
    auto mat = eng::Material::Create(kShader);
    mat->name = kMaterial;
    v->overlay->SetSharedMaterial(mat);
  }
  if (eng::Templates::Exists(kDripTemplate))
    if (eng::GameObject* d = eng::Templates::Instantiate(kDripTemplate, limb->transform().position(), 0)) {
      d->SetParent(limb->gameObject(), true);
      v->drip = d->GetComponent<eng::ParticleSystem>();
      if (v->drip) v->drip->rateOverTime = 0;
    }
  // The first call draws regardless of the state, so the texture has its content before the first
  // Update.
  v->Refresh();
  return v;
}

float LimbVisuals::MatValue(int param) const { return limb->mat[kLimbParam[param]]; }

// Draw reads the result by position: 0 to 8 are levels, 9 to 11 flags, 12 the stump state, and 13
// is a constant 0. A change of order here needs the same change there.
LimbVisuals::Signature LimbVisuals::Current() const {
  const Limb& l = *limb;
  bool stump = false;
  // A connected limb with a larger distanceToHeart lies further out, so its loss leaves a stump on
  // this one. A lost neighbour nearer the heart does not count.
  for (const Limb* c : l.connectedLimbs)
    if (c && c->distanceToHeart > l.distanceToHeart && c->dismembered) stump = true;
  // The second argument is the reading that counts as full: bleeding saturates at 20, pain at 1.
  // The stump entry is 1 while skinHealth is below 99 and 2 from there on, which Draw shows as
  // blood red and pale pink.
  return {Level(MatValue(kSkin), 100),
          Level(MatValue(kMuscle), 100),
          Level(l.totalBleedAmount(), 20),
          Level(MatValue(kBloodOverlay), 100),
          Level(MatValue(kPain), 1),
          Level(MatValue(kInfection), 1),
          Level(MatValue(kDirt), 1),
          Level(MatValue(kSnow), 1),
          Level(l.body ? l.body->wetness : 0, 100),
          l.broken ? 1 : 0,
          l.dislocated ? 1 : 0,
          l.fitted() || MatValue(kOverlayVis) > 0.5f ? 1 : 0,
          stump ? (l.skinHealth >= 99 ? 2 : 1) : 0,
          0};
}

LimbVisuals::WoundTuning LimbVisuals::Tuning() const {
  WoundTuning t;
  if (!overlay || eng::Shader::GetGlobalFloat("_ZQ_535_EXTRACTED") < 0.5f) return t;
  const eng::MaterialPtr m = overlay->sharedMaterial();
  // Non-finite values become 0 and the rest are held to 0..100. Refresh depends on this too: a NaN
  // never equals itself, so it would force a repaint on every call.
  auto f = [&](const char* n) { return std::isfinite(m->GetFloat(n)) ? std::clamp(m->GetFloat(n), 0.0f, 100.0f) : 0.0f; };
  t.master = f("_DamageMaster");
  t.skinGain = f("_SkinWoundGain");
  t.muscleGain = f("_MuscleWoundGain");
  // This value and the next two act as blend weights or alpha factors in Draw, hence the cap at 1.
  t.bloodInWound = std::min(f("_BloodInWound"), 1.0f);
  t.wetDarken = std::min(f("_WetDarken"), 1.0f);
  t.wetSheen = std::min(f("_WetSheen"), 1.0f);
  t.noiseScale = f("_WoundNoiseScale");
  return t;
}

bool LimbVisuals::Refresh() {
  if (!limb || !tex) return false;
  const Signature s = Current();
  const WoundTuning t = Tuning();
  // everDrawn_ is needed because an unhurt limb gives an all-zero signature, equal to the initial
  // drawn_, and would otherwise never get its first drawing.
  if (everDrawn_ && s == drawn_ && t == drawnTuning_) return false;
  Draw(s, t);
  drawn_ = s;
  drawnTuning_ = t;
  everDrawn_ = true;
  ++redraws;
  return true;
}

void LimbVisuals::Update() {
  if (!limb) return;
  Refresh();
  // Blood drops fall while the limb bleeds and stop under a dressing that holds.
  if (drip) drip->rateOverTime = limb->bleedPartRate + limb->waterBleedPartRate;
}

// Rebuilds each pixel from clear and lays the marks on in a fixed order, later ones on top. A
// prosthesis takes its own branch, so wetness, bruises, dirt and wounds are not painted on it.
void LimbVisuals::Draw(const Signature& s, const WoundTuning& t) {
  const int w = tex->width(), h = tex->height();
  auto level = [&](int i) { return float(s[size_t(i)]) / 20.0f; };
  const float skin = level(0), muscle = level(1), bleed = level(2), furBlood = level(3), pain = level(4);
  const float infection = level(5), dirt = level(6), snow = level(7), wet = level(8);
  const bool broken = s[9], dislocated = s[10], prosthesis = s[11];
  const int stump = s[12];
  // The tuned wound look: wounds spread further by their gains (under the master), in clusters the
  // noise scale sets, their colour sinks toward blood, and wet skin darkens with a sheen on top.
  const bool tuned = t.master > 0;
  const float master = tuned ? t.master : 1;
  // Untuned, master is 1 and the gains are 0, so full skin damage covers roughly 45 percent of the
  // inner pixels and full muscle damage roughly 35.
  const float skinReach = 0.45f * master * (1 + t.skinGain), muscleReach = 0.35f * master * (1 + t.muscleGain);
  // Dividing the coordinates by cell gives neighbouring pixels the same noise value, so wounds
  // appear in square blocks. A noise scale of 5 gives 20 / 5 + 0.5 = 4.5, cut to 4. Above 40 the
  // result would be 0, and the max keeps the later divisions valid.
  const int cell = tuned && t.noiseScale >= 1 ? std::max(1, static_cast<int>(20.0f / t.noiseScale + 0.5f)) : 1;
  const eng::Color blood{0.55f, 0.03f, 0.04f, 1};
  auto sink = [&](eng::Color c) {
    if (!tuned) return c;
    const float k = t.bloodInWound;
    return eng::Color{c.r + (blood.r - c.r) * k, c.g + (blood.g - c.g) * k, c.b + (blood.b - c.b) * k, c.a};
  };
  const eng::Color tint = limb ? eng::Color{limb->prostheticInfo.r, limb->prostheticInfo.g, limb->prostheticInfo.b, 1}
                               : eng::Color::white();
  // True for an opaque pixel whose four direct neighbours are opaque as well. The border test
  // comes first and keeps the neighbour indices in range. Ordinary marks thus leave a one-pixel
  // rim free, which a prosthesis draws as its dark edge.
  auto inside = [&](int x, int y) {
    return x > 0 && y > 0 && x < w - 1 && y < h - 1 && shape[size_t(y * w + x)] && shape[size_t(y * w + x - 1)] &&
           shape[size_t(y * w + x + 1)] && shape[size_t((y - 1) * w + x)] && shape[size_t((y + 1) * w + x)];
  };
  // Where the lost limb hung: the end of this limb toward it.
  int stumpRow = -1;
  if (stump && limb)
    for (const Limb* c : limb->connectedLimbs)
      if (c && c->distanceToHeart > limb->distanceToHeart && c->dismembered) {
        const float dy = c->transform().localPosition().y - limb->transform().localPosition().y;
        // The row sits one in from the end because the band painted later covers one row to either
        // side: 0 to 2, or h - 3 to h - 1. With several lost limbs, the last one in the list
        // decides.
        stumpRow = dy < 0 ? h - 2 : 1;  // rows run top to bottom
      }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      eng::Color c = eng::Color::clear();
      const bool in = inside(x, y);
      if (prosthesis && shape[size_t(y * w + x)]) {
        // Metal plates with a rivet line, dented by damage.
        const bool edge = !in;
        const float shade = edge ? 0.3f : (x % 3 == 0 && y % 4 == 1 ? 0.85f : 0.6f - 0.08f * float(y % 2));
        c = {shade * tint.r, shade * tint.g, shade * tint.b, 1};
        if (in && Noise(index, x, y, 1) < muscle * 0.3f) c = {0.2f, 0.2f, 0.22f, 1};
      } else if (in) {
        if (wet > 0) c = Over(c, {0.15f, 0.22f, 0.4f, 0.4f * wet});
        if (wet > 0 && tuned) c = Over(c, {0.02f, 0.03f, 0.06f, t.wetDarken * wet});
        if (pain > 0) {
          // A bruise that spreads from the limb's middle as the pain grows.
          const float dx = (float(x) - float(w - 1) * 0.5f) / std::max(1.0f, float(w) * 0.5f);
          const float dyy = (float(y) - float(h - 1) * 0.5f) / std::max(1.0f, float(h) * 0.5f);
          // Distances are scaled by half the width and height, so the bruise is an ellipse. At
          // pain 0.5 it reaches 0.45 of the way out with alpha 0.35 + 0.15 = 0.5.
          if (std::sqrt(dx * dx + dyy * dyy) < pain * 0.9f) c = Over(c, {0.42f, 0.2f, 0.45f, 0.35f + 0.3f * pain});
        }
        if (broken && std::abs(y - h / 2) <= 1) c = Over(c, {0.5f, 0.18f, 0.4f, 0.85f});
        if (dislocated && (y <= 2 || y >= h - 3) && Noise(index, x, y, 9) < 0.6f) c = Over(c, {0.35f, 0.15f, 0.35f, 0.8f});
        // Each kind of mark has its own noise layer, so that different marks do not all land on
        // the same pixels. Noise starts at 0 and the comparison is strict, so a strength of 0
        // paints nothing.
        if (Noise(index, x, y, 2) < dirt * 0.35f) c = Over(c, {0.33f, 0.25f, 0.16f, 0.85f});
        if (Noise(index, x, y, 3) < snow * 0.35f) c = Over(c, {0.95f, 0.97f, 1.0f, 0.9f});
        if (Noise(index, x, y, 4) < infection * 0.45f) c = Over(c, {0.5f, 0.62f, 0.18f, 0.85f});
        if (Noise(index, x / cell, y / cell, 5) < skin * skinReach) c = Over(c, sink({0.78f, 0.28f, 0.3f, 1}));
        if (Noise(index, x / cell, y / cell, 6) < muscle * muscleReach) c = Over(c, sink({0.42f, 0.02f, 0.05f, 1}));
        if (Noise(index, x, y, 7) < furBlood * 0.6f) c = Over(c, {0.55f, 0.03f, 0.04f, 0.9f});
        // Fresh blood runs down from the wounds.
        const float run = float(y) / float(std::max(1, h - 1));
        // The noise is taken at row 0, so a whole column either bleeds or does not. At bleed 0.5,
        // columns with noise below 0.45 are red wherever run exceeds 0.35; heavier bleeding moves
        // that start higher up.
        if (bleed > 0 && Noise(index, x, 0, 8) < 0.2f + 0.5f * bleed && run > 1 - bleed - 0.15f)
          c = Over(c, {0.62f, 0.02f, 0.04f, 1});
        // The sheen of wet skin: light catching its upper rows.
        if (wet > 0 && tuned && t.wetSheen > 0 && y < h / 3 && Noise(index, x, y, 10) < 0.35f)
          c = Over(c, {0.85f, 0.9f, 1, 0.55f * t.wetSheen * wet});
      }
      // Tested against the plain mask and not inside, so the band reaches the limb's rim. It
      // replaces the colour instead of blending, covering other marks and prosthesis metal alike.
      if (stumpRow >= 0 && std::abs(y - stumpRow) <= 1 && shape[size_t(y * w + x)])
        c = stump == 1 ? eng::Color{0.6f, 0.03f, 0.05f, 1} : eng::Color{0.85f, 0.55f, 0.55f, 1};
      tex->SetPixel(x, y, c);
    }
}
