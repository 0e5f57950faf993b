// Raycast and Linecast stop looking beyond the nearest hit found so far; what
// they answer must still be the first entry of the full, sorted list of hits.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class PhysicsNearestHitTest : public test::EngineTest {};

void ExpectSameHit(const RaycastHit2D& got, const std::vector<RaycastHit2D>& all, int ray) {
  SCOPED_TRACE("ray " + std::to_string(ray));
  if (all.empty()) {
    EXPECT_FALSE(got);
    return;
  }
  const RaycastHit2D& want = all.front();
  ASSERT_TRUE(got);
  EXPECT_EQ(got.collider, want.collider);
  EXPECT_EQ(got.distance, want.distance);
  EXPECT_EQ(got.fraction, want.fraction);
  EXPECT_EQ(got.point.x, want.point.x);
  EXPECT_EQ(got.point.y, want.point.y);
  EXPECT_EQ(got.normal.x, want.normal.x);
  EXPECT_EQ(got.normal.y, want.normal.y);
  EXPECT_EQ(got.centroid.x, want.centroid.x);
  EXPECT_EQ(got.centroid.y, want.centroid.y);
}

// A cave of grid boxes (flush seams: many equal distances), loose boxes and
// circles on two layers, triggers among them, and rays from inside and outside
// shapes, in every direction, with masks.
TEST_F(PhysicsNearestHitTest, TheNearestHitIsTheFirstOfAllHits) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1);
  auto rock = std::make_shared<Tile>();
  GameObject* grid = GameObject::Create("Cave");
  auto* map = grid->AddComponent<Tilemap>();
  for (int x = -20; x < 20; ++x)
    for (int y = -20; y < 20; ++y)
      if (u(rng) < 0.45f) map->SetTile({x, y}, rock);
  grid->AddComponent<TilemapCollider2D>();
  for (int i = 0; i < 60; ++i) {
    GameObject* go = GameObject::Create("Thing");
    go->SetLayer(i % 3 == 0 ? 5 : 0);
    go->transform().SetPosition({u(rng) * 40 - 20, u(rng) * 40 - 20, 0});
    go->transform().SetRotation(u(rng) * 360);
    if (i % 2) go->AddComponent<Rigidbody2D>();
    if (i % 4 == 1) go->AddComponent<CircleCollider2D>()->SetRadius(0.2f + u(rng));
    else go->AddComponent<BoxCollider2D>()->SetSize({0.3f + u(rng) * 2, 0.3f + u(rng) * 2});
    if (i % 7 == 0) go->GetComponent<Collider2D>()->SetTrigger(true);
  }
  const uint32_t masks[] = {LayerMask::kAll, 1u << 0, 1u << 5};
  int hits = 0;
  for (int ray = 0; ray < 3000; ++ray) {
    // Grid-aligned starts and axis directions give exact ties between boxes.
    const bool aligned = ray % 3 == 0;
    Vector2 from{u(rng) * 44 - 22, u(rng) * 44 - 22};
    Vector2 dir{u(rng) * 2 - 1, u(rng) * 2 - 1};
    if (aligned) {
      from = {std::floor(from.x) + 0.5f, std::floor(from.y)};
      dir = ray % 2 ? Vector2{0, -1} : Vector2{1, 0};
    }
    const float dist = ray % 5 == 0 ? Physics2D::kInfinity : u(rng) * 30;
    const uint32_t mask = masks[ray % 3];
    Physics2D::queriesStartInColliders = ray % 4 != 0;
    auto all = Physics2D::RaycastAll(from, dir, dist, mask);
    hits += all.empty() ? 0 : 1;
    ExpectSameHit(Physics2D::Raycast(from, dir, dist, mask), all, ray);
    const Vector2 to = from + dir.normalized() * (ray % 5 == 0 ? 25.0f : dist);
    ExpectSameHit(Physics2D::Linecast(from, to, mask), Physics2D::LinecastAll(from, to, mask), ray);
  }
  Physics2D::queriesStartInColliders = true;
  EXPECT_GT(hits, 1000);  // the scene is dense enough to compare something
}

}  // namespace
