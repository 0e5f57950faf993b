/*
 * Exercises the puppet that stands in for another player, built from a small two-part body. The
 * fixture makes the body and collects its visual parts, and each test hands both to a new puppet.
 * Poses then go in through Apply, are smoothed by Tick as the engine clock steps, and are read
 * back from the puppet's own objects, found by part hash. The skin tests compare sprite pointers,
 * so they tell a reused sprite from an equal-looking new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/io/Image.h"
#include "mods/ZQInstalledMod.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Time.h"
#include "mods/ZQChangeSkinAdapter.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/sync/ZQRemotePlayerVisual.h"
#include "support/EngineFixture.h"

namespace {

class RemotePlayerVisual : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    body = eng::GameObject::Create("PlayerBody");
    for (const char* n : {"Head", "Torso"}) {
      auto* go = eng::GameObject::Create(n, body);
      auto* r = go->AddComponent<eng::SpriteRenderer>();
      // Each part gets its own sprite with a distinct name, because skin pictures are matched to
      // parts by sprite name.
      r->sprite = eng::Sprite::Solid(10, 20, eng::Color::white());
      r->sprite->name = std::string(n) + "Sprite";
    }
    // Collected only after both children have their renderers; the tests rely on the head being
    // entry 0 and the torso entry 1.
    parts = ZQMultiplayerReflection::CollectVisualParts(body);
    step();  // the clock is past zero
  }
  ZQPlayerPose PoseAt(float x, float y) {
    ZQPlayerPose p;
    p.RootPosition = {x, y};
    p.RootScale = {1, 1};
    // Part values are scaled integers: 50 and -25 become offsets 0.5 and -0.25, 9000 becomes 90
    // degrees and 2000 a scale of 2. The last two are the flags, where 4 is the visible bit, and
    // the sorting order.
    for (const ZQVisualPart& vp : parts) p.Parts.push_back({vp.Hash, 50, -25, 9000, 2000, 1000, 4, 7});
    return p;
  }
  eng::GameObject* body = nullptr;
  std::vector<ZQVisualPart> parts;
};

// The local skin pack replaced the head's sprite: the puppet shows the game's own.
TEST_F(RemotePlayerVisual, PuppetsShowTheOriginalSprites) {
  auto* head = parts[0].object()->GetComponent<eng::SpriteRenderer>();
  eng::SpritePtr original = head->sprite;
  const auto pack = eng::Files::DataDir() / "ZQMods" / "pack";
  std::filesystem::create_directories(pack / "Head");
  eng::Image red;
  red.width = red.height = 4;
  // 4 x 4 pixels at 4 bytes each make 64 bytes.
  red.rgba.assign(64, 255);
  ASSERT_TRUE(red.WritePng(pack / "Head" / "HeadSprite.png"));
  ZQInstalledMod mod;
  mod.id = "pack";
  mod.path = pack.string();
  ZQChangeSkinAdapter::Configure(&mod, true);
  ZQChangeSkinAdapter::Tick();  // reads the pack
  ZQChangeSkinAdapter::ApplyToBody(body);
  eng::SpritePtr skinned = head->sprite;
  ASSERT_NE(skinned, original);
  EXPECT_EQ(ZQChangeSkinAdapter::OriginalSprite(skinned), original);
  EXPECT_EQ(ZQChangeSkinAdapter::OriginalSprite(original), original);
  EXPECT_EQ(ZQChangeSkinAdapter::OriginalSprite(nullptr), nullptr);
  // Built after the body was skinned, so copying the renderer's current sprite would fail the
  // check below.
  ZQRemotePlayerVisual v(5, "Eve", body, parts);
  auto* puppetHead = v.PartObject(parts[0].Hash)->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(puppetHead->sprite, original);
  auto* puppetTorso = v.PartObject(parts[1].Hash)->GetComponent<eng::SpriteRenderer>();
  // The pack has no picture for the torso, so the body and the puppet share one sprite.
  EXPECT_EQ(puppetTorso->sprite, parts[1].object()->GetComponent<eng::SpriteRenderer>()->sprite);
}

TEST_F(RemotePlayerVisual, MirrorsTheLocalPartsAndAppliesPoses) {
  ASSERT_EQ(parts.size(), 2u);
  ZQRemotePlayerVisual v(5, "Eve", body, parts);
  ASSERT_NE(v.Root(), nullptr);
  EXPECT_EQ(v.Root()->name(), "ZQRemotePlayer_5");
  EXPECT_EQ(v.PartCount(), 2u);
  eng::GameObject* part = v.PartObject(parts[0].Hash);
  ASSERT_NE(part, nullptr);
  char name[16];
  std::snprintf(name, sizeof name, "part_%08X", parts[0].Hash);
  EXPECT_EQ(part->name(), name);

  ZQPlayerPose p = PoseAt(3, 4);
  p.Parts.push_back({0xDEADBEEF, 1, 1, 1, 1, 1, 4, 1});  // unknown hash: ignored
  v.Apply(p);
  EXPECT_FLOAT_EQ(v.WorldPosition().x, 3);  // the first pose places the root at once
  EXPECT_FLOAT_EQ(part->transform().localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(part->transform().localPosition().y, -0.25f);
  EXPECT_FLOAT_EQ(part->transform().localRotation(), 90.0f);
  EXPECT_FLOAT_EQ(part->transform().localScale().x, 2.0f);
  auto* r = part->GetComponent<eng::SpriteRenderer>();
  EXPECT_TRUE(r->enabled());
  EXPECT_EQ(r->sortingOrder, 7);

  // Later poses glide: one 60 Hz frame covers 1 - e^-0.3 of the way.
  v.Apply(PoseAt(13, 4));
  step();
  v.Tick();
  // 1 - e^-0.3 is about 0.259, so the root moves from 3 to about 5.59 on its way to 13.
  EXPECT_NEAR(v.WorldPosition().x, 3 + 10 * (1 - std::exp(-0.3f)), 1e-3);

  // Without bit 2 the part is hidden; a zero root scale divides nothing.
  ZQPlayerPose hidden = PoseAt(13, 4);
  hidden.RootScale = {0, 0};
  for (auto& pp : hidden.Parts) pp.Flags = 0;
  v.Apply(hidden);
  EXPECT_FALSE(r->enabled());
  // The part keeps the scale of 2 from the earlier poses although the root scale is now zero.
  EXPECT_FLOAT_EQ(part->transform().localScale().x, 2.0f);
}

TEST_F(RemotePlayerVisual, BoundsFallBackToABodySizedBoxAndTimeout) {
  ZQRemotePlayerVisual v(2, "Bo", body, parts);
  ZQPlayerPose p = PoseAt(1, 2);
  // With every part hidden no sprite is left to measure, so the bounds come from the 0.8 x 1.8
  // fallback box.
  for (auto& pp : p.Parts) pp.Flags = 0;
  v.Apply(p);
  eng::Vector3 mn, mx;
  ASSERT_TRUE(v.TryGetRenderBounds(mn, mx));
  EXPECT_NEAR(mx.x - mn.x, 0.8f, 1e-5);
  EXPECT_NEAR(mx.y - mn.y, 1.8f, 1e-5);
  EXPECT_FALSE(v.IsTimedOut());
  // 725 frames at 60 Hz are just over 12 seconds, with no pose applied in between.
  step(60 * 12 + 5);
  EXPECT_TRUE(v.IsTimedOut());
  v.Destroy();
  EXPECT_FALSE(v.TryGetRenderBounds(mn, mx));
}

TEST_F(RemotePlayerVisual, SkinsApplyByNameIgnoringCaseAndAreReused) {
  ZQRemotePlayerVisual v(2, "Bo", body, parts);
  auto* r = v.PartObject(parts[0].Hash)->GetComponent<eng::SpriteRenderer>();
  eng::SpritePtr base = r->sprite;
  // The lower-case key must still find HeadSprite, while the second key matches no part and must
  // do no harm.
  std::map<std::string, eng::TexturePtr> skin = {{"headsprite", eng::Texture::Create(8, 8)},
                                                {"NoSuchSprite", eng::Texture::Create(8, 8)}};
  v.ApplySkin(&skin);
  eng::SpritePtr skinned = r->sprite;
  EXPECT_NE(skinned, base);
  EXPECT_EQ(skinned->name, base->name);
  v.ApplySkin(&skin);
  EXPECT_EQ(r->sprite, skinned);  // the same texture builds no new sprite
  // A null skin puts the base sprite back, the very same object as before.
  v.ApplySkin(nullptr);
  EXPECT_EQ(r->sprite, base);
}

}  // namespace
