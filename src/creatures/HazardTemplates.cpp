/*
 * Collects the hazards' object templates in one place. RegisterAll lets each hazard class register
 * its own builders and then adds one more name, the wall turret, which forwards to the turret
 * template. Names gives the list of spawnable names from the same class constants. The two are
 * kept by hand and nothing checks one against the other, so a new hazard needs an entry in both to
 * be registered and offered for completion.
 */
#include "creatures/HazardTemplates.h"

#include "creatures/BananaPlantSlip.h"
#include "creatures/BarbedFence.h"
#include "creatures/BearTrap.h"
#include "creatures/BounceShroom.h"
#include "creatures/CactusScript.h"
#include "creatures/CoilScript.h"
#include "creatures/CorpseScript.h"
#include "creatures/FanTrap.h"
#include "creatures/GeyserScript.h"
#include "creatures/GroundGlass.h"
#include "creatures/PistonScript.h"
#include "creatures/RadioactiveObject.h"
#include "creatures/SawbladeScript.h"
#include "creatures/SpikeStabberScript.h"
#include "creatures/StalactiteDropper.h"
#include "creatures/CeilingTurret.h"
#include "creatures/GrabberPlant.h"
#include "creatures/GunmineScript.h"
#include "creatures/LaserDroneScript.h"
#include "creatures/MineScript.h"
#include "creatures/SoundCannon.h"
#include "creatures/TurretScript.h"
#include "engine/core/Templates.h"
#include "items/GunShot.h"
#include "world/PopulationTable.h"

namespace {
// Used both to register the forwarding template and to list it, so the two cannot drift apart.
constexpr const char* kWallTurret = "turret";
}  // namespace

// A class may register several templates in its one call, so the number of calls here says nothing
// about the number of names.
void HazardTemplates::RegisterAll() {
  // Registered with the rest, yet it has no entry in Names.
  GunShot::RegisterTemplates();
  CeilingTurret::RegisterTemplates();
  GunmineScript::RegisterTemplates();
  GrabberPlant::RegisterTemplates();
  // This one call registers the drone, its hidden form and its beam. Names lists the first two;
  // the beam is a part the drone spawns when it fires.
  LaserDroneScript::RegisterTemplates();
  MineScript::RegisterTemplates();
  SoundCannon::RegisterTemplates();
  BananaPlantSlip::RegisterTemplates();
  BarbedFence::RegisterTemplates();
  BearTrap::RegisterTemplates();
  BounceShroom::RegisterTemplates();
  CactusScript::RegisterTemplates();
  CoilScript::RegisterTemplates();
  CorpseScript::RegisterTemplates();
  FanTrap::RegisterTemplates();
  GeyserScript::RegisterTemplates();
  GroundGlass::RegisterTemplates();
  PistonScript::RegisterTemplates();
  RadioactiveObject::RegisterTemplates();
  SawbladeScript::RegisterTemplates();
  SpikeStabberScript::RegisterTemplates();
  StalactiteDropper::RegisterTemplates();
  // The layers' wall turret is the facility's turret.
  TurretScript::RegisterTemplates();
  // The lambda looks the turret template up when a wall turret is created, not here, and passes on
  // the parent it was given. Changes to the turret's own builder therefore reach wall turrets too.
  PopulationTable::RegisterTemplate(kWallTurret, [](const eng::TemplateContext& ctx) {
    return eng::Templates::Instantiate(TurretScript::kTemplate, {}, 0, ctx.parent);
  });
}

// Returns a reference to one list that lives until the program ends, so callers can hold on to it
// without copying.
const std::vector<std::string>& HazardTemplates::Names() {
  // Built on the first call from compile-time constants, so it does not depend on RegisterAll
  // having run. Being const, it cannot pick up templates registered later.
  static const std::vector<std::string> names{CeilingTurret::kTemplate, CeilingTurret::kWatchfulTemplate,
                                              GunmineScript::kTemplate,   LaserDroneScript::kTemplate,
                                              LaserDroneScript::kHiddenTemplate, MineScript::kTemplate,
                                              SoundCannon::kTemplate, kWallTurret, BearTrap::kTemplate,
                                              BarbedFence::kTemplate, SawbladeScript::kTemplate,
                                              SpikeStabberScript::kTemplate, SpikeStabberScript::kSideTemplate,
                                              SpikeStabberScript::kSideFlipTemplate, CactusScript::kTemplate,
                                              CoilScript::kTemplate, GroundGlass::kTemplate,
                                              BananaPlantSlip::kTemplate, StalactiteDropper::kTemplate,
                                              StalactiteDropper::kIceTemplate, PistonScript::kTemplate,
                                              PistonScript::kLeftTemplate, PistonScript::kRightTemplate, PistonScript::kCeilingTemplate,
                                              BounceShroom::kTemplate, GeyserScript::kTemplate,
                                              GeyserScript::kLavaTemplate, FanTrap::kTemplate,
                                              RadioactiveObject::kTemplate, RadioactiveObject::kBarrelTemplate,
                                              CorpseScript::kTemplate,
                                              CorpseScript::kAnimalTemplate, GrabberPlant::kTemplate};
  return names;
}
