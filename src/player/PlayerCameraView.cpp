// What the player sees: the camera following the body, the screen passes'
// floats from the body's condition, and the line-of-sight mask.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/MindwipeScript.h"
#include "body/SelfHarmer.h"
#include "body/Vomiter.h"
#include "core/ConsoleScript.h"
#include "core/ZQInput.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "minigames/MinigameBase.h"
#include "player/PixelPerfectCamera.h"
#include "player/PlayerCamera.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/VisionMask.h"
#include "substances/Painkillers.h"
#include "world/WorldGeneration.h"

namespace {
// Brings v into 0 to 1; as a step fraction, this keeps a long frame from overshooting its target.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// v moves toward x by the fraction clamp01(r).
void MoveToward(float& v, float x, float r) { v += (x - v) * Clamp01(r); }
// v steps toward x by at most r.
void StepToward(float& v, float x, float r) {
  // min and max stop at x, so 0.9 stepping toward 1 by 0.5 gives 1, not 1.4. Equal values stay
  // untouched.
  if (v < x) v = std::min(x, v + r);
  else if (v > x) v = std::max(x, v - r);
}
// Does not clamp, so callers wrap the result where they need 0 to 1. a1 and b1 must differ, since
// their difference is the divisor.
float Remap(float v, float a1, float b1, float a2, float b2) { return (v - a1) / (b1 - a1) * (b2 - a2) + a2; }
}  // namespace

void PlayerCamera::HandleCameraPosition() {
  eng::Camera* cam = GetComponent<eng::Camera>();
  // The first call starts from where the camera already stands. Later calls read only followPos_,
  // never the transform.
  if (!followStarted_) {
    followPos_ = transform().position();
    followStarted_ = true;
  }
  const float dt = eng::Time::deltaTime();
  // 1. Look-ahead toward the pointer.
  eng::Vector2 look{};
  // A screen reporting zero size would otherwise divide by zero below.
  const float sw = static_cast<float>(std::max(eng::Screen::width(), 1));
  const float sh = static_cast<float>(std::max(eng::Screen::height(), 1));
  eng::Vector3 m = ZQInput::mousePosition();
  // Each axis becomes an offset from the screen's centre, -0.5 to 0.5: x = 1440 on a 1920 wide
  // screen gives 0.25. A pointer outside the window counts as being on its edge.
  look = {std::clamp(m.x, 0.0f, sw) / sw - 0.5f, std::clamp(m.y, 0.0f, sh) / sh - 0.5f};
  look = look * (zoomTime > 0 ? 5.0f : 1.0f);
  if (!body || body->forceNoMovement || !body->conscious() || HealthPanelOpen() || CraftingPanelOpen() ||
      (MinigameBase::main && MinigameBase::main->running()))
    look = {};
  // 2. Target: the body, or the limbs' mean while it lies limp.
  eng::Vector2 target{followPos_.x, followPos_.y};
  // Takes precedence over the body for one call only, because it is reset below; a caller that
  // wants to hold the view must set it again before each call.
  if (customLookPos) {
    target = *customLookPos;
  } else if (body) {
    eng::Vector2 bp = body->transform().position();
    eng::Vector2 mean = bp;
    int n = 0;
    eng::Vector2 sum{};
    for (Limb* l : body->limbs)
      if (l) {
        sum = sum + eng::Vector2(l->transform().position());
        ++n;
      }
    // Null limbs are not counted, and with no limbs at all the mean stays at the body's own
    // position.
    if (n > 0) mean = sum / static_cast<float>(n);
    // Standing fixes only x to the body. The height still follows the limbs' mean unless fastCam
    // is set.
    target.x = fastCam || body->standing ? bp.x : mean.x;
    target.y = fastCam ? bp.y : mean.y;
  }
  customLookPos.reset();
  // 3. The console's free camera.
  float rate = speed;
  // Replaces whatever target was chosen above, custom or body, and follows at a quarter of the
  // speed. Without a console the earlier target stays.
  if (isFreecam) {
    if (ConsoleScript::instance) target = ConsoleScript::instance->freecamPos;
    rate = speed * 0.25f;
    look = {};
  }
  // 4-5. Shake and follow.
  shaker.Update();
  // With a rate of 5 and a 0.02 second frame the camera covers a tenth of the remaining gap;
  // fastCam covers all of it at once.
  const float t = fastCam ? 1.0f : Clamp01(rate * dt);
  eng::Vector2 p{followPos_.x, followPos_.y};
  // Shake and look-ahead belong to the target, so the follow smooths them too. At the screen's
  // edge the look-ahead is 0.5 * 4 = 2 units, or 10 while zoomTime runs.
  p = p + (target + shaker.pos + look * 4.0f - p) * t;
  // 6. Keep the view inside the world.
  if (WorldGeneration* w = WorldGeneration::world; w && w->width > 0 && cam) {
    const float h = cam->orthographicSize, a = cam->aspect();
    const float W = static_cast<float>(w->width), H = static_cast<float>(w->height);
    // Written out because std::clamp is undefined when lo exceeds hi, which happens when the world
    // is smaller than the view. The world is centred on the origin: width 200, h 10 and aspect 1.5
    // let x reach 100 - 15 = 85 either way.
    auto clampAxis = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    p.x = clampAxis(p.x, -(W / 2 - h * a), W / 2 - h * a);
    p.y = clampAxis(p.y, -(H / 2 - h), H / 2 - h);
  }
  // 7. Depth and roll.
  followPos_ = {p.x, p.y, -3};
  // Only this copy is snapped. Storing the snapped value in followPos_ would feed the rounding
  // into the next frame's follow.
  eng::Vector3 drawn = followPos_;
  if (auto* pp = GetComponent<PixelPerfectCamera>(); pp && pp->enabled()) drawn = pp->Snap(drawn);
  transform().SetPosition(drawn);
  // Reversed controls turn the view upside down too (the bonus pass's "_FlipScreen").
  transform().SetRotation(shaker.pos.y + (body && body->reversedControls ? 180.0f : 0.0f));
}

