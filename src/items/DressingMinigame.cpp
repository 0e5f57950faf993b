// The nine wrapping dressings: each hands its limb and item over to the
// bandage minigame, whose every 20-degree wrap runs the dressing's step.
#include <memory>

#include "body/Limb.h"
#include "body/LimbDressingSprites.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "items/Item.h"
#include "items/ItemActions.h"
#include "items/LimbTreatments.h"
#include "minigames/BandageMinigame.h"
#include "minigames/MinigameBase.h"

namespace limb_treatments {
namespace {

void StartBandageMinigame(const BandageRow& row, Limb* limb, Item* item) {
  if (!MinigameBase::main) return;
  // The capture record: the callback works only on these and never outlives them.
  struct Capture {
    const BandageRow* row;
    eng::Handle<Limb> limb;
    eng::Handle<Item> item;
  };
  auto cap = std::make_shared<Capture>(Capture{&row, limb, item});
  auto onUse = [cap](float a) {
    if (cap->limb) BandageStep(*cap->row, cap->limb.get(), cap->item.get(), a);
  };
  MinigameBase::main->StartMinigame(std::make_unique<BandageMinigame>(onUse, row.minigameColour, limb), item);
}

void UseBandage(const BandageRow& row, Limb* limb, Item* item) {
  const std::string id = row.id;
  if (id == "bruisekit" && limb->prostheticInfo.hasProsthetic) return;
  if (id == "musharm" && limb->gameObject()) Sound::Play("goo", eng::Vector2(limb->gameObject()->transform().position()));
  auto wrap = [&] {
    limb->CreateTemporarySprite(limb_sprites::Load(row.wrapSprite), 0, row.wrapTint, true, kDressingSpriteSeconds);
  };
  if (row.spriteFirst) wrap();
  StartBandageMinigame(row, limb, item);
  if (!row.spriteFirst) wrap();
}

}  // namespace

void RegisterDressings() {
  for (const char* id : {"bandage", "rippeddressing", "bruisekit", "analgesicgauze", "alginate", "rag",
                         "sterilizedbandage", "plasticbandage", "musharm"}) {
    const BandageRow* row = FindBandage(id);
    ItemActions::RegisterUseLimb(id, [row](Limb* l, Item* it) { UseBandage(*row, l, it); });
  }
}

}  // namespace limb_treatments
