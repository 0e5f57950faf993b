/*
 * Runs the tutorial as a per-frame state machine. Courses steer it by setting shared fields (the
 * claw target handPos, the block queue, objectToCreate, the highlight flags), and Update then acts
 * on these. MoveClaw brings handPosCurrent towards handPos, and block placement and dispensing
 * take effect only once the claw has arrived, so every such request takes travel time. FixedUpdate
 * carries whatever grabInfo holds along with the claw. One course runs at a time: the start calls
 * do nothing while activeCourse is set, so EndCourse must come before a new start, as
 * CheckForEscape does.
 */
#include "tutorial/TutorialHandler.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "creatures/IKHandle.h"
#include "creatures/Talker.h"
#include "creatures/TurretScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Item.h"
#include "items/Wearable.h"
#include "player/DeathScreen.h"
#include "player/PlayerCamera.h"
#include "tutorial/EscapeCourse.h"
#include "tutorial/TutorialCourse.h"
#include "tutorial/ZQSevenProgress.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

TutorialHandler* TutorialHandler::main = nullptr;

namespace {
// Room between a highlight's frame and the element it frames.
constexpr float kHighlightMargin = 6;

// The map is a function-local static, so it is built on first use and registrations can arrive in
// any order.
std::map<std::string, TutorialHandler::CourseFactory>& CourseTypes() {
  static std::map<std::string, TutorialHandler::CourseFactory> types;
  return types;
}

// The constant exists so that its initializer runs at program start and hooks the reset that
// clears the static main pointer.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("TutorialHandler", [] { TutorialHandler::main = nullptr; });
  return true;
}();

eng::Vector2 Pos2(const eng::Transform& t) {
  const eng::Vector3 p = t.position();
  return {p.x, p.y};
}

float MoveTowards(float cur, float target, float step) { return eng::mathf::MoveTowards(cur, target, step); }
}  // namespace

// A row's position is also the number in the saved "tutcomplete" keys, so reordering rows would
// hand a player's saved completions to other courses. CompleteTut counts rows 0 to 3, which leaves
// the sandbox in row 4 out of the achievement.
const std::vector<TutorialCourseEntry>& TutorialHandler::availableCourses() {
  static const std::vector<TutorialCourseEntry> c = {
      {"basicscourse", 0, "BasicCourse"},
      {"firstaidcourse", 1, "FirstAidCourse"},
      {"craftingcourse", 2, "CraftingCourse"},
      {"movementcourse", 2, "MovementCourse"},
      {"sandbox", 0, "SandboxCourse"},
  };
  return c;
}

// Registering a name again replaces its earlier factory.
void TutorialHandler::RegisterCourseType(const std::string& name, CourseFactory make) {
  CourseTypes()[name] = std::move(make);
}

bool TutorialHandler::CourseTypeKnown(const std::string& name) { return CourseTypes().count(name) > 0; }

