/*
 * Runs seven template registrations in one fixed order, which matters because where two of them
 * give the same name, the order decides which template that name keeps.
 */
#include "run/GameTemplates.h"

#include "creatures/CreatureTemplates.h"
#include "creatures/HazardTemplates.h"
#include "creatures/StoryTemplates.h"
#include "items/ItemTemplates.h"
#include "player/SwingTrail.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

void GameTemplates::RegisterAll() {
  WorldObjectTemplates::RegisterAll();
  ItemTemplates::RegisterAll();
  SwingTrail::RegisterTemplates();
  HazardTemplates::RegisterAll();
  StoryTemplates::RegisterAll();
  WorldPropTemplates::RegisterAll();  // after the hazards: a name they give keeps theirs
  CreatureTemplates::RegisterAll();
}
