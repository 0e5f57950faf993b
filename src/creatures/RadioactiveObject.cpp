/*
 * Doses the player from a fixed point: each frame Update turns the distance into a rate, drops it
 * if it is too weak, and otherwise feeds both the body's sickness and the camera's effect. Sources
 * do not know of each other, but their doses add up because each adds to the same
 * radiationSickness. The two templates differ in strength, picture and glow and share all the
 * behaviour.
 */
#include "creatures/RadioactiveObject.h"

#include <algorithm>

#include "body/Body.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light2D.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

float RadioactiveObject::RateAt(float distance) const {
  // The floor of 1 under the square keeps the rate finite at the source itself. For a strength of
  // 2 at 10 units, d is 3 metres and the rate is 2 / 9, about 0.22 a second.
  const float d = distance * kMetresPerUnit;
  return radAtZero / std::max(d * d, 1.0f);
}

void RadioactiveObject::Update() {
  Body* body = hazard::PlayerBody();
  // Without a camera there is no dose either, so sickness does not build up without its screen
  // effect.
  if (!body || !PlayerCamera::main) return;
  const float r = RateAt(hazard::DistanceToPlayer(transform()));
  // Ends the reach where the inverse square would trail on for ever: about 14.9 units for a
  // strength of 2 and 10.5 for a strength of 1.
  if (!(r > kThreshold)) return;
  body->radiationSickness += r * eng::Time::deltaTime();
  PlayerCamera::main->SetIrradiateIntensity(r * 0.5f);
}

void RadioactiveObject::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "SpentFuel", "spentfuel", 200,
                                        hazard::Picture({
                                            ".dddddd.",
                                            "dyyyyyyd",
                                            "dykkkkyd",
                                            "dyykkyyd",
                                            "dyyyyyyd",
                                            "dykkkkyd",
                                            "dyyyyyyd",
                                            ".dddddd.",
                                        }, {0.5f, 0}));
    s.build->metallic = true;
    s.go->AddComponent<RadioactiveObject>()->radAtZero = 2;
    auto* glow = s.go->AddComponent<eng::Light2D>();
    glow->color = {0.55f, 1, 0.35f, 1};
    glow->intensity = 0.6f;
    // Only the look: the light ends at 4 units, well inside the reach of the dose, so changing it
    // does not change the danger.
    glow->pointLightOuterRadius = 4;
    return s.go;
  });
  // A yellow drum with the trefoil, green ooze at its lid. It hangs from its
  // origin, which the spread puts 1.5 above the ground: its foot stands on it.
  PopulationTable::RegisterTemplate(kBarrelTemplate, [](const eng::TemplateContext& ctx) {
    // The pivot is at the top, so a change in the picture's height would lift the foot off the
    // ground or sink it.
    hazard::Shell s = hazard::MakeShell(ctx, "RadBarrel", "radbarrel", 150,
                                        hazard::Picture({
                                            ".dddddddd.",
                                            "dggggGGggd",
                                            "dkkkkkGkkd",
                                            "dyyyyyGyyd",
                                            "dykkyykkyd",
                                            "dyykyykyyd",
                                            "dyyykkyyyd",
                                            "dyyyyyyyyd",
                                            "dyyykkyyyd",
                                            "dyykkkkyyd",
                                            "dkkkkkkkkd",
                                            ".dddddddd.",
                                        }, {0.5f, 1}));
    s.build->metallic = true;
    s.go->AddComponent<RadioactiveObject>()->radAtZero = 1;
    auto* glow = s.go->AddComponent<eng::Light2D>();
    glow->color = {0.5f, 1, 0.3f, 1};
    glow->intensity = 0.45f;
    glow->pointLightOuterRadius = 3;
    return s.go;
  });
}
