// The controller's input step: keys through the input facade and the key
// binds become the body's intents and open or close the controller's panels.
#include <cmath>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "core/ConsoleScript.h"
#include "core/SettingsMenu.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/UIUtil.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "items/Item.h"
#include "minigames/MinigameBase.h"
#include "player/PlayerCamera.h"
#include "run/PantSound.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "substances/LiquidTransfer.h"
#include "world/WorldGeneration.h"

namespace {
// An action without a bind never reads as pressed.
bool Pressed(const char* action) {
  int k = KeyBinds::GetBind(action);
  return k != 0 && ZQInput::GetKeyDown(k);
}
bool Held(const char* action) {
  int k = KeyBinds::GetBind(action);
  return k != 0 && ZQInput::GetKey(k);
}
bool Released(const char* action) {
  int k = KeyBinds::GetBind(action);
  return k != 0 && ZQInput::GetKeyUp(k);
}
}  // namespace

void PlayerCamera::HandleInput() {
  // The open developer console takes every key.
  if (ConsoleScript::instance && ConsoleScript::instance->active) return;
  // So do the settings windows (a key being rebound must not act as well).
  if (ZQSevenSettingsCompatMenu::IsOpen() || SettingsMenu::instance) return;
  if (!body) return;
  if (const eng::Camera* cam = GetComponent<eng::Camera>() ? GetComponent<eng::Camera>() : eng::Camera::main()) {
    eng::Vector3 w = cam->ScreenToWorldPoint(ZQInput::mousePosition());
    body->targetLookPos = {w.x, w.y};
  }
  MinigameBase* host = MinigameBase::main;
  if (Pressed("pause")) {
    // One thing closes per press. The pause menu reads the key itself: it
    // closes itself, and opens when none of these was open. A treatment that
    // may be left takes the press alone (the host may have ended it already).
    if (host && (host->EndedByKeyThisFrame() || (host->running() && host->currentMinigame->CanExit()))) {
      if (host->running()) host->EndMinigameByKey();
    } else if (HealthPanelOpen()) ToggleWoundView(true);
    else if (CraftingPanelOpen()) OpenCraftScreen();
    else if (ItemCustomizerOpen()) CloseItemCustomizer();
    else if (TradeMenuOpen()) ToggleTradeMenu();
    else if (radialOpen) radialOpen = false;
  }
  body->moveDir = {0, 0};
  if (PauseMenuOpen() || ItemCustomizerOpen()) return;
  // Typing in the crafting panel's search field opens and closes nothing.
  const bool typing = CraftingPanelOpen() && RecipeSearchTakesInput();
  if (Pressed("craft") && !typing) OpenCraftScreen();
  if (Pressed("iteminteract") && CraftingPanelOpen()) OpenCraftScreen();
  if (Pressed("woundview") && !typing) ToggleWoundView(true);
  if (CraftingPanelOpen() || TradeMenuOpen() || body->forceNoMovement) return;

  const bool lastLayer = WorldGeneration::world && WorldGeneration::world->biomeDepth == 11;
  if (!lastLayer) {
    if (Pressed("speed1")) SetTimeScale(SpeedType::Normal, true, false);
    if (Pressed("speed2")) SetTimeScale(SpeedType::Fast, true, false);
    if (Pressed("speed3")) SetTimeScale(SpeedType::SuperFast, true, false);
  }

  // A running treatment holds the body still; "iteminteract" leaves it when it may be left.
  if (host && (host->running() || host->EndedByKeyThisFrame())) {
    if (host->running() && Pressed("iteminteract") && host->currentMinigame->CanExit()) host->EndMinigameByKey();
    return;
  }

  body->moveDir.x = (Held("right") ? 1.0f : 0.0f) - (Held("left") ? 1.0f : 0.0f);
  body->moveDir.y = (Held("up") ? 1.0f : 0.0f) - (Held("down") ? 1.0f : 0.0f);
  if (Pressed("right") || Pressed("left")) SetTimeScale(SpeedType::Normal, false, false);
  if (Pressed("switchhands")) body->SwitchHands();
  if (Pressed("toggleinventory")) radialOpen = !radialOpen;
  body->crouching = body->reversedControls ? Held("up") : Held("down");

  const int slot = body->handSlot;
  const float scale = eng::Time::timeScale();
  if (Released("throw") && body->HoldingItem(slot) && scale <= 5) {
    if (timeHeldThrow >= 0.15f) body->ThrowItem(timeHeldThrow * 2);
    else body->DropItem(slot);
  }
  if (Held("throw") && body->HoldingItem(slot)) timeHeldThrow += eng::Time::deltaTime() * 0.8f;
  else timeHeldThrow = 0;

  if (Held("ragdoll") && scale <= 5) body->Ragdoll();

  if (Pressed("jump") || (Held("jump") && autoJump)) wantsJumpInput = true;
  if (Released("jump")) {
    wantsJumpInput = false;
    body->endedJump = true;
  } else if (wantsJumpInput) {
    body->Jump();
    body->endedJump = false;
  }
  if (body->charType == 1) {
    if (Pressed("marksmanrack")) GunRack();
    if (Pressed("marksmanunload")) GunEjectMag();
  }
  if (Pressed("bark"))
    if (auto* voice = body->GetComponent<PantSound>()) voice->Bark();
  HandleAttacks();
}

void PlayerCamera::HandleAttacks() {
  if (!body || HealthPanelOpen() || blockItemUsage || LiquidTransfer::instance) return;
  if (MinigameBase::main && MinigameBase::main->running()) return;  // the treatment takes the pointer
  if (UIUtil::IsPointerOverUIElement(UIUtil::GetEventSystemRaycastResults())) return;
  Item* item = body->GetItem(body->handSlot);
  const ItemInfo* stats = item ? Item::TryGetItem(item->id) : nullptr;
  if (Held("attack") && (!stats || !stats->usableWithLMB || stats->autoAttack)) {
    body->UseItemInHand();
    return;
  }
  if (Pressed("attack")) {
    if (body->allowUseItem()) {
      body->UseItemInHand();
    } else {
      body_services::Say("refuse", true);
      UseFailUnhappiness();
    }
  }
}

void PlayerCamera::SwitchHands() {
  PlayUISound(UISoundType::Click, 1);
  if (!body) return;
  body->handSlot = body->handSlot == 0 ? 1 : 0;
  if (body->handSlot == 1) DoAlert(Locale::GetOther("handswitchwarning"), false);
}

void PlayerCamera::DoBodyWorkout(int index) {
  if (!body || index < 0 || index > 2) return;
  body->StartRoutine(body->DoWorkout(static_cast<Body::WorkoutType>(index)));
  ToggleWoundView(true);  // the choice was made on the open health panel
}
