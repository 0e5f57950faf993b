#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/FacialExpression.h"
#include "body/Limb.h"
#include "core/ZQPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/io/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "mods/ZQChangeSkinAdapter.h"
#include "mods/ZQ701OptionalModCompatibility.h"
#include "mods/ZQModManager.h"
#include "player/PlayerCamera.h"
#include "run/RunSettings.h"
#include "support/EngineFixture.h"
#include "support/HostileInput.h"
#include "world/WorldGeneration.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

void WritePng(const fs::path& p, int w, int h, uint8_t r = 255) {
  fs::create_directories(p.parent_path());
  eng::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(size_t(w) * size_t(h) * 4, 255);
  for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i + 1] = img.rgba[i + 2] = 255 - r;
  ASSERT_TRUE(img.WritePng(p));
}

std::string PngBytes(int w, int h) {
  eng::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(size_t(w) * size_t(h) * 4, 200);
  auto v = img.EncodePng();
  return std::string(v.begin(), v.end());
}

class ChangeSkinTest : public test::EngineTest {
 protected:
  PlayerCamera* pc = nullptr;
  Body* body = nullptr;
  fs::path mods() const { return fs::path(ZQModManager::Root()); }
  void SetUp() override {
    test::EngineTest::SetUp();
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
  }
  void SpawnPlayer() {
    pc = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    body = BodyTemplate::CreateBody(0);
    pc->body = body;
    step(1);
  }
  eng::SpriteRenderer* LimbRenderer(int i) { return body->limbs[size_t(i)]->GetComponent<eng::SpriteRenderer>(); }
  ZQInstalledMod* Listed(const std::string& id) {
    for (auto& m : ZQModManager::Instance->Mods)
      if (m.id == id) return &m;
    return nullptr;
  }
};

// A pack that must not become a skin, or whose pictures must not reach the body.
TEST_F(ChangeSkinTest, MalformedPacksAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // path below the mod folder, bytes ("PNG" = a good picture)
    bool isSkin;
    bool replacesTorso;
  };
  const std::string good = "PNG";
  const std::vector<Case> cases = {
      {"pictures only under og", {{"og/Body/experimentUpTorso.png", good}}, false, false},
      {"a further DLL", {{"Body/experimentUpTorso.png", good}, {"ChangeSkin.dll", "MZ"}, {"Extra.dll", "MZ"}}, false, false},
      {"a picture outside any part folder", {{"Pictures/experimentUpTorso.png", good}}, false, false},
      {"a part folder without pictures", {{"Body/readme.txt", "hi"}}, false, false},
      {"a part folder nested too deep", {{"Body/more/experimentUpTorso.png", good}}, false, false},
      {"not a PNG at all", {{"Body/experimentUpTorso.png", "this is not a picture"}}, true, false},
      {"a truncated PNG", {{"Body/experimentUpTorso.png", PngBytes(8, 8).substr(0, 40)}}, true, false},
      {"an empty file", {{"Body/experimentUpTorso.png", ""}}, true, false},
      {"a picture of more pixels than a pack picture may have",
       {{"Body/experimentUpTorso.png", test::BombPng(1100, 1000)}}, true, false},
      {"only ChangeSkin.dll beside it", {{"Body/experimentUpTorso.png", good}, {"ChangeSkin.dll", "MZ"}}, true, true},
      {"part and extension in other letter case", {{"bODY/experimentUpTorso.PNG", good}}, true, true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const fs::path dir = mods() / ("pack" + std::to_string(i));
    for (const auto& [rel, bytes] : c.files) WriteFile(dir / rel, bytes == good ? PngBytes(12, 17) : bytes);
    EXPECT_EQ(!ZQChangeSkinAdapter::ResolveSkinPath(dir.string()).empty(), c.isSkin);
  }
  SpawnPlayer();
  ZQModManager::Install();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    eng::SpritePtr before = LimbRenderer(1)->sprite;
    ZQInstalledMod* mod = Listed("pack" + std::to_string(i));
    ASSERT_TRUE(mod);
    ZQChangeSkinAdapter::Configure(mod, true);
    step(1);
    EXPECT_EQ(ZQChangeSkinAdapter::IsActive(), c.isSkin);
    eng::SpritePtr now = LimbRenderer(1)->sprite;
    EXPECT_EQ(now != before, c.replacesTorso);
    if (c.replacesTorso) {
      EXPECT_EQ(now->texture->width(), 12);
    }
    ZQChangeSkinAdapter::Configure(nullptr, false);
    EXPECT_EQ(LimbRenderer(1)->sprite, before) << "switching off puts the game's sprite back";
  }
}