Body* TutorialHandler::body() const { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

// With no speaker the answer is true, so waiting for the end of a line cannot stall.
bool TutorialHandler::finishedTalking() const { return !speakerTalker || speakerTalker->FinishedTalking(); }

// An index outside the table counts as locked. The sandbox is exempt from the character type check
// but not from the layer check, which it passes at a saved depth of 0.
bool TutorialHandler::CourseLocked(int index) const {
  const auto& rows = availableCourses();
  if (index < 0 || index >= static_cast<int>(rows.size())) return true;
  const auto& row = rows[size_t(index)];
  if (ZQPrefs::GetInt("deepestlayer") < row.requiredLayer) return true;
  Body* b = body();
  return b && b->charType != 0 && row.key != "sandbox";
}

void TutorialHandler::Speak(const std::string& text) {
  if (speakerTalker) speakerTalker->Talk(text, nullptr, false, false);
}

// Looks the course up by its registered name. An unknown name is logged and leaves no course
// active.
void TutorialHandler::StartCourse(const std::string& type) {
  if (activeCourse) return;
  auto it = CourseTypes().find(type);
  if (it == CourseTypes().end()) {
    eng::Log::Error("Invalid tutorial course type: " + type);
    return;
  }
  StartCourseObject(type, it->second);
}

// Shared end of both StartCourse forms. The factory attaches the course component to a new object
// named after the type, and the course's Sequence then runs as a routine of this handler, not of
// the course.
void TutorialHandler::StartCourseObject(const std::string& name, const CourseFactory& make) {
  if (activeCourse) return;
  eng::GameObject* go = eng::GameObject::Create(name);
  activeCourse = make(go);
  // A factory that yields no course must not leave its empty object behind; activeCourse stays
  // null, so another start can still succeed.
  if (!activeCourse) {
    eng::Engine::Destroy(go);
    return;
  }
  eng::Log::Info("[Tutorial] course " + name + " started");
  sequenceCoroutine = StartRoutine(activeCourse->Sequence());
}

// The course's own routines and the handler's sequence routine are stopped separately, because
// they belong to different components. Both stop before the object is destroyed, so neither goes
// on using a course that is gone.
void TutorialHandler::EndCourse() {
  if (!activeCourse) return;
  activeCourse->StopAllRoutines();
  StopRoutine(sequenceCoroutine);
  sequenceCoroutine = {};
  eng::Engine::Destroy(activeCourse->gameObject());
  activeCourse = nullptr;
}

void TutorialHandler::CompleteTut(int index) {
  ZQPrefs::SetInt("tutcomplete" + std::to_string(index), 1);
  ZQSevenTutorialRuntime::CourseFinished(index);
  // The achievement needs all four of the first rows. The first one without a saved completion
  // ends the check.
  for (int i = 0; i < 4; ++i)
    if (ZQPrefs::GetInt("tutcomplete" + std::to_string(i)) == 0) return;
  SteamManager::TryUnlockAchievement("GRADUATE", true);
}

// Ignored while something is already held, so Ungrab has to come first. The kind tests run in
// order and the last match wins: an object with both Item and BuildingEntity is carried as kind 2.
void TutorialHandler::Grab(eng::Transform* t) {
  if (grabInfo.transform || !t) return;
  grabInfo.transform = t;
  eng::GameObject* go = t->gameObject();
  grabInfo.owner = go;
  Body* b = body();
  if (b && t == &b->transform()) grabInfo.kind = 0;
  if (go && go->GetComponent<Item>()) grabInfo.kind = 1;
  if (go && go->GetComponent<BuildingEntity>()) grabInfo.kind = 2;
}

// Releases the held object at handPos, the claw's target, rather than at handPosCurrent, where the
// claw is drawn.
void TutorialHandler::Ungrab() {
  if (eng::Transform* t = grabInfo.transform) {
    Body* b = body();
    eng::GameObject* go = t->gameObject();
    if (grabInfo.kind == 1) {
      Item* item = go ? go->GetComponent<Item>() : nullptr;
      const bool held = b && item && b->HoldingItem(item);
      const bool worn = b && item && go->GetComponent<Wearable>() && b->HasWearable(item);
      // An item that the player has meanwhile taken in hand or put on stays where it is; moving it
      // would pull it off the body.
      if (!held && !worn) t->SetPosition({handPos.x, handPos.y, t->position().z});
    } else if (grabInfo.kind >= 2) {
      t->SetPosition({handPos.x, handPos.y, t->position().z});
    }
    grabInfo.transform = nullptr;
    grabInfo.owner = {};
  }
  // Undoes what FixedUpdate does to a carried body: the shock that it keeps raising is cleared and
  // the body is told to stand.
  if (grabInfo.kind == 0) {
    if (Body* b = body()) {
      b->shock = 0;
      b->Stand(false);
    }
  }
}

// Queues a removal (type 0) for each recorded block, so the blocks vanish one by one as the claw
// reaches them, while block damage is cleared at once. The history can be emptied here because
// removals are not recorded in it.
void TutorialHandler::ClearAllPlacedBlocks() {
  for (const eng::Vector2& p : placedBlockHistory) AddBlockQuery(p, 0);
  placedBlockHistory.clear();
  if (WorldGeneration::world) WorldGeneration::world->ClearBlockDamages();
}

// Holds only while no highlight targets are set; with targets, UpdateHighlights moves and resizes
// the shown frame every frame.
void TutorialHandler::SetHighlightPosition(eng::Vector2 pos) {
  if (customHighlight)
    if (auto* rt = customHighlight->gameObject()->GetComponent<eng::ui::RectTransform>()) rt->SetAnchoredPosition(pos);
}

void TutorialHandler::SetHighlightSize(float width, float height) {
  if (customHighlight)
    if (auto* rt = customHighlight->gameObject()->GetComponent<eng::ui::RectTransform>())
      rt->SetSizeDelta({width, height});
}

void TutorialHandler::SetHighlightAnchor(float min1, float min2, float max1, float max2) {
  if (customHighlight)
    if (auto* rt = customHighlight->gameObject()->GetComponent<eng::ui::RectTransform>())
      rt->SetAnchors({min1, min2}, {max1, max2});
}

// Elements are kept as handles, so one destroyed later reads as null and FrameAround skips it.
void TutorialHandler::SetHighlightTargets(std::vector<eng::ui::RectTransform*> targets) {
  highlightTargets_.clear();
  for (eng::ui::RectTransform* t : targets)
    if (t) highlightTargets_.emplace_back(t);
}

// Builds the union of the targets' world rectangles, converts it to the parent's space and sizes
// the frame around it. Null and inactive targets are skipped; if none remain, the frame is left
// untouched.
bool TutorialHandler::FrameAround(eng::ui::Image* frame, const std::vector<eng::ui::RectTransform*>& targets,
                                  float margin) {
  auto* rt = frame ? frame->gameObject()->GetComponent<eng::ui::RectTransform>() : nullptr;
  eng::ui::RectTransform* parent = rt ? rt->parentRect() : nullptr;
  if (!parent) return false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (eng::ui::RectTransform* t : targets) {
    if (!t || !t->gameObject()->activeInHierarchy()) continue;
    // Brings the element's layout up to date before its rectangle is read.
    t->Apply();
    const eng::Rect r = t->worldRect();
    // The first active target sets the bounds directly; merging it with the zero start values
    // would stretch the union to the world origin.
    x0 = any ? std::min(x0, r.x) : r.x;
    y0 = any ? std::min(y0, r.y) : r.y;
    x1 = any ? std::max(x1, r.xMax()) : r.xMax();
    y1 = any ? std::max(y1, r.yMax()) : r.yMax();
    any = true;
  }
  if (!any) return false;
  // Into the frame's parent space, then relative to a centred anchor.
  const eng::Vector2 a = parent->WorldToLocal({x0, y0}), b = parent->WorldToLocal({x1, y1});
  const eng::Rect pr = parent->rect();
  // The corners are sorted again because the conversion to local space may swap which one is
  // lower.
  const eng::Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  // Anchored positions count from the parent's centre. With a parent rect from -960 to 960 and a
  // union from 100 to 200, x becomes 150 - 0 = 150, and a margin of 6 gives a width of 100 + 12 =
  // 112.
  rt->SetAnchoredPosition({(lo.x + hi.x) * 0.5f - (pr.x + pr.width * 0.5f), (lo.y + hi.y) * 0.5f - (pr.y + pr.height * 0.5f)});
  rt->SetSizeDelta({hi.x - lo.x + 2 * margin, hi.y - lo.y + 2 * margin});
  return true;
}

void TutorialHandler::ChangeSelectedCourse(int change) {
  if (PlayerCamera::main) PlayerCamera::main->PlayUISound(PlayerCamera::UISoundType::MiniClick, 1);
  const int n = static_cast<int>(availableCourses().size());
  // Wraps at both ends: with five rows, 4 + 1 goes to 0 and 0 - 1 goes to 4. A larger step past an
  // end also lands on the opposite end row, not a remainder.
  selectedCourse += change;
  if (selectedCourse < 0) selectedCourse = n - 1;
  else if (selectedCourse >= n) selectedCourse = 0;
}

void TutorialHandler::StartSelectedCourse() {
  const auto& rows = availableCourses();
  const bool known = selectedCourse >= 0 && selectedCourse < static_cast<int>(rows.size()) &&
                     CourseTypeKnown(rows[size_t(selectedCourse)].type);
  // A course whose class is not registered is refused like a locked one.
  if (CourseLocked(selectedCourse) || !known) {
    if (PlayerCamera::main) PlayerCamera::main->PlayUISound(PlayerCamera::UISoundType::Deny, 1);
    return;
  }
  // Past the refusal above the index is known to be in range, so the row lookup below is valid.
  if (PlayerCamera::main) PlayerCamera::main->PlayUISound(PlayerCamera::UISoundType::Click, 1);
  StartCourse(rows[size_t(selectedCourse)].type);
  if (courseSelectScreen) courseSelectScreen->SetActive(false);
}

void TutorialHandler::Awake() {
  main = this;
  armSpeedMultiplier = 1;
  forcePlayerAlive = true;
  checkForEscape = true;
  tutorialMusic = {eng::AudioClip::Load(kStrikeSong), eng::AudioClip::Load(kFirstAidSong)};
}

void TutorialHandler::Start() {
  if (Body* b = body()) b->forceWalk = true;
  handPos = {4, 0};
  blockPlaceQueue.clear();
  placedBlockHistory.clear();
  tutorialBounds = eng::Rect{-23, -4.5f, 46, 28};
}

// Clears main only if it still points here, so a handler that has since taken over is not unset.
void TutorialHandler::OnDestroy() {
  if (main == this) main = nullptr;
}

void TutorialHandler::HandleCourseSelect() {
  if (!courseSelectScreen || !courseSelectScreen->activeSelf()) return;
  const int pause = KeyBinds::GetBind("pause");
  if (pause != 0 && ZQInput::GetKeyDown(pause)) {
    DeathScreen::LeaveRun();
    return;
  }
  const int n = static_cast<int>(availableCourses().size());
  // A course requested through the preferences starts without a click. The key is deleted first so
  // the request works once, and the saved index is clamped to the table. If the start is refused,
  // the screen stays up with that course selected.
  if (ZQPrefs::GetInt("ZQSevenTutorialFromModern") == 1) {
    ZQPrefs::DeleteKey("ZQSevenTutorialFromModern");
    selectedCourse = std::clamp(ZQPrefs::GetInt("ZQSevenTutorialCourse"), 0, n - 1);
    selectedCourseSmooth = static_cast<float>(selectedCourse);
    StartSelectedCourse();
    if (!courseSelectScreen->activeSelf()) return;
  }
  // The clamp keeps a long frame from overshooting the selected row; at 60 frames per second the
  // list covers about 13% of the remaining distance each frame.
  const float k = std::clamp(eng::Time::deltaTime() * 8, 0.0f, 1.0f);
  selectedCourseSmooth += (static_cast<float>(selectedCourse) - selectedCourseSmooth) * k;
  Body* b = body();
  for (int i = 0; i < static_cast<int>(courseTexts.size()) && i < n; ++i) {
    eng::ui::Text* t = courseTexts[size_t(i)];
    if (!t) continue;
    // Lays the names out as a carousel around the smoothed selection. The selected name sits at 0
    // with scale 1, its neighbour at 450 with scale 1/2, and the next at 900 with scale 1/3.
    const float d = (static_cast<float>(i) - selectedCourseSmooth) * 450;
    const float s = 1 / (std::fabs(d) / 450 + 1);
    if (auto* rt = t->gameObject()->GetComponent<eng::ui::RectTransform>()) {
      rt->SetAnchoredPosition({d, 0});
      t->transform().SetLocalScale({s, s, 1});
    }
    // Locked courses turn red by losing green and blue; finished ones fade to a fifth of their
    // opacity, which otherwise equals the scale.
    const float g = CourseLocked(i) ? 0.0f : 1.0f;
    float a = s;
    if (ZQPrefs::GetInt("tutcomplete" + std::to_string(i)) >= 1) a *= 0.2f;
    t->color = {1, g, g, a};
  }
  if (unlockRequirement && selectedCourse >= 0 && selectedCourse < n) {
    const auto& row = availableCourses()[size_t(selectedCourse)];
    // Starts empty so that an unlocked course clears the old message. When both locks apply, the
    // character type message replaces the layer one.
    std::string text;
    if (ZQPrefs::GetInt("deepestlayer") < row.requiredLayer) text = Locale::GetOther(row.key + "unlock");
    if (b && b->charType != 0 && row.key != "sandbox") text = Locale::GetOther("tutorialspecieslock");
    unlockRequirement->SetText(text);
  }
}

void TutorialHandler::UpdateHighlights() {
  const float t = eng::Time::unscaledTime() * 3;
  // Triangle wave from 0 to 1 and back every two units of t, about two thirds of a second.
  // Unscaled time keeps the highlight pulsing when game time is slowed or stopped.
  const float p = std::clamp(1 - std::fabs(std::fmod(t, 2.0f) - 1), 0.0f, 1.0f);
  const bool panelOpen = PlayerCamera::main && PlayerCamera::main->woundView &&
                         PlayerCamera::main->woundView->activeSelf();
  if (healthPanelHighlight) {
    // Lit whenever the panel's state differs from the wanted one, so it also prompts the player to
    // close a panel that should be shut.
    const bool on = (!panelOpen && showHealthPanelHighlight) || (panelOpen && !showHealthPanelHighlight);
    healthPanelHighlight->color = on ? eng::Color{1, 1, 1, p} : eng::Color{0, 0, 0, 0};
    // On the HUD's health-panel button, wherever the HUD puts it.
    if (on && PlayerCamera::main && PlayerCamera::main->woundButton)
      FrameAround(healthPanelHighlight, {PlayerCamera::main->woundButton->gameObject()->GetComponent<eng::ui::RectTransform>()},
                  kHighlightMargin);
  }
  if (customHighlight) {
    customHighlight->color = showUiHighlight ? eng::Color{1, 1, 1, p} : eng::Color{0, 0, 0, 0};
    if (showUiHighlight && !highlightTargets_.empty()) {
      std::vector<eng::ui::RectTransform*> targets;
      for (const auto& h : highlightTargets_) targets.push_back(h.get());
      FrameAround(customHighlight, targets, kHighlightMargin);
    }
  }
}

// Triggers when a turret is gone or fired within the last five seconds, or when the player leaves
// the bounds during a course. Turrets count even with no course running.
void TutorialHandler::CheckForEscape() {
  if (escapeSequenceActive || !checkForEscape) return;
  bool escape = false;
  for (const auto& h : turrets) {
    TurretScript* t = h.get();
    if (!t || t->timeSinceFired() < 5) {
      escape = true;
      break;
    }
  }
  if (!escape && activeCourse) {
    if (Body* b = body()) {
      const eng::Vector2 p = Pos2(b->transform());
      const eng::Rect& r = tutorialBounds;
      // Lower edges are inside and upper edges outside: with the bounds set in Start, x from -23
      // up to but not including 23 is allowed.
      escape = !(p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height);
    }
  }
  if (!escape) return;
  eng::Log::Info("[Tutorial] escape attempt");
  // Set before the course switch so that later frames do not start the escape course again.
  escapeSequenceActive = true;
  EndCourse();
  StartCourse<EscapeCourse>();
}

// Runs every frame at the end of Update and only pulls values back to a limit, so courses can
// still change them within the permitted range. Fibrillation is capped from above, the others from
// below.
void TutorialHandler::PreventFromDying() {
  if (!forcePlayerAlive) return;
  Body* b = body();
  if (!b) return;
  b->thirst = std::max(b->thirst, 60.0f);
  b->hunger = std::max(b->hunger, 60.0f);
  b->bloodPressure = std::max(b->bloodPressure, 61.0f);
  b->fibrillationProgress = std::min(b->fibrillationProgress, 50.0f);
  b->brainHealth = std::max(b->brainHealth, 96.0f);
  b->happiness = std::max(b->happiness, -15.0f);
}

// Moves the claw in a straight line at constant speed, halved while it carries the body. At
// multiplier 1 and a 0.02 s frame, a step is 20 * 0.02 = 0.4 units.
void TutorialHandler::MoveClaw() {
  const float dt = eng::Time::deltaTime();
  float speed = armSpeedMultiplier * kClawSpeed;
  if (grabInfo.transform && grabInfo.kind == 0) speed *= 0.5f;
  const eng::Vector2 d = handPos - handPosCurrent;
  const float step = speed * dt;
  // Snaps to the target once it is within one step. ClawAt tolerates only about 0.00001 units, so
  // without the snap the claw would keep overshooting and never count as arrived.
  handPosCurrent = d.magnitude() <= step ? handPos : handPosCurrent + d.normalized() * step;
  if (clawArm) clawArm->targetPos = handPosCurrent;
  if (clawArmSound && clawArm) {
    // The sound sits halfway along the arm; it fades in while the claw moves and out at rest, a
    // full fade taking a quarter of a second.
    const eng::Vector2 mid = (handPosCurrent + clawArm->rootPos) * 0.5f;
    clawArmSound->transform().SetPosition({mid.x, mid.y, clawArmSound->transform().position().z});
    const bool at = ClawAtTarget();
    clawArmSound->volume = MoveTowards(clawArmSound->volume, at ? 0.0f : 1.0f, 4 * dt);
    clawArmSound->pitch = MoveTowards(clawArmSound->pitch, at ? 0.7f : 1.0f, 2.5f * dt);
  }
}

void TutorialHandler::Update() {
  // The handle tells when the held object has been destroyed; the raw transform must be dropped
  // before anything below uses it.
  if (grabInfo.transform && !grabInfo.owner) grabInfo.transform = nullptr;
  WorldGeneration* w = WorldGeneration::world;
  if (w && w->generatingWorld) return;
  if (!w || !w->worldExists()) eng::Engine::Destroy(gameObject());

  HandleCourseSelect();
  UpdateHighlights();
  CheckForEscape();
  if (activeCourse && courseText) courseText->text = Locale::GetOther(activeCourse->LocaleName());
  MoveClaw();
  if (speakerTalker && speakerUI) {
    const std::string shown = speakerTalker->visibleText();
    // An empty visible text is ignored, so the last line stays in the label.
    if (!shown.empty() && shown != speakerUI->text()) {
      speakerUI->SetText(shown);
      if (speakerBack) {  // measured only when the line changes
        speakerBack->gameObject()->SetActive(true);
        speakerLineHeight = std::min(kSpeakerLineBox, speakerUI->preferredHeight());
        speakerUI->rectTransform()->SetSizeDelta({kSpeakerLineWidth, speakerLineHeight});
        if (auto* rt = speakerBack->GetComponent<eng::ui::RectTransform>())
          rt->SetSizeDelta({std::min(kSpeakerLineWidth, speakerUI->preferredWidth()) + 48, speakerLineHeight + 16});
      }
    }
    // Both take the top centre: a pinned recipe steps down under the shown line's backing.
    if (PlayerCamera::main && speakerBack && speakerBack->gameObject()->activeSelf())
      PlayerCamera::main->SetPinnedRecipeTop(kSpeakerLineTop + speakerLineHeight + 16);
  }

  // Handles at most one queued block per frame, in order. While entries remain, the claw target is
  // overwritten here every frame, so a handPos set elsewhere does not last.
  if (!blockPlaceQueue.empty()) {
    const BlockPlaceQuery q = blockPlaceQueue.front();
    handPos = q.position;
    if (ClawAt(q.position)) {
      if (w) w->SetBlock(w->WorldToBlockPos(handPosCurrent), q.blockType);
      if (q.blockType != 0) {
        // Only placements enter the history, which ClearAllPlacedBlocks later turns into removals.
        placedBlockHistory.push_back(handPosCurrent);
        Sound::Play("tutorialblockplace", handPos, false, true, nullptr, 1, 1);
      } else {
        Sound::Play("tutorialblockremove", handPos, false, true, nullptr, 1, 1);
      }
      blockPlaceQueue.erase(blockPlaceQueue.begin());
    }
  }

  // Runs after the block queue and so has the last word on handPos: while an object is waiting to
  // be dispensed, the claw goes to the dispenser first and queued blocks wait.
  if (!objectToCreate.empty()) {
    handPos = kDispenser;
    if (ClawAt(kDispenser)) {
      eng::GameObject* go = Utils::Create(objectToCreate, kDispenser.x, kDispenser.y, 0);
      // Cleared even if creation returned nothing, so a failing template is not retried every
      // frame.
      objectToCreate.clear();
      Sound::Play("tutorialdispense", handPosCurrent, false, true, nullptr, 1, 1);
      if (go) {
        // Has no effect if the claw already holds something; the new object then stays at the
        // dispenser but is still recorded as the last spawned.
        Grab(&go->transform());
        if (go->GetComponent<Item>())
          if (auto* rb = go->GetComponent<eng::Rigidbody2D>())
            rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
        lastSpawnedObject = go;
      }
    }
  }

  if (clawHead) {
    // First match wins: holding something beats the knife override, which beats the look for
    // pending blocks.
    std::shared_ptr<eng::Sprite> look = grabInfo.transform ? clawArmClosed
                                        : armKnifeSpriteOverride ? clawArmKnife
                                        : blockQueueEmpty()      ? clawArmOpen
                                                                 : clawArmPlace;
    if (look) clawHead->sprite = look;
    clawHead->transform().SetPosition({handPosCurrent.x, handPosCurrent.y, clawHead->transform().position().z});
  }
  PreventFromDying();
}

// Carrying happens in the physics step because bodies and items are moved through their
// rigidbodies. The destroyed-object check is repeated since the object may have gone after the
// last Update.
void TutorialHandler::FixedUpdate() {
  if (grabInfo.transform && !grabInfo.owner) grabInfo.transform = nullptr;
  eng::Transform* t = grabInfo.transform;
  if (!t) return;
  switch (grabInfo.kind) {
    case 0:
      if (Body* b = body()) {
        // Shock and ragdoll are applied again on every step, so the body stays limp while held.
        // Only limb 2 is moved to the claw.
        b->shock = 30;
        b->Ragdoll();
        if (Limb* l = b->limbs[2])
          if (l->rb) l->rb->MovePosition(handPosCurrent);
      }
      break;
    case 1:
      if (auto* rb = t->gameObject() ? t->gameObject()->GetComponent<eng::Rigidbody2D>() : nullptr) {
        rb->MovePosition(handPosCurrent);
        // Clearing both velocities keeps the item from building up speed while carried, which it
        // would otherwise keep on release.
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
      } else {
        t->SetPosition({handPosCurrent.x, handPosCurrent.y, t->position().z});
      }
      break;
    default: t->SetPosition({handPosCurrent.x, handPosCurrent.y, 0}); break;
  }
}
