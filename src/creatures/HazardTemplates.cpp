#include "creatures/HazardTemplates.h"

#include "creatures/CeilingTurret.h"
#include "creatures/GunmineScript.h"
#include "creatures/TurretScript.h"
#include "items/GunShot.h"

void HazardTemplates::RegisterAll() {
  GunShot::RegisterTemplates();
  CeilingTurret::RegisterTemplates();
  GunmineScript::RegisterTemplates();
}

const std::vector<std::string>& HazardTemplates::Names() {
  static const std::vector<std::string> names{CeilingTurret::kTemplate, CeilingTurret::kWatchfulTemplate,
                                              GunmineScript::kTemplate};
  return names;
}
