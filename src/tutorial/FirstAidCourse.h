#pragma once
// The first-aid course: the facility's claw cuts, drains, stops the heart,
// dislocates and breaks, and hands over each treatment in turn; the course
// goes on once the player has treated the injury through the health panel and
// its minigames. Keepers on the course's own object hold off a stroke, keep the
// body conscious through the blood-loss lessons, refill the blood and take the
// pain away; they stop with the course object.
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "tutorial/TutorialCourse.h"

class Body;
class Item;
class Limb;

class FirstAidCourse : public TutorialCourse {
 public:
  static constexpr const char* kTypeName = "FirstAidCourse";
  static constexpr int kCourseIndex = 1;
  static constexpr const char* kAedMinigame = "AEDMinigame";
  static constexpr const char* kManualDefibMinigame = "ManualDefibMinigame";

  eng::Routine Sequence() override;
  std::string LocaleName() const override { return "firstaidcourse"; }

  // The keepers, each run on the course's own object.
  eng::Routine PreventStroke();
  eng::Routine ForceConsciousness();
  eng::Routine Repressurize();
  eng::Routine RemovePain();

  // The fibrillation readout of the defibrillator lesson: pingpong(t, 100) × 0.95.
  static float ReadoutFibrillation(float remainingSeconds);
  // The readout's text: the value rounded half to even, then "%".
  static std::string ReadoutText(float value);
  // Whether the defibrillator lessons can be played: both minigames can be opened.
  static bool DefibrillatorsAvailable();

 private:
  // What the routine and its wait conditions share; the conditions capture
  // only a pointer to it, so that they stay trivially copyable.
  struct State {
    eng::RoutineHandle consciousness;
    eng::Handle<Item> syringe;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();

  eng::Routine HealthPanelTour();     // steps 1 to 19
  eng::Routine BleedingLessons();     // steps 20 to 34
  eng::Routine DefibrillatorLessons();  // steps 35 to 51
  eng::Routine HeartAndChestLessons();  // steps 52 to 72
  eng::Routine LastLessons();         // steps 73 to 104
  void Say(const std::string& key);
  // The claw's knife strike at a limb: its position, a little past it, the gore sound.
  void Cut();
  // The body thrown to the left, limp and shocked.
  void Throw(bool limp);
};
