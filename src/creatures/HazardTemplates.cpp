#include "creatures/HazardTemplates.h"

#include "creatures/CeilingTurret.h"
#include "creatures/GrabberPlant.h"
#include "creatures/GunmineScript.h"
#include "creatures/LaserDroneScript.h"
#include "creatures/MineScript.h"
#include "creatures/SoundCannon.h"
#include "creatures/TurretScript.h"
#include "items/GunShot.h"

void HazardTemplates::RegisterAll() {
  GunShot::RegisterTemplates();
  CeilingTurret::RegisterTemplates();
  GunmineScript::RegisterTemplates();
  GrabberPlant::RegisterTemplates();
  LaserDroneScript::RegisterTemplates();
  MineScript::RegisterTemplates();
  SoundCannon::RegisterTemplates();
}

const std::vector<std::string>& HazardTemplates::Names() {
  static const std::vector<std::string> names{CeilingTurret::kTemplate, CeilingTurret::kWatchfulTemplate,
                                              GunmineScript::kTemplate,   LaserDroneScript::kTemplate,
                                              LaserDroneScript::kHiddenTemplate, MineScript::kTemplate,
                                              SoundCannon::kTemplate,   GrabberPlant::kTemplate};
  return names;
}
