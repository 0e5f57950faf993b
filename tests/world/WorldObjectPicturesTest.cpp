// World objects' pictures: every object template of the game's table is drawn
// from a picture of its own at its size; one without a fitting picture keeps
// its box; the holiday tree stands where it is put.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "items/ItemsFixture.h"
#include "world/BuildingEntity.h"
#include "world/WorldObjectPictures.h"
#include "world/WorldObjectTemplates.h"

namespace {

namespace fs = std::filesystem;

eng::json ReadJson(const fs::path& p) {
  auto text = eng::Files::ReadText(p);
  return text ? eng::ParseJson(*text) : eng::json();
}

eng::Vector2 Pair(const eng::json& d, const char* key, eng::Vector2 def) {
  return d.contains(key) ? eng::Vector2{d[key][0].get<float>(), d[key][1].get<float>()} : def;
}

// Distinct colours of a sprite's visible pixels: one for a plain box.
size_t Colours(const eng::Sprite& s) {
  std::set<uint32_t> seen;
  const auto& px = s.texture->pixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i + 3] > 0) seen.insert(uint32_t(px[i]) << 24 | uint32_t(px[i + 1]) << 16 | uint32_t(px[i + 2]) << 8 | px[i + 3]);
  return seen.size();
}

class WorldObjectPicturesTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WorldObjectTemplates::RegisterAll();
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    ItemsTest::TearDown();
  }
  static eng::json Objects() { return ReadJson(eng::Files::AssetsDir() / WorldObjectTemplates::kFile)["objects"]; }
};

TEST_F(WorldObjectPicturesTest, EveryObjectHasAPictureOfItsOwnAtItsSize) {
  const eng::json objects = Objects();
  ASSERT_GE(objects.size(), 18u);
  std::set<std::vector<uint8_t>> pictures;
  for (auto& [path, d] : objects.items()) {
    SCOPED_TRACE(path);
    eng::GameObject* go = eng::Templates::Instantiate(path, {0, 0}, 0);
    ASSERT_NE(go, nullptr);
    auto* sr = go->GetComponent<eng::SpriteRenderer>();
    if (d.contains("liquidFiller")) {  // unseen: it floods its rectangle and goes
      EXPECT_EQ(sr, nullptr);
      continue;
    }
    ASSERT_TRUE(sr && sr->sprite && sr->sprite->texture);
    const eng::Sprite& s = *sr->sprite;
    EXPECT_EQ(s.name, path);
    EXPECT_GT(Colours(s), 1u) << "drawn as a plain box";
    EXPECT_FLOAT_EQ(s.pixelsPerUnit, 8);  // the tiles' scale
    const eng::Vector2 size = Pair(d, "size", {1, 1}), pivot = Pair(d, "pivot", {0.5f, 0.5f});
    EXPECT_NEAR(s.size().x, size.x, 0.5f / 8 + 1e-4f);  // within half a pixel
    EXPECT_NEAR(s.size().y, size.y, 0.5f / 8 + 1e-4f);
    EXPECT_EQ(s.pivot, pivot);
    if (auto* box = go->GetComponent<eng::BoxCollider2D>()) {  // the collider is still the box of the size
      EXPECT_EQ(box->size(), size);
      EXPECT_EQ(box->offset(), (eng::Vector2{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y}));
    }
    std::vector<uint8_t> px = s.texture->pixels();
    px.push_back(static_cast<uint8_t>(s.texture->width()));
    EXPECT_TRUE(pictures.insert(px).second) << "two objects share a picture";
  }
}

// A copy of the game's pictures with one entry removed and one of the wrong
// size: both objects are drawn as boxes of their colour, the misfit is named.
TEST_F(WorldObjectPicturesTest, ObjectWithoutAFittingPictureKeepsItsBox) {
  const fs::path real = eng::Files::AssetsDir();
  test::TempDir assets;
  fs::create_directories(assets.path() / "world");
  fs::copy_file(real / WorldObjectTemplates::kFile, assets.path() / WorldObjectTemplates::kFile);
  eng::json pics = ReadJson(real / WorldObjectPictures::kFile);
  ASSERT_TRUE(pics.is_object());
  pics["objects"].erase("LoreNote");
  pics["objects"]["trader1"]["shape"] = pics["objects"]["Special/lifepodlamp"]["shape"];
  ASSERT_TRUE(eng::Files::WriteText(assets.path() / WorldObjectPictures::kFile, pics.dump()));
  std::vector<std::string> warnings;
  int listener = eng::Log::AddListener([&](const std::string& m, const std::string&, eng::LogType t) {
    if (t == eng::LogType::Warning) warnings.push_back(m);
  });
  eng::Files::SetAssetsDir(assets.path());
  const eng::json objects = Objects();
  for (const char* path : {"LoreNote", "trader1"}) {
    SCOPED_TRACE(path);
    eng::GameObject* go = eng::Templates::Instantiate(path, {0, 0}, 0);
    ASSERT_NE(go, nullptr);
    const eng::Sprite& s = *go->GetComponent<eng::SpriteRenderer>()->sprite;
    EXPECT_EQ(Colours(s), 1u);
    const eng::Vector2 size = Pair(objects[path], "size", {1, 1});
    EXPECT_NEAR(s.size().x, size.x, 1e-4f);
    EXPECT_NEAR(s.size().y, size.y, size.x / 16);  // the box is 16 pixels wide
    const auto& c = objects[path]["color"];
    EXPECT_EQ(s.texture->pixels()[0], static_cast<uint8_t>(std::lround(c[0].get<float>() * 255)));
  }
  // The others still have theirs.
  EXPECT_GT(Colours(*eng::Templates::Instantiate("trader2", {0, 0}, 0)->GetComponent<eng::SpriteRenderer>()->sprite), 1u);
  eng::Files::SetAssetsDir(real);
  eng::Log::RemoveListener(listener);
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                          [](const std::string& m) { return m.find("\"trader1\"") != std::string::npos; }));
}

