#pragma once
// A small layer (whose creation builds the item catalogue), a player body with
// its slots, and three test-only rows.
#include <memory>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/core/GameObject.h"
#include "core/Locale.h"
#include "engine/core/Layers.h"
#include "engine/render/Renderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Templates.h"
#include "items/BodySlots.h"
#include "items/Container.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"
#include "player/PlayerCamera.h"
#include "run/RunSettings.h"
#include "substances/Liquids.h"
#include "substances/WaterContainerItem.h"
#include "world/WorldFixture.h"

namespace itemstest {

class ItemsTest : public test::WorldTest {
 protected:
  Body* body = nullptr;
  PlayerCamera* cam = nullptr;

  void SetUp() override {
    test::WorldTest::SetUp();
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    MakeWorld(2, 2);
    for (auto* r : world->renderChunks)
      if (r) r->SetEnabled(true);  // the chunks around the player are shown
    eng::Physics2D::SetGravity({0, 0});  // items stay where the tests put them
    AddRows();
    ItemTemplates::RegisterAll();
    cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    body = BodyTemplate::CreateBody(0, {0, 0});
    BodySlots::Build(body);
    cam->body = body;
    step(1);
  }

  // The world built the real catalogue; these ids are the tests' own, for
  // cases no catalogue row shows: a long tool held only in hands, a
  // near-weightless stone, a weight that fills a small pack exactly.
  static void AddRows() {
    auto row = [](const std::string& id, const std::string& cat, float weight, const std::string& tags) -> ItemInfo& {
      auto info = std::make_unique<ItemInfo>();
      info->category = cat;
      info->weight = weight;
      info->tags = tags;
      info->fullName = id;
      return Item::AddRow(id, std::move(info));
    };
    ItemInfo& flag = row("crowbar", "tool", 2.0f, "tool,backflip");
    flag.onlyHoldInHands = true;
    row("rock", "trash", 0.01f, "");
    row("ingot", "trash", 1.5f, "tool,belttool");  // four fill a small pack's 6 exactly
  }

  Item* Spawn(const std::string& id, eng::Vector2 at) {
    eng::GameObject* go = eng::Templates::Instantiate(id, at, 0);
    return go ? go->GetComponent<Item>() : nullptr;
  }
  // A solid wall on the "Ground" layer.
  void Wall(eng::Vector2 centre, eng::Vector2 size) {
    auto* go = eng::GameObject::Create("Wall");
    go->SetLayer(eng::LayerMask::NameToLayer("Ground"));
    go->transform().SetPosition(centre);
    go->AddComponent<eng::BoxCollider2D>()->SetSize(size);
  }
};

}  // namespace itemstest