// Pictures that claim far more pixels than their bytes suggest are refused on
// their headers, each and all together, before anything is decoded.
TEST_F(ChangeSkinTest, APackOfPictureBombsCostsNoMemory) {
  const fs::path dir = mods() / "bombs";
  const char* names[] = {"experimentUpTorso", "experimentDownTorso", "experimentHead", "experimentHeadMouth",
                         "experimentHeadMouthHalf", "experimentUpArm"};
  for (const char* n : names) WriteFile(dir / "Body" / (std::string(n) + ".png"), test::BombPng(8192, 8192));
  SpawnPlayer();
  ZQModManager::Install();
  ZQInstalledMod* mod = Listed("bombs");
  ASSERT_TRUE(mod);
  eng::SpritePtr before = LimbRenderer(1)->sprite;
  const int64_t rise = test::PeakMemoryRise([&] {
    ZQChangeSkinAdapter::Configure(mod, true);
    step(1);
  });
  EXPECT_LT(rise, 32 << 20);
  EXPECT_EQ(LimbRenderer(1)->sprite, before);
  ZQChangeSkinAdapter::Configure(nullptr, false);

  ZQChangeSkinAdapter::Configure(nullptr, false);
}

TEST_F(ChangeSkinTest, ResolvesRobotFirstAndSkipsOg) {
  const fs::path dir = mods() / "skins";
  WritePng(dir / "Body/experimentHead.png", 4, 4);
  WritePng(dir / "robot/Body/experimentHead.png", 4, 4);
  EXPECT_EQ(fs::path(ZQChangeSkinAdapter::ResolveSkinPath(dir.string())).filename(), "robot");
  const fs::path og = mods() / "ogonly";
  WritePng(og / "og/Head/experimentHead.png", 4, 4);
  WritePng(og / "alt/Head/experimentHead.png", 4, 4);
  EXPECT_EQ(fs::path(ZQChangeSkinAdapter::ResolveSkinPath(og.string())).filename(), "alt");
}