// Put on a loose item, the tree settles on the block floor beneath it and
// leaves the item be; pushed hard at its top it stays upright (the same push
// topples it once its rotation is free); it still breaks into a present.
TEST_F(WorldObjectPicturesTest, HolidayTreeStandsOnTheFloorAndStillBreaksIntoAPresent) {
  eng::Physics2D::SetGravity({0, -9.81f});
  auto* floor = eng::GameObject::Create("floor");
  floor->SetLayer(eng::LayerMask::NameToLayer("Ground"));
  floor->transform().SetPosition(eng::Vector2{0, -0.5f});
  floor->AddComponent<eng::BoxCollider2D>()->SetSize({40, 1});
  eng::GameObject* item = eng::Templates::Instantiate("bandage", {0, 0.3f}, 0);
  ASSERT_NE(item, nullptr);
  step(60);  // the item settles
  const eng::Vector3 rest = item->transform().position();
  eng::GameObject* onItem = eng::Templates::Instantiate("Special/holidaytree", {rest.x, rest.y}, 0);
  // Its box is put over the item (the tree stands beside the point it is put at).
  onItem->transform().SetPosition(eng::Vector2{rest.x - onItem->GetComponent<eng::BoxCollider2D>()->offset().x, rest.y});
  step(120);
  EXPECT_NEAR(onItem->transform().position().y, 0, 0.05f);
  EXPECT_NEAR(eng::Vector3::Distance(item->transform().position(), rest), 0, 0.01f);

  auto push = [&](float x, bool freeRotation) {
    eng::GameObject* tree = eng::Templates::Instantiate("Special/holidaytree", {x, 0}, 0);
    auto* rb = tree->GetComponent<eng::Rigidbody2D>();
    if (freeRotation) rb->SetFreezeRotation(false);
    step();
    rb->AddForceAtPosition({60, 0}, {x, 3.4f}, eng::ForceMode2D::Impulse);
    step(180);
    float r = std::fmod(std::abs(tree->transform().rotation()), 360.0f);
    return std::min(r, 360 - r);
  };
  EXPECT_LT(push(-10, false), 1.0f);
  EXPECT_GT(push(10, true), 45.0f);
  auto* be = eng::Templates::Instantiate("Special/holidaytree", {0, 0}, 0)->GetComponent<BuildingEntity>();
  ASSERT_NE(be, nullptr);
  EXPECT_FALSE(be->indestructible);
  ASSERT_EQ(be->itemsDropOnDestroy.size(), 1u);
  EXPECT_EQ(be->itemsDropOnDestroy[0].id, "present");
}

// The pointer's hover and use, shots and the lamp's trader search find world
// objects on the "Descriptor" layer: every one that has a body to point at is there.
TEST_F(WorldObjectPicturesTest, ThePointerFindsEveryWorldObjectThatDescribesItself) {
  const uint32_t hover = eng::LayerMask::GetMask({"Item", "Ground", "Descriptor", "Limb"});
  for (const char* path : {"lifepodchest", "LoreNote", "trader1", "dropcapsule", "BloodCrystal"}) {
    SCOPED_TRACE(path);
    eng::GameObject* go = eng::Templates::Instantiate(path, {40, 40}, 0);
    ASSERT_NE(go, nullptr);
    step();
    auto* box = go->GetComponent<eng::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    const eng::Vector3 p = go->transform().position();
    const eng::Vector2 centre = eng::Vector2{p.x, p.y} + box->offset();
    eng::Collider2D* hit = eng::Physics2D::OverlapPoint(centre, hover);
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit->GetComponentInParent<BuildingEntity>(), nullptr);
    eng::Engine::DestroyImmediate(go);
  }
}

}  // namespace
