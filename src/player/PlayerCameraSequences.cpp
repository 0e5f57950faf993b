// Short screen events other subsystems start on the player controller: the
// self-destruct of a give-up, the last-stand screen, the brain flashes, the
// white blinding, the radiation overlay's strength and the speech copy shown
// while a panel hides the body.
#include <algorithm>
#include <cmath>

#include "additions/ZQExitBehavior.h"
#include "additions/ZQSelfDestructController.h"
#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Utils.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextRenderer.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/HudPictures.h"
#include "player/PlayerCamera.h"
#include "run/ZQMusicVolumeController.h"
#include "world/WorldGeneration.h"

namespace ui = eng::ui;

namespace {
// Flat at the origin, no pitch variation, no reverb, outside the mixer.
void PlayFlat(const char* clip, float volume = 1) { body_services::PlaySound(clip, body_services::SoundFlat(volume)); }

// The settings that tell the two flashes apart. colourMin is the lower bound of each random colour
// channel, a null sound means silence, the hold range is in real seconds, and fade is the alpha
// lost per second of game time.
struct FlashValues {
  float colourMin;
  const char* sound;
  float holdMin, holdMax, fade;
};

// Freezes the current picture as a tinted overlay, holds it, then fades it out. The values are
// taken by copy because the routine outlives the call that started it, and a reference to the
// caller's temporary would dangle after the first wait.
eng::Routine BrainFlashRoutine(PlayerCamera* pc, FlashValues v) {
  pc->SetTimeScale(PlayerCamera::SpeedType::Normal, true, false);
  co_await eng::EndOfFrame();
  // The finished frame becomes the frozen picture; headless without a renderer it stays white.
  auto tex = eng::Texture::Create(1, 1, eng::Color::white());
  // The capture is only requested here and its callback may run later. The callback holds its own
  // share of the texture, so the texture is still there when the pixels arrive.
  if (auto* rs = eng::RenderSystem::current())
    rs->RequestCapture([tex](const eng::Image& img) {
      // A failed capture leaves the one white pixel in place, and the flash then shows as a plain
      // tinted screen.
      if (!img.valid()) return;
      tex->Resize(img.width, img.height);
      tex->mutablePixels() = img.rgba;
    });
  // Also marks which flash is the newest. The checks against tex further down keep an older run
  // from resizing or releasing the picture of a later one.
  pc->brainFlashTexture = tex;
  const eng::Color col{eng::Random::Range(v.colourMin, 1.0f), eng::Random::Range(v.colourMin, 1.0f),
                       eng::Random::Range(v.colourMin, 1.0f), 1};
  if (pc->brainFlash) {
    pc->brainFlash->sprite = eng::Sprite::Create(tex, {0, 0, 1, 1}, {0.5f, 0.5f}, 1);
    pc->brainFlash->color = col;
    pc->brainFlash->SetEnabled(true);
  }
  if (v.sound) PlayFlat(v.sound, 0.65f);
  // Real seconds, so the hold lasts equally long at any game speed, unlike the fade below, which
  // follows game time.
  co_await eng::WaitRealSeconds(eng::Random::Range(v.holdMin, v.holdMax));
  // The capture arrived at the end of the first frame: the sprite takes its size now.
  if (pc->brainFlash && pc->brainFlash->sprite && pc->brainFlash->sprite->texture == tex)
    pc->brainFlash->sprite->rect = {0, 0, float(tex->width()), float(tex->height())};
  while (true) {
    // The image is tested again on each pass because it can disappear during a wait.
    if (!pc->brainFlash) break;
    if (pc->brainFlash->color.a > 0) {
      // From full alpha, a fade of 0.14 takes about 7 seconds and 0.25 takes 4.
      pc->brainFlash->color.a -= v.fade * eng::Time::deltaTime();
      co_await eng::NextFrame();
      continue;
    }
    pc->brainFlash->SetEnabled(false);
    break;
  }
  // Releases the picture only if no later flash has put its own in this place.
  if (pc->brainFlashTexture == tex) pc->brainFlashTexture.reset();
}
}  // namespace

// The long form: darker tints are possible, it has a sound, and it fades slowly.
eng::Routine PlayerCamera::FlashBrain() { return BrainFlashRoutine(this, {0.5f, "lobotomy", 0.75f, 2.5f, 0.14f}); }
// The short form: channels from 0.9 up keep the picture nearly untinted, and there is no sound.
eng::Routine PlayerCamera::FlashBrief() { return BrainFlashRoutine(this, {0.9f, nullptr, 0.2f, 0.5f, 0.25f}); }

