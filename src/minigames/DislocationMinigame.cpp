/*
 * Treats the bone as a sliding body that strikes set in motion and drag brings to rest. Start
 * places it at a distance that matches the limb's dislocationTimer; from then on Update works the
 * other way, moving the bone and writing its distance back into the timer. Each frame runs in
 * order: strike, motion, readout, then the new timer and the test for a set joint, so the text
 * shows the value from before the move.
 */
#include "minigames/DislocationMinigame.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"
#include "port/touch/ZQMobileMinigameInput.h"
#include "world/WorldGeneration.h"

namespace {
float Length(eng::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

bool DislocationMinigame::prosthetic() const { return limb && limb->prostheticInfo.hasProsthetic; }

eng::Vector2 DislocationMinigame::FinishSpot() const {
  return prosthetic() ? eng::Vector2{375, 3} : eng::Vector2{375, 54.6f};
}

std::string DislocationMinigame::GuideLocaleString() {
  return prosthetic() ? "dislocationMinigameGuideAlt" : "dislocationMinigameGuide";
}

void DislocationMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  if (!screen) return;
  bone = minigame_screens::Child<eng::ui::RectTransform>(screen, 2);
  remainingText = minigame_screens::Child<eng::ui::Text>(screen, 3);
  // The bone lies five window units per point of dislocation from the socket,
  // on the window's side of it: a fresh dislocation (80 to 100) on the far
  // side would lie beyond the hand's reach (524) and could never be set.
  float a = eng::Random::Range(-1.0471976f, 1.0471976f);
  float timer = limb ? limb->dislocationTimer : 0;
  // The factor 5 undoes the 0.2 in Update, so opening the screen leaves the timer as it was. At a
  // timer of 100 and 60 degrees the offset is (250, 433), still inside the limits Update puts on
  // the bone.
  if (bone) bone->SetAnchoredPosition(FinishSpot() - eng::Vector2{std::cos(a), std::sin(a)} * (5 * timer));
  if (prosthetic())
    for (int i = 0; i < 3; ++i)
      if (auto* img = minigame_screens::Child<eng::ui::Image>(screen, i)) img->color = {0.72f, 0.75f, 0.8f, img->color.a};
}

void DislocationMinigame::Update(const UiCasts& uiCasts) {
  MinigameBase& g = game();
  if (!bone || !limb) return;
  float dt = eng::Time::deltaTime();
  Body* body = g.body();
  float pain = body ? body->averagePain : 0;
  eng::Vector2 v = ZQMobileMinigameInput::InteractionVelocity(&g);
  // The bone must have slowed to 60 or less and the hand must move at 4 or more, so one swing is
  // not counted again in the following frames and a resting hand does nothing.
  if (!(pain > 75) && !(Length(boneVelocity) > 60) && g.handClicking && !(Length(v) < 4)) {
    for (const auto& hit : uiCasts) {
      if (hit.gameObject != bone->gameObject()) continue;
      if (hasWrench) {
        boneVelocity += v * 24.0f;
        limb->pain += eng::Random::Range(4.0f, 10.0f);
      } else {
        boneVelocity += v * (eng::Random::Range(0.7f, 1.3f) * 20);
        limb->pain += eng::Random::Range(15.0f, 24.0f);
      }
      // The hand bounces back at a fifth of its speed.
      g.handVelocity = g.handVelocity * -0.2f;
      g.ForceUngrab();
      Sound::Play("boneHit", {0, 0}, true, true, nullptr, 0.4f);
      break;
    }
  }
  eng::Vector2 p = bone->anchoredPosition() + boneVelocity * (dt * 3.5f);
  // Drag and motion share the factor 3.5, so a strike of 240 carries the bone about 240 units in
  // total; on a prosthetic the tenfold drag cuts that to about 24.
  boneVelocity += (eng::Vector2{} - boneVelocity) * std::clamp(dt * 3.5f * (prosthetic() ? 10.0f : 1.0f), 0.0f, 1.0f);
  p.x = std::clamp(p.x, -500.0f, 900.0f);
  p.y = std::clamp(p.y, -500.0f, 500.0f);
  bone->SetAnchoredPosition(p);
  float timer = limb->dislocationTimer;
  if (remainingText) {
    remainingText->gameObject()->SetActive(!WorldGeneration::unchipped());
    if (pain > 75) remainingText->SetText(Locale::GetOther("toomuchpain"));
    else remainingText->SetText(eng::FormatNumber(eng::RoundHalfEven(double(timer)), "0") + "%");
    remainingText->color = {1, 1 - timer / 100, 1 - timer / 100, 1};
  }
  eng::Vector2 d = p - FinishSpot();
  limb->dislocationTimer = std::min(0.2f * Length(d), 100.0f);
  // Below 3 means within 15 units of the spot; the bone's speed does not matter, so passing
  // through is enough.
  if (limb->dislocationTimer < 3) {
    limb->UnDislocate();
    g.EndMinigame();
  }
}
