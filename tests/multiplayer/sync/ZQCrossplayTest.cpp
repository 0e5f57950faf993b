// Partner-game puppets: a pose led by the marker part is taken as a partner
// pose, drawn in the plaza as the manifest's character (the first one for an
// index beyond the list), posed part by part, and rebuilt for another character.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Files.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/session/ZQVisualPart.h"
#include "multiplayer/sync/ZQCrossplay.h"
#include "support/EngineFixture.h"

namespace {

using S = ZQMultiplayerState;
using VD = ZQCrossplayVD;

const char* kManifest = R"({"version":1,"game":"Kestrel","characters":[
  {"key":"scout","parts":[{"hash":17,"sprite":"scout_head.png","restX":0.5,"sorting":3},
                          {"hash":18,"sprite":"scout_body.png"}]},
  {"key":"pilot","parts":[{"hash":30,"sprite":"pilot.png"}]}]})";

ZQPlayerPose Pose(int16_t character, eng::Vector2 at, std::vector<ZQPartPose> parts = {}) {
  ZQPlayerPose p;
  p.RootPosition = at;
  ZQPartPose marker;
  marker.Hash = ZQCrossplay::KestrelMarker();
  marker.OffsetX = character;
  p.Parts.push_back(marker);
  for (auto& q : parts) p.Parts.push_back(q);
  return p;
}

class Crossplay : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ASSERT_NE(ZQCrossplay::Parse(ZQCrossplay::GameKestrel, kManifest), nullptr);
    S::Enabled = true;
    S::GameMode = ZQMultiplayerGameMode::Plaza;
    step(1);  // the clock runs, as it does in the game
  }
  std::vector<ZQVisualPart> none;
};

TEST_F(Crossplay, PartnerPosesBecomeCharacterPuppetsOnlyInThePlaza) {
  EXPECT_EQ(ZQCrossplay::KestrelMarker(), ZQMultiplayerReflection::StableHash("ZQXC|KESTREL|1"));
  ZQPlayerPose ordinary;
  ordinary.Parts.push_back({});
  EXPECT_FALSE(VD::IsKestrelPose(ordinary));
  EXPECT_FALSE(VD::TryApply(5, "Ann", ordinary, none));

  // Outside the plaza a partner pose is taken and shows nothing.
  S::GameMode = ZQMultiplayerGameMode::Adventure;
  EXPECT_TRUE(VD::TryApply(5, "Kit", Pose(0, {1, 2}), none));
  EXPECT_TRUE(VD::Puppets.empty());
  S::GameMode = ZQMultiplayerGameMode::Plaza;

  // An index beyond the list is the first character; the first pose places it at once, parts at rest.
  ASSERT_TRUE(VD::TryApply(5, "", Pose(9, {1, 2}), none));
  ASSERT_EQ(VD::Puppets.count(5), 1u);
  ZQCrossplayPuppet* p = VD::Puppets[5].get();
  EXPECT_EQ(p->Character->key, "scout");
  EXPECT_EQ(p->PlayerName, "Kestrel");
  EXPECT_EQ(p->root->name(), "ZQXCPuppet_scout");
  EXPECT_FLOAT_EQ(p->Root()->position().x, 1);
  ASSERT_EQ(p->parts.size(), 2u);
  EXPECT_FLOAT_EQ(p->parts[17]->localPosition().x, 0.5f);
  EXPECT_EQ(p->parts[17]->gameObject()->name(), "p_00000011");

  // A pose with a state for one part moves that part; later poses glide.
  ZQPartPose head;
  head.Hash = 17;
  head.OffsetX = 150;
  head.ScaleX = 2000;
  head.ScaleY = 1000;
  head.Flags = 4;
  ASSERT_TRUE(VD::TryApply(5, "Kit", Pose(0, {11, 2}, {head}), none));
  EXPECT_EQ(p->PlayerName, "Kit");
  EXPECT_FLOAT_EQ(p->parts[17]->localPosition().x, 1.5f);
  EXPECT_FLOAT_EQ(p->parts[17]->localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(p->Root()->position().x, 1) << "not placed at once after the first pose";
  step(1);
  VD::Tick();
  EXPECT_GT(p->Root()->position().x, 1);
  EXPECT_LT(p->Root()->position().x, 11);

  // Another character rebuilds the puppet, placed at once; a removal destroys it.
  ASSERT_TRUE(VD::TryApply(5, "Kit", Pose(1, {-4, 0}), none));
  ZQCrossplayPuppet* q = VD::Puppets[5].get();
  EXPECT_EQ(q->Character->key, "pilot");
  EXPECT_FLOAT_EQ(q->Root()->position().x, -4);
  VD::Remove(5);
  EXPECT_TRUE(VD::Puppets.empty());

  // A manifest that cannot be found is not looked for again.
  EXPECT_EQ(ZQCrossplay::Manifest("NoSuchGame"), nullptr);
  EXPECT_EQ(ZQCrossplay::Manifest("NoSuchGame"), nullptr);
  EXPECT_THROW(ZQCrossplay::Parse("Broken", "{not json"), std::exception);
}

// The partner character the game ships: every part addressed by its path's pose hash,
// with its own picture, shown when a partner pose names it.
class CrossplayContent : public test::EngineTest {};

TEST_F(CrossplayContent, TheShippedKestrelManifestDrawsEveryPart) {
  auto file = eng::Files::SafeJoin(eng::Files::AssetsDir(), "ZQCrossplay/Kestrel/manifest.json");
  ASSERT_TRUE(file && eng::Files::Exists(*file));
  auto text = eng::Files::ReadText(*file, 1u << 20);
  ASSERT_TRUE(text);
  ZQXCManifest* m = ZQCrossplay::Parse(ZQCrossplay::GameKestrel, *text);
  ASSERT_NE(m, nullptr);
  ZQXCCharacter* c = m->Get(0);
  ASSERT_NE(c, nullptr);
  ASSERT_GE(c->parts.size(), 6u);
  for (ZQXCPart& p : c->parts) {
    EXPECT_EQ(static_cast<uint32_t>(p.hash), ZQMultiplayerReflection::StableHash(p.path)) << p.path;
    eng::SpritePtr s = c->SpriteFor(&p);
    ASSERT_NE(s, nullptr) << p.sprite;
    ASSERT_NE(s->texture, nullptr);
    EXPECT_GE(s->texture->width(), 4) << p.sprite;
  }
}

}  // namespace
