#pragma once
// The basic course, the first course of the facility and the one that opens
// the game: walking, climbing, eating, a tool, an obstacle, stamina and the
// game speed, a cut arm and its bandage, infection, containers, crafting, the
// health panel, a workout and rest. Near its end it writes "didbasiccourse".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "tutorial/TutorialCourse.h"

class Body;
class Item;
class Limb;
namespace eng {
class GameObject;
namespace ui {
class RectTransform;
}  // namespace ui
}  // namespace eng

class BasicCourse : public TutorialCourse {
 public:
  static constexpr const char* kTypeName = "BasicCourse";
  static constexpr int kCourseIndex = 0;
  static constexpr int kWoundLimb = 4;  // the middle segment of the front arm
  static constexpr const char* kDoneKey = "didbasiccourse";

  eng::Routine Sequence() override;
  std::string LocaleName() const override { return "basicscourse"; }

  // Sets the item's condition to 1 every frame until stopped.
  eng::Routine ForceItemAlive(eng::Handle<Item> item);
  // Keeps up to three dry foliage items handed out to the player.
  eng::Routine GiveFoliage();

 private:
  // What the routine and its wait conditions share.
  // Wait conditions capture only a pointer to it: the routine's lambdas stay
  // trivially copyable.
  struct State {
    Body* body = nullptr;
    Limb* limb = nullptr;  // the wound limb
    eng::Handle<Item> item;
    eng::RoutineHandle pinning;
    eng::RoutineHandle foliage;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();

  eng::Routine FirstChapters();  // steps 1 to 47
  eng::Routine LastChapters();   // steps 48 to 105
  // Step helpers of both halves.
  void Say(const std::string& key);
  static eng::Routine WaitTalk();
  static eng::Routine WaitClaw();
  static eng::Routine WaitQueue();
  static eng::Routine WaitGrabbed();
  static eng::Routine NearClaw(float d);
  static eng::Routine FetchBody();
  static eng::Vector2 BodyPos();
  static Item* HeldItem();
  static void Highlight(bool on, eng::Vector2 pos = {}, eng::Vector2 size = {});
  // The highlight on elements of the interface, following them.
  static void HighlightOn(std::vector<eng::ui::RectTransform*> targets);
  // The rectangles of an element and everything under it.
  static std::vector<eng::ui::RectTransform*> WithChildren(eng::GameObject* go);
  void Pin(Item* item);
  void Unpin();
};
