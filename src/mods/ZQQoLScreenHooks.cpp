// The quality-of-life hooks on what the player sees: screen-effect strength,
// the brain-flash cap and the line-of-sight shadow.
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/UiImage.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "mods/ZQQoLState.h"
#include "player/PlayerCamera.h"
#include "player/VisionMask.h"
#include "world/WorldGeneration.h"

// Shrinks the distance to the neutral value: 0.8 with neutral 0 and amount 0.5 becomes 0.4, while
// 0.2 with neutral 1 becomes 0.6. Materials without the property are left alone.
void ZQQoLMobileRuntime::Scale(eng::Material* m, const char* property, float neutral, float amount) {
  if (!m || !m->HasProperty(property)) return;
  m->SetFloat(property, neutral + (m->GetFloat(property) - neutral) * amount);
}

// Works on the values currently in the materials, so a second call before they are rewritten would
// scale twice: 0.8, 0.4, 0.2.
void ZQQoLMobileRuntime::ApplyScreenEffectScale(PlayerCamera* camera) {
  if (!Active() || !camera) return;
  const float e = EffectScale();
  if (e < 0.9995f) {
    if (eng::Material* m = camera->mainScreenPass.get()) {
      Scale(m, "_Pain", 0, e);
      Scale(m, "_BloodAmount", 1, e);
      for (const char* p : {"_LowOxyAmt", "_FrostAmount", "_OverheatAmount", "_BadFocusAmount", "_InsanityFX", "_Dirtyness"})
        Scale(m, p, 0, e);
    }
    if (eng::Material* m = camera->blurPass.get())
      for (const char* p : {"_BlurIntensity", "_HungerIntensity", "_WaterAmount", "_DropletAmount", "_SicknessAmount",
                            "_Insanity"})
        Scale(m, p, 0, e);
    if (eng::Material* m = camera->damagePass.get())
      for (const char* p : {"_EyeDamage", "_BrainDamage", "_Bloodloss", "_RadAmount"}) Scale(m, p, 0, e);
  }
  // Independent of the effect scale, and it only lowers the alpha; a fainter flash is unchanged.
  if (AntiFlash() && camera->brainFlash && camera->brainFlash->color.a > 0.25f) camera->brainFlash->color.a = 0.25f;
}

bool ZQQoLMobileRuntime::PrepareLineOfSight(PlayerCamera* camera) {
  bool& cleared = LineOfSightMaskCleared();
  if (!Active()) {
    cleared = false;
    return true;
  }
  if (!DisableLineOfSight() && WorldGeneration::lineOfSightEnabled()) {
    cleared = false;
    // With the mod on, the mask is rebuilt on every third frame only; with it off, each call asks
    // for a rebuild.
    return eng::Time::frameCount() % 3 == 0;
  }
  // The flag is set only after a real clear, so a missing camera or mask means another try on a
  // later call.
  if (!cleared && camera && camera->LOSHole) {
    camera->LOSHole->ClearMask();
    cleared = true;
  }
  return false;
}
