#pragma once
// The crafting course: lesson by lesson the claw builds a layout of plants,
// material blocks and items, and the course waits until the player holds what
// the lesson asks for (a foliage bag, a bandage, a favourite flimsy knife, a
// sterilized bandage, a machete, water, pemmican, a mini laser drill). A reset
// button set up at the start rebuilds the current layout at any time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "tutorial/TutorialCourse.h"

class Item;

class CraftingCourse : public TutorialCourse {
 public:
  static constexpr const char* kTypeName = "CraftingCourse";
  static constexpr int kCourseIndex = 2;
  static constexpr const char* kResetButton = "tutorialcraftingbutton";
  // The course area: items lying in it go with every erase.
  static constexpr float kAreaMinX = -21, kAreaMaxX = 21, kAreaMinY = -3, kAreaMaxY = 22;

  // One entry of a layout: an object by id (optionally filled with a liquid),
  // a block by its decimal id, or a liquid cell.
  struct SceneEntity {
    bool isEntity = false;
    std::string id;
    eng::Vector2 pos{};
    std::string entityLiquid;
    int8_t liquidTileId = -1;
    SceneEntity(bool isEntity_, std::string id_, eng::Vector2 pos_)
        : isEntity(isEntity_), id(std::move(id_)), pos(pos_) {}
    SceneEntity(std::string id_, eng::Vector2 pos_) : isEntity(true), id(std::move(id_)), pos(pos_) {}
    SceneEntity(std::string id_, eng::Vector2 pos_, std::string liquid)
        : isEntity(true), id(std::move(id_)), pos(pos_), entityLiquid(std::move(liquid)) {}
    SceneEntity(int8_t liquidTile, eng::Vector2 pos_) : pos(pos_), liquidTileId(liquidTile) {}
  };
  enum class Kind { Object, Liquid, Block };
  static Kind KindOf(const SceneEntity& e);

  std::vector<eng::Handle<eng::GameObject>> currentlySpawned;
  std::vector<SceneEntity> scene;
  bool sceneBeingBuilt = false;

  eng::Routine Sequence() override;
  std::string LocaleName() const override { return "craftingcourse"; }

  eng::Routine BuildScene();
  eng::Routine EraseScene();
  eng::Routine RestartScene();
  // The reset button's rebuild, on the course's own object.
  void TryRestartScene();

  // The layouts of the lessons, in build order.
  static std::vector<SceneEntity> Layout(int n);
  static bool InArea(eng::Vector2 p);

  static void RegisterTemplates();

 private:
  struct State {
    eng::Handle<Item> fbag;  // the foliage bag of steps 9 to 11
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  void Say(const std::string& key);
  void SetLayout(int n);
  void Append(const std::vector<SceneEntity>& entries);
  void PlasticFloor();
};
