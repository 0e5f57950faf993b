/*
 * Builds the wound's screen and runs it through three stages: 0 places the clamps, 1 slides the
 * cargo out, 2 connects the hoses and heals. Update picks up and drops parts from the clicks and
 * ray hits and animates loose ones; PhysicsUpdate moves the held part with the hand and decides
 * when it is in place. For clamps and hoses raycastTarget doubles as state: while on, the part can
 * be grabbed, and placing it turns it off. clampsDone counts the clamps first and then the hoses.
 */
#include "minigames/CargoMinigame.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "core/UIUtil.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"

namespace {

using eng::ui::Image;
using eng::ui::RectTransform;

Image* ImageOf(const RectTransform* rt) { return rt ? rt->gameObject()->GetComponent<Image>() : nullptr; }

// Moves v towards t by at most step and lands exactly on t when it is that near, so the value does
// not swing around its target.
float StepToward(float v, float t, float step) { return std::fabs(t - v) <= step ? t : v + (t > v ? step : -step); }

Image* Part(eng::GameObject* parent, const char* name, eng::SpritePtr sprite, eng::Vector2 pos, eng::Vector2 size,
            bool raycast) {
  auto* go = eng::GameObject::Create(name, parent);
  UIUtil::PlaceRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->raycastTarget = raycast;
  return img;
}

eng::SpritePtr CargoPicture() {
  return hazard::Picture({"...cc..cc...", "..cccccccc..", ".cccwccccccc", ".ccwccccccc.", ".cccccccccc.", "..cccccccc..",
                          "...cccccc...", "....cccc....", ".....cc....."});
}
eng::SpritePtr ClampPicture() { return hazard::Picture({"ss....", "sls...", ".sls..", "..slss", "..slll", "..ssss"}); }
eng::SpritePtr HosePicture() {
  return hazard::Picture({"ggggggggggggggggggggggggggggggggggg", "gllllllllllllllllllllllllllllllllll",
                          "ggggggggggggggggggggggggggggggggggg"});
}
eng::SpritePtr WoundPicture() {
  return hazard::Picture({"pppppppppppppppp", "pppppppppppppppp", "pppppBBBBBBppppp", "ppppBBuuuuBBpppp",
                          "ppppBuuuuuuBpppp", "ppppBuuuuuuBpppp", "ppppBBuuuuBBpppp", "pppppBBBBBBppppp",
                          "pppppppppppppppp", "pppppppppppppppp"});
}
eng::SpritePtr MarkPicture() { return hazard::Picture({"yy", "yy"}); }
eng::SpritePtr SocketPicture() { return hazard::Picture({".dd.", "dkkd", "dkkd", ".dd."}); }

}  // namespace

// Start finds the parts by child index, so the order of creation here must be kept: 0 cargo, 1 to
// 4 clamps, 5 marks, 6 and 7 hoses.
eng::GameObject* CargoMinigame::BuildScreen(const eng::TemplateContext& ctx) {
  auto* s = eng::GameObject::Create("CargoMinigame", ctx.parent);
  UIUtil::PlaceRect(s, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1048, 1048});
  // The opened abdomen behind every part.
  auto* wound = s->AddComponent<Image>();
  wound->sprite = WoundPicture();
  wound->raycastTarget = false;
  Part(s, "Cargo", CargoPicture(), {0, -60}, {1000, 260}, true);  // 0: long enough to be pushed out in two strokes
  Part(s, "Clamp", ClampPicture(), {-470, 130}, {110, 110}, true);  // 1
  Part(s, "Clamp", ClampPicture(), {470, 130}, {110, 110}, true);   // 2
  Part(s, "Clamp", ClampPicture(), {-470, -170}, {110, 110}, true);  // 3
  Part(s, "Clamp", ClampPicture(), {470, -170}, {110, 110}, true);   // 4
  // 5: the clamps' marks at the wound's edge and the hoses' sockets.
  auto* marks = eng::GameObject::Create("Marks", s);
  // One container holds the four marks and two sockets, so they take up a single child index and
  // the hoses stay at 6 and 7.
  UIUtil::PlaceRect(marks, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1048, 1048});
  for (float x : {-kBand, kBand})
    for (float y : {kUpperClampY, kLowerClampY}) Part(marks, "Mark", MarkPicture(), {x, y}, {24, 24}, false);
  for (int i = 0; i < 2; ++i) Part(marks, "Socket", SocketPicture(), Socket(i), {60, 60}, false);
  Part(s, "Hose", HosePicture(), HoseRest(0), {700, 60}, true);  // 6
  Part(s, "Hose", HosePicture(), HoseRest(1), {700, 60}, true);  // 7
  auto* src = s->AddComponent<eng::AudioSource>();
  src->clip = eng::AudioClip::Load("Sounds/slide");
  src->loop = true;
  src->volume = 0;
  if (src->clip) src->Play();
  return s;
}

void CargoMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  if (!screen) return;
  cargo = minigame_screens::Child<RectTransform>(screen, 0);
  // Kept in child order because the index has a meaning later: clamps 0 and 1 are the upper pair,
  // and hose 0 belongs to the right side.
  for (int i = 1; i <= 4; ++i)
    if (auto* rt = minigame_screens::Child<RectTransform>(screen, i)) clamps.push_back(rt);
  for (int i = 6; i <= 7; ++i)
    if (auto* rt = minigame_screens::Child<RectTransform>(screen, i)) hoses.push_back(rt);
  source = screen->GetComponent<eng::AudioSource>();
}

bool CargoMinigame::CatchesRaycasts(const RectTransform* rt) const {
  const Image* img = ImageOf(rt);
  return img && img->raycastTarget;
}

void CargoMinigame::SetCatches(RectTransform* rt, bool on) {
  if (Image* img = ImageOf(rt)) img->raycastTarget = on;
}

void CargoMinigame::LetGo() {
  held = nullptr;
  game().ForceUngrab();
}

void CargoMinigame::PhysicsUpdate(float) {
  if (!held) return;
  if (stage == 0) StepClamp();
  else if (stage == 1) {
    MinigameBase& g = game();
    const eng::Vector2 p = held->anchoredPosition();
    // The cargo follows the hand sideways alone; its height stays, and the hand is put back to the
    // height at which it took hold.
    held->SetAnchoredPosition({g.handPos.x + heldOffset.x, p.y});
    g.handVelocity = g.handVelocity * 0.5f;
    g.handPos.y = p.y - heldOffset.y;
    if (std::fabs(held->anchoredPosition().x) > kCargoOutX) {
      // The stage moves on here, so this block runs once; the limb is then left with no skin or
      // muscle health and bleeding at 100, from which stage 2 heals it.
      stage = 2;
      LetGo();
      if (limb) {
        if (Body* b = limb->body) {
          b->RemoveCargo();
          Sound::Play("gore", hazard::Pos2(b->transform()));
        }
        limb->skinHealth = 0;
        limb->muscleHealth = 0;
        limb->bleedAmount = 100;
      }
    }
  } else {
    StepHose();
  }
}

void CargoMinigame::StepClamp() {
  MinigameBase& g = game();
  eng::Vector2 p = g.handPos + heldOffset;
  held->SetAnchoredPosition(p);
  // Outside the band the clamp moves freely. Pulled inside, it is stopped at the edge and can
  // slide up or down until it is near its mark: clamp 0 at (-400, 240) is put at x -413, is 8 from
  // the wanted 248 and snaps to (-288, 240).
  if (std::fabs(p.x) >= kBand) return;
  p.x = p.x > 0 ? kBand : -kBand;
  held->SetAnchoredPosition(p);
  // Moves the hand along with the stopped clamp, so that heldOffset still fits in the next step.
  g.handPos = p - heldOffset;
  const float want = index < 2 ? kUpperClampY : kLowerClampY;
  if (std::fabs(p.y - want) > kClampTolerance) return;
  held->SetAnchoredPosition({p.x > 0 ? kClampSnapX : -kClampSnapX, p.y});
  SetCatches(held, false);
  LetGo();
  if (limb && limb->body) limb->body->DoGoreSound();
  if (++clampsDone >= 4) {
    // Reset because the hose stage counts with the same field.
    clampsDone = 0;
    stage = 1;
  }
}

void CargoMinigame::StepHose() {
  MinigameBase& g = game();
  eng::Vector2 p = g.handPos + heldOffset;
  // Each hose stays on its own side, at least 400 from the middle.
  if (index == 0 && p.x < kHoseLimit) p.x = kHoseLimit;
  if (index == 1 && p.x > -kHoseLimit) p.x = -kHoseLimit;
  held->SetAnchoredPosition(p);
  g.handPos = p - heldOffset;
  // Hose 0 at (600, -40) is about 50.5 from its socket at (555, -63) and connects; at rest it is
  // about 167 away.
  if (eng::Vector2::Distance(p, Socket(index)) > kSocketReach) return;
  ++clampsDone;
  SetCatches(held, false);
  held->SetAnchoredPosition(Socket(index));
  if (limb && limb->body) limb->body->DoGoreSound();
  LetGo();
}

