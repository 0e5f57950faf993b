/*
 * Registers the templates for damage numbers, hit flashes and the stains left on walls and ground,
 * and creates the numbers and flashes during play. RegisterTemplates must run before the Create
 * methods, which instantiate by template name and do nothing if that yields no object. Stain
 * pictures are drawn from text rows on first use and then shared by all objects of the same
 * template.
 */
#include "world/WorldHitEffects.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/render/TextRenderer.h"
#include "items/HitFlash.h"
#include "world/DamageNumberScript.h"
#include "world/WorldGeneration.h"

namespace {
// Damage numbers use one more than this, so they are drawn over the flashes.
constexpr int kEffectsOrder = 600;  // over blocks, objects and bodies
constexpr int kWallStainOrder = -50;  // on the backdrop, behind blocks and bodies
constexpr int kGroundStainOrder = 1001;  // on the block face, just over the chunks

// Our pixel-art splats: '#' full ink, '+' thinner ink.
const std::vector<std::string> kSplat = {
    "....+.....+.....", "...###...+##....", "..#####.####+...", ".+##########....", "..###########+..",
    "...##########...", "+.############..", "..#############.", ".+############..", "...##########+..",
    "..+#########....", "....########+...", "...+.######.....", ".....+###.+.....", "........+.......",
    "................"};
const std::vector<std::string> kDrip = {"##############", "#############+", "+###########+.", ".+#.####.##+..",
                                        "..+.#+#..#+...", "....+.+..+....", "......+......."};
const std::vector<std::string> kBlast = {
    "....+++++++.....", "..++#######++...", ".+###########+..", ".#############+.", "+##############+",
    "+##############+", "+##############+", "+##############+", "+##############+", "+##############+",
    ".+#############.", ".+############+.", "..+##########+..", "...++######++...", ".....++++++.....",
    "................"};

// Holds a pointer to the rows and not a copy. Templates keep a look for as long as they are
// registered, so the rows must be constants that live as long as the program.
struct SplatLook {
  const std::vector<std::string>* rows;
  eng::Color ink;
  // Sets the size in the world: 16 columns at 16 give 1 unit, while the blast mark's 16 columns at
  // 0.8 give 20 units.
  float pixelsPerUnit;
  eng::Vector2 pivot;
};

eng::SpritePtr Splat(const SplatLook& look) {
  auto tex = eng::Texture::FromRows(*look.rows, [ink = look.ink](char c) {
    if (c == '#') return ink;
    // Thinner ink has half the alpha: the blast mark's 0.75 becomes 0.375.
    if (c == '+') return eng::Color{ink.r, ink.g, ink.b, ink.a * 0.5f};
    return eng::Color::clear();
  });
  // Point filtering keeps the enlarged pixels sharp instead of blending them.
  tex->filterMode = eng::FilterMode::Point;
  return eng::Sprite::Create(tex, eng::Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                             look.pivot, look.pixelsPerUnit);
}

// One picture per decal, drawn on first use. The cache is never destroyed:
// the engine's texture bookkeeping may be gone before it at exit.
eng::SpritePtr CachedSplat(const std::string& path, const SplatLook& look) {
  static auto* cache = new std::map<std::string, eng::SpritePtr>();
  // The path alone is the key. The look counts just for the first request, so a path must not be
  // used with two different looks.
  auto& s = (*cache)[path];
  if (!s) s = Splat(look);
  return s;
}

// Adds the path to the list and registers a template for it. The callback runs later, at each
// instantiation, so it captures copies of the look, order and name instead of references to these
// parameters.
void RegisterDecal(std::vector<std::string>& out, const char* path, SplatLook look, int order) {
  out.push_back(path);
  eng::Templates::Register(path, [look, order, name = std::string(path)](const eng::TemplateContext&) {
    auto* go = eng::GameObject::Create(name);
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = CachedSplat(name, look);
    sr->sortingOrder = order;
    return go;
  });
}
}  // namespace

void DamageNumberScript::Update() {
  // Lowers the alpha in proportion to the frame time, so the fade does not depend on the frame
  // rate, and stops at 0.
  if (auto* t = GetComponent<eng::TextRenderer>())
    t->color.a = std::max(t->color.a - kFadePerSecond * eng::Time::deltaTime(), 0.0f);
}

