/*
 * Feeds simulated keys, mouse and gamepad input to the player controller and checks what comes
 * out: the body's direction, crouch, jump and hand slot, the time scale, thrown or dropped items,
 * and open panels. The usual path is to set an input state, step a frame so the controller reads
 * it, then compare the fields on `pc` and `body`. Held input stays down until released, so loops
 * release it and step again before the next case. Checks within one test build on the state left
 * by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include "body/Body.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/ZQPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "items/InventorySlot.h"
#include "player/PlayerFixture.h"
#include "run/PreRunScript.h"
#include "world/TerrainIds.h"

namespace playertest {
namespace {

using eng::KeyCode;

class InputIntentsTest : public PlayerTest {};

// The choice must be in `characterSelected` before the camera is created, because creating the
// camera also makes the body of the chosen type.
TEST_F(InputIntentsTest, SpawnsTheChosenCharacter) {
  EXPECT_EQ(PlayerCamera::main, pc);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->charType, 0);
  EXPECT_FALSE(body->slots.empty());
  EXPECT_EQ(eng::Camera::main(), pc->GetComponent<eng::Camera>());
  for (int chr : {1, 2, 7}) {
    SCOPED_TRACE(chr);
    PreRunScript::characterSelected = chr;
    eng::Engine::Destroy(pc->gameObject());
    eng::Engine::Destroy(body->gameObject());
    step();
    // The fixture's `pc` and `body` still point at the destroyed objects here, so both are
    // replaced before anything reads them.
    pc = PlayerCamera::CreateGameSceneCamera();
    ASSERT_NE(pc->body, nullptr);
    body = pc->body;
    EXPECT_EQ(body->charType, chr == 1 ? 1 : 2);  // any other number is Dune
    // The preference keeps the raw choice, not the resolved type: 7 gives `charType` 2 but is
    // stored as 7.
    EXPECT_EQ(ZQPrefs::GetInt("lastchar"), chr);
  }
}

// One row of held keys and the result expected while they are down together.
struct MoveCase {
  const char* name;
  std::vector<KeyCode> held;
  bool reversed;
  // Direction as the controller writes it, before any reversal: W is {0, 1} even in a reversed
  // row, where the body ends up with {0, -1}.
  eng::Vector2 moveDir;
  bool crouching;
};

// Crouching follows the direction after reversal. With reversed controls W ends as down and
// crouches, while S ends as up and does not.
TEST_F(InputIntentsTest, MovementKeysGiveTheDirectionAndCrouch) {
  const MoveCase cases[] = {
      {"right", {KeyCode::D}, false, {1, 0}, false},
      {"left", {KeyCode::A}, false, {-1, 0}, false},
      {"both cancel", {KeyCode::A, KeyCode::D}, false, {0, 0}, false},
      {"up", {KeyCode::W}, false, {0, 1}, false},
      {"down crouches", {KeyCode::S}, false, {0, -1}, true},
      {"reversed: up crouches", {KeyCode::W}, true, {0, 1}, true},
      {"reversed: down does not", {KeyCode::S}, true, {0, -1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    body->reversedControls = c.reversed;
    for (KeyCode k : c.held) in().PressKey(k);
    step();
    // The controller writes the intent before the body's own frame reverses it.
    EXPECT_EQ(body->crouching, c.crouching);
    // Negating undoes the body's own reversal, so reversed and ordinary rows compare against the
    // same kind of value: reversed W leaves {0, -1} on the body and is seen as {0, 1}.
    eng::Vector2 seen = c.reversed ? -body->moveDir : body->moveDir;
    EXPECT_EQ(seen, c.moveDir);
    for (KeyCode k : c.held) in().ReleaseKey(k);
    step();
    EXPECT_EQ(c.reversed ? -body->moveDir : body->moveDir, (eng::Vector2{0, 0}));
  }
}

// D stays down through the whole test, so the changes in `moveDir` come from the panel and the
// flag alone. A panel blocks movement by being active, not merely by being assigned.
TEST_F(InputIntentsTest, PanelsAndForcedStillnessLeaveNoMovement) {
  auto* panel = eng::GameObject::Create("Crafting");
  pc->craftingPanel = panel;
  in().PressKey(KeyCode::D);
  step();
  EXPECT_EQ(body->moveDir, (eng::Vector2{0, 0}));
  panel->SetActive(false);
  step();
  EXPECT_EQ(body->moveDir, (eng::Vector2{1, 0}));
  body->forceNoMovement = true;
  step();
  EXPECT_EQ(body->moveDir, (eng::Vector2{0, 0}));
}

TEST_F(InputIntentsTest, SpeedKeysSetTheTimeScaleWithItsSound) {
  SoundRecord sounds;
  struct Case {
    KeyCode key;
    float scale;
    float pitch;
  };
  // Key 1 comes last because the scale is 20 by then; tapped first, it would leave the scale at 1
  // and prove nothing.
  for (const Case& c : {Case{KeyCode::Alpha2, 5, 1.1f}, Case{KeyCode::Alpha3, 20, 1.5f}, Case{KeyCode::Alpha1, 1, 0.8f}}) {
    sounds.Clear();
    Tap(c.key);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.scale);
    ASSERT_EQ(sounds.Count("time"), 1);
    EXPECT_FLOAT_EQ(sounds.Last("time").pitch, c.pitch);
  }
  // A movement press drops fast time, silently.
  Tap(KeyCode::Alpha2);
  // Drops the sound made by the tap on 2, so the zero count below speaks for the movement press
  // only.
  sounds.Clear();
  Tap(KeyCode::A);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(sounds.Count("time"), 0);
  // Two in one frame: the later one wins.
  in().PressKey(KeyCode::Alpha2);
  in().PressKey(KeyCode::Alpha3);
  step();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 20);
  in().ReleaseKey(KeyCode::Alpha2);
  in().ReleaseKey(KeyCode::Alpha3);
  pc->SetTimeScale(PlayerCamera::SpeedType::Normal, false, true);
  // On the last layer the speed keys do nothing, and AutoTimeScaleSet neither.
  world->biomeDepth = 11;
  Tap(KeyCode::Alpha2);
  pc->AutoTimeScaleSet(PlayerCamera::SpeedType::SuperFast);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

// The refused and the accepted call differ only in the last argument, which is the one that forces
// the change past the open panel.
TEST_F(InputIntentsTest, SetTimeScaleRefusesWhilePausedUnlessForced) {
  SoundRecord sounds;
  pc->brightnessPanel = eng::GameObject::Create("Pause");
  pc->SetTimeScale(PlayerCamera::SpeedType::Fast, true, false);
  step();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(sounds.Count("time"), 0);
  pc->SetTimeScale(PlayerCamera::SpeedType::Fast, true, true);
  step();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 5);
  EXPECT_FLOAT_EQ(sounds.Last("time").pitch, 1.1f);
  sounds.Clear();
  // These modes get the same arguments as the Fast call that did sound, so their silence comes
  // from the mode itself. Paused must stay last: the final check relies on the scale of 0 it
  // leaves behind.
  const std::pair<PlayerCamera::SpeedType, float> quiet[] = {{PlayerCamera::SpeedType::UnconsciousFast, 25},
                                                            {PlayerCamera::SpeedType::DyingFast, 3.5f},
                                                            {PlayerCamera::SpeedType::Slowmo, 0.16f},
                                                            {PlayerCamera::SpeedType::Paused, 0}};
  for (auto [mode, scale] : quiet) {
    pc->SetTimeScale(mode, true, true);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), scale);
    EXPECT_EQ(pc->curTimeScale, mode);
  }
  step();
  EXPECT_EQ(sounds.Count("time"), 0);
  // Out of range: only the mode number changes.
  pc->SetTimeScale(static_cast<PlayerCamera::SpeedType>(9), true, true);
  EXPECT_EQ(static_cast<int>(pc->curTimeScale), 9);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
}

// The charge grows with game time, not frames: 5 frames at x1 give 5/60 x 0.8, about 0.07, under
// the 0.15 limit, while 3 frames at x5 give 3/60 x 5 x 0.8 = 0.2 and throw.
TEST_F(InputIntentsTest, TapDropsHoldThrowsAndFastTimeDoesNeither) {
  struct Case {
    const char* name;
    int framesHeld;
    float timeScale;
    bool released;  // into the world
    bool thrown;    // with speed
  };
  const Case cases[] = {
      {"tap drops", 5, 1, true, false},     // 5/60 s x 0.8 < 0.15
      {"hold throws", 50, 1, true, true},   // 0.83 s: full force
      {"at x5 still", 3, 5, true, true},    // 3 frames at x5: 0.2 charge
      {"at x20 neither", 50, 20, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Item* it = SpawnItem("rock");
    ASSERT_NE(it, nullptr);
    body->PickUpItem(it, body->handSlot, true);
    body->targetLookPos = {10, 0};
    // Puts the controller in its normal mode first; the next line then changes the engine's scale
    // directly, so the rows differ in scale without a change of speed mode.
    pc->SetTimeScale(PlayerCamera::SpeedType::Normal, false, true);
    eng::Time::SetTimeScale(c.timeScale);
    in().SetMousePosition({1280, 360});  // aim right
    in().PressKey(KeyCode::T);
    step(c.framesHeld);
    // Holds at x20 too: the key still charges there, and it is the release that clears the charge
    // without letting go of the item.
    EXPECT_GT(pc->timeHeldThrow, 0);
    in().ReleaseKey(KeyCode::T);
    step();
    EXPECT_EQ(pc->timeHeldThrow, 0);
    EXPECT_EQ(!body->HoldingItem(it), c.released);
    if (c.released && it->rb) {
      EXPECT_EQ(it->rb->velocity().magnitude() > 1, c.thrown);
    }
    eng::Time::SetTimeScale(1);
    eng::Engine::Destroy(it->gameObject());
    step();
  }
}

// The key must drop the body at x5 and do nothing at x20, so `standing` is expected to survive
// only the first pass.
TEST_F(InputIntentsTest, RagdollKeyOnlyAtModerateSpeed) {
  for (float scale : {20.0f, 5.0f}) {
    SCOPED_TRACE(scale);
    body->Stand(true);
    eng::Time::SetTimeScale(scale);
    in().PressKey(KeyCode::X);
    step();
    EXPECT_EQ(body->standing, scale > 5);
    in().ReleaseKey(KeyCode::X);
    step();
  }
}

TEST_F(InputIntentsTest, JumpRetriesUntilItHappensAndAutoJumpRepeats) {
  ASSERT_NE(body->rb, nullptr);
  eng::Rigidbody2D* rb = body->rb;
  // Pressed in the air (nothing below, no gravity): kept, and forgotten on release.
  step(20);
  // With no ground the wish cannot be met, so it has to remain set after the frame, while the low
  // vertical speed shows that no jump took place.
  in().PressKey(KeyCode::Space);
  step();
  EXPECT_TRUE(pc->wantsJumpInput);
  EXPECT_LT(rb->velocity().y, 1);
  in().ReleaseKey(KeyCode::Space);
  step();
  EXPECT_FALSE(pc->wantsJumpInput);
  EXPECT_TRUE(body->endedJump);

  // On a rock floor under gravity: one jump per press without auto-jump, again
  // and again while held with it.
  Fill(0, 30, 127, 61, block::kLightRock);
  world->UpdateWorld();
  eng::Physics2D::SetGravity({0, -55});
  for (bool autoJump : {false, true}) {
    SCOPED_TRACE(autoJump);
    PlayerCamera::autoJump = autoJump;
    // Waits up to 200 frames for landing, cooldown and standing together, since a press before
    // that would be kept as a wish and spoil the first-frame checks below.
    for (int i = 0; i < 200 && !(body->grounded && body->jumpCooldown <= 0 && body->standing); ++i) step();
    ASSERT_TRUE(body->grounded);
    in().PressKey(KeyCode::Space);
    int jumps = 0;
    float last = rb->velocity().y;
    for (int i = 0; i < 150; ++i) {
      step();
      float vy = rb->velocity().y;
      // Counts a launch only when the speed leaps from under 5 to over 10 within one frame, so the
      // rest of the same rise, already above 5, is not counted again.
      if (last < 5 && vy > 10) ++jumps;
      last = vy;
      // The jump must come in the very frame of the press, which uses up the wish; `endedJump`
      // stays false because the key is still down.
      if (i == 0) {
        EXPECT_EQ(jumps, 1);
        EXPECT_FALSE(pc->wantsJumpInput);
        EXPECT_FALSE(body->endedJump);
      }
    }
    if (autoJump) EXPECT_GE(jumps, 2);
    else EXPECT_EQ(jumps, 1);
    in().ReleaseKey(KeyCode::Space);
    step();
    EXPECT_TRUE(body->endedJump);
  }
}

// The two controls are opposites: Q moves the rock from slot 0 to 1 and leaves `handSlot` at 0,
// while `SwitchHands` changes `handSlot` and leaves the rock in slot 1.
TEST_F(InputIntentsTest, SwitchHandsKeyMovesTheItemAndTheIndicatorSwitchesTheHand) {
  Item* it = SpawnItem("rock");
  ASSERT_NE(it, nullptr);
  body->PickUpItem(it, 0, true);
  Tap(KeyCode::Q);
  EXPECT_EQ(body->SlotOf(it), 1);
  EXPECT_EQ(body->handSlot, 0);
  // The hand indicator changes the active hand and moves nothing.
  pc->SwitchHands();
  EXPECT_EQ(body->handSlot, 1);
  EXPECT_EQ(body->SlotOf(it), 1);
  EXPECT_EQ(pc->alertText(), Locale::GetOther("handswitchwarning"));
  pc->SwitchHands();
  EXPECT_EQ(body->handSlot, 0);
}

// The button is held for ten frames, so an item used per press counts 1 and an automatic one
// counts 10, one for each frame.
TEST_F(InputIntentsTest, AttackUsesOncePerPressOrEveryFrame) {
  struct Case {
    const char* name;
    bool lmb, autoAttack;
    int uses;
  };
  for (const Case& c : {Case{"press-used item", true, false, 1}, Case{"automatic item", true, true, 10}}) {
    SCOPED_TRACE(c.name);
    int uses = 0;
    // The item is given the address of `uses`, a local of this pass, so it is dropped and
    // destroyed, with a frame stepped, before the pass ends.
    Item* it = SpawnItem("tool", c.lmb, c.autoAttack, &uses);
    ASSERT_NE(it, nullptr);
    body->PickUpItem(it, body->handSlot, true);
    in().PressMouseButton(0);
    step(10);
    in().ReleaseMouseButton(0);
    step();
    EXPECT_EQ(uses, c.uses);
    body->DropItem(it);
    eng::Engine::Destroy(it->gameObject());
    step();
  }
  // An empty hand swings: the unarmed attack starts its cooldown.
  body->attackCooldown = 0;
  in().PressMouseButton(0);
  step();
  EXPECT_GT(body->attackCooldown, 0);
  in().ReleaseMouseButton(0);
  // Blocked by story scenes.
  step(30);
  pc->blockItemUsage = true;
  in().PressMouseButton(0);
  step();
  EXPECT_LE(body->attackCooldown, 0);
}

TEST_F(InputIntentsTest, PointerGivesTheLookTargetAndThePadDrivesTheSameIntents) {
  eng::Camera* cam = pc->GetComponent<eng::Camera>();
  in().SetMousePresent(true);
  PlayerCamera::fastCam = true;  // the camera settles in one frame
  pc->ApplyPixelate(false);
  in().SetMousePosition({900, 500});
  step(2);  // the look target is read before the camera moves
  // Maps the same pixel through the settled camera, which gives the world point the look target
  // should have reached.
  eng::Vector3 w = cam->ScreenToWorldPoint({900, 500, 0});
  EXPECT_NEAR(body->targetLookPos.x, w.x, 1e-3f);
  EXPECT_NEAR(body->targetLookPos.y, w.y, 1e-3f);

  int pad = in().ConnectGamepad("pad");
  ASSERT_NE(pad, 0);
  // A partial deflection of 0.9 still has to give the full direction {1, 0}, just as the D key
  // does.
  in().SetGamepadAxis(pad, 0, 0.9f);  // left stick right
  step(2);
  EXPECT_EQ(body->moveDir, (eng::Vector2{1, 0}));
  in().SetGamepadAxis(pad, 0, 0);
  in().SetGamepadButton(pad, 4, true);  // Tab: the radial menu
  step(2);
  EXPECT_TRUE(pc->radialOpen);
  in().SetGamepadButton(pad, 4, false);
  step(2);
  EXPECT_EQ(body->moveDir, (eng::Vector2{0, 0}));
}

TEST_F(InputIntentsTest, RadialMenuSoundsOnlyForChangesAcrossFrames) {
  SoundRecord sounds;
  Tap(KeyCode::Tab);
  EXPECT_TRUE(pc->radialOpen);
  EXPECT_EQ(sounds.Count("inventoryopen"), 1);
  // Open and closed again within one frame: nothing.
  pc->radialOpen = false;
  // The menu is open at both frame ends, and sounds come from comparing frames rather than from
  // the writes, so this flip stays silent.
  pc->radialOpen = true;
  step();
  EXPECT_EQ(sounds.Count("inventoryopen"), 1);
  EXPECT_EQ(sounds.Count("inventoryclose"), 0);
  // The pause key closes the radial menu.
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pc->radialOpen);
  EXPECT_EQ(sounds.Count("inventoryclose"), 1);
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// Plain objects serve as panels and are switched off at once, because a newly created object is
// active and would count as open.
TEST_F(InputIntentsTest, PanelKeysAndThePauseKeyCloseOneThingPerPress) {
  pc->woundView = eng::GameObject::Create("WoundView");
  pc->woundView->SetActive(false);
  pc->craftingPanel = eng::GameObject::Create("Crafting");
  pc->craftingPanel->SetActive(false);
  Tap(KeyCode::R);
  EXPECT_TRUE(pc->HealthPanelOpen());
  Tap(KeyCode::R);
  EXPECT_FALSE(pc->HealthPanelOpen());
  Tap(KeyCode::C);
  EXPECT_TRUE(pc->CraftingPanelOpen());
  // The secondary button closes the crafting panel; movement waits while it is open.
  in().PressKey(KeyCode::D);
  step();
  EXPECT_EQ(body->moveDir, (eng::Vector2{0, 0}));
  // D is let go before the panel closes, so no movement starts once input is accepted again.
  in().ReleaseKey(KeyCode::D);
  in().PressMouseButton(1);
  step();
  in().ReleaseMouseButton(1);
  step();
  EXPECT_FALSE(pc->CraftingPanelOpen());
  // Health panel and radial menu open: the first press closes the panel, the next the menu.
  pc->radialOpen = true;
  pc->woundView->SetActive(true);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pc->HealthPanelOpen());
  EXPECT_TRUE(pc->radialOpen);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pc->radialOpen);
}

}  // namespace
}  // namespace playertest
