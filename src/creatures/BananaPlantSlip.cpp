/*
 * Turns a fast horizontal crossing into a fall: the trigger handler ragdolls the body, speeds up
 * its limbs sideways so that it slides on, then plays a sound and a spoken line. RegisterTemplates
 * hands the population table a builder that makes the plant and attaches this component.
 */
#include "creatures/BananaPlantSlip.h"

#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "world/PopulationTable.h"

void BananaPlantSlip::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !other->gameObject()) return;
  Body* b = other->gameObject()->GetComponent<Body>();
  // Only horizontal speed counts, in either direction, so dropping straight onto the plant does
  // nothing, and neither does exactly 5.
  if (!b || !b->rb || !(std::abs(b->rb->velocity().x) > kSlipSpeed)) return;
  b->Ragdoll();
  for (size_t i = 0; i < b->limbs.size(); ++i) {
    Limb* l = b->limbs[i];
    if (!l || !l->rb) continue;
    eng::Vector2 v = l->rb->velocity();
    // Limbs 11 and 14 are thrown harder: at a speed of 6 they leave at 11.4, the others at 8.4.
    // The indices depend on the order of Body::limbs, so reordering that list moves the stronger
    // push to other limbs.
    v.x *= (i == 11 || i == 14) ? 1.9f : 1.4f;
    l->rb->SetVelocity(v);
  }
  Sound::Play("plantslip", hazard::Pos2(transform()));
  if (b->talker) b->talker->Talk(Locale::GetCharacter("hitgroundhard"), nullptr, false, false);
}

void BananaPlantSlip::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "BananaPlant", "bananaplant", 20,
                                        hazard::Picture({
                                            "....G....G....",
                                            "..GGmG..GmGG..",
                                            ".GmGGGGGGGGmG.",
                                            "GG..GymyG..GG.",
                                            "G....yyy....G.",
                                            ".....mGm......",
                                            "......m.......",
                                        }, {0.5f, 0}), true);
    s.go->AddComponent<BananaPlantSlip>();
    return s.go;
  });
}
