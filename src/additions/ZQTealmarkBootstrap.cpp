/*
 * Keeps the bomb's row in the item table, builds bombs on request and gives a newly seen local
 * body its starting copy. Install registers the component as a multiplayer module and hands the
 * network layer callbacks that take plain floats. From then on Update drives the work: it checks
 * the row, watches for a change of body, waits a moment and grants the copy through SpawnTealmark.
 * Volley throws share that spawn path and then arm the bomb at once.
 */
#include "additions/ZQTealmarkBootstrap.h"
#include "additions/ZQBodyItems.h"

#include <algorithm>
#include <cmath>

#include "additions/ZQTealmarkItem.h"
#include "body/Body.h"
#include "core/ZQGameplayOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "player/PlayerCamera.h"

ZQTealmarkBootstrap* ZQTealmarkBootstrap::instance = nullptr;

void ZQTealmarkBootstrap::Install() {
  eng::Statics::RegisterReset("ZQTealmarkBootstrap.instance", [] { instance = nullptr; });
  ZQMultiplayerBootstrap::RegisterModuleType("ZQTealmarkBootstrap",
                                             ZQMultiplayerBootstrap::ComponentModule<ZQTealmarkBootstrap>());
  auto& s = ZQMultiplayerExtensions::services();
  s.tealmarkBlastToLocal = [](float dx, float dy) { ZQTealmarkItem::ApplyNetworkBlastToLocal({dx, dy}); };
  s.tealmarkRemoteFx = [](float x, float y) { ZQTealmarkItem::PlayRemoteExplosionFx({x, y}); };
  s.spawnAndThrowTealmark = [](Body* body, float facing, float force) { SpawnAndThrow(body, facing, force); };
}

void ZQTealmarkBootstrap::Awake() {
  // An extra copy switches itself off as well as asking to be destroyed, so its Update cannot hand
  // out a second bomb in the meantime.
  if (instance && instance != this) {
    SetEnabled(false);
    eng::Engine::Destroy(this);
    return;
  }
  instance = this;
  eng::Log::Info("[ZQ Multiplayer] Tealmark bootstrap active.");
}

void ZQTealmarkBootstrap::OnDestroy() {
  // A discarded duplicate passes through here too and must not clear the pointer to the copy that
  // stays.
  if (instance == this) instance = nullptr;
}

void ZQTealmarkBootstrap::EnsureRegistered() {
  // Update calls this every frame, so an empty table just means waiting, and a table filled anew
  // without the row gets it back.
  if (Item::GlobalItems.empty() || Item::GlobalItems.find(ZQTealmarkItem::ItemId) != Item::GlobalItems.end()) return;
  auto info = ZQTealmarkItem::CreateInfo();
  info->fullName = ZQMultiplayerExtensions::L("bombbombbombbomb", "폭탄 받아라ㅏㅏㅏ!!");
  info->description = "Tealmark";
  info->SetTags();
  Item::AddRow(ZQTealmarkItem::ItemId, std::move(info));
  eng::Log::Info("[ZQ Multiplayer] Tealmark registered in Item.GlobalItems");
}

bool ZQTealmarkBootstrap::HasTealmark(Body* body) { return ZQBodyCarriesItem(body, ZQTealmarkItem::ItemId); }

eng::SpritePtr ZQTealmarkBootstrap::FallbackSprite() {
  static eng::SpritePtr sprite;
  if (sprite) return sprite;
  auto tex = eng::Texture::Create(24, 24);
  tex->filterMode = eng::FilterMode::Point;
  tex->name = "tealmark_v10_fallback";
  for (int y = 1; y <= 22; ++y)
    for (int x = 1; x <= 22; ++x) {
      // Distance from the centre picks the colour. On row 11, x = 1 gives about 10.51 and is
      // skipped, x = 2 gives 9.51 and joins the dark rim, x = 3 gives 8.51 and is filled blue.
      const float d = std::hypot(x - 11.5f, y - 11.5f);
      if (d > 10.2f) continue;
      tex->SetPixel(x, y, d > 8.9f ? eng::Color(12 / 255.0f, 30 / 255.0f, 60 / 255.0f, 1) : eng::Color(40 / 255.0f, 145 / 255.0f, 255 / 255.0f, 1));
    }
  for (int y = 14; y <= 18; ++y)
    for (int x = 6; x <= 9; ++x) tex->SetPixel(x, y, eng::Color(190 / 255.0f, 235 / 255.0f, 255 / 255.0f, 1));
  sprite = eng::Sprite::FromTexture(tex, 16);
  sprite->name = "tealmark";
  eng::Statics::RegisterReset("ZQTealmarkBootstrap.sprite", [] { sprite.reset(); });
  return sprite;
}

