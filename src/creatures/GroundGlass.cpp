/*
 * Turns the first body that lands on the shards from above into a casualty or a shoe repair bill.
 * One collision handler decides between worn shoes and a bare foot, applies the wear or the
 * wounds, and then removes the object, so a pile acts once. The template builder puts this
 * component on a small hazard shell.
 */
#include "creatures/GroundGlass.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "body/WoundView.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "items/Item.h"
#include "items/ItemInfo.h"

namespace {
// Indices into Body::limbs; the handler checks that the list reaches past the larger one, 14,
// before using either.
constexpr int kFootF = 11, kFootB = 14;

eng::SpritePtr FootGlass() {
  static const eng::SpritePtr s = hazard::Picture({"c.w.c", ".cBc.", "w.c.w"});
  return s;
}
eng::SpritePtr FootGlassPanel() {
  static const eng::SpritePtr s = hazard::Picture({"..c..", ".cwc.", "cwBwc", ".cwc.", "..c.."});
  return s;
}
}  // namespace

void GroundGlass::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (!c.collider || !c.collider->gameObject()) return;
  Body* b = c.collider->gameObject()->GetComponent<Body>();
  // The body's origin must be higher than the glass; a body touching from level or below leaves
  // the shards in place for a later step.
  if (!b || b->transform().position().y <= transform().position().y) return;
  const eng::Vector2 here = hazard::Pos2(transform());
  if (Item* shoe = b->GetWearableBySlotID("feet")) {
    const ItemInfo* info = Item::TryGetItem(shoe->id);
    // With a multiplier of 2 a step costs 0.2 condition; an item without info counts as 1.
    shoe->SetCondition(shoe->condition - 0.1f * (info ? info->wearableHitDurabilityLossMultiplier : 1.0f));
    Sound::Play("glassshard", here);
    Sound::Play("glass", here);
  } else if (b->limbs.size() > size_t(kFootB)) {
    Limb* foot = b->limbs[size_t(eng::Random::value() < 0.5f ? kFootF : kFootB)];
    if (foot) {
      ZQDirectDeathCauseTracker::Record(b, "Hazard", "Ground glass", 45, "glass puncture");
      foot->skinHealth -= eng::Random::Range(35.0f, 60.0f);
      foot->muscleHealth -= 20;
      foot->bleedAmount += eng::Random::Range(8.0f, 30.0f);
      foot->pain += 80;
      // Set before the sprites below are made, since their predicates ask hasShrapnel() to tell
      // when the shards are out.
      foot->shrapnel = 5;
      b->adrenaline = 70;
      auto noShards = [](Limb* l) { return !l->hasShrapnel(); };
      foot->CreateTemporarySprite(FootGlass(), 0, std::nullopt, false, 60, noShards);
      if (WoundView::view)
        WoundView::view->AddImageToLimb(foot, FootGlassPanel(), false,
                                        [](Limb* l) { return !l->hasShrapnel() || l->dismembered; });
      Sound::Play("glassshard", here);
      b->DoGoreSound();
      if (b->talker) b->talker->TalkDelayed(kRemarkDelay, Locale::GetCharacter("steponglass"), nullptr, false, false, -1);
    }
  }
  // Reached with shoes, with a bare foot, and also when the body has too few limbs to be hurt.
  eng::Engine::Destroy(gameObject());
}

void GroundGlass::RegisterTemplates() {
  eng::Templates::Register(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "GroundGlass", "groundglass", 5,
                                        hazard::Picture({
                                            "..w.....c...w...",
                                            ".cwc..w.cw.cwc..",
                                            "ccwcc.cwcccwcwc.",
                                        }, {0.5f, 0}));
    s.go->AddComponent<GroundGlass>();
    return s.go;
  });
}