// Advances all the smoothed values first and then writes them to the passes, so a pass that is
// null does not stop the smoothing.
void PlayerCamera::HandleScreenShaders() {
  if (!body) return;
  const float dt = eng::Time::deltaTime();
  const float udt = eng::Time::unscaledDeltaTime();
  Body& b = *body;
  MoveToward(dirMultSmooth, b.isRight ? 1.0f : -1.0f, dt * 8);
  MoveToward(painSmooth, b.averagePain, dt * 6);
  // Runs on unscaled time, so slowing the game does not slow the pulse. At a smoothed pain of 100
  // it advances 7 radians a second, about 0.9 seconds a beat.
  painbeatTime += udt * 7 * painSmooth * 0.01f;
  // At 0.05 a second, the climb from 1 to 4 takes a full minute.
  StepToward(satSmooth, b.onHardStimulants ? 4.0f : 1.0f, dt * 0.05f);
  const Painkillers* pk = b.GetComponent<Painkillers>();
  const float r = pk ? pk->actualOpiateReception : 0;
  const float o = r * 0.015f;
  float wd = 0;
  // Only a negative reception counts here, and it steepens past -30: -20 gives 1, while -40 gives
  // 2 + 10 = 12.
  if (r < 0) wd = -r * 0.05f + (r < -30 ? -(r + 30) : 0.0f);
  // The amount drains from 1 to 0 in 25 seconds, and dropletSmooth trails it.
  StepToward(dropletAmount, 0, dt / 25);
  MoveToward(dropletSmooth, dropletAmount, dt * 4);
  // Nothing shows until hunger falls below 25; at 10 the target is 0.6. Thirst works the same way.
  MoveToward(hungerSmooth, Clamp01((25 - b.hunger) / 25), dt);
  MoveToward(thirstSmooth, Clamp01((25 - b.thirst) / 25), dt);
  MoveToward(sickSmooth, b.sicknessAmount * 0.01f, dt);
  MoveToward(waterSmooth, b.inWater && !b.hasGills ? 0.75f : 0.0f, dt * 4);
  MoveToward(coldSmooth, Clamp01((34 - b.temperature) * 0.17f), dt);
  MoveToward(dirtSmooth, b.dirtyness * 0.01f, dt * 5);
  MoveToward(sadSmooth, b.totalHappiness(), dt * 0.5f);
  // The larger of the opiate share and the body's own shortage wins. Oxygen 60 gives 1.4, swaying
  // by five percent, and a blood pressure of 90 adds 1.
  const float oxyTarget = std::max(o, (1 + 0.05f * std::sin(eng::Time::time() * 3)) * (3.5f - 0.035f * b.bloodOxygen) +
                                          std::max(120 - b.bloodPressure, 0.0f) / 30);
  MoveToward(oxySmooth, oxyTarget, dt);
  // Read before the decay, so a fresh bonus is shown at its full value once.
  const float abber = bonusAbber;
  StepToward(bonusAbber, 0, dt);

  const bool wiped = b.mindWipe && b.mindWipe->active;
  const eng::Vector3 bodyPos = b.transform().position();
  const eng::Vector4 pos4{bodyPos.x, bodyPos.y, bodyPos.z, 0};
  WorldGeneration* w = WorldGeneration::world;
  if (mainScreenPass) {
    eng::Material& m = *mainScreenPass;
    m.SetFloat("_Pain", std::max(painSmooth * (1 + 0.15f * std::sin(painbeatTime)), 0.0f) * 0.01f);
    m.SetFloat("_LowOxyAmt", oxySmooth);
    m.SetFloat("_BloodAmount", wiped ? 0.0f : b.bloodVolume * 0.01f);
    // The clamp reaches 1 from a stamina of 70 up and holds 0.3 at none. The mind wipe and thirst
    // are subtracted after it, so the result can fall below 0.
    m.SetFloat("_Stamina", Clamp01(b.stamina * 0.01f + 0.3f) - (wiped ? 0.7f : 0.0f) - thirstSmooth);
    m.SetFloat("_Consciousness", 1 - (w ? w->fogAmount : 0.0f));  // the layer's fog
    m.SetFloat("_FrostAmount", coldSmooth);
    m.SetFloat("_OverheatAmount", Clamp01((b.temperature - 38.5f) * 0.25f));
    const Vomiter* vomiter = b.GetComponent<Vomiter>();
    m.SetFloat("_BadFocusAmount",
               (vomiter ? vomiter->badLookAmount : 0.0f) + (b.harmer ? b.harmer->blackAmount : 0.0f));
    m.SetFloat("_InsanityFX", Clamp01(-sadSmooth * 0.01f));
    float brightMult = 1;
    // At depth 0 the picture is dark until the timer reaches 1.25 and fully bright at 7.5.
    if (w && w->biomeDepth == 0) brightMult = Clamp01(w->timeSinceFinishedGeneration * 0.16f - 0.2f);
    m.SetFloat("_BrightMult", brightMult);
    m.SetVector("_PlayerPos", pos4);
    m.SetFloat("_Dirtyness", dirtSmooth);
    m.SetFloat("_SaturationMult", satSmooth);
    m.SetFloat("_Brightness", brightness);
    m.SetFloat("_Gamma", gamma);
    m.SetFloat("_PosterizeSteps", b.charType == 1 ? 800.0f : 124.0f);
    m.SetFloat("_NightVisAmount", b.charType == 1 ? 0.2f : 0.0f);
  }
  if (blurPass) {
    eng::Material& m = *blurPass;
    m.SetFloat("_BlurIntensity", Clamp01(1 - b.consciousness * 0.01f) * 1.5f +
                                     (b.bothEyesGone && !b.hasCargo ? 2.0f : 0.0f) + waterSmooth * 2);
    m.SetFloat("_HungerIntensity", hungerSmooth);
    m.SetFloat("_DropletAmount", dropletSmooth);
    m.SetFloat("_SicknessAmount", sickSmooth);
    // Starts at a smoothed mood of -25 and is full at -85; -55 gives 0.5.
    m.SetFloat("_Insanity", Clamp01(Remap(-sadSmooth * 0.01f, 0.25f, 0.85f, 0, 1)));
  }
  if (bonusPass) {
    eng::Material& m = *bonusPass;
    m.SetFloat("_Intensity", wd + abber + (100 - b.brainHealth) * 0.03f);
    // Pain counts from 50 up, reaching 0.125 at 100. With o at 0, low oxygen counts below 80 and
    // adds 0.1 at 30.
    m.SetFloat("_Distort", -Clamp01((b.averagePain - 50) * 0.0025f) -
                               0.1f * std::max(o, 1 - 2 * (b.bloodOxygen * 0.01f - 0.3f)));
    m.SetFloat("_FlipScreen", b.reversedControls ? 1.0f : 0.0f);
  }
  if (damagePass) {
    eng::Material& m = *damagePass;
    float eye = (b.bothEyesGone || b.HasWearable(std::string("blindfold"))) ? 2.0f : (b.eyeGone ? 1.0f : 0.0f);
    eye += b.strokeAmount * 0.007f;
    if (b.hasCargo) eye *= 0.95f;
    m.SetFloat("_EyeDamage", eye);
    // Squaring keeps light injury faint: brain health 65 gives 0.5 and then 0.25, while 30 gives
    // 1.
    float brain = (100 - b.brainHealth) * 0.01f / 0.7f;
    m.SetFloat("_BrainDamage", brain * brain);
    // A blood volume of 100 cancels the 0.4; a volume of 50 leaves 0.2.
    m.SetFloat("_Bloodloss", thirstSmooth * 0.1f + hungerSmooth * 0.1f + 0.4f - 0.004f * b.bloodVolume +
                                 (1 - b.consciousness * 0.01f) * 0.1f);
    m.SetVector("_Pos", pos4);
    m.SetFloat("_DirectionMult", dirMultSmooth);
    m.SetFloat("_RadAmount", WorldGeneration::unchipped() ? 0.0f : Clamp01(irradiateIntensity));
  }
  ZQQoLMobileRuntime::ApplyScreenEffectScale(this);
}

