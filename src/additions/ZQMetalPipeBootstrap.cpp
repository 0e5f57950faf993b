/*
 * Keeps the pipe's item row present, makes pipes in the world and hands one to the player's body
 * when the troll-items option is on. Awake keeps a single instance, whose Update first ensures the
 * row and then follows the current body; a change of body starts the grant afresh.
 * GiveStartingPipe relies on SpawnMetalPipe, which builds the object itself when no template
 * yields one.
 */
#include "additions/ZQMetalPipeBootstrap.h"
#include "additions/ZQBodyItems.h"

#include "additions/ZQMetalPipeItem.h"
#include "body/Body.h"
#include "core/ZQGameplayOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "player/PlayerCamera.h"

ZQMetalPipeBootstrap* ZQMetalPipeBootstrap::instance = nullptr;

void ZQMetalPipeBootstrap::Install() {
  eng::Statics::RegisterReset("ZQMetalPipeBootstrap.instance", [] { instance = nullptr; });
  ZQMultiplayerBootstrap::RegisterModuleType("ZQMetalPipeBootstrap",
                                             ZQMultiplayerBootstrap::ComponentModule<ZQMetalPipeBootstrap>());
}

void ZQMetalPipeBootstrap::Awake() {
  // A second component gives way to the first. It is disabled at once so its Update can't run if
  // destruction comes later, and the check in OnDestroy keeps it from clearing the first one's
  // pointer.
  if (instance && instance != this) {
    SetEnabled(false);
    eng::Engine::Destroy(this);
    return;
  }
  instance = this;
}

void ZQMetalPipeBootstrap::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ZQMetalPipeBootstrap::EnsureRegistered() {
  // An empty table is left alone, and a row already there is kept. Update calls this every time it
  // runs, so the row comes back if the table is rebuilt.
  if (Item::GlobalItems.empty() || Item::GlobalItems.contains(ZQMetalPipeItem::ItemId)) return;
  auto info = ZQMetalPipeItem::CreateInfo();
  info->fullName = ZQMultiplayerExtensions::L("Metal Pipe", "쇠파이프");
  info->description = "OH MY EARS!(오 내 귀!)";
  info->SetTags();
  Item::AddRow(ZQMetalPipeItem::ItemId, std::move(info));
}

bool ZQMetalPipeBootstrap::HasMetalPipe(Body* body) { return ZQBodyCarriesItem(body, ZQMetalPipeItem::ItemId); }

eng::SpritePtr ZQMetalPipeBootstrap::FallbackSprite() {
  static eng::SpritePtr sprite;
  if (sprite) return sprite;
  auto tex = eng::Texture::Create(48, 10);
  tex->filterMode = eng::FilterMode::Point;
  tex->name = "metalpipe_v10_fallback";
  const eng::Color edge(55 / 255.0f, 62 / 255.0f, 68 / 255.0f, 1), metal(130 / 255.0f, 142 / 255.0f, 150 / 255.0f, 1),
      shine(205 / 255.0f, 215 / 255.0f, 220 / 255.0f, 1);
  // Rows count from the bottom; the texture's row 0 is its top.
  auto put = [&](int x, int rowFromBottom, eng::Color c) { tex->SetPixel(x, 9 - rowFromBottom, c); };
  for (int r = 2; r <= 7; ++r)
    for (int x = 1; x <= 46; ++x) put(x, r, r == 2 || r == 7 ? edge : metal);
  for (int x = 4; x <= 42; ++x) put(x, 5, shine);
  // The end columns also take rows 1 and 8, one pixel beyond the body's 2 to 7, which gives the
  // pipe its raised rims.
  for (int r = 1; r <= 8; ++r) {
    put(1, r, edge);
    put(46, r, edge);
  }
  sprite = eng::Sprite::FromTexture(tex, 16);
  sprite->name = "metalpipe";
  eng::Statics::RegisterReset("ZQMetalPipeBootstrap.sprite", [] { sprite.reset(); });
  return sprite;
}

Item* ZQMetalPipeBootstrap::SpawnMetalPipe(eng::Vector3 position) {
  eng::GameObject* go = nullptr;
  if (eng::Templates::Exists(ZQMetalPipeItem::ItemId)) go = eng::Templates::Instantiate(ZQMetalPipeItem::ItemId, position, 0);
  if (!go) {
    go = eng::GameObject::Create(ZQMetalPipeItem::ItemId);
    // Inactive until the id and condition are set, so no component starts on a half-built pipe.
    go->SetActive(false);
    go->SetLayer(7);
    go->transform().SetPosition(position);
    go->AddComponent<eng::SpriteRenderer>()->sprite = FallbackSprite();
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    rb->SetMass(1.65f);
    rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
    go->AddComponent<eng::BoxCollider2D>()->SetSize({2.9f, 0.45f});
    Item* made = go->AddComponent<Item>();
    made->id = ZQMetalPipeItem::ItemId;
    made->condition = 1;
    go->AddComponent<ZQMetalPipeItem>();
    go->SetActive(true);
  }
  Item* item = go->GetComponent<Item>();
  if (!item) return nullptr;
  // Reached by both paths: a template's own id and condition are overwritten, and the pipe
  // behaviour is added if the object lacks it.
  item->condition = 1;
  item->id = ZQMetalPipeItem::ItemId;
  if (!go->GetComponent<ZQMetalPipeItem>()) go->AddComponent<ZQMetalPipeItem>();
  return item;
}

bool ZQMetalPipeBootstrap::GiveStartingPipe(Body* body) {
  if (!body) return false;
  const eng::Vector3 p = body->transform().position();
  Item* item = SpawnMetalPipe({p.x + 0.8f, p.y, 0});
  if (!item) return false;
  item->condition = 1;
  for (size_t i = 0; i < body->slots.size(); ++i) {
    InventorySlot* slot = body->slots[i];
    if (!slot || !slot->isHand || body->HoldingItem(static_cast<int>(i)) || !slot->canPickUp()) continue;
    body->PickUpItem(item, static_cast<int>(i), true);
    // A parent shows that the pick-up took; without one the next free hand is tried.
    if (item->transform().parent()) break;
  }
  return true;  // with both hands full the pipe lies beside the player
}

void ZQMetalPipeBootstrap::Update() {
  EnsureRegistered();
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  const float now = eng::Time::unscaledTime();
  // A destroyed body reads as null through the handle, which would equal the current null; sawBody
  // catches that loss and resets the grant for the next body.
  if (body != observedBody.get() || (!body && sawBody)) {
    observedBody = body;
    sawBody = body != nullptr;
    startingGrantCompleted = false;
    nextAttempt = now + 0.35f;
  }
  if (!body || startingGrantCompleted || now < nextAttempt) return;
  // With the option off the grant counts as done for this body, so switching it on later takes
  // effect with the next one.
  if (!ZQGameplayOptions::GiveTrollItems()) {
    startingGrantCompleted = true;
    return;
  }
  if (!Item::GlobalItems.contains(ZQMetalPipeItem::ItemId) || body->slots.empty()) return;
  if (HasMetalPipe(body)) {
    startingGrantCompleted = true;
    return;
  }
  // Set before the attempt, so a failed spawn is tried again after a second and not every frame.
  nextAttempt = now + 1;
  if (GiveStartingPipe(body)) startingGrantCompleted = true;
}
