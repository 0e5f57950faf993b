/*
 * Pushes fog, water, droplet and blur values down to fixed ceilings late in the frame, so it
 * corrects what earlier updates wrote; values below a ceiling pass unchanged. The world and camera
 * values are capped in each call made in the game scene. The costlier object searches run on two
 * unscaled-time timers, overlay images every 3 seconds and fluid materials every 2.5. Results are
 * written straight into the live objects and materials.
 */
#include "port/runtime/ZQEnvironmentVisibilityTuner.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/UiImage.h"
#include "player/PlayerCamera.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool InGameScene() {
  auto* e = eng::Engine::currentOrNull();
  eng::Scene* s = e ? e->activeScene() : nullptr;
  return s && Lower(s->name()) == "samplescene";
}

void CapAlpha(const eng::MaterialPtr& m, float cap) {
  if (!m || !m->HasProperty("_Color")) return;
  eng::Color c = m->GetColor("_Color");
  if (c.a > cap) {
    c.a = cap;
    m->SetColor("_Color", c);
  }
}

}  // namespace

void ZQEnvironmentVisibilityTuner::LateUpdate() {
  if (!InGameScene()) return;
  if (WorldGeneration* w = WorldGeneration::world) w->fogAmount = std::min(w->fogAmount, MaxFogLogic);
  if (PlayerCamera* pc = PlayerCamera::main) {
    pc->dropletAmount = std::min(pc->dropletAmount, MaxDropletAmount);
    // The uncapped value is kept in a local because the blur step below still needs it after
    // waterSmooth has been overwritten.
    const float water = std::max(pc->waterSmooth, 0.0f);
    const float capped = std::min(water, MaxWaterScreenAmount);
    pc->waterSmooth = capped;
    pc->dropletSmooth = std::min(pc->dropletSmooth, MaxDropletAmount);
    // Worked example: water 0.5 is capped to 0.1 and the blur reads 1.3. The old share, 2 * 0.5,
    // comes off to leave 0.3, then 2 * 0.1 is added, giving 0.5. The inner max stops the remainder
    // from going negative when the blur is smaller than the water's share.
    if (eng::Material* blur = pc->blurPass.get()) {
      // The water's share of the blur is replaced by the capped share.
      if (water > capped)
        blur->SetFloat("_BlurIntensity",
                       2 * capped + std::max(blur->GetFloat("_BlurIntensity") - 2 * water, 0.0f));
      blur->SetFloat("_DropletAmount", std::min(blur->GetFloat("_DropletAmount"), MaxDropletAmount));
      if (blur->HasProperty("_WaterAmount"))
        blur->SetFloat("_WaterAmount", std::min(blur->GetFloat("_WaterAmount"), MaxWaterScreenAmount));
    }
  }
  const float now = eng::Time::unscaledTime();
  if (now >= nextLegacyOverlayCleanup) {
    nextLegacyOverlayCleanup = now + 3;
    ClearLegacyFullscreenDistortionImages();
  }
  if (now >= nextFluidMaterialTune) {
    nextFluidMaterialTune = now + 2.5f;
    TuneFluidMaterials();
  }
}

void ZQEnvironmentVisibilityTuner::ClearLegacyFullscreenDistortionImages() {
  for (eng::ui::Image* img : eng::Engine::FindObjectsOfType<eng::ui::Image>(true)) {
    const std::string name = Lower(img->gameObject()->name());
    const std::string tex = img->sprite && img->sprite->texture ? Lower(img->sprite->texture->name) : std::string();
    const bool overlay = name.find("pc droplet texture") != std::string::npos ||
                         name.find("water overlay") != std::string::npos ||
                         tex.find("dropletdistort") != std::string::npos ||
                         name.find("low oxygen tint") != std::string::npos;
    if (!overlay) continue;
    if (img->color.a > 0) img->color.a = 0;
    // An image with zero alpha could still take pointer hits, so it is also removed from raycasts.
    img->raycastTarget = false;
  }
}

void ZQEnvironmentVisibilityTuner::TuneFluidMaterials() {
  FluidManager* fm = FluidManager::main;
  if (!fm) return;
  // The particle systems are collected once per manager. A different manager, as after a scene
  // change, replaces the handle and the whole list.
  if (cachedFluidManager.get() != fm) {
    cachedFluidManager = eng::Handle<FluidManager>(fm);
    cachedFluidRenderers.clear();
    for (eng::ParticleSystem* ps : fm->gameObject()->GetComponentsInChildren<eng::ParticleSystem>(true))
      cachedFluidRenderers.emplace_back(ps);
  }
  CapAlpha(fm->waterMat, FluidMaterialAlpha);
  for (auto& h : cachedFluidRenderers) {
    eng::ParticleSystem* ps = h.get();
    if (!ps) continue;
    eng::MaterialPtr m = ps->sharedMaterial();
    // A system without a material of its own draws with the shared sprite default: left alone.
    if (!m || m == eng::Material::DefaultSprite() || !m->HasProperty("_Color")) continue;
    eng::Color c = m->GetColor("_Color");
    // The threshold sits just above FluidMaterialAlpha, so a material already set to 0.34 is not
    // written again on the next pass.
    if (c.a > 0.341f) {
      c.a = FluidMaterialAlpha;
      m->SetColor("_Color", c);
    }
  }
}
