#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/ShadowCaster2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class LightListTest : public test::EngineTest {};

Light2D* Lamp() { return GameObject::Create("lamp")->AddComponent<Light2D>(); }

// The least a caster needs: it fills nothing.
struct Wall : ShadowCaster2D {
  Rect shadowBounds() const override { return {}; }
  void Rasterize(OccupancyGrid&) const override {}
};
ShadowCaster2D* MakeWall() { return GameObject::Create("wall")->AddComponent<Wall>(); }

}  // namespace

TEST_F(LightListTest, RemovedLightsLeaveTheOthersInCreationOrder) {
  // Lights are walked in the order they were made (their light adds up in it); removals from the
  // front, the middle and the end, deferred and immediate, keep that order for the rest and for
  // lights made afterwards.
  std::vector<Light2D*> l;
  for (int i = 0; i < 8; ++i) l.push_back(Lamp());
  Engine::Destroy(l[0]->gameObject());
  Engine::Destroy(l[3]->gameObject());
  step();
  Engine::DestroyImmediate(l[7]->gameObject());
  Light2D* late = Lamp();
  Engine::DestroyImmediate(l[5]->gameObject());
  EXPECT_EQ(Light2D::Active(), (std::vector<Light2D*>{l[1], l[2], l[4], l[6], late}));
  Engine::Destroy(l[1]->gameObject());
  Light2D* later = Lamp();
  step();
  EXPECT_EQ(Light2D::Active(), (std::vector<Light2D*>{l[2], l[4], l[6], late, later}));
}

TEST_F(LightListTest, RemovedCastersLeaveTheOthersInCreationOrder) {
  // The casters' list keeps its order in the same way (lights fill their grids in it).
  std::vector<ShadowCaster2D*> c;
  for (int i = 0; i < 6; ++i) c.push_back(MakeWall());
  Engine::Destroy(c[0]->gameObject());
  Engine::DestroyImmediate(c[5]->gameObject());
  step();
  ShadowCaster2D* late = MakeWall();
  Engine::DestroyImmediate(c[2]->gameObject());
  EXPECT_EQ(ShadowCaster2D::Active(), (std::vector<ShadowCaster2D*>{c[1], c[3], c[4], late}));
  std::vector<ShadowCaster2D*> walked;
  ShadowCaster2D::ForEachActive([&](ShadowCaster2D* s) { walked.push_back(s); });
  EXPECT_EQ(walked, (std::vector<ShadowCaster2D*>{c[1], c[3], c[4], late}));
}