void PlayerCamera::StartSelfDestruct() {
  // Comes first, so when the exit handler reports that it has dealt with the call, no sequence
  // begins.
  if (ZQExitBehavior::ExitImmediatelyIfDead()) return;
  // The flag is raised inside the sequence, so a second request during the countdown is ignored.
  if (!selfDestructActive) StartRoutine(SelfDestructSequence());
}

// Runs for a little over four seconds: 3 until the eyes close, 1.15 until the burst and 0.02 until
// death. The body is tested again after each wait, since it can be gone by then.
eng::Routine PlayerCamera::SelfDestructSequence() {
  if (!body) co_return;
  // The censored form skips the countdown, the burst and the gore, and ends the body's brain and
  // consciousness at once.
  if (Body::censorPain) {
    SetTimeScale(SpeedType::Normal, false, true);
    body->brainHealth = 0, body->consciousness = 0;
    PlayFlat("observerlaugh");
    co_return;
  }
  selfDestructActive = true;
  if (WorldGeneration::unchipped()) PlayFlat("observerlaugh");
  SetTimeScale(SpeedType::Normal, false, true);
  body->eyeScareTime = 10;
  if (body->talker) {
    const auto lines = Locale::GetCharacter("selfdestruct");
    if (!lines.empty()) body->talker->Talk(lines, nullptr, false, true);
  }
  PlayFlat("selfdestruct1");
  // The haptics get a function that reads the flag rather than its present value, so they can
  // notice when the sequence clears it.
  StartRoutine(ZQSelfDestructController::TimerHaptics([this] { return selfDestructActive; }));
  co_await eng::WaitSeconds(3);
  if (!body) co_return;
  body->eyeCloseTime = 10;
  co_await eng::WaitSeconds(1.15f);
  if (!body) co_return;
  Limb* head = body->limbs[0];
  // Without a head the particles and the wounds are left out, but the death below still happens.
  if (head) {
    const eng::Vector3 p = head->transform().position();
    Utils::Create("BloodExplosion", p.x, p.y);
    Utils::Create("Special/ExplosionParticle", p.x, p.y);
  }
  PlayFlat("selfdestruct2");
  body_services::Haptic("SelfDestructPulse:1");
  co_await eng::WaitSeconds(0.02f);
  if (!body) co_return;
  body->brainHealth = 0, body->consciousness = 0;
  if (head) head->skinHealth = 0, head->muscleHealth = 0, head->bleedAmount = 100;
  body->Disfigure();
  body->RemoveEye();
  body->RemoveEye();
  body->DoGoreSound();
  body_services::Haptic("Death");
  // Lets StartSelfDestruct begin a new sequence.
  selfDestructActive = false;
}

// Black screen with a heartbeat, then flickering pictures that brighten, then a fade-out of about
// 4 seconds. It counts unscaled time throughout, so the game speed does not change its length.
eng::Routine PlayerCamera::LastStandSequence() {
  SetTimeScale(SpeedType::Normal, true, false);
  // Remembered before muting, as it is the level the loop climbs back to. At a quarter of it per
  // second the music is back after about 4 seconds, well inside the 6.7 of the loop.
  const float g0 = ZQMusicVolumeController::PresentationGain();
  ZQMusicVolumeController::SetPresentationGain(0);
  if (lastStandPanel) lastStandPanel->SetActive(true);
  if (lastStandImage) lastStandImage->color = {0, 0, 0, 1};
  PlayFlat("laststandheartbeat");
  float elapsed = 0, b = 0;
  bool droned = false;
  while (elapsed < 6.7f) {
    const float udt = eng::Time::unscaledDeltaTime();
    ZQMusicVolumeController::SetPresentationGain(
        eng::mathf::MoveTowards(ZQMusicVolumeController::PresentationGain(), g0, g0 * 0.25f * udt));
    // Refilled on each frame of this phase, so the body cannot run out of oxygen while the screen
    // covers the game.
    if (body) body->bloodOxygen = 100;
    if (elapsed >= 2) {
      // Runs once, on the first frame past 2 seconds. The brightness b starts rising on the frame
      // after it.
      if (!droned) {
        droned = true;
        PlayFlat("laststanddrone");
        // Lifts the music to at least 45 percent of its old level and never lowers it; the climb
        // normally stands near 50 percent by now.
        ZQMusicVolumeController::SetPresentationGain(std::max(ZQMusicVolumeController::PresentationGain(), g0 * 0.45f));
      } else {
        b += 0.25f * udt;
      }
      if (lastStandImage) {
        // Each channel gets its own random factor, which makes the tint flicker. b grows by 0.25 a
        // second and reaches about 1.17 at the end of the loop.
        lastStandImage->color = {b * eng::Random::Range(0.75f, 1.0f), b * eng::Random::Range(0.75f, 1.0f),
                                 b * eng::Random::Range(0.75f, 1.0f), 1};
        // An empty list must be skipped, because its size is the divisor below. The pictures
        // change eight times a second: at 10.3 seconds with three pictures, 82 % 3 picks index 1.
        if (!lastStandImages.empty())
          lastStandImage->sprite =
              lastStandImages[size_t(static_cast<long long>(eng::Time::unscaledTime() * 8) % long(lastStandImages.size()))];
      }
    }
    co_await eng::NextFrame();
    elapsed += eng::Time::unscaledDeltaTime();
  }
  float alpha = 1;
  while (true) {
    alpha -= 0.25f * eng::Time::unscaledDeltaTime();
    if (lastStandImage) lastStandImage->color = {1, 1, 1, alpha};
    if (alpha <= 0) break;
    co_await eng::NextFrame();
  }
  if (lastStandPanel) lastStandPanel->SetActive(false);
}

