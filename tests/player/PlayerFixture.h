#pragma once
// The game scene's camera and controller as the scene builds them, on a small
// bare layer, with the input driver the app installs; keys, pointer and pad
// are fed through the engine's scripted input.
#include <string>

#include "body/Body.h"
#include "core/ZQInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"
#include "player/PlayerCamera.h"
#include "run/RunSettings.h"
#include "world/WorldFixture.h"

namespace playertest {

// The sounds started since construction or the last Clear, by clip path.
class SoundRecord {
 public:
  SoundRecord() { Clear(); }
  void Clear() { eng::AudioSystem::current().ClearRecord(); }
  int Count(const std::string& clip) const {
    int n = 0;
    for (const auto& r : eng::AudioSystem::current().played()) n += r.clip == clip ? 1 : 0;
    return n;
  }
  eng::AudioPlayRecord Last(const std::string& clip) const {
    eng::AudioPlayRecord last;
    for (const auto& r : eng::AudioSystem::current().played())
      if (r.clip == clip) last = r;
    return last;
  }
};

class PlayerTest : public test::WorldTest {
 protected:
  PlayerCamera* pc = nullptr;
  Body* body = nullptr;

  void SetUp() override {
    test::WorldTest::SetUp();
    eng::Screen::SetSize(1280, 720);
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    PlayerCamera::RegisterCharacterTemplates();
    ZQInput::Bootstrap();
    MakeWorld(2, 2);
    eng::Physics2D::SetGravity({0, 0});
    in().SetMousePresent(true);  // a desktop with a mouse
    pc = PlayerCamera::CreateGameSceneCamera();
    body = pc->body;
    step(1);
  }
  void TearDown() override {
    PlayerCamera::UnregisterCharacterTemplates();
    test::WorldTest::TearDown();
  }
  eng::InputSystem& in() { return eng::InputSystem::current(); }
  // One frame with the key down (its press edge), and optionally its release after.
  void Tap(eng::KeyCode k, int framesHeld = 1) {
    in().PressKey(k);
    step(framesHeld);
    in().ReleaseKey(k);
    step();
  }
  // A catalogue row and its template; `use` counts uses.
  Item* SpawnItem(const std::string& id, bool usableWithLMB = false, bool autoAttack = false, int* uses = nullptr) {
    {
      auto info = std::make_unique<ItemInfo>();
      info->category = "tool";
      info->weight = 0.5f;
      info->fullName = id;
      info->usable = usableWithLMB;
      info->usableWithLMB = usableWithLMB;
      info->autoAttack = autoAttack;
      if (uses) info->useAction = [uses](Body*, Item*) { ++*uses; };
      Item::AddRow(id, std::move(info));
      ItemTemplates::RegisterAll();
    }
    eng::GameObject* go = eng::Templates::Instantiate(id, body->transform().position(), 0);
    return go ? go->GetComponent<Item>() : nullptr;
  }
};

}  // namespace playertest