// The installed pack reaches the player's limbs and face through the mod
// manager's switch, keeps pivot and scale, goes off at once and comes back
// from its cache.
TEST_F(ChangeSkinTest, AnInstalledPackReskinsThePlayersBodyAndFace) {
  const fs::path dir = mods() / "greyfox";
  WritePng(dir / "Body/experimentUpTorso.png", 26, 34);
  WritePng(dir / "Head/experimentHead.png", 24, 24);
  WritePng(dir / "Head/experimentEyesNeutral.png", 24, 24, 10);
  SpawnPlayer();
  eng::SpritePtr torso = LimbRenderer(1)->sprite;
  ASSERT_TRUE(torso);
  EXPECT_EQ(torso->name, "experimentUpTorso");
  ZQModManager::Install();
  ASSERT_TRUE(ZQChangeSkinAdapter::IsActive()) << "a listed skin mod is on by default";
  EXPECT_EQ(ZQChangeSkinAdapter::ActiveSkinName(), "greyfox");
  EXPECT_EQ(ZQChangeSkinAdapter::ActiveSkinPath(), dir.string());
  step(2);
  eng::SpritePtr skinned = LimbRenderer(1)->sprite;
  ASSERT_NE(skinned, torso);
  EXPECT_EQ(skinned->texture->width(), 26);
  EXPECT_EQ(skinned->pixelsPerUnit, torso->pixelsPerUnit);
  EXPECT_EQ(skinned->pivot.x, torso->pivot.x);
  EXPECT_EQ(skinned->name, torso->name);
  EXPECT_EQ(ZQChangeSkinAdapter::OriginalSprite(skinned), torso);
  // The face sets its head every frame; the face hook puts the pack's head over it.
  auto* face = body->limbs[0]->GetComponent<FacialExpression>();
  ASSERT_TRUE(face && face->head && face->eyes);
  step(1);
  EXPECT_EQ(face->head->sprite->texture->width(), 24);
  EXPECT_EQ(ZQChangeSkinAdapter::OriginalSprite(face->head->sprite)->name, "experimentHead");
  if (face->current == FacialExpression::Neutral) {
    EXPECT_EQ(face->eyes->sprite->texture->width(), 24);
  }
  // A sprite the pack has no picture for is left alone.
  EXPECT_EQ(LimbRenderer(9)->sprite->name, "experimentThighF");
  EXPECT_EQ(ZQChangeSkinAdapter::OriginalSprite(LimbRenderer(9)->sprite), LimbRenderer(9)->sprite);

  ZQInstalledMod* mod = Listed("greyfox");
  ASSERT_TRUE(mod);
  ZQModManager::Instance->SetEnabled(mod, false);
  EXPECT_FALSE(ZQChangeSkinAdapter::IsActive());
  EXPECT_EQ(ZQChangeSkinAdapter::ActiveSkinPath(), "") << "resolved but off";
  EXPECT_EQ(LimbRenderer(1)->sprite, torso) << "put back at once";
  step(12);
  EXPECT_EQ(LimbRenderer(1)->sprite, torso);
  EXPECT_NE(face->head->sprite->texture->width(), 24);

  // Back on through the manager: the pack is read again and applied at once.
  ZQModManager::Instance->SetEnabled(Listed("greyfox"), true);
  EXPECT_EQ(ZQPrefs::GetString("ZQMod.ActiveSkin"), "greyfox");
  step(1);
  eng::SpritePtr again = LimbRenderer(1)->sprite;
  EXPECT_EQ(again->texture->width(), 26);

  // The same mod switched off and on keeps its caches: no file is read again.
  fs::remove_all(dir / "Body");
  ZQChangeSkinAdapter::Configure(Listed("greyfox"), false);
  EXPECT_EQ(LimbRenderer(1)->sprite, torso);
  ZQChangeSkinAdapter::Configure(Listed("greyfox"), true);
  step(1);
  EXPECT_EQ(LimbRenderer(1)->sprite, again);
}

TEST_F(ChangeSkinTest, OnlyThePlayersFaceAndAtMostEveryFifthOfASecond) {
  const fs::path dir = mods() / "pack";
  WritePng(dir / "Body/experimentUpTorso.png", 26, 34);
  WritePng(dir / "Head/experimentHead.png", 24, 24);
  SpawnPlayer();
  Body* other = BodyTemplate::CreateBody(0);
  ZQModManager::Install();
  step(1);
  eng::SpritePtr skinned = LimbRenderer(1)->sprite;
  ASSERT_EQ(skinned->texture->width(), 26);
  // The game sets a sprite of its own: the pack returns within 0.2 s, not before.
  eng::SpritePtr game = eng::Sprite::Solid(13, 17, eng::Color::white());
  game->name = "experimentUpTorso";
  LimbRenderer(1)->sprite = game;
  step(1, 0.05f);
  EXPECT_EQ(LimbRenderer(1)->sprite, game);
  step(4, 0.05f);
  EXPECT_EQ(LimbRenderer(1)->sprite->texture->width(), 26);
  EXPECT_EQ(ZQChangeSkinAdapter::OriginalSprite(LimbRenderer(1)->sprite), game);
  // Another body's face keeps the game's pictures.
  auto* otherFace = other->limbs[0]->GetComponent<FacialExpression>();
  ASSERT_TRUE(otherFace && otherFace->head);
  EXPECT_EQ(otherFace->head->sprite->name.rfind("experimentHead", 0), 0u);
  EXPECT_NE(otherFace->head->sprite->texture->width(), 24);
}

}  // namespace

