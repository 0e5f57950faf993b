/*
 * Plays out the removal of fragments with a fixed set of five screen pieces, of which only as many
 * as the limb's count are left in reach. Start scatters the pieces, and Update then runs each
 * frame: it picks a piece under the hand, moves it, and recounts what still lies below the wound
 * line. That recount is written straight back to the limb, so the positions on screen are the real
 * state while the minigame runs. LoseGrip is the penalty branch of Update and leaves the piece
 * where it was.
 */
#include "minigames/ShrapnelMinigame.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigamePictures.h"
#include "minigames/MinigameScreens.h"

void ShrapnelMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  if (!screen) return;
  for (int i = 0; i < 5; ++i)
    if (auto* rt = minigame_screens::Child<eng::ui::RectTransform>(screen, i)) objects.push_back(rt);
  int s = limb ? limb->shrapnel : 0;
  // The unused pieces come first: with 2 fragments, hidden is 3, so pieces 0 to 2 are lifted by
  // 8000 and 3 and 4 stay. Lifted pieces lie above kWoundTop and never enter the count. More than
  // 5 fragments still show as five pieces.
  int hidden = std::max(0, 5 - s);
  for (size_t i = 0; i < objects.size(); ++i) {
    eng::Vector2 off = eng::Random::insideUnitCircle() * 20.0f;
    eng::Vector2 p = objects[i]->anchoredPosition() + off;
    if (int(i) < hidden) p.y += 8000;
    objects[i]->SetAnchoredPosition(p);
    if (limb && limb->prostheticInfo.hasProsthetic)
      if (auto* img = objects[i]->gameObject()->GetComponent<eng::ui::Image>())
        img->color = {0.7f, 0.72f, 0.78f, 1};  // pieces of the prosthesis' plating
  }
  source = screen->GetComponent<eng::AudioSource>();
}

// Drops the piece on both sides, here and in the host's hand, before any harm is done; without a
// limb that is all that happens.
void ShrapnelMinigame::LoseGrip() {
  MinigameBase& g = game();
  currentlyHeld = nullptr;
  g.ForceUngrab();
  if (!limb) return;
  limb->skinHealth -= eng::Random::Range(4.0f, 6.0f);
  limb->bleedAmount += eng::Random::Range(0.4f, 1.0f);
  Body* body = limb->body;
  if (limb->prostheticInfo.hasProsthetic) {
    eng::Vector3 p = limb->transform().position();
    Sound::Play("steel", {p.x, p.y});
  } else if (body) {
    body->DoGoreSound();
  }
  limb->pain += eng::Random::Range(9.0f, 16.0f);
  // Only a head wound can cost brain health, and not on every slip.
  if (limb->isHead && body && eng::Random::value() < 0.8f) body->brainHealth -= eng::Random::Range(0.0f, 1.0f);
}

void ShrapnelMinigame::Update(const UiCasts& uiCasts) {
  MinigameBase& g = game();
  if ((hasTweezers && !g.item()) || (limb && limb->dismembered)) {
    g.EndMinigame();
    return;
  }
  if (g.handStartedClicking && g.handPos.y > -170) {
    for (const auto& hit : uiCasts) {
      auto it = std::find_if(objects.begin(), objects.end(),
                             [&](eng::ui::RectTransform* o) { return o->gameObject() == hit.gameObject; });
      if (it != objects.end()) {
        currentlyHeld = *it;
        // Keeping the distance between piece and hand stops the piece from jumping to the hand
        // when it is grabbed off centre.
        heldOffset = currentlyHeld->anchoredPosition() - g.handPos;
        break;
      }
    }
  }
  float dt = eng::Time::deltaTime();
  if (source) {
    // The sound needs a held piece still in the flesh and a hand moving vertically; a prosthesis
    // stays silent. The volume moves by at most 5 per second, so a full fade takes 0.2 s.
    bool pulling = currentlyHeld && currentlyHeld->anchoredPosition().y <= kWoundTop &&
                   std::fabs(g.handVelocity.y) > 0.2f && !(limb && limb->prostheticInfo.hasProsthetic);
    float target = pulling ? 1.0f : 0.0f;
    float step = 5 * dt;
    source->volume += std::clamp(target - source->volume, -step, step);
  }
  if (currentlyHeld) {
    eng::Vector2 p = currentlyHeld->anchoredPosition();
    // Out of the wound the piece follows the hand freely. Inside it keeps its x and follows only
    // vertically, down to -364.
    if (p.y > kWoundTop) {
      currentlyHeld->SetAnchoredPosition(g.handPos + heldOffset);
    } else {
      p.y = std::max(g.handPos.y + heldOffset.y, -364.0f);
      currentlyHeld->SetAnchoredPosition(p);
      bool jerk = !hasTweezers && std::fabs(g.handVelocity.y) > 2.2f;
      // The sideways distance runs from the piece's centre, not from the grab point: grabbed 10
      // units to the right, it allows only 32 more that way.
      if (jerk || std::fabs(p.x - g.handPos.x) > 42) {
        LoseGrip();
        return;
      }
    }
  }
  int inWound = 0;
  for (auto* o : objects)
    if (o->anchoredPosition().y < kWoundTop) ++inWound;
  if (limb) limb->shrapnel = inWound;
  if (inWound == 0) {
    g.EndMinigame();
    return;
  }
  // Released last, so the piece still follows the hand in the frame the button goes up.
  if (g.handStoppedClicking) currentlyHeld = nullptr;
}
