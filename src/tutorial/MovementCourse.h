#pragma once
// The movement course: an obstacle course built below the facility. The player
// climbs up, comes down to the bottom without a hard fall, follows a route of
// ladders, fetches a mini barrel and carries it down between x = 1 and 18,
// and runs a last route to the right. A hard fall or a wrong way down puts the
// body back at the last checkpoint, fully healed.
#include <memory>

#include "engine/core/Handle.h"
#include "tutorial/TutorialCourse.h"

class Item;

class MovementCourse : public TutorialCourse {
 public:
  static constexpr const char* kTypeName = "MovementCourse";
  static constexpr int kCourseIndex = 3;
  static constexpr const char* kAreaTemplate = "Special/MovementCourseSpawn";
  static constexpr const char* kBarrel = "minibarrel";
  inline static const eng::Vector2 kStart{-64, -106};

  int progress = 0;  // the checkpoint reached: 0 none, 1, 2, 3

  eng::Routine Sequence() override;
  std::string LocaleName() const override { return "movementcourse"; }
  // The checkpoint of `progress`.
  eng::Vector2 Checkpoint() const;
  void ResetPlayer();
  // Restores the body every frame; runs on the course's own object.
  eng::Routine ForceMaxStamina();
  // Stamps the course area and its objects below the facility.
  static void BuildArea();

 private:
  struct State {
    eng::Handle<Item> it;  // the barrel the player carries
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  void Say(const char* key);
  // After a reset the barrel comes back to the body unless it is still held.
  void ReturnBarrel();
  // The arrival below the bottom line was slow enough.
  bool SoftLanding() const;
};