namespace {

class FolderSkinTest : public ChangeSkinTest {
 protected:
  fs::path root(int i = 0) const { return dataDir() / ZQ701OptionalModCompatibility::Roots()[size_t(i)]; }
  ZQ701OptionalModCompatibility* Boot() {
    ZQ701OptionalModCompatibility::Boot();
    return ZQ701OptionalModCompatibility::instance;
  }
};

// Only "experiment" sprites, only of exactly their size, from well-formed
// small PNGs; a skin pack mod wins; a new selection puts the game's sprites back.
TEST_F(FolderSkinTest, FolderSkinsReplaceOnlyMatchingExperimentSprites) {
  const fs::path skin = root(0) / "Cinder";
  WritePng(skin / "Body/experimentUpTorso.png", 13, 17);      // the torso's own size
  WritePng(skin / "Body/experimentDownTorso.png", 13, 13);    // wrong size: refused
  WriteFile(skin / "Head/experimentHead.png", "\x89PNG tiny");  // under 24 bytes: refused
  WriteFile(skin / "Body/experimentThighF.png", std::string(40, 'x'));  // no PNG signature
  WritePng(root(1) / "_hidden/Body/experimentUpTorso.png", 13, 17);
  WritePng(root(1) / "Ash/Head/experimentHead.png", 12, 12);
  SpawnPlayer();
  auto* layer = Boot();
  ASSERT_TRUE(layer);
  ASSERT_EQ(layer->skins.size(), 2u) << "folders beginning with _ are no skins";
  EXPECT_EQ(layer->selectedName, "Cinder") << "the first by full path";
  EXPECT_EQ(ZQPrefs::GetString("ZQ701.SelectedSkin"), "Cinder");
  eng::SpritePtr torso = LimbRenderer(1)->sprite, lower = LimbRenderer(2)->sprite, thigh = LimbRenderer(9)->sprite;
  step(10);
  EXPECT_EQ(LimbRenderer(1)->sprite->texture->width(), 13);
  EXPECT_NE(LimbRenderer(1)->sprite, torso);
  EXPECT_EQ(LimbRenderer(1)->sprite->name, "experimentUpTorso");
  EXPECT_EQ(LimbRenderer(2)->sprite, lower) << "a picture of another size";
  EXPECT_EQ(LimbRenderer(9)->sprite, thigh) << "no PNG signature";
  auto* face = body->limbs[0]->GetComponent<FacialExpression>();
  auto gameHead = [&] {
    const auto& h = face->head->sprite;
    return h == face->defaultHead || h == face->defaultHeadMouth || h == face->defaultHeadMouthHalf;
  };
  EXPECT_TRUE(gameHead()) << "too short a file";
  // Applying again changes nothing; a folder-skin picture is unknown to the skin pack layer.
  EXPECT_EQ(layer->ApplySkinRenderer(LimbRenderer(1)), 0);
  EXPECT_EQ(ZQChangeSkinAdapter::OriginalSprite(LimbRenderer(1)->sprite), LimbRenderer(1)->sprite);
  // Another sprite name is never touched, even with a picture of its size.
  eng::SpritePtr own = eng::Sprite::Solid(13, 17, eng::Color::white());
  own->name = "zazavUpTorso";
  LimbRenderer(1)->sprite = own;
  EXPECT_EQ(layer->ApplySkinRenderer(LimbRenderer(1)), 0);
  LimbRenderer(1)->sprite = torso;

  // The next skin: the torso goes back to the game's, the face takes Ash's head.
  layer->SelectNextSkin();
  EXPECT_EQ(layer->selectedName, "Ash");
  step(10);
  EXPECT_EQ(LimbRenderer(1)->sprite, torso);
  EXPECT_FALSE(gameHead());
  EXPECT_EQ(face->head->sprite->texture->width(), 12);
  // The selection is kept for the next start.
  EXPECT_EQ(ZQPrefs::GetString("ZQ701.SelectedSkin"), "Ash");

  // A skin pack mod wins: the folder layer stands aside.
  const fs::path dir = mods() / "pack";
  WritePng(dir / "Head/experimentHead.png", 20, 20);
  ZQModManager::Install();
  step(10);
  EXPECT_TRUE(ZQChangeSkinAdapter::IsActive());
  EXPECT_EQ(face->head->sprite->texture->width(), 20);
  // The button: a quarter of the width, at most 180, centred, at the top.
  const eng::Rect r = ZQ701OptionalModCompatibility::ButtonRect({1280, 720});
  EXPECT_FLOAT_EQ(r.width, 180);
  EXPECT_FLOAT_EQ(r.x, 550);
  EXPECT_FLOAT_EQ(ZQ701OptionalModCompatibility::ButtonRect({400, 300}).width, 100);
  EXPECT_FLOAT_EQ(ZQ701OptionalModCompatibility::ButtonRect({20, 300}).x, 8);
}

}  // namespace