// Full white for 1.5 real seconds, then a fade over 5 seconds of game time. The factor 0.2 maps
// the timer to alpha: 5 gives 1 and 2.5 gives 0.5.
eng::Routine PlayerCamera::CommenceBlinding() {
  if (blindingImage) {
    blindingImage->gameObject()->SetActive(true);
    blindingImage->color = {1, 1, 1, 1};
  }
  co_await eng::WaitRealSeconds(1.5f);
  float timer = 5;
  while (timer > 0) {
    timer -= eng::Time::deltaTime();
    if (blindingImage) blindingImage->color = {1, 1, 1, std::max(0.0f, timer) * 0.2f};
    co_await eng::NextFrame();
  }
}

// Only ever raises the strength. At 0.6, a call with 0.4 changes nothing, another 0.6 just
// restarts the time since the last update, and 0.9 does both.
void PlayerCamera::SetIrradiateIntensity(float rad) {
  // An infinite value would win each later comparison and could not be replaced, so it is dropped
  // here along with NaN.
  if (!std::isfinite(rad)) return;
  if (rad >= irradiateIntensity) timeSinceRadUpdate = 0;
  irradiateIntensity = std::max(irradiateIntensity, rad);
}

void PlayerCamera::HandleOnscreenCharacterTalkText() {
  if (!charTalkText) return;
  const eng::TextRenderer* speech = body && body->talker ? body->talker->text.get() : nullptr;
  if (!speech || speech->text.empty()) {
    // With no speech the last line stays and drifts towards opaque mid-grey. The clamp keeps a
    // long frame from overshooting: 2 seconds would give 1.2 and is cut to 1.
    const float k = std::clamp(eng::Time::deltaTime() * 0.6f, 0.0f, 1.0f);
    eng::Color& c = charTalkText->color;
    c = {c.r + (0.5f - c.r) * k, c.g + (0.5f - c.g) * k, c.b + (0.5f - c.b) * k, c.a + (1 - c.a) * k};
  } else {
    charTalkText->SetText(speech->text);
    charTalkText->color = speech->color;
  }
  charTalkText->SetEnabled(HealthPanelOpen() || TradeMenuOpen());
  // The trade panel's top row lies where the line stands over the health panel: while trading
  // the line stands over the ring beside the panel, from the ring's left end to the column of the
  // keys at the top right (reference units).
  if (auto* rt = charTalkText->GetComponent<eng::ui::RectTransform>()) {
    eng::Vector2 pos{0, -140}, size{1200, 60};
    if (TradeMenuOpen() && radialMenu) {
      // Half the screen width in units where the height is 1080: 960 at 1920x1080. The inner max
      // avoids a division by zero.
      const float half = 540.0f * eng::Screen::width() / std::max(1, eng::Screen::height());
      const float left = radialMenu->anchoredPosition().x - 250, right = half - 200;
      pos = {(left + right) / 2, -150};
      // With the ring at x = -500 on that screen, left is -750 and right 760, so the line is
      // centred at 5 and 1490 wide. Narrow screens keep at least 200.
      size = {std::max(200.0f, right - left - 20), 80};
    }
    // Position and size are written only when they differ, so frames without a change leave the
    // rectangle alone.
    if (rt->anchoredPosition() != pos) rt->SetAnchoredPosition(pos);
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    charTalkText->enableAutoSizing = TradeMenuOpen();
    charTalkText->fontSizeMin = 18;
    charTalkText->fontSizeMax = 30;
  }
}
