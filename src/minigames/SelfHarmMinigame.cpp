/*
 * Runs a click-driven sequence: clicks first count triesLeft down, and after that a click starts a
 * cut animation, until cutsLeft is used up and the minigame ends. PhysicsUpdate moves the hand
 * according to the same state that Update and StartCut change. cutTime is shared by two jobs,
 * timing the animation while positive and spacing out clicks once negative. The isEye variant
 * swaps the pictures and adds a pull on the hand.
 */
#include "minigames/SelfHarmMinigame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "body/BodyServices.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameDevicePictures.h"
#include "minigames/MinigameScreens.h"
#include "player/PlayerCamera.h"

namespace {
void UiSound(const std::string& clip, float volume = 1, float pitch = 1) {
  Sound::Play(clip, {0, 0}, true, false, nullptr, volume, pitch, true, true);
}
eng::Vector2 InsideUnitCircle() {
  // Draws from the square until a point falls inside the circle, which spreads points evenly over
  // the disc. About 79% of draws pass, so the loop is short.
  for (;;) {
    eng::Vector2 v{eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f)};
    if (v.x * v.x + v.y * v.y <= 1) return v;
  }
}
eng::Vector2 OnUnitCircle() {
  const float a = eng::Random::Range(0.0f, 6.2831853f);
  return {std::cos(a), std::sin(a)};
}
}  // namespace

void SelfHarmMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  // The remaining set-up is for the eye variant only; otherwise eye and pupil stay null, and later
  // code checks them before use.
  if (!screen || !isEye) return;
  if (auto* arm = screen->GetComponent<eng::ui::Image>()) arm->color = {1, 1, 1, 0};  // the eye instead of the arm
  if (eng::GameObject* e = minigame_screens::ChildObject(screen, 2)) {
    e->SetActive(true);
    eye = e->GetComponent<eng::ui::Image>();
    if (eng::GameObject* p = minigame_screens::ChildObject(e, 0)) pupil = &p->transform();
  }
}

void SelfHarmMinigame::PhysicsUpdate(float) {
  MinigameBase& g = game();
  if (eng::Random::value() < 0.4f) g.handVelocity += InsideUnitCircle();  // the tremor
  if (cutting) {
    // Closes 70% of the gap to the target velocity in each step: from rest, tremor aside, y
    // becomes -33.6 and then about -43.7.
    g.handVelocity += (eng::Vector2{0, -48} - g.handVelocity) * 0.7f;
  } else if (isEye) {
    // The pull towards (0, 360) grows with the tries used, from 0 at the start to 30% of the
    // distance per step when none are left.
    const float pull = std::clamp(float(kTries - triesLeft) * 0.3f / kTries, 0.0f, 1.0f);
    g.handPos += (eng::Vector2{0, 360} - g.handPos) * pull;
  }
}

void SelfHarmMinigame::Update(const UiCasts&) {
  MinigameBase& g = game();
  cutTime -= eng::Time::deltaTime();
  if (cutting) {
    // Maps the quarter second onto the fill: cutTime 0.25 gives 0, 0.125 gives 0.5 and 0 gives 1.
    const float fill = 1 - 4 * cutTime;
    if (currentCut) currentCut->SetFillAmount(fill);
    body_services::Haptic("SelfHarmCut");
    if (cutTime < 0) {
      cutting = false;
      // Checked only after the animation has run out, so the last cut is drawn in full before the
      // screen closes.
      if (cutsLeft <= 0) {
        g.EndMinigame();
        return;
      }
    }
  }
  if (isEye && pupil) {
    // The pupil jumps to a new point each update, within a radius of half a unit per try used: 4
    // tries used allow up to 2 units.
    const eng::Vector2 at = InsideUnitCircle() * (float(kTries - triesLeft) * 0.5f);
    pupil->SetLocalPosition({at.x, at.y, 0});
  }
  // cutTime keeps falling after a cut, so the next click counts a quarter second after the
  // animation ends, half a second after it began. Clicks that only use up a try do not reset it.
  if (g.handStartedClicking && cutTime < -0.25f) {
    if (triesLeft < 1) {
      StartCut();
    } else {
      const float progress = float(kTries - triesLeft) / kTries;
      g.handVelocity += OnUnitCircle() * (float(kTries - triesLeft + 4) * 0.8f);
      // Taps get louder and lower as the tries run down; halfway, the volume is 0.5 and the pitch
      // 1.
      UiSound("selfharmtap", progress, 1.5f - progress);
      body_services::Haptic("SelfHarmTap");
      --triesLeft;
    }
  }
}

void SelfHarmMinigame::StartCut() {
  MinigameBase& g = game();
  cutTime = 0.25f;
  cutting = true;
  body_services::Haptic("SelfHarmCut");
  // cutsDone is raised at the end of this method, so the first cut plays "cut1".
  UiSound(isEye ? std::string("cuteye") : "cut" + std::to_string(cutsDone + 1));
  if (isEye && eye) {
    eye->sprite = minigame_pictures::EyeGone();
    if (pupil) pupil->gameObject()->SetActive(false);
  }
  if (eng::GameObject* screen = g.spawnedMiniGame.get())
    if (eng::GameObject* cut = Utils::Create(kCut, &screen->transform())) {
      cut->SetActive(true);
      if (auto* rt = cut->GetComponent<eng::ui::RectTransform>()) rt->SetAnchoredPosition(g.handPos);
      currentCut = cut->GetComponent<eng::ui::Image>();
      if (currentCut) currentCut->SetFillAmount(0);
    }
  if (PlayerCamera::main && PlayerCamera::main->mainCanvas)
    if (eng::GameObject* flash = Utils::Create(kFlash, &PlayerCamera::main->mainCanvas->transform())) {
      if (auto* rt = flash->GetComponent<eng::ui::RectTransform>()) {
        // Moved to the front of the canvas's child list, so the flash is drawn behind the other
        // interface parts.
        rt->SetAsFirstSibling();
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({1, 1});
      }
      flash->SetActive(true);
      eng::Engine::Destroy(flash, 0.35f);
    }
  --cutsLeft;
  ++cutsDone;
}