Item* ZQTealmarkBootstrap::SpawnTealmark(eng::Vector3 position) {
  // A failed instantiation, or a template without an Item, falls through to the bomb built in code
  // below.
  if (eng::Templates::Exists(ZQTealmarkItem::ItemId)) {
    if (eng::GameObject* go = eng::Templates::Instantiate(ZQTealmarkItem::ItemId, position, 0)) {
      if (Item* item = go->GetComponent<Item>()) {
        item->condition = 1;
        item->id = ZQTealmarkItem::ItemId;
        if (!go->GetComponent<ZQTealmarkItem>()) go->AddComponent<ZQTealmarkItem>();
        return item;
      }
      eng::Log::Warning("[ZQ Multiplayer] tealmark.prefab had no Item component; using runtime fallback");
      eng::Engine::DestroyImmediate(go);
    }
  }
  eng::GameObject* go = eng::GameObject::Create(ZQTealmarkItem::ItemId);
  // Parts are added while the object is inactive, with the bomb component last, because its Awake
  // looks up the Item, rigidbody, collider and renderer once and keeps the pointers.
  go->SetActive(false);
  go->SetLayer(7);
  go->transform().SetPosition(position);
  go->AddComponent<eng::SpriteRenderer>()->sprite = FallbackSprite();
  auto* rb = go->AddComponent<eng::Rigidbody2D>();
  rb->SetMass(1.1f);
  rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
  go->AddComponent<eng::CircleCollider2D>()->SetRadius(0.82f);
  Item* item = go->AddComponent<Item>();
  item->id = ZQTealmarkItem::ItemId;
  item->condition = 1;
  go->AddComponent<ZQTealmarkItem>();
  go->SetActive(true);
  eng::Log::Info("[ZQ Multiplayer] Tealmark created");
  return item;
}

void ZQTealmarkBootstrap::SpawnAndThrow(Body* body, float facing, float force) {
  if (!body) return;
  const eng::Vector3 p = body->transform().position();
  Item* item = SpawnTealmark({p.x + facing * 1.15f, p.y + 0.55f, 0});
  if (!item) return;
  if (auto* bomb = item->GetComponent<ZQTealmarkItem>())
    bomb->ArmAndThrow({facing * force, std::max(0.16f * force, 2.5f)});
}

void ZQTealmarkBootstrap::Update() {
  EnsureRegistered();
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  const float now = eng::Time::unscaledTime();
  // When a body is destroyed, both sides of the first test can be null, so sawBody reveals the
  // loss. Each change reopens the grant and delays it by 0.45 s.
  if (body != observedBody.get() || (!body && sawBody)) {
    observedBody = body;
    sawBody = body != nullptr;
    startingGrantCompleted = false;
    nextAttempt = now + 0.45f;
  }
  if (!body || body->slots.empty() || now < nextAttempt) return;
  if (!ZQGameplayOptions::GiveTrollItems()) {
    // The grant counts as done here, so switching the option on later gives nothing until the body
    // changes.
    startingGrantCompleted = true;
    return;
  }
  if (startingGrantCompleted || Item::GlobalItems.find(ZQTealmarkItem::ItemId) == Item::GlobalItems.end()) return;
  if (HasTealmark(body)) {
    startingGrantCompleted = true;
    return;
  }
  // Set before the spawn, so a failed one is retried after a second and not every frame.
  nextAttempt = now + 1;
  const eng::Vector3 p = body->transform().position();
  Item* item = SpawnTealmark({p.x + 1.3f, p.y, 0});
  if (!item) return;
  item->condition = 1;
  // Marked before the pickup: with a full inventory the copy stays on the ground and no further
  // ones are made.
  startingGrantCompleted = true;
  if (auto slot = body->FirstEmptySlot()) {
    body->PickUpItem(item, *slot, true);
    eng::Log::Info("[ZQ Multiplayer] Tealmark goes boom boom!!!!" + std::to_string(*slot) + ".");
  } else {
    eng::Log::Info("[ZQ Multiplayer] Tealmark starting copy spawned beside player bc u got full inventory");
  }
}
