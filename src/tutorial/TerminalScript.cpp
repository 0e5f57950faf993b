/*
 * Builds a usable terminal object and opens the developer console when it receives the "OnUse"
 * message.
 */
#include "tutorial/TerminalScript.h"

#include <any>

#include "core/ConsoleScript.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "items/UsableObject.h"
#include "world/BuildingEntity.h"
#include "tutorial/SettleOnGround.h"

void TerminalScript::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
}

void TerminalScript::OnUse() {
  ConsoleScript* console = ConsoleScript::instance;
  // The call below is a toggle, so using the terminal while the console is open would close it; an
  // active console is therefore left alone.
  if (!console || console->active) return;
  console->ToggleActiveState();
  ConsoleScript::ExecuteCommand(kWelcomeCommand);
}

eng::GameObject* TerminalScript::Build(const eng::TemplateContext& ctx) {
  // A desk terminal: a dark screen with green lines on a grey stand, its foot at the pivot.
  const eng::SpritePtr picture = hazard::Picture(
      {"dddddddddddddd", "dkkkkkkkkkkkkd", "dkGGGGGk.kkkkd", "dkkkkkkkkkkkkd", "dkGGGkGGGGkkkd", "dkkkkkkkkkkkkd",
       "dkGGGGGGkkkkkd", "dkkkkkkkkkkkkd", "dkGkkkkkkkkkkd", "dkkkkkkkkkkkkd", "dddddddddddddd", ".....dggd.....",
       ".....dggd.....", "..llllllllll..", ".lgrgggggggcl.", ".llllllllllll."},
      {0.5f, 0});
  // The picture's pivot is its bottom centre. SettleOnGround places the pivot on the floor, so any
  // other height would sink the stand or leave it floating.
  hazard::Shell s = hazard::MakeShell(ctx, "Terminal", kTemplate, 1000, picture, true, 3);
  s.build->indestructible = true;
  s.go->AddComponent<UsableObject>()->langToggleString = "terminaltoggle";
  s.go->AddComponent<TerminalScript>();
  // Holds still while the claw carries the terminal and lowers it to the ground after release.
  s.go->AddComponent<SettleOnGround>();
  return s.go;
}