void CargoMinigame::Update(const UiCasts& casts) {
  MinigameBase& g = game();
  const float dt = eng::Time::deltaTime();
  auto firstHit = [&]() -> eng::GameObject* { return casts.empty() ? nullptr : casts.front().gameObject; };
  auto grab = [&](const std::vector<RectTransform*>& parts) {
    for (const auto& hit : casts) {
      for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i]->gameObject() == hit.gameObject && CatchesRaycasts(parts[i])) {
          held = parts[i];
          heldOffset = held->anchoredPosition() - g.handPos;
          index = static_cast<int>(i);
          return;
        }
      return;  // only the first hit counts
    }
  };
  if (stage == 0) {
    if (g.handStartedClicking) grab(clamps);
    if (g.handStoppedClicking) held = nullptr;
  } else if (stage == 1) {
    if (g.handStartedClicking && cargo && firstHit() == cargo->gameObject()) {
      held = cargo;
      heldOffset = cargo->anchoredPosition() - g.handPos;
    }
    if (held) {
      if (limb) limb->pain += 10 * dt;
      // The cargo also slips from the hand when it is no longer the first thing hit, not just on
      // release.
      if (!cargo || firstHit() != cargo->gameObject() || g.handStoppedClicking) held = nullptr;
    }
    if (source) source->volume = StepToward(source->volume, held ? 1.0f : 0.0f, 5 * dt);
  } else {
    int placed = 0;
    for (auto* h : hoses)
      if (!CatchesRaycasts(h)) ++placed;
    if (source) source->volume = StepToward(source->volume, placed == 2 ? 1.0f : 0.0f, 5 * dt);
    if (cargo) {
      const eng::Vector2 c = cargo->anchoredPosition();
      // Sinks the removed cargo while keeping its x; the clamp on the fraction stops a long frame
      // from overshooting.
      cargo->SetAnchoredPosition(c + (eng::Vector2{c.x, -1000} - c) * std::clamp(1.5f * dt, 0.0f, 1.0f));
    }
    if (g.handStartedClicking) grab(hoses);
    for (size_t i = 0; i < hoses.size(); ++i) {
      if (hoses[i] == held || !CatchesRaycasts(hoses[i])) continue;
      const eng::Vector2 h = hoses[i]->anchoredPosition();
      hoses[i]->SetAnchoredPosition(h + (HoseRest(int(i)) - h) * std::clamp(2 * dt, 0.0f, 1.0f));
    }
    if (clampsDone > 1) {
      for (size_t i = 0; i < hoses.size(); ++i)
        hoses[i]->SetAnchoredPosition(Socket(int(i)) + eng::Random::insideUnitCircle() * 10.0f);
      if (limb) {
        // Rising from 0 at 75 a second, muscle health passes 99 after about 1.32 seconds, which
        // ends the game.
        limb->muscleHealth += 75 * dt;
        limb->skinHealth += 75 * dt;
        limb->bleedAmount = std::max(0.0f, limb->bleedAmount - 75 * dt);
        limb->infectionAmount = std::max(0.0f, limb->infectionAmount - 75 * dt);
        if (limb->muscleHealth > 99) {
          // This path returns before the shared call at the end.
          Highlight();
          g.EndMinigame();
          return;
        }
      }
    }
    if (g.handStoppedClicking) held = nullptr;
  }
  Highlight();
}

void CargoMinigame::Highlight() {
  auto paint = [](RectTransform* rt, float b) {
    if (Image* img = ImageOf(rt)) img->color = {b, b, b, 1};
  };
  // Everything is set to full brightness first, so a part placed since the last frame does not
  // keep a dimmed shade.
  for (auto* c : clamps) paint(c, 1);
  for (auto* h : hoses) paint(h, 1);
  paint(cargo, 1);
  const float r = std::fmod(7.5f * eng::Time::time(), 1.6f);
  // A triangle wave: r at 0 gives 0.2, at 0.8 gives 1 and near 1.6 gives 0.2 again, about 4.7
  // times a second.
  const float b = 0.2f + (0.8f - std::fabs(r - 0.8f));
  if (stage == 0)
    for (auto* c : clamps)
      if (CatchesRaycasts(c)) paint(c, b);
  if (stage == 1) paint(cargo, b);
  if (stage == 2)
    for (auto* h : hoses)
      if (CatchesRaycasts(h)) paint(h, b);
}
