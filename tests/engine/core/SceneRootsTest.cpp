// The scene's roots keep their order through removals, reorders and moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class SceneRootsTest : public test::EngineTest {
 protected:
  // The active scene's roots, by name, as the scene lists them.
  static std::vector<std::string> Roots() {
    std::vector<std::string> out;
    for (auto& r : Engine::current().activeScene()->roots()) out.push_back(r ? r->name() : "<hole>");
    return out;
  }
  // What a walk over every object visits, roots and children alike.
  static std::vector<std::string> Walk() {
    std::vector<std::string> out;
    Engine::current().ForEachObject([&](GameObject* g) { out.push_back(g->name()); });
    return out;
  }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(SceneRootsTest, RemovalsReordersAndMovesKeepTheRootsInOrder) {
  std::vector<GameObject*> g;
  for (int i = 0; i < 8; ++i) g.push_back(GameObject::Create(std::to_string(i)));
  GameObject::Create("child", g[6]);
  // From the front, the middle and the end, deferred and immediate.
  Engine::Destroy(g[0]);
  Engine::Destroy(g[3]);
  step();
  Engine::DestroyImmediate(g[7]);
  GameObject* late = GameObject::Create("late");
  Engine::DestroyImmediate(g[5]);
  EXPECT_EQ(Walk(), (Names{"1", "2", "4", "6", "child", "late"}));
  EXPECT_EQ(Roots(), (Names{"1", "2", "4", "6", "late"}));
  EXPECT_EQ(g[4]->transform().GetSiblingIndex(), 2);

  // Reordered, then removed: each root is still found where it now is.
  g[1]->transform().SetAsLastSibling();
  Engine::DestroyImmediate(g[2]);
  EXPECT_EQ(Roots(), (Names{"4", "6", "late", "1"}));
  late->transform().SetAsFirstSibling();
  Engine::DestroyImmediate(g[6]);
  EXPECT_EQ(Roots(), (Names{"late", "4", "1"}));

  // A root that becomes a child leaves the list, and joins its end when it is a root again.
  g[4]->SetParent(g[1]);
  Engine::DestroyImmediate(late);
  EXPECT_EQ(Roots(), (Names{"1"}));
  g[4]->SetParent(nullptr);
  GameObject* last = GameObject::Create("last");
  EXPECT_EQ(Roots(), (Names{"1", "4", "last"}));
  Engine::Destroy(g[4]);
  step();
  EXPECT_EQ(Roots(), (Names{"1", "last"}));
  EXPECT_EQ(last->transform().GetSiblingIndex(), 1);

  // A persistent root moves to the persistent scene and survives the scene's end.
  Engine::current().DontDestroyOnLoad(g[1]);
  EXPECT_EQ(Roots(), (Names{"last"}));
  EXPECT_EQ(Walk(), (Names{"last", "1"}));
}