void PlayerCamera::HandleLineOfSight() {
  // Comes before the early returns so that the warning keeps counting and fading when the mask is
  // not rebuilt.
  HandleSoundCannonWarning();
  if (!body || !LOSHole) return;
  // The quality-of-life mod rebuilds on every third frame, or clears the mask
  // for good while its option switches sight off; the phone throttle is the
  // game's own.
  const bool qol = ZQQoLMobileRuntime::Active();
  if (!ZQQoLMobileRuntime::PrepareLineOfSight(this)) return;
  WorldGeneration* w = WorldGeneration::world;
  if (!WorldGeneration::lineOfSightEnabled() || !w) return;
  if (!qol && eng::Application::isMobilePlatform() && (eng::Time::frameCount() & 1) != 0) return;
  lineOfSightPoints.clear();
  const int n = lineOfSightRes;
  const eng::Vector2 origin = body->transform().position();
  constexpr float kTwoPi = 6.28318530718f;
  for (int i = 0; i < n; ++i) {
    // i stops short of n, so the first direction is not cast twice. With 360 rays they lie one
    // degree apart.
    float a = static_cast<float>(i) / static_cast<float>(n) * kTwoPi;
    eng::Vector2 end = origin + eng::Vector2{std::cos(a), std::sin(a)} * 50.0f;
    eng::Vector2 hit;
    // A ray that hits nothing ends 50 units out, so open space is bounded by a circle.
    eng::Vector2 point = w->Linecast(origin, end, &hit, nullptr) ? hit : end;
    if (!lineOfSightPoints.empty()) {
      eng::Vector2 d = lineOfSightPoints.back() - point;
      // Drops a point within 0.00001 units of the last one kept; the limit is squared to spare a
      // root.
      if (d.x * d.x + d.y * d.y < 1e-10f) continue;
    }
    lineOfSightPoints.push_back(point);
  }
  LOSHole->UpdateMask(origin, &lineOfSightPoints);
}
