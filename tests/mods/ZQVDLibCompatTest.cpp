// The custom content registry: mod items in the catalogue and the texts,
// created by id through Utils::Create, their sprites, and everything of a mod
// taken out again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Locale.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "items/ItemInfo.h"
#include "items/ItemsFixture.h"
#include "mods/ZQModManager.h"
#include "mods/ZQVDLibCompat.h"
#include "substances/Recipes.h"
#include "substances/WaterContainerItem.h"

namespace {

using Reg = ZQVDLibCompat;

// Hooks the registry on top of the item fixture. Tests register content under a mod id and then
// look at the catalogue, the texts or the objects that Utils::Create returns.
class ZQVDLibCompatTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Reg::Hook();
  }
  // Returns a fresh definition each time because RegisterItem takes ownership of it.
  std::unique_ptr<ZQCustomItemDefinition> Def(std::string origin = "", std::string sprite = "", float scale = 1) {
    auto d = std::make_unique<ZQCustomItemDefinition>();
    d->originPrefab = std::move(origin);
    d->spritePath = std::move(sprite);
    d->spriteScale = scale;
    return d;
  }
  // Writes an 8 × 8 picture below the data folder and returns the relative path, which is the form
  // a definition's spritePath takes.
  std::string WritePng(const std::string& rel) {
    auto tex = eng::Texture::Create(8, 8, eng::Color{0.2f, 0.8f, 0.3f, 1});
    const auto bytes = tex->EncodePng();
    const auto p = eng::Files::DataDir() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return rel;
  }
};

TEST_F(ZQVDLibCompatTest, RegisteredItemsJoinTheCatalogueWithDefaultsAndTexts) {
  EXPECT_FALSE(Reg::RegisterItem("mod.a", "", std::make_unique<ItemInfo>()));
  EXPECT_FALSE(Reg::RegisterItem("mod.a", "glowmoss", nullptr));
  // A refused registration must leave nothing behind in the catalogue.
  EXPECT_FALSE(Item::GlobalItems.contains("glowmoss"));
  ASSERT_TRUE(Reg::RegisterItem("mod.a", "glowmoss", std::make_unique<ItemInfo>(), Def()));
  const ItemInfo& row = *Item::GlobalItems.find("glowmoss")->second;
  // The row was registered without texts, so name and description fall back to the id.
  EXPECT_EQ(row.fullName, "glowmoss");
  EXPECT_EQ(row.description, "glowmoss");
  EXPECT_EQ(row.category, "custom");
  EXPECT_EQ(Locale::GetItem("glowmoss"), "glowmoss");
  // A second registration keeps one owned id and the newer row.
  auto again = std::make_unique<ItemInfo>();
  again->fullName = "Glow moss";
  // The mod id differs only in case and still means the same owner, so the item list keeps one
  // entry while the row and its text are replaced.
  ASSERT_TRUE(Reg::RegisterItem("MOD.A", "glowmoss", std::move(again), Def()));
  EXPECT_EQ(Item::GlobalItems.find("glowmoss")->second->fullName, "Glow moss");
  ASSERT_NE(Reg::ItemsOf("mod.a"), nullptr);
  EXPECT_EQ(Reg::ItemsOf("mod.a")->size(), 1u);
  EXPECT_EQ(Locale::GetItem("glowmoss"), "Glow moss");
}

TEST_F(ZQVDLibCompatTest, UtilsCreateBuildsModItemsFromTheirTemplateWithFallbacks) {
  EXPECT_EQ(Utils::Create("glowmoss", 0, 0), nullptr);  // not registered
  ASSERT_TRUE(Reg::RegisterItem("mod.a", "glowmoss", std::make_unique<ItemInfo>(), Def()));
  // An unknown template does not stop registration; the fallback is chosen when the item is
  // created.
  ASSERT_TRUE(Reg::RegisterItem("mod.a", "oddthing", std::make_unique<ItemInfo>(), Def("nosuchtemplate")));
  eng::GameObject* moss = Utils::Create("glowmoss", 1, 2, 30);
  ASSERT_NE(moss, nullptr);
  Item* item = moss->GetComponent<Item>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->id, "glowmoss");
  EXPECT_FLOAT_EQ(moss->transform().position().x, 1);
  EXPECT_FLOAT_EQ(moss->transform().rotation(), 30);
  eng::GameObject* odd = Utils::Create("OddThing", 0, 0);  // ids ignore case
  ASSERT_NE(odd, nullptr);
  // The lookup ignores case, but the item keeps the id as the caller spelled it.
  EXPECT_EQ(odd->GetComponent<Item>()->id, "OddThing");
  EXPECT_NE(odd->name().find("scrapmetal"), std::string::npos);  // the first fallback template
  // A liquid-container row is made empty.
  ASSERT_TRUE(Reg::RegisterItem("mod.a", "modflask", std::make_unique<LiquidItemInfo>(), Def("waterbottle")));
  eng::GameObject* flask = Utils::Create("modflask", 0, 0);
  ASSERT_NE(flask, nullptr);
  // The waterbottle template supplies the container, and the liquid row makes it start with
  // condition 0 and no contents.
  EXPECT_EQ(flask->GetComponent<Item>()->condition, 0);
  ASSERT_NE(flask->GetComponent<WaterContainerItem>(), nullptr);
  EXPECT_TRUE(flask->GetComponent<WaterContainerItem>()->stack.empty());
}

