/*
 * Decides which touch controls run and switches them when the conditions change. Update compares
 * the stored modes, the overlay wish, the permission and the ending state with the values kept
 * from the last Apply, and calls Apply on a difference. Apply lets go of held movement and mouse
 * input, stores the new values, then enables or disables the pointers, joystick, overlay and
 * buttons. A loaded scene and a return from pause apply the state again even without a difference.
 */
#include "port/touch/ZQUnifiedTouchModeManager.h"

#include <type_traits>

#include "body/Body.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyCode.h"
#include "player/DeathScreen.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQMobileTouchMouse.h"
#include "port/touch/ZQSevenPortTouchOverlay.h"
#include "port/touch/ZQThrowTouchButton.h"
#include "port/touch/ZQTouchButton.h"
#include "port/touch/ZQTrackpadPointer.h"
#include "port/touch/ZQVirtualJoystickControl.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "core/ZQVuzEnvironment.h"
#include "world/WorldGeneration.h"

namespace {
using eng::KeyCode;
// Arrow keys are not counted, so a button bound to one follows the action buttons' visibility.
bool IsMovementKey(int k) {
  return k == eng::ToInt(KeyCode::W) || k == eng::ToInt(KeyCode::A) || k == eng::ToInt(KeyCode::S) ||
         k == eng::ToInt(KeyCode::D);
}
// The emulator key overlay's wish: on that emulator, once gameplay is under way.
bool OverlayWish() { return ZQVuzEnvironment::ShowKeyboardOverlay(); }
}  // namespace

void ZQUnifiedTouchModeManager::ReleaseEverything() {
  for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::Mouse0, KeyCode::Mouse1})
    ZQInput::SetVirtualKey(k, false);
  ZQInput::SetVirtualMoveAxis({0, 0});
  // Cancelling starts the short block of the real mouse; with no captured
  // touch there is nothing to cancel, and a mouse user keeps the mouse.
  if (!ZQInput::UiPointerIds.empty()) ZQInput::CancelAllUiPointers();
}

bool ZQUnifiedTouchModeManager::ControlsAllowed() {
  eng::Scene* scene = eng::Engine::current().activeScene();
  if (!scene || scene->name() != WorldGeneration::kGameScene) return false;
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc || !pc->body || !pc->body->alive()) return false;
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists() || w->generatingWorld) return false;
  // The callback may be unset, so it is tested before the call; without one the settings window
  // counts as closed.
  const auto& settingsOpen = ZQGameplayUiInputGuard::overlays.settingsWindowOpen;
  return !(settingsOpen && settingsOpen());
}

bool ZQUnifiedTouchModeManager::EndingActive() {
  // The cutscene flag is tested ahead of the player, so an ending is still recognised when no
  // PlayerCamera exists.
  if (WorldGeneration::world && WorldGeneration::world->cutsceneActive) return true;
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc) return false;
  if (pc->didDeathScreen) return true;
  return DeathScreen::main && DeathScreen::main->endScreenShown && DeathScreen::main->gameObject()->activeInHierarchy();
}

void ZQUnifiedTouchModeManager::SetTouchButtonsVisible(bool showActions, bool showDpad) {
  // The search has to reach inactive buttons too, or one hidden here could not be shown again.
  for (ZQTouchButton* b : eng::Engine::FindObjectsOfType<ZQTouchButton>(true)) {
    // In joystick mode showActions is true and showDpad false, so a W button is hidden while a
    // button for a non-movement key stays.
    bool on = showActions && (showDpad || !IsMovementKey(b->key));
    if (b->gameObject()->activeSelf() != on) b->gameObject()->SetActive(on);
  }
  for (ZQThrowTouchButton* b : eng::Engine::FindObjectsOfType<ZQThrowTouchButton>(true))
    if (b->gameObject()->activeSelf() != showActions) b->gameObject()->SetActive(showActions);
}

void ZQUnifiedTouchModeManager::Resolve() {
  // The classic pointer is only looked up and may remain empty, so Apply tests it. The three below
  // are added to this object when missing, which lets Apply use them without a test.
  if (!classicPointer) classicPointer = eng::Engine::FindObjectOfType<ZQMobileTouchMouse>(true);
  auto own = [this](auto*& field) {
    using T = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
    if (field) return;
    field = GetComponent<T>();
    if (!field) field = gameObject()->AddComponent<T>();
  };
  own(trackpadPointer);
  own(oldJoyFallback);
  own(portOverlay);
}

