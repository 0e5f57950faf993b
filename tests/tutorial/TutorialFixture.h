#pragma once
// The game's start-up wiring booted straight into the tutorial facility, with
// the course picked the way the port's menu hands it over.
#include "port/frontend/ZQPostSplashIntro.h"
#include "body/Body.h"
#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "core/ZQPrefs.h"
#include "creatures/CreatureTemplates.h"
#include "creatures/HazardTemplates.h"
#include "creatures/StoryTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/gui/GuiSystem.h"
#include "engine/ui/UiSystem.h"
#include "items/ItemTemplates.h"
#include "minigames/MinigameInstallers.h"
#include "player/PlayerCamera.h"
#include "port/frontend/FrontendInstallers.h"
#include "support/EngineFixture.h"
#include "tutorial/TutorialFacility.h"
#include "tutorial/TutorialHandler.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

namespace tuttest {

class TutorialTest : public test::EngineTest {
 protected:
  // Boots the game scene as the tutorial; `course` -1 leaves the select screen up.
  void Boot(int course) {
    engine().AddOwnedSystem<eng::GuiSystem>();
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    RegisterFrontendInstallers();
    RegisterMinigameInstallers();
    RegisterTutorialInstallers();
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WorldObjectTemplates", [] {
      WorldObjectTemplates::RegisterAll();
      ItemTemplates::RegisterAll();
      HazardTemplates::RegisterAll();
      StoryTemplates::RegisterAll();
      WorldPropTemplates::RegisterAll();  // the plants and props the courses place
      CreatureTemplates::RegisterAll();
    });
    ZQPrefs::SetInt("tutorial", 1);
    // This launch's intro has played: under it the game is frozen, and the tests step the facility at once.
    ZQPostSplashIntro::playedThisLaunch = true;
    if (course >= 0) {
      ZQPrefs::SetInt("ZQSevenTutorialFromModern", 1);
      ZQPrefs::SetInt("ZQSevenTutorialCourse", course);
    }
    engine().Boot("SampleScene");
    for (int i = 0; i < 600 && !Ready(); ++i) step();
    step(2);
  }
  bool Ready() const {
    return TutorialHandler::main && WorldGeneration::world && !WorldGeneration::world->generatingWorld &&
           PlayerCamera::main && PlayerCamera::main->body;
  }
  TutorialHandler& tut() { return *TutorialHandler::main; }
  Body& body() { return *PlayerCamera::main->body; }
  eng::Vector2 BodyPos() {
    const eng::Vector3 p = body().transform().position();
    return {p.x, p.y};
  }
  // Steps until the predicate holds or the frames run out.
  template <class F>
  bool StepUntil(F f, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (f()) return true;
      step();
    }
    return f();
  }
};

}  // namespace tuttest