TEST_F(ZQVDLibCompatTest, SpritesComeFromTheModsFileAndAreSharedPerFileAndScale) {
  const std::string png = WritePng("ZQMods/glow/moss.png");
  ASSERT_TRUE(Reg::RegisterItem("mod.a", "moss1", std::make_unique<ItemInfo>(), Def("", png)));
  ASSERT_TRUE(Reg::RegisterItem("mod.a", "moss2", std::make_unique<ItemInfo>(), Def("", png)));
  ASSERT_TRUE(Reg::RegisterItem("mod.a", "moss3", std::make_unique<ItemInfo>(), Def("", png, 2)));
  ASSERT_TRUE(Reg::RegisterItem("mod.a", "moss4", std::make_unique<ItemInfo>(), Def("", "../../etc/passwd")));
  // Looks for a renderer on the object itself first, then among its children, since templates may
  // differ in where they keep it.
  auto sprite = [](eng::GameObject* go) {
    auto* sr = go->GetComponent<eng::SpriteRenderer>();
    if (!sr) sr = go->GetComponentInChildren<eng::SpriteRenderer>(true);
    return sr ? sr->sprite : nullptr;
  };
  auto a = sprite(Utils::Create("moss1", 0, 0));
  auto b = sprite(Utils::Create("moss2", 0, 0));
  auto c = sprite(Utils::Create("moss3", 0, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->texture->width(), 8);
  // Pointer equality: the same file at the same scale gives one shared sprite, while another scale
  // needs its own.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Scale 2 is reached by halving the pixels per unit, which draws the same picture twice as
  // large.
  EXPECT_FLOAT_EQ(c->pixelsPerUnit * 2, a->pixelsPerUnit);
  // Three items have used the file so far, but only two pairs of file and scale exist.
  EXPECT_EQ(Reg::SpriteCacheSize(), 2u);
  auto d = sprite(Utils::Create("moss4", 0, 0));  // a path out of the data folder: the template's own sprite
  EXPECT_NE(d, a);
  // The refused path adds no cache entry.
  EXPECT_EQ(Reg::SpriteCacheSize(), 2u);
}

TEST_F(ZQVDLibCompatTest, UnregisterTakesOutRowsLiquidsAndRecipesAndOptionallyTheWorldsItems) {
  ASSERT_TRUE(Reg::RegisterItem("mod.a", "glowmoss", std::make_unique<ItemInfo>(), Def()));
  ASSERT_TRUE(Reg::RegisterItem("mod.b", "otherthing", std::make_unique<ItemInfo>(), Def()));
  LiquidType water;
  ASSERT_TRUE(Reg::RegisterLiquid("mod.a", "glowjuice", water, "Glow juice", "It glows."));
  Recipe r;
  r.result.id = "glowmoss";
  // Counted beforehand, because the list may already hold recipes that must survive the removal.
  const size_t recipes = Recipes::recipes.size();
  ASSERT_TRUE(Reg::RegisterRecipe("mod.a", r));
  EXPECT_EQ(Recipes::recipes.size(), recipes + 1);
  eng::GameObject* kept = Utils::Create("glowmoss", 0, 0);
  ASSERT_NE(kept, nullptr);

  // With false, only the registrations go: the id can no longer be created, but the object made
  // earlier stays.
  Reg::UnregisterMod("mod.a", false);
  EXPECT_FALSE(Item::GlobalItems.contains("glowmoss"));
  EXPECT_EQ(Reg::Definition("glowmoss"), nullptr);
  EXPECT_EQ(Liquids::Registry().count("glowjuice"), 0u);
  EXPECT_EQ(Recipes::recipes.size(), recipes);
  EXPECT_EQ(Utils::Create("glowmoss", 0, 0), nullptr);
  // One frame is run so that a destruction put off until later would show up in the next check.
  step(1);
  EXPECT_FALSE(kept->pendingDestroy());  // left in the world
  EXPECT_TRUE(Item::GlobalItems.contains("otherthing"));  // another mod's content stays

  eng::GameObject* gone = Utils::Create("otherthing", 0, 0);
  Reg::UnregisterMod("mod.b", true);
  // With true, the mod's objects in the world are marked for destruction within the call, so no
  // frame is needed before checking.
  EXPECT_TRUE(gone->pendingDestroy());
  EXPECT_FALSE(Item::GlobalItems.contains("otherthing"));
}

}  // namespace
