#pragma once
// The controller of the end lab on the last layer: the scientist's greeting,
// the body's needs kept at their floors, and the ways out: walking out to the
// biopod, or, once the scientist is shot, the escape (alarm, lights, the
// countdown with its guards, the cargo's removal on the surgical device, the
// door to break through). Points are relative to the lab's own origin.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/sprite/Sprite.h"

class CargoMinigame;
class CosmeticDoor;
class GuardSpawner;
class Talker;
class WaterContainerItem;
namespace eng {
class GameObject;
class Light2D;
class SpriteRenderer;
}  // namespace eng

class EndLabScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/EndLabController";
  static constexpr const char* kScientistTag = "Scientist";
  static constexpr int kLateLineFirst = 10, kLateLineEnd = 14;
  static constexpr float kLateLineInterval = 14;
  // The lab's places, from its origin (they agree with the lab's tile map).
  static constexpr float kEntryX = 70;
  static constexpr eng::Vector2 kExitPoint{5, 1.5f};
  static constexpr eng::Vector2 kEscapeDoor{87, 1.5f};
  static constexpr float kEscapePastDoor = 6;  // the corridor beyond the door, where a runner stops
  static constexpr eng::Vector2 kSurgeryArrival{102, 1.2f};
  static constexpr float kWalkX = 140, kDoorX = 150, kOutY = 2.5f, kOutMaxX = 170;
  static EndLabScript* instance;

  eng::Handle<eng::GameObject> turret;  // the ceiling turret switched on during the escape
  eng::Handle<eng::SpriteRenderer> scientist;
  eng::Handle<Talker> scientistTalker;
  std::vector<eng::SpritePtr> scientistSprites;
  int scientistAnimType = 0;
  eng::RoutineHandle scientistCoroutine{}, escapeCoroutine{};
  bool doingEscape = false;
  float timeSinceEscape = 0;
  std::vector<eng::Handle<eng::Light2D>> lights;  // a lamp may be shot out
  eng::Handle<Talker> announcer;
  std::string announcerUi, thoughtUi;  // drawn by the lab's screen texts
  eng::Color thoughtColor{1, 0, 0, 0.25f};
  eng::Color timerColor{1, 0, 0, 0};
  bool timerShown = false;
  std::string timerUi;
  int lightIndex = 0;
  eng::Handle<GuardSpawner> endGuardSpawner;
  eng::Handle<WaterContainerItem> injector;
  bool doTimer = false;
  float timeLeft = 60.75f;
  eng::Handle<eng::GameObject> surgicalDevice;  // the lab's objects can be destroyed
  bool canStartSurgery = false;
  eng::Handle<eng::GameObject> removedHeart;
  eng::Handle<eng::GameObject> exitDoor;  // held by its joint until the player runs into it
  bool doorJointIntact = true;
  eng::Handle<CosmeticDoor> surgeryDoor;
  eng::AnimationCurve timerTransparency;
  eng::Vector2 exitPoint{};
  bool scientistShot = false;
  int lateLine = kLateLineFirst;  // the next late line of the cutscene

  // World position of a point given from the lab's origin.
  eng::Vector2 At(eng::Vector2 local) const;
  void BeginEscapeSequence();
  void SetLightsColor(eng::Color c);
  // The exit door falls out of its frame (once), onto the layer of things that
  // meet only the blocks.
  static constexpr const char* kFallenDoorLayer = "Decoration";
  void KnockOutExitDoor();
  void ForceBaseStats();

  static void RegisterTemplates();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  eng::Routine ScientistCutscene();
  eng::Routine EscapeSequence();
  void SayPlayer(const std::string& key);
  void SayOther(Talker* t, const std::string& text);
  void StartEnding(eng::Routine r);
};