std::vector<std::string> world_hit_effects::RegisterTemplates() {
  eng::Templates::Register("DamageText", [](const eng::TemplateContext&) {
    auto* go = eng::GameObject::Create("DamageText");
    auto* text = go->AddComponent<eng::TextRenderer>();
    text->size = 0.6f;
    text->richText = false;
    text->sortingOrder = kEffectsOrder + 1;
    go->AddComponent<DamageNumberScript>();
    return go;
  });
  eng::Templates::Register("Special/HitFlash", [](const eng::TemplateContext&) {
    auto* go = eng::GameObject::Create("HitFlash");
    go->AddComponent<eng::SpriteRenderer>()->sortingOrder = kEffectsOrder;
    go->AddComponent<HitFlash>();
    return go;
  });
  // Must name the two templates registered above; RegisterDecal appends each of the others, so the
  // returned list covers them all.
  std::vector<std::string> out{"DamageText", "Special/HitFlash"};
  const eng::Color animal{0.45f, 0.05f, 0.06f, 1}, human{0.58f, 0.03f, 0.04f, 1}, vomit{0.6f, 0.57f, 0.26f, 1};
  RegisterDecal(out, "wallblood", SplatLook{&kSplat, animal, 16, {0.5f, 0.5f}}, kWallStainOrder);
  RegisterDecal(out, "wallbloodhuman", SplatLook{&kSplat, human, 16, {0.5f, 0.5f}}, kWallStainOrder);
  RegisterDecal(out, "wallvomit", SplatLook{&kSplat, vomit, 16, {0.5f, 0.5f}}, kWallStainOrder);
  // A ground stain sits on the top face of its cell and runs a little down it.
  RegisterDecal(out, "Special/blockblood", SplatLook{&kDrip, animal, 14, {0.5f, -0.6f}}, kGroundStainOrder);
  RegisterDecal(out, "Special/blockbloodhuman", SplatLook{&kDrip, human, 14, {0.5f, -0.6f}}, kGroundStainOrder);
  RegisterDecal(out, "Special/blockvomit", SplatLook{&kDrip, vomit, 14, {0.5f, -0.6f}}, kGroundStainOrder);
  // One order above the wall stains, so a blast mark covers blood on the same spot.
  RegisterDecal(out, "Special/blastmark", SplatLook{&kBlast, {0.05f, 0.04f, 0.04f, 0.75f}, 0.8f, {0.5f, 0.5f}},
                kWallStainOrder + 1);
  return out;
}

eng::Gradient WorldGeneration::DefaultStructureDamageGrad() {
  // Ours: light hits white, heavy ones through yellow to red.
  eng::Gradient g;
  // The first list holds colours with their positions, the second alpha values; alpha is 1 at both
  // ends, so the gradient is opaque throughout.
  g.SetKeys({{{1, 1, 1, 1}, 0}, {{1, 0.85f, 0.3f, 1}, 0.5f}, {{1, 0.25f, 0.2f, 1}, 1}}, {{1, 0}, {1, 1}});
  return g;
}

void WorldGeneration::CreateDamageNumber(eng::Vector2 pos, int num) {
  eng::GameObject* go = eng::Templates::Instantiate("DamageText", eng::Vector3{pos.x, pos.y, 0}, 0);
  if (!go) return;
  if (auto* t = go->GetComponent<eng::TextRenderer>()) {
    t->text = std::to_string(num);
    // Without a world the default gradient is used. The conditional yields a temporary, which the
    // const reference keeps alive to the end of this block.
    const eng::Gradient& g = world ? world->structureDamageGrad : DefaultStructureDamageGrad();
    // Damage of 100 spans the whole gradient: 0 is white, 50 reaches the yellow key and 100 the
    // red one.
    t->color = g.Evaluate(static_cast<float>(num) * 0.01f);
  }
  // The number is removed after half a second; DamageNumberScript fades it meanwhile.
  eng::Engine::Destroy(go, 0.5f);
}

void WorldGeneration::CreateHitFlash(eng::SpritePtr sprite, eng::Vector2 pos, float rot, eng::Color clr,
                                     eng::Transform* follow) {
  eng::GameObject* go = eng::Templates::Instantiate("Special/HitFlash", eng::Vector3{pos.x, pos.y, 0}, rot);
  if (!go) return;
  if (follow) go->transform().SetParent(follow, true);
  // Set after parenting because it is a local scale: a flash that follows something takes on the
  // scale of its parent.
  go->transform().SetLocalScale(eng::Vector3{1, 1, 1});
  if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) sr->sprite = std::move(sprite);
  // The colour goes to the HitFlash component and not to the renderer, which is given just the
  // sprite here.
  if (auto* f = go->GetComponent<HitFlash>()) f->clr = clr;
}
