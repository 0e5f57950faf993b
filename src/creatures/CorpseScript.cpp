/*
 * Runs a corpse from its first frame to its breaking. Start picks the look and scatters loot
 * around human corpses, Update makes the player react when near, and OnDestroy adds the gore and a
 * second reaction. didComment holds the first-sight effects to once per corpse, while corpsesSeen
 * and desensitizedMult live on the player and carry over from one corpse to the next.
 */
#include "creatures/CorpseScript.h"

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "items/ItemLootPool.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

namespace {
// A body without a talker stays silent.
void Say(Body& b, const std::string& key, bool force) {
  if (b.talker) b.talker->Talk(Locale::GetCharacter(key), nullptr, force, false);
}
}  // namespace

void CorpseScript::Start() {
  // Its look (the template fills the pictures in after creation, so it is drawn here).
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) {
    if (!startSprites.empty()) sr->sprite = startSprites[size_t(eng::Random::Range(0, int(startSprites.size())))];
    sr->flipX = eng::Random::value() < 0.5f;
  }
  // Animal corpses stop here: they get a random look but no loot.
  if (animalCorpse) return;
  Body* player = hazard::PlayerBody();
  auto* be = GetComponent<BuildingEntity>();
  // The template makes human corpses unhittable; a kDune player lifts that here. This is read
  // once, at Start.
  if (player && player->charType == kDune && be) be->cantHit = false;
  const float r = eng::Random::value();
  // Adds up three tests on a single roll: no items in half the cases, one in 35%, two in 10%,
  // three in 5%. A roll of 0.9 passes two tests and gives two items.
  const int n = (r > 0.5f) + (r > 0.85f) + (r > 0.95f);
  auto* sr = GetComponent<eng::SpriteRenderer>();
  const eng::Vector2 here = hazard::Pos2(transform());
  for (int i = 0; i < n && !categories.empty(); ++i) {
    const std::string& cat = categories[size_t(eng::Random::Range(0, int(categories.size())))];
    const std::vector<std::string>* ids = ItemLootPool::Ids(cat);
    // An unknown or empty category uses up its turn, so fewer than n items may appear.
    if (!ids || ids->empty()) continue;
    const std::string& id = (*ids)[size_t(eng::Random::Range(0, int(ids->size())))];
    eng::GameObject* go = eng::Templates::Instantiate(
        id, {here.x + eng::Random::Range(-3.0f, 3.0f), here.y + 3, 0}, eng::Random::Range(0.0f, 360.0f));
    if (!go) continue;
    if (auto* item = go->GetComponent<Item>()) item->SetCondition(eng::Random::Range(0.0f, 1.0f));
    // Draws the item just in front of the corpse, so it is not hidden behind it.
    if (auto* isr = go->GetComponent<eng::SpriteRenderer>(); isr && sr) isr->sortingOrder = sr->sortingOrder + 1;
  }
}

void CorpseScript::OnDestroy() {
  auto* be = GetComponent<BuildingEntity>();
  // Gore belongs only to a corpse whose health ran out; scene unloading or removal for another
  // reason passes quietly.
  if (eng::Engine::IsUnloadingScene() || !be || be->health() > 0) return;
  const eng::Vector2 here = hazard::Pos2(transform());
  Sound::Play("gore", here);
  eng::Templates::Instantiate("BloodExplosion", {here.x, here.y, 0}, 0);
  Body* p = hazard::PlayerBody();
  // The player reacts only to a human corpse broken within 10 units while their attack cooldown is
  // running, which ties the break to a recent attack. A kDune player does not react.
  if (animalCorpse || !p || p->charType == kDune || !(hazard::DistanceToPlayer(transform()) < 10) ||
      !(p->attackCooldown > 0))
    return;
  p->eyeScareTime = 5;
  p->happiness -= 5;
  Say(*p, "breakcorpse", false);
}

void CorpseScript::Update() {
  if (!hazard::InDrawnWindow(hazard::Pos2(transform()))) return;
  Body* p = hazard::PlayerBody();
  if (!p || !(hazard::DistanceToPlayer(transform()) < kNear)) return;
  const bool dune = p->charType == kDune;
  if (!animalCorpse && !didComment) {
    didComment = true;
    if (auto* be = GetComponent<BuildingEntity>()) be->fullName = Locale::GetBuilding("corpseseen");
    // Read before it is lowered, so this corpse counts at the old strength. From 1, this one costs
    // 3.5 happiness and the next 3.15.
    const float m = p->desensitizedMult;
    if (!dune) {
      p->happiness -= 3.5f * m;
      p->sicknessAmount += 6 * m;
    }
    // Applies to a kDune player too, who skips the losses above but still grows used to corpses
    // and adds to the count.
    p->desensitizedMult = m * 0.9f;
    p->corpsesSeen += 1;
    // Tested after the happiness loss, so this very corpse can tip the player into the darker
    // line, which is also the only one forced.
    if (p->totalHappiness() < -55) Say(*p, "seecorpsesuicidal", true);
    else Say(*p, p->corpsesSeen <= 8 ? "seecorpse" : "seecorpsedesensitized", false);
  }
  // Renewed on every near frame, and for animal corpses too, so the look holds for as long as the
  // player stays close.
  p->overrideLookTime = 0.5f;
  p->overrideLookPos = hazard::Pos2(transform());
  // The count is the player's total, so from the ninth human corpse on, earlier ones and animals
  // stop widening the eyes as well.
  if (p->corpsesSeen <= 8 && !dune) p->eyeScareTime = 0.5f;
}

namespace {
// Works on its own copy of the rows, so the caller can still use the untinted picture.
std::vector<std::string> Tint(std::vector<std::string> rows, char from, char to) {
  for (auto& r : rows)
    for (char& c : r)
      if (c == from) c = to;
  return rows;
}

eng::GameObject* Build(const eng::TemplateContext& ctx, bool animal) {
  // A body lying on its side, walked over rather than stood on (a trigger); the
  // second picture in torn work clothes.
  const std::vector<std::string> human{
      "......................",
      ".pp...................",
      "pppp..sssssssss.......",
      "pppp.sssssssssssnnnnn.",
      ".pp..ssBsssssssnnnnnnk",
      "......ssssssss...kk.kk",
  };
  const std::vector<std::string> beast{
      "..............",
      "nn............",
      "nnnnnnnnnnn...",
      "nnnnnnnBnnnnnn",
      ".kk.kk...kk.kk",
  };
  hazard::Shell s = hazard::MakeShell(ctx, animal ? "AnimalCorpse" : "Corpse", animal ? "animalcorpse" : "corpse",
                                      animal ? 40 : 60, hazard::Picture(animal ? beast : human, {0.5f, 0}), true, 1);
  s.build->cantHit = !animal;
  auto* c = s.go->AddComponent<CorpseScript>();
  c->animalCorpse = animal;
  if (animal) {
    // Start replaces the shell's picture with one of these two, so the first must match it for the
    // plain look to remain possible.
    c->startSprites = {hazard::Picture(beast, {0.5f, 0}), hazard::Picture(Tint(beast, 'n', 'g'), {0.5f, 0})};
  } else {
    c->startSprites = {hazard::Picture(human, {0.5f, 0}), hazard::Picture(Tint(human, 's', 'o'), {0.5f, 0})};
    c->categories = {"food", "medical", "tool", "water"};
  }
  return s.go;
}
}  // namespace

void CorpseScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, false); });
  PopulationTable::RegisterTemplate(kAnimalTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, true); });
}
