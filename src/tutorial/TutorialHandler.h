#pragma once
// The tutorial facility's controller: offers the courses on the course select
// screen, runs one course at a time, drives the claw arm, the block queue and
// the item dispenser that the courses command, keeps the player alive, watches
// for an escape attempt and records finished courses.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class Body;
class IKHandle;
class Talker;
class TurretScript;
class TutorialCourse;
class TutorialDoor;
namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
class LineRenderer;
class Sprite;
class SpriteRenderer;
class TextRenderer;
class Transform;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

struct TutorialCourseEntry {
  std::string key;        // locale key of the course name
  int requiredLayer = 0;  // deepest layer ("deepestlayer") needed to unlock it
  std::string type;       // the course class that runs it
};

class TutorialHandler : public eng::Component {
 public:
  // The course table; a row's position is the course index used everywhere.
  static const std::vector<TutorialCourseEntry>& availableCourses();
  static TutorialHandler* main;

  static constexpr const char* kObjectName = "TutorialHandler";
  static constexpr const char* kSpawnName = "TUTORIALSPAWN";
  static constexpr float kClawSpeed = 20;
  inline static const eng::Vector2 kDispenser{10, 27};

  struct BlockPlaceQuery {
    eng::Vector2 position{};
    uint16_t blockType = 0;
  };
  struct GrabInfo {
    eng::Transform* transform = nullptr;
    int kind = 0;  // 0 the body, 1 an item, 2 a world object
    eng::Handle<eng::GameObject> owner;  // the held object, so a destroyed one is let go
  };

  // Course classes by name: how StartCourse(type) makes a course.
  using CourseFactory = std::function<TutorialCourse*(eng::GameObject*)>;
  static void RegisterCourseType(const std::string& name, CourseFactory make);
  static bool CourseTypeKnown(const std::string& name);

  IKHandle* clawArm = nullptr;
  TutorialCourse* activeCourse = nullptr;
  eng::Vector2 handPos{};
  // The speaker line hangs from the screen's top centre (canvas reference units), narrow
  // enough to stay clear of the corners' icons; longer lines wrap downward.
  static constexpr float kSpeakerLineTop = 52, kSpeakerLineWidth = 1200, kSpeakerLineBox = 180;
  eng::ui::Text* speakerUI = nullptr;
  eng::ui::Image* speakerBack = nullptr;  // sized to the shown line
  float speakerLineHeight = 0;            // of the shown line, as wrapped
  eng::TextRenderer* courseText = nullptr;
  Talker* speakerTalker = nullptr;
  eng::Vector2 handPosCurrent{};
  eng::AudioSource* clawArmSound = nullptr;
  eng::SpriteRenderer* clawHead = nullptr;  // the claw's picture at the chain's end
  std::shared_ptr<eng::Sprite> clawArmOpen, clawArmClosed, clawArmPlace, clawArmKnife;
  std::vector<BlockPlaceQuery> blockPlaceQueue;
  std::vector<eng::Vector2> placedBlockHistory;
  bool armKnifeSpriteOverride = false;
  float armSpeedMultiplier = 1;
  std::vector<eng::Handle<TurretScript>> turrets;
  bool escapeSequenceActive = false;
  GrabInfo grabInfo;
  std::string objectToCreate;
  TutorialDoor* doorAnimator = nullptr;
  eng::RoutineHandle sequenceCoroutine;
  eng::GameObject* courseSelectScreen = nullptr;
  std::vector<eng::ui::Text*> courseTexts;
  int selectedCourse = 0;
  float selectedCourseSmooth = 0;
  eng::GameObject* leftButton = nullptr;
  eng::GameObject* rightButton = nullptr;
  eng::ui::Image* healthPanelHighlight = nullptr;
  eng::ui::Image* customHighlight = nullptr;
  bool showHealthPanelHighlight = false;
  bool showUiHighlight = false;
  bool forcePlayerAlive = true;
  eng::GameObject* lastSpawnedObject = nullptr;
  std::vector<std::shared_ptr<eng::AudioClip>> tutorialMusic;  // 0: the basic course's strike, 1: the first-aid cut
  static constexpr const char* kStrikeSong = "Sounds/music/tutorialstrike";
  static constexpr const char* kFirstAidSong = "Sounds/music/tutorialfirstaid";
  eng::Rect tutorialBounds{};
  eng::ui::Text* unlockRequirement = nullptr;
  bool checkForEscape = true;

  // --- Queries -------------------------------------------------------------------
  Body* body() const;
  bool finishedTalking() const;
  bool blockQueueEmpty() const { return blockPlaceQueue.empty(); }
  float ClawDistance(eng::Vector2 pos) const { return eng::Vector2::Distance(handPosCurrent, pos); }
  bool ClawAt(eng::Vector2 pos) const { return (handPosCurrent - pos).sqrMagnitude() < 1e-10f; }
  bool ClawAtTarget() const { return ClawAt(handPos); }
  // Whether the course of a table row may be started now.
  bool CourseLocked(int index) const;

  // --- Commands --------------------------------------------------------------------
  void Speak(const std::string& text);
  void StartCourse(const std::string& type);
  template <class T>
  void StartCourse();
  void EndCourse();
  static void CompleteTut(int index);
  void Grab(eng::Transform* t);
  void Ungrab();
  void AddBlockQuery(eng::Vector2 pos, uint16_t type) { blockPlaceQueue.push_back({pos, type}); }
  void AddBlockQuery(float x, float y, uint16_t type) { AddBlockQuery(eng::Vector2{x, y}, type); }
  void AddBlockQuery(int x, int y, uint16_t type) {
    AddBlockQuery(eng::Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, type);
  }
  void ClearAllPlacedBlocks();
  void SetHighlightPosition(eng::Vector2 pos);
  void SetHighlightPosition(float x, float y) { SetHighlightPosition(eng::Vector2{x, y}); }
  void SetHighlightSize(float width, float height);
  void SetHighlightAnchor(float min1, float min2, float max1, float max2);
  // The custom highlight frames these elements (the union of their rectangles,
  // with a margin) and follows them while shown; none: its own rectangle.
  void SetHighlightTargets(std::vector<eng::ui::RectTransform*> targets);
  // Places `frame` around the union of the active `targets`; false when none is active.
  static bool FrameAround(eng::ui::Image* frame, const std::vector<eng::ui::RectTransform*>& targets, float margin);
  // Controls of the course select screen.
  void ChangeSelectedCourse(int change);
  void StartSelectedCourse();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void HandleCourseSelect();
  void UpdateHighlights();
  void CheckForEscape();
  void PreventFromDying();
  void MoveClaw();
  void StartCourseObject(const std::string& name, const CourseFactory& make);

  std::vector<eng::Handle<eng::ui::RectTransform>> highlightTargets_;
};

template <class T>
void TutorialHandler::StartCourse() {
  StartCourseObject(T::kTypeName, [](eng::GameObject* go) { return static_cast<TutorialCourse*>(go->AddComponent<T>()); });
}
