/*
 * Describes what each layer holds as a list of steps, built by small helpers and chosen by depth
 * in Program. Nothing is placed here: PopulationProcedures reads the steps in order, and which
 * fields count depends on the kind of step. AllTemplateNames goes through the same programs to
 * collect the template names they can use, and adds those placed by other means. A new layer
 * therefore needs a case in Program and a wider depth range in AllTemplateNames.
 */
#include "world/PopulationPrograms.h"

#include <algorithm>

#include "world/LayerModifier.h"
#include "world/PopulationProcedures.h"
#include "world/TerrainCrystalMine.h"
#include "world/WorldGeneration.h"

namespace {
using K = PopulationStep::Kind;
using S = DensityScale;
using C = PlaceCheck;
// Flags are combined with a bitwise or; Row splits them again into separate arguments for
// DistributeEntities.
constexpr uint8_t F = popflag::kFlip, G = popflag::kInGround, B = popflag::kBelow, M = popflag::kMirrored;
// Down is the zero vector and not {0, -1}. It is the default direction of R, so ordinary floor
// rows pass zero on to DistributeEntities.
constexpr eng::Vector2 kDown{0, 0}, kUp{0, 1}, kLeft{-1, 0}, kRight{1, 0};

// One DistributeEntities row: template, density lo - hi (times the scale),
// offset ± deviation, tilt, flags, direction, check.
PopulationStep R(const char* t, S s, float lo, float hi, float offset, float dev, float tilt, uint8_t flags = 0,
                 eng::Vector2 dir = kDown, C check = C::None) {
  // The kind isn't set here, so rows depend on the struct's default kind being Row. For example,
  // the glowplant row of layers 0 and 1 has density 2.7 to 3.5, offset 1.25 with deviation 0.25,
  // and tilt 10.
  PopulationStep p;
  p.templ = t;
  p.scale = s;
  p.lo = lo;
  p.hi = hi;
  p.offset = offset;
  p.deviation = dev;
  p.tilt = tilt;
  p.flags = flags;
  p.dir = dir;
  p.check = check;
  return p;
}
// A procedure with its density draw U(lo, hi), times the scale and a further factor.
PopulationStep P(K kind, const char* t, S s, float lo, float hi, float factor = 1) {
  // Not every procedure reads all of these. Ground scatters, wall turrets and stalactites apply
  // the scale; wall turrets and the vine kinds apply the factor. Climbing ropes and free scatters
  // use the plain density, so a scale or factor given to them has no effect.
  PopulationStep p;
  p.kind = kind;
  p.templ = t;
  p.scale = s;
  p.lo = lo;
  p.hi = hi;
  p.factor = factor;
  return p;
}
PopulationStep Crystals(int rounds) {
  PopulationStep p;
  p.kind = K::Crystals;
  // The number of times PlaceCrystals is called for this step; density and scale play no part.
  p.rounds = rounds;
  return p;
}
PopulationStep GroundScatter(const char* t, S s, float lo, float hi, bool spin) {
  PopulationStep p = P(K::GroundScatter, t, s, lo, hi);
  // With spin each object gets a random angle from 0 to 360; without it the rotation is 0 and no
  // angle is drawn.
  p.spin = spin;
  return p;
}
PopulationStep SandVines(float lo, float hi, float factor) {
  PopulationStep p = P(K::SandVines, "", S::None, lo, hi, factor);
  // Sand vines can be much thinner than the other strands, whose width starts at 0.5. At the
  // minimum of 0.15 the downward speed is 0.85 x 16 = 13.6.
  p.minWidth = 0.15f;
  return p;
}
// Reach is how far up the ceiling may be from the random point. The density follows trap rarity
// whatever the template.
PopulationStep Stalactites(const char* t, float reach, float lo, float hi) {
  PopulationStep p = P(K::Stalactites, t, S::Trap, lo, hi);
  p.reach = reach;
  return p;
}

// Layers 0 and 1 share this list. The common rows come first, then those that depend on the depth
// are appended in turn, so the order of the calls is the order of placement.
std::vector<PopulationStep> Layers01(int depth) {
  const bool l1 = depth == 1;
  std::vector<PopulationStep> p = {
      Crystals(1),
      R("glowplant", S::None, 2.7f, 3.5f, 1.25f, 0.25f, 10, F, kDown, C::LowOrSoil),
      R("stoneplant", S::None, 0.4f, 0.5f, 1.9f, 0.1f, 10, F, kDown, C::LowOrSoil),
      R("ceilingrye", S::None, 0.3f, 0.4f, 1, 0.5f, 10, F, kUp, C::LowOrSoil),
      R("medcrate", S::Loot, 0.18f, 0.2f, 3, 0, 180),
      R("containercrate", S::Loot, 0.05f, 0.07f, 3, 0, 180),
      R("foodbox", S::Loot, 0.1f, 0.13f, 3, 0, 180),
      R("spikestabber", S::Trap, 0.4f, 0.5f, 0, 0, 0, B),
      R("shadecrawler", S::Trap, 0.4f, 0.42f, 2, 0, 180, B),
      R("corpse", S::Loot, 1, 1.1f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("animalcorpse", S::Loot, 0.6f, 0.7f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("drillpod", S::None, 0.09f, 0.1f, 0, 0, 0, G | F | B),
  };
  // These three rows exist on layer 1 alone and are placed before the geysers, so the two layers'
  // random sequences part here at the latest.
  if (l1) {
    p.push_back(R("barbedwirefence", S::Trap, 0.6f, 0.8f, 4.8f, 0, 0, B));
    p.push_back(R("beartrap", S::Trap, 0.2f, 0.25f, 1, 0, 0, B));
    p.push_back(R("CaveTicks", S::Trap, 0.15f, 0.2f, 4, 3, 0, B));
  }
  // Layer 1 has more than twice the geysers of layer 0: 1.6 to 1.8 against 0.7 to 0.8.
  p.push_back(R("geyser", S::None, l1 ? 1.6f : 0.7f, l1 ? 1.8f : 0.8f, 0.6f, 0, 0, 0, kDown, C::LowOrSoil));
  p.push_back(R("jumppad", S::Trap, 0.6f, 0.8f, 0, 0, 0, B));
  PopulationStep bandage = GroundScatter("bandage", S::Loot, 0.2f, 0.3f, true);
  // Has to be set before push_back, which stores a copy. It gives each bandage a condition of one,
  // two or three thirds.
  bandage.thirds = true;
  p.push_back(bandage);
  // The rope template isn't named in the step; the procedure supplies it, and TemplatesOf reports
  // it.
  p.push_back(P(K::ClimbingRopes, "", S::None, 0.8f, 1));
  p.push_back(GroundScatter("droppings", S::None, 0.3f, 0.5f, false));
  // The flesh chunks' draw is made on both layers; only layer 0 places them.
  PopulationStep flesh = GroundScatter("fleshchunk", S::Loot, 0.015f, 0.02f, true);
  // Changing the kind keeps the bounds, so the draw has the same range as layer 0's count, but
  // none of the draws for single points follow.
  if (l1) flesh.kind = K::DrawOnly;
  p.push_back(flesh);
  // These last three plants need soil under them, whereas the glowplants and stoneplants above
  // also accept light rock and air.
  p.push_back(R("geotree", S::None, 2.7f, 3, 3, 0.15f, 6, F, kDown, C::Soil));
  p.push_back(R("hydreed", S::None, 1.4f, 1.6f, 2.6f, 0.4f, 6, F, kDown, C::Soil));
  p.push_back(R("leadbush", S::None, 2, 2.2f, 0.6f, 0.1f, 6, F, kDown, C::Soil));
  return p;
}

// Layers 2 and 3 share most rows. Small differences are chosen inside a row by l3, while whole
// groups of rows are swapped in the branch below.
std::vector<PopulationStep> Layers23(int depth) {
  const bool l3 = depth == 3;
  std::vector<PopulationStep> p = {
      Crystals(1),
      R("glowplant", S::None, l3 ? 4.8f : 2.4f, l3 ? 5 : 2.5f, 1.25f, 0.25f, 10, F, kDown, C::SandOrSoil),
      R("stoneplant", S::None, l3 ? 1.2f : 0.4f, l3 ? 1.5f : 0.5f, 1.9f, 0.1f, 10, F, kDown, C::SandOrSoil),
      R("cactus", S::None, 1.4f, 1.6f, 2.1f, 0.3f, 10, F, kDown, C::SandOrSoil),
      R("sandrose", S::None, 1.3f, 1.4f, 1.5f, 0, 10, F, kDown, C::SandOrSoil),
      R("drybush", S::None, 6, 7, 2, 0, 20, F, kDown, C::SandOrSoil),
      R("brownshroom", S::None, 4, 5, 0.9f, 0, 10, F, kDown, C::SandOrSoil),
      R("stalagmite", S::None, 10, 15, 2.8f, 0.15f, 0, F, kDown, C::Stone),
      R("jumppad", S::Trap, 0.15f, 0.25f, 0, 0, 0, B),
      R("fan", S::Trap, 0.1f, 0.15f, 0.625f, 0, 0, B),
      R("landmine", S::Trap, 0.13f, 0.16f, 0.4f, 0, 0, B),
      R("ceilingrye", S::None, 0.08f, 0.1f, 1, 0.5f, 10, F, kUp, C::LowOrSoil),
  };
  // One of the two groups is added, never both: layer 3 gets the first, layer 2 the second. A row
  // that both layers need belongs outside the branch.
  if (l3) {
    p.push_back(R("spentfuel", S::Trap, 0.3f, 0.35f, 1.875f, 0, 0, B));
    p.push_back(R("soundcannon", S::Trap, 0.4f, 0.45f, 1, 0, 0, B));
    p.push_back(R("foodbox", S::Loot, 0.1f, 0.13f, 3, 0, 180));
    p.push_back(R("pop", S::Loot, 3, 4, 2, 0.2f, 20, F, kDown, C::SandOrSoil));
    p.push_back(R("coil", S::Trap, 0.2f, 0.3f, 2, 0, 0, B));
  } else {
    p.push_back(R("wallbiter", S::Trap, 0.12f, 0.13f, 4.8f, 0, 0, B));
    // Equal bounds fix the density, so this row varies only with the trap rarity.
    p.push_back(R("shadecrawler", S::Trap, 0.2f, 0.2f, 4.8f, 0, 0, B));
    p.push_back(R("droppings", S::None, 0.75f, 0.82f, 0, 0, 0));
    p.push_back(R("beartrap", S::Trap, 0.1f, 0.2f, 1, 0, 0, B));
    p.push_back(R("barbedwirefence", S::Trap, 0.7f, 0.8f, 4.8f, 0, 0, B));
  }
  // Free scatter has no ground test, so a pipe may sit in rock or in the open, turned at any
  // angle.
  p.push_back(P(K::FreeScatter, "oilpipe", S::None, 0.3f, 0.4f));
  // The factor cuts layer 3 to about two thirds of layer 2: 0.12 to 0.15 becomes roughly 0.08 to
  // 0.1 before trap rarity.
  p.push_back(P(K::WallTurrets, "", S::Trap, 0.12f, 0.15f, l3 ? 0.66f : 1));
  p.push_back(Stalactites("stalactite", 128, 1.5f, 2));
  // Layer 3 keeps a tenth of the vines: 6 to 7 attempts per chunk become 0.6 to 0.7. The real
  // number is lower, as points in rock or without both a ceiling and a floor are lost.
  p.push_back(SandVines(6, 7, l3 ? 0.1f : 1));
  // Layer 3's rags and corpses: layer 2's densities times 2.5 and 2.
  p.push_back(R("rag", S::Loot, l3 ? 0.12f * 2.5f : 0.12f, l3 ? 0.2f * 2.5f : 0.2f, 1, 0, 0));
  p.push_back(R("corpse", S::Loot, l3 ? 0.75f * 2 : 0.75f, l3 ? 0.82f * 2 : 0.82f, 0, 0, 0, 0, kDown, C::FlatSupport));
  return p;
}

// Layer 4 is one fixed list with no variants. Vines come first and crystals last, where the
// earlier layers begin with crystals; as the steps share one random generator, moving a row
// changes what the rows after it draw.
std::vector<PopulationStep> Layer4() {
  // Built by hand because this procedure takes just a template: it always places three, so
  // density, scale and factor are left at their defaults.
  PopulationStep deep;
  deep.kind = K::DeepCreatures;
  deep.templ = "thornbackelder";
  return {
      SandVines(4, 5, 1),
      R("glowplant", S::None, 0.2f, 0.3f, 1.25f, 0.25f, 10, F, kDown, C::Soil),
      R("shadecrawler", S::Trap, 0.45f, 0.5f, 2, 0, 180, B),
      R("wallbiter", S::Trap, 0.1f, 0.11f, 4.8f, 0, 0, B),
      R("thornbackyoung", S::Trap, 0.24f, 0.26f, 4.8f, 0, 0, B),
      R("overgrowntick", S::Trap, 0.1f, 0.12f, 4.8f, 0, 0, B),
      R("caveticks", S::Trap, 0.15f, 0.16f, 4.8f, 0, 0, B),
      deep,
      R("stoneplant", S::None, 0.4f, 0.5f, 1.9f, 0.1f, 10, F, kDown, C::Soil),
      R("ceilingrye", S::None, 0.65f, 0.8f, 1, 0.5f, 10, F, kUp, C::LowOrSoil),
      R("medcrate", S::Loot, 0.18f, 0.2f, 3, 0, 180),
      R("containercrate", S::Loot, 0.05f, 0.07f, 3, 0, 180),
      R("foodbox", S::Loot, 0.1f, 0.13f, 3, 0, 180),
      R("corpse", S::Loot, 1.1f, 1.2f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("animalcorpse", S::Loot, 0.9f, 0.95f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("geotree", S::None, 0.4f, 0.5f, 3, 0.15f, 6, F, kDown, C::Soil),
      R("browncap", S::None, 0.4f, 0.5f, 3, 0.15f, 6, F, kDown, C::Soil),
      R("hydreed", S::None, 0.6f, 0.7f, 2.6f, 0.4f, 6, F, kDown, C::Soil),
      R("leadbush", S::None, 1.1f, 1.2f, 0.6f, 0.1f, 6, F, kDown, C::Soil),
      R("droppings", S::None, 3.7f, 4, 0, 0, 0),
      R("pop", S::Loot, 1, 1.1f, 2, 0.2f, 20, F, kDown, C::Soil),
      R("bananaplant", S::Trap, 1.9f, 2, 0.4f, 0.1f, 15, F, kDown, C::Soil),
      R("coil", S::Trap, 0.2f, 0.3f, 2, 0, 0, B),
      R("beartrap", S::Trap, 0.1f, 0.2f, 1, 0, 0, B),
      R("jumppad", S::Trap, 0.25f, 0.35f, 0, 0, 0, B),
      R("spikestabber", S::Trap, 0.4f, 0.5f, 0, 0, 0, B),
      R("geyser", S::None, 0.7f, 0.8f, 0.6f, 0, 0, 0, kDown, C::LowOrSoil),
      R("skullcrusher", S::Trap, 1.1f, 1.2f, 1, 0, 10, F | B, kUp),
      R("drillpod", S::None, 0.09f, 0.1f, 0, 0, 0, G | F | B),
      R("grabberplant", S::Trap, 0.4f, 0.5f, 0, 0, 0, B),
      P(K::FreeScatter, "wallflower", S::None, 6, 7),
      Crystals(1),
  };
}

// Most plants here have no placement check, so unlike on the earlier layers they aren't tied to
// soil. The two corpse rows and the geyser are the rows that carry one. The geyser also follows
// trap rarity here, while on layers 0, 1 and 4 it has no rarity scale. Stalactites look up to 512
// units for a ceiling, four times as far as on layer 2.
std::vector<PopulationStep> Layer5() {
  return {
      R("glowplant", S::None, 0.4f, 0.5f, 1.25f, 0.25f, 10, F),
      R("heatfern", S::None, 0.5f, 0.6f, 1.8f, 0.2f, 10, F),
      R("frigiant", S::None, 0.5f, 0.6f, 1.8f, 0.2f, 10, F),
      R("leadbush", S::None, 0.25f, 0.3f, 0.6f, 0.1f, 6, F),
      R("spaceheater", S::Loot, 0.4f, 0.45f, 1.5f, 0, 0),
      R("shadecrawler", S::Trap, 0.2f, 0.3f, 2, 0, 180, B),
      R("stoneplant", S::None, 0.1f, 0.2f, 1.9f, 0.1f, 10, F),
      R("icestalagmite", S::Trap, 4, 5, 2.8f, 0, 10, F),
      R("medcrate", S::Loot, 0.18f, 0.2f, 3, 0, 180),
      R("containercrate", S::Loot, 0.05f, 0.07f, 3, 0, 180),
      R("corpse", S::Loot, 1.1f, 1.2f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("animalcorpse", S::Loot, 1.4f, 1.5f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("droppings", S::None, 3.7f, 4, 0, 0, 0),
      R("beartrap", S::Trap, 0.09f, 0.12f, 1, 0, 0, B),
      R("jumppad", S::Trap, 0.2f, 0.2f, 0, 0, 0, B),
      R("spikestabber", S::Trap, 0.4f, 0.5f, 0, 0, 0, B),
      R("gunmine", S::Trap, 0.3f, 0.35f, 0, 0, 0, B),
      R("geyser", S::Trap, 0.5f, 0.6f, 0.6f, 0, 0, 0, kDown, C::LowOrSoil),
      R("rag", S::Loot, 0.12f * 2.5f, 0.2f * 2.5f, 1, 0, 0),
      R("snowstrider", S::Trap, 0.19f, 0.22f, 4.8f, 0, 0, B),
      R("drillpod", S::None, 0.09f, 0.1f, 0, 0, 0, G | F | B),
      R("fan", S::Trap, 0.2f, 0.2f, 0.625f, 0, 0, B),
      Stalactites("icestalactite", 512, 2.6f, 2.8f),
      P(K::WallTurrets, "", S::Trap, 0.24f, 0.3f),
      Crystals(1),
  };
}

// Side growths come in pairs, one row per wall. The platform uses a single template, mirrored for
// the right-hand direction, while the stabber has a separate template for each side. To keep both
// walls equal, change the densities of both rows together.
std::vector<PopulationStep> Layer6() {
  // This is 3 to 4 attempts per chunk, not ropes: an attempt in rock, or with no ceiling or floor
  // within reach, leaves nothing. Each rope that is made consists of a strand and an end piece.
  PopulationStep ropes = P(K::MushroomRopes, "", S::None, 3, 4);
  return {
      R("shadecrawler", S::Trap, 0.45f, 0.5f, 2, 0, 180, B),
      R("overgrowntick", S::Trap, 0.366f, 0.4f, 2, 0, 180, B),
      R("brownshroom", S::None, 6, 7, 0.9f, 0, 10, F, kDown, C::Soil),
      R("mushroomtree", S::None, 3, 3.5f, 5, 3, 2, F),
      R("glowshroom", S::None, 2.2f, 2.3f, 1, 0.5f, 10, F, kUp),
      R("mushroomdropper", S::Trap, 2.2f, 2.3f, 1, 0, 10, F, kUp),
      R("heatfern", S::None, 0.5f, 0.6f, 1.8f, 0.2f, 10, F),
      R("bouncecap", S::None, 1.1f, 1.2f, 1.5f, 0, 10),
      R("fungalibungali", S::None, 1, 1.1f, 0.5f, 0, 0, F),
      R("mushroomplatform", S::None, 0.8f, 1, 1, 1, 0, 0, kLeft),
      R("animalcorpse", S::Loot, 1, 0.9f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("mushroomplatform", S::None, 0.8f, 1, 1, 1, 0, M, kRight),
      R("sidestabber", S::Trap, 0.5f, 0.6f, 0, 0, 20, B, kLeft),
      R("sidestabberflip", S::Trap, 0.5f, 0.6f, 0, 0, 20, B, kRight),
      R("leadbush", S::None, 0.25f, 0.3f, 0.6f, 0.1f, 6, F),
      R("beartrap", S::Trap, 0.05f, 0.07f, 1, 0, 0, B),
      R("jumppad", S::Trap, 0.25f, 0.35f, 0, 0, 0, B),
      R("caveticks", S::Trap, 0.11f, 0.13f, 4.8f, 0, 0, B),
      R("hydreed", S::None, 0.6f, 0.7f, 2.6f, 0.4f, 6, F, kDown, C::Soil),
      R("rag", S::Loot, 0.12f * 2.5f, 0.2f * 2.5f, 1, 0, 0),
      R("bananaplant", S::Trap, 1.9f, 2, 0.4f, 0.1f, 15, F, kDown, C::Soil),
      R("sawblade", S::Trap, 0.5f, 0.6f, 0, 0, 0, F | B),
      R("grabbershroom", S::Trap, 0.5f, 0.6f, 1.8f, 0.2f, 10, F | B),
      ropes,
      Crystals(1),
  };
}

// A short list with few kinds of objects. The three crystal rounds call PlaceCrystals three times
// in a row as the last step, against a single round on most other layers. The geyser has no
// placement check here, unlike on layers 0, 1, 4 and 5.
std::vector<PopulationStep> Layer7() {
  return {
      R("medcrate", S::Loot, 0.1f, 0.12f, 3, 0, 180),
      R("containercrate", S::Loot, 0.04f, 0.05f, 3, 0, 180),
      R("foodbox", S::Loot, 0.075f, 0.1f, 3, 0, 180),
      R("LoreNote", S::None, 0.15f, 0.2f, 4, 2, 25),
      // Given high to low; the draw lies between them all the same.
      R("animalcorpse", S::Loot, 0.5f, 0.25f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("geyser", S::Trap, 0.5f, 0.6f, 0.6f, 0, 0),
      R("corpse", S::Loot, 0.25f, 0.32f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("corecrystal", S::Loot, 0.18f, 0.2f, 1.25f, 0, 0, F),
      Crystals(3),
  };
}

// Lava lamps and cold puffs divide the ground between them: one needs heated rock and the other
// refuses it, so a cell that suits one check never suits the other. Spice vines have a floor row
// and a ceiling row with equal densities but separate templates. Crates and food follow loot
// rarity, while the many traps follow trap rarity, so the two settings move this layer in
// different directions.
std::vector<PopulationStep> Layer8() {
  return {
      R("medcrate", S::Loot, 0.06f, 0.08f, 3, 0, 180),
      R("containercrate", S::Loot, 0.04f, 0.05f, 3, 0, 180),
      R("foodbox", S::Loot, 0.075f, 0.08f, 3, 0, 180),
      R("LoreNote", S::None, 0.05f, 0.1f, 4, 2, 25),
      R("animalcorpse", S::Loot, 0.15f, 0.2f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("sawblade", S::Trap, 0.35f, 0.45f, 0, 0, 0, F | B),
      R("beartrap", S::Trap, 0.06f, 0.07f, 1, 0, 0, B),
      R("piston", S::Trap, 0.2f, 0.33f, 3.125f, 0, 0, B),
      R("bloodsuckerden", S::Trap, 0.5f, 0.55f, 8, 5, 0, B),
      // Each piston is cast toward the wall opposite its name.
      R("pistonright", S::Trap, 0.2f, 0.33f, 2, 0, 0, B, kLeft),
      R("pistonleft", S::Trap, 0.2f, 0.33f, 2, 0, 0, B, kRight),
      R("laserdrone", S::Trap, 0.225f, 0.25f, 2, 0, 0, B),
      R("stoneplant", S::None, 0.2f, 0.3f, 1.9f, 0.1f, 10, F),
      R("lavalamp", S::None, 2, 2.25f, 1, 0, 10, F, kDown, C::HeatedRock),
      R("coldpuff", S::None, 0.8f, 1, 1, 0, 10, F, kDown, C::NotHeatedRock),
      R("spicevine", S::None, 1.2f, 1.3f, 3, 1, 15, F),
      R("spicevineceiling", S::None, 1.2f, 1.3f, 3, 1, 15, F, kUp),
      R("stalagmitedark", S::None, 10, 15, 2.8f, 0.15f, 0, F),
      R("lavageyser", S::Trap, 0.3f, 0.4f, 0.6f, 0, 0),
      R("corpse", S::Loot, 0.15f, 0.2f, 0, 0, 0, 0, kDown, C::FlatSupport),
      R("fan", S::Trap, 0.1f, 0.15f, 0.625f, 0, 0, B),
      Crystals(1),
  };
}

// No row here has a placement check and none follows loot rarity, so a change in loot rarity
// leaves these rows alone. Several rows have equal bounds, such as sawblades at 0.2 and wall
// turrets at 0.21, which fixes their density apart from trap rarity.
std::vector<PopulationStep> Layer9() {
  return {
      R("stalagmitedark", S::None, 5, 6, 2.8f, 0.15f, 0, F),
      R("sawblade", S::Trap, 0.2f, 0.2f, 0, 0, 0, F | B),
      R("beartrap", S::Trap, 0.06f, 0.07f, 1, 0, 0, B),
      R("piston", S::Trap, 0.25f, 0.25f, 3.125f, 0, 0, B),
      R("pistonright", S::Trap, 0.15f, 0.33f, 2, 0, 0, B, kLeft),
      R("pistonleft", S::Trap, 0.15f, 0.33f, 2, 0, 0, B, kRight),
      R("geyser", S::Trap, 0.1f, 0.12f, 0.6f, 0, 0),
      R("coil", S::Trap, 0.2f, 0.3f, 2, 0, 0, B),
      R("spikestabber", S::Trap, 0.4f, 0.5f, 0, 0, 0, B),
      R("skullcrusher", S::Trap, 0.6f, 0.7f, 1, 0, 10, F | B, kUp),
      R("landmine", S::Trap, 0.11f, 0.12f, 0.4f, 0, 0, B),
      R("barbedwirefence", S::Trap, 0.6f, 0.7f, 4.8f, 0, 0, B),
      R("spentfuel", S::Trap, 0.08f, 0.1f, 1.875f, 0, 0, B),
      R("soundcannon", S::Trap, 0.05f, 0.06f, 1, 0, 0, B),
      R("ceilingturret", S::Trap, 0.15f, 0.2f, 1.25f, 0, 0, B, kUp),
      R("stoneplant", S::None, 1.5f, 1.6f, 1.9f, 0.1f, 10, F),
      R("fan", S::Trap, 0.15f, 0.175f, 0.625f, 0, 0, B),
      P(K::WallTurrets, "", S::Trap, 0.21f, 0.21f),
      Crystals(2),
  };
}

// The soil plants of this layer also accept crimson grass, through their own check, and the mush
// lights need mush. The pop row has no rarity scale here, while on layers 3 and 4 it follows loot
// rarity.
std::vector<PopulationStep> Layer10() {
  // Wall holes read only the lower bound, so both are given the same value: 0.25 on 100 chunks
  // makes 25 holes. The step names its template because TemplatesOf has no entry for this kind.
  PopulationStep holes = P(K::WallHoles, PopulationProcedures::kWallHoles, S::None, 0.25f, 0.25f);
  holes.noDraw = true;
  return {
      R("mushlight", S::None, 24, 25, 1.1f, 0.15f, 15, F, kDown, C::Mush),
      R("crimsonbush", S::None, 6, 7, 2, 0, 20, F, kDown, C::CrimsonOrSoil),
      R("crimsontree", S::None, 3, 4, 2.5f, 0.375f, 20, F, kDown, C::CrimsonOrSoil),
      R("pussack", S::Loot, 0.9f, 0.9f, 1, 0.25f, 5, F, kDown, C::CrimsonOrSoil),
      R("stoneplant", S::None, 1.5f, 1.6f, 1.9f, 0.1f, 10, F),
      R("ceilingrye", S::None, 1.4f, 1.5f, 1, 0.5f, 10, F, kUp),
      R("leadbush", S::None, 3.5f, 3.6f, 0.6f, 0.1f, 6, F),
      R("brownshroom", S::None, 4, 5, 0.9f, 0, 10, F),
      R("pop", S::None, 1, 1, 2, 0.2f, 20, F, kDown, C::CrimsonOrSoil),
      holes,
      P(K::Veins, "", S::None, 1.5f, 1.5f),
      Crystals(1),
  };
}
}  // namespace

// Builds a new list on each call, so a caller may change its copy freely. A depth outside 0 to 10
// gives an empty program, for which RunProgram places nothing.
std::vector<PopulationStep> PopulationPrograms::Program(int depth) {
  switch (depth) {
    case 0: case 1: return Layers01(depth);
    case 2: case 3: return Layers23(depth);
    case 4: return Layer4();
    case 5: return Layer5();
    case 6: return Layer6();
    case 7: return Layer7();
    case 8: return Layer8();
    case 9: return Layer9();
    case 10: return Layer10();
    default: return {};
  }
}

// Collects the names in the order they are first met, each once. The programs are the main source,
// so a template added to a row of a known layer turns up here without further work.
std::vector<std::string> PopulationPrograms::AllTemplateNames() {
  std::vector<std::string> names;
  auto add = [&](const std::string& n) {
    // Steps whose procedure brings its own templates may have no name, and those are skipped. The
    // linear search keeps the order of first use, which a sorted set would lose.
    if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  };
  // Both ends are included and match the cases of Program; a deeper layer left out of this range
  // would have its names missing from the result.
  for (int d = 0; d <= 10; ++d)
    for (const PopulationStep& s : Program(d)) {
      add(s.templ);
      // A strand step stands for several templates, for instance veins for a top, a loop and a
      // bottom, so the fixed names are added alongside the step's own.
      for (const char* n : PopulationProcedures::TemplatesOf(s.kind)) add(n);
    }
  // Crystal steps carry only a number of rounds, so their templates have to be added from the
  // crystal lists.
  for (const char* n : WorldGeneration::kCrystalTemplates) add(n);
  for (const char* n : TerrainCrystalMine::kPossibleCrystals) add(n);
  // No step of any program places this one, so it is added by hand.
  add(PopulationProcedures::kDebugLight);
  // The two layer modifiers that spread a template place through the same sampler.
  add(LayerModifier::kInfestedTemplate);
  add(LayerModifier::kIonizedTemplate);
  return names;
}