void ZQUnifiedTouchModeManager::Apply(bool /*sceneChange*/) {
  // Input is released before the components are switched, so a key held through the mode being
  // left doesn't stay down in the new one.
  ReleaseEverything();
  Resolve();
  ZQMovementMode movement = ZQTouchModeConfig::Movement();
  ZQPointerMode pointer = ZQTouchModeConfig::Pointer();
  // These are the values Update compares against. If one were not stored here, its difference
  // would remain and Apply would run every frame, dropping held keys each time.
  lastMovement = static_cast<int>(movement);
  lastPointer = static_cast<int>(pointer);
  lastVuzOverlay = OverlayWish();
  lastControlsAllowed = ControlsAllowed();
  lastEndingActive = EndingActive();
  // Movement mode None blocks the pointer components as well as the buttons, not just the movement
  // controls.
  bool blocked = !lastControlsAllowed || movement == ZQMovementMode::None;
  bool overlayOn = lastVuzOverlay && !blocked && !lastEndingActive;
  portOverlay->OverlayVisible = overlayOn;
  portOverlay->SetEnabled(overlayOn);
  // At most one pointer component runs.
  if (ZQMobileTouchMouse* m = classicPointer.get()) m->SetEnabled(!blocked && pointer == ZQPointerMode::ClassicTouch);
  // Neither pointer looks at the ending flag, so an ending by itself removes the buttons and
  // joystick but leaves the pointer running.
  trackpadPointer->SetEnabled(!blocked && pointer == ZQPointerMode::Trackpad);
  oldJoyFallback->SetEnabled(!blocked && !lastEndingActive && !lastVuzOverlay && movement == ZQMovementMode::Joystick);
  SetTouchButtonsVisible(!blocked && !lastEndingActive, movement == ZQMovementMode::ZQDPad);
}

void ZQUnifiedTouchModeManager::Update() {
  Resolve();
  bool allowed = ControlsAllowed(), ending = EndingActive();
  int movement = static_cast<int>(ZQTouchModeConfig::Movement());
  if (movement != lastMovement || static_cast<int>(ZQTouchModeConfig::Pointer()) != lastPointer ||
      OverlayWish() != lastVuzOverlay || allowed != lastControlsAllowed || ending != lastEndingActive)
    Apply(false);
  // Hiding is repeated every frame, so a button activated elsewhere in the meantime disappears
  // again. Showing is left to Apply.
  if (!allowed || ending || movement == static_cast<int>(ZQMovementMode::None)) SetTouchButtonsVisible(false, false);
}

void ZQUnifiedTouchModeManager::Bootstrap() {
  // An existing manager, even an inactive one, makes this a no-op, so repeated calls don't stack
  // up managers.
  if (!eng::Engine::FindObjectsOfType<ZQUnifiedTouchModeManager>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQUnifiedTouchModeManager>();
}

void ZQUnifiedTouchModeManager::Awake() {
  // The listener captures a handle instead of this, so a call after the component is gone finds
  // null and does nothing.
  eng::Handle<ZQUnifiedTouchModeManager> self(this);
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener([self](const std::string&, eng::LoadSceneMode) {
    if (ZQUnifiedTouchModeManager* m = self.get()) m->Apply(false);
  });
  Apply(false);
}

void ZQUnifiedTouchModeManager::OnApplicationPause(bool paused) {
  if (paused) ReleaseEverything();
  else Apply(false);
}

void ZQUnifiedTouchModeManager::OnApplicationFocus(bool focused) {
  // Losing focus only lets go of input and leaves the components enabled, so regaining it needs no
  // Apply.
  if (!focused) ReleaseEverything();
}

void ZQUnifiedTouchModeManager::OnDestroy() {
  // At shutdown the engine may already be gone, so its presence is checked before current() is
  // used.
  if (sceneListener_ >= 0 && eng::Engine::currentOrNull())
    eng::Engine::current().RemoveSceneLoadedListener(sceneListener_);
  ReleaseEverything();
}
