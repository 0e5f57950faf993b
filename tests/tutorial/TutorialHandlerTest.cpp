// The facility and the course contract in the real game scene: the claw's
// queue, dispenser and routines, the carousel, completions, the escape check
// and the keep-alive floors.
#include <gtest/gtest.h>

#include "additions/SteamManager.h"
#include "body/Limb.h"
#include "engine/core/Log.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Item.h"
#include "tutorial/BasicCourse.h"
#include "tutorial/EscapeCourse.h"
#include "tutorial/TutorialCourse.h"
#include "tutorial/TutorialFacility.h"
#include "TutorialFixture.h"
#include "creatures/BarbedFence.h"
#include "creatures/GrabberPlant.h"
#include "creatures/HazardTemplates.h"
#include "creatures/IKHandle.h"
#include "creatures/TurretScript.h"
#include "engine/core/Templates.h"

namespace tuttest {
namespace {

eng::Routine RunTo(eng::Routine r, bool* done) {
  co_await std::move(r);
  *done = true;
}

TEST_F(TutorialTest, TheMenusHandOverStartsTheBasicCourseAndTheFacilityStandsReady) {
  Boot(BasicCourse::kCourseIndex);
  ASSERT_TRUE(Ready());
  EXPECT_EQ(WorldGeneration::world->biomeOverride, WorldGeneration::OverrideSceneType::Tutorial);
  ASSERT_NE(tut().activeCourse, nullptr);
  EXPECT_EQ(tut().activeCourse->LocaleName(), "basicscourse");
  EXPECT_FALSE(tut().courseSelectScreen->activeSelf());
  EXPECT_EQ(ZQPrefs::GetInt("ZQSevenTutorialFromModern", -1), -1);  // consumed
  EXPECT_TRUE(body().forceWalk);
  EXPECT_EQ(tut().turrets.size(), 2u);
  // The body stands at the spawn point inside the bounds.
  EXPECT_NEAR(BodyPos().x, 0, 1);
  step(5);
  EXPECT_EQ(tut().courseText->text, "Basic Course");
}

TEST_F(TutorialTest, BlockQueueDispenserAndClawRoutinesFollowTheContract) {
  Boot(-1);
  TutorialHandler& t = tut();
  // The integer form aims at the cell centre; two entries at one cell complete on consecutive frames.
  t.AddBlockQuery(3, 2, 10);
  t.AddBlockQuery(3, 2, 21);
  EXPECT_EQ(t.blockPlaceQueue.front().position, (eng::Vector2{3.5f, 2.5f}));
  ASSERT_TRUE(StepUntil([&] { return t.blockPlaceQueue.size() == 1; }, 300));
  auto* w = WorldGeneration::world;
  EXPECT_EQ(w->GetBlock(eng::Vector2{3.5f, 2.5f}), 10);
  step();
  EXPECT_TRUE(t.blockQueueEmpty());
  EXPECT_EQ(w->GetBlock(eng::Vector2{3.5f, 2.5f}), 21);
  EXPECT_EQ(t.placedBlockHistory.size(), 2u);
  t.ClearAllPlacedBlocks();
  EXPECT_TRUE(t.placedBlockHistory.empty());
  EXPECT_EQ(t.blockPlaceQueue.size(), 2u);
  ASSERT_TRUE(StepUntil([&] { return t.blockQueueEmpty(); }, 300));
  EXPECT_EQ(w->GetBlock(eng::Vector2{3.5f, 2.5f}), 0);
  EXPECT_TRUE(t.ClawAt({3.5f, 2.5f}));
  EXPECT_FLOAT_EQ(t.ClawDistance({6.5f, 6.5f}), 5);

  // GiveItemToBody: dispensed at (10, 27), lowered, carried above the body and let go.
  bool done = false;
  t.StartRoutine(RunTo(TutorialCourse::GiveItemToBody("bandage"), &done));
  ASSERT_TRUE(StepUntil([&] { return t.grabInfo.transform != nullptr; }, 600));
  EXPECT_EQ(t.grabInfo.kind, 1);
  ASSERT_NE(t.lastSpawnedObject, nullptr);
  EXPECT_TRUE(t.objectToCreate.empty());
  // A second dispense while the claw holds the first is created but not grabbed.
  eng::GameObject* first = t.lastSpawnedObject;
  t.objectToCreate = "rag";
  ASSERT_TRUE(StepUntil([&] { return t.objectToCreate.empty(); }, 600));
  EXPECT_NE(t.lastSpawnedObject, first);
  EXPECT_EQ(t.grabInfo.transform, &first->transform());
  ASSERT_TRUE(StepUntil([&] { return done; }, 900));
  EXPECT_EQ(t.grabInfo.transform, nullptr);
  EXPECT_LT(eng::Vector2::Distance(t.handPosCurrent, BodyPos() + eng::Vector2{0, 4}), 1.5f);

  // PourLiquidAt leaves the dispenser and the hold alone.
  done = false;
  t.StartRoutine(RunTo(TutorialCourse::PourLiquidAt(1, {2, 0}), &done));
  ASSERT_TRUE(StepUntil([&] { return done; }, 600));
  EXPECT_TRUE(t.objectToCreate.empty());
  EXPECT_EQ(t.grabInfo.transform, nullptr);
}

TEST_F(TutorialTest, CarouselWrapsLockedCoursesAreRefusedAndFourCompletionsGraduate) {
  Boot(-1);
  TutorialHandler& t = tut();
  ASSERT_TRUE(t.courseSelectScreen->activeSelf());
  t.selectedCourse = 0;
  t.ChangeSelectedCourse(-1);
  EXPECT_EQ(t.selectedCourse, 4);
  t.ChangeSelectedCourse(1);
  EXPECT_EQ(t.selectedCourse, 0);
  // With "deepestlayer" 0 the first-aid course is locked and says why.
  t.ChangeSelectedCourse(1);
  step();
  EXPECT_EQ(t.unlockRequirement->text(), "Reach the second layer to unlock.");
  t.StartSelectedCourse();
  EXPECT_EQ(t.activeCourse, nullptr);
  EXPECT_TRUE(t.courseSelectScreen->activeSelf());
  // A finished course is drawn at a fifth of its alpha.
  ZQPrefs::SetInt("tutcomplete0", 1);
  step(30);
  EXPECT_NEAR(t.courseTexts[0]->color.a, 0.2f * (1 / (std::fabs(0 - t.selectedCourseSmooth) + 1)), 0.02f);
  for (int i : {3, 1}) TutorialHandler::CompleteTut(i);
  EXPECT_FALSE(ZQAchievements::Has("GRADUATE"));
  TutorialHandler::CompleteTut(4);  // the sandbox does not count
  EXPECT_FALSE(ZQAchievements::Has("GRADUATE"));
  TutorialHandler::CompleteTut(2);
  EXPECT_TRUE(ZQAchievements::Has("GRADUATE"));
  // An unknown course type is refused with its log line.
  t.StartCourse("NoSuchCourse");
  EXPECT_EQ(t.activeCourse, nullptr);
  // The basic course starts from the select screen.
  t.selectedCourse = 0;
  t.StartSelectedCourse();
  ASSERT_NE(t.activeCourse, nullptr);
  EXPECT_FALSE(t.courseSelectScreen->activeSelf());
}

TEST_F(TutorialTest, LeavingTheBoundsDuringACourseStartsTheEscapeOnce) {
  Boot(BasicCourse::kCourseIndex);
  TutorialHandler& t = tut();
  ASSERT_NE(t.activeCourse, nullptr);
  eng::GameObject* basic = t.activeCourse->gameObject();
  eng::Handle<eng::GameObject> basicHandle(basic);
  // Out through the dispenser shaft above the room.
  body().transform().SetPosition({10, 26, 0});
  if (body().rb) body().rb->MovePosition({10, 26});
  step(2);
  EXPECT_TRUE(t.escapeSequenceActive);
  ASSERT_NE(t.activeCourse, nullptr);
  EXPECT_EQ(t.activeCourse->LocaleName(), "escapecourse");
  EXPECT_FALSE(t.forcePlayerAlive);
  step(2);
  EXPECT_FALSE(basicHandle);  // the basic course's object is gone with its routines
  // The escape runs to its end: the claw catches the body, knocks it out and the menu loads.
  ASSERT_TRUE(StepUntil([&] { return engine().activeScene() && engine().activeScene()->name() == "PreGen"; }, 60 * 40));
  EXPECT_TRUE(ZQAchievements::Has("LEVELONEBREACH"));
}

TEST_F(TutorialTest, ADestroyedTurretStartsTheEscapeEvenOnTheSelectScreen) {
  Boot(-1);
  TutorialHandler& t = tut();
  ASSERT_FALSE(t.turrets.empty());
  eng::Engine::Destroy(t.turrets[0]->gameObject());
  step(2);
  EXPECT_TRUE(t.escapeSequenceActive);
  ASSERT_NE(t.activeCourse, nullptr);
  EXPECT_EQ(t.activeCourse->LocaleName(), "escapecourse");
}

TEST_F(TutorialTest, TheKeepAliveFloorsHoldTheBodyThroughACutThatWouldKill) {
  Boot(-1);
  TutorialHandler& t = tut();
  Limb* arm = body().limbs[BasicCourse::kWoundLimb];
  ASSERT_NE(arm, nullptr);
  arm->bleedAmount += 400;
  arm->skinHealth -= 90;
  arm->muscleHealth -= 90;
  body().bloodVolume = 5;
  body().brainHealth = 3;
  step();
  EXPECT_GE(body().brainHealth, 96);
  EXPECT_GE(body().bloodPressure, 61);
  step(60 * 20);
  EXPECT_TRUE(body().alive());
  EXPECT_GE(body().brainHealth, 96);
  EXPECT_GE(body().thirst, 60);
  EXPECT_GE(body().hunger, 60);
  EXPECT_GE(body().happiness, -15);
  EXPECT_LE(body().fibrillationProgress, 50);
  // Without the floors nothing lifts the failing values back.
  t.forcePlayerAlive = false;
  body().brainHealth = 3;
  body().bloodPressure = 0;
  step();
  EXPECT_LT(body().brainHealth, 96);
  EXPECT_LT(body().bloodPressure, 61);
}

TEST(TutorialCourseTable, RowsKeepTheirOrderAndKeys) {
  const auto& rows = TutorialHandler::availableCourses();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].key, "basicscourse");
  EXPECT_EQ(rows[1].requiredLayer, 1);
  EXPECT_EQ(rows[4].key, "sandbox");
}

}  // namespace
}  // namespace tuttest

namespace tuttest {
namespace {

TEST_F(TutorialTest, AShotHurtsEachBodyOnceAndThePlayersOwnShotsPassThrough) {
  Boot(-1);
  tut().forcePlayerAlive = false;
  auto pains = [&] {
    float sum = 0;
    for (Limb* l : body().limbs) sum += l ? l->pain : 0;
    return sum;
  };
  auto shrapnelLimbs = [&] {
    int n = 0;
    for (Limb* l : body().limbs) n += l && l->shrapnel > 0;
    return n;
  };
  const eng::Vector2 p = BodyPos();
  FireInfo own;
  own.pos = p + eng::Vector2{-6, 0};
  own.dir = {1, 0};
  own.ignoreBody = true;
  own.doTinnitus = false;
  const float before = pains();
  TurretScript::Shoot(own);
  EXPECT_FLOAT_EQ(pains(), before);
  // A turret's shot at m = 0.35 crosses several limbs but hurts the body once.
  FireInfo shot = own;
  shot.ignoreBody = false;
  shot.playerDamageMultiplier = 0.35f;
  TurretScript::Shoot(shot);
  EXPECT_GT(pains(), before);
  EXPECT_EQ(shrapnelLimbs(), 1);
  for (Limb* l : body().limbs)
    if (l && l->shrapnel > 0) {
      EXPECT_EQ(l->shrapnel, 2);
    }
  EXPECT_TRUE(body().standing);  // no knock-down at or below 0.4
}

}  // namespace
}  // namespace tuttest

namespace tuttest {
namespace {

// The course's highlights frame the interface elements they point at, wherever
// the HUD puts them: the health-panel button, and any set of elements.
TEST_F(TutorialTest, HighlightsFrameTheElementsTheyPointAt) {
  Boot(BasicCourse::kCourseIndex);
  ASSERT_TRUE(Ready());
  PlayerCamera& pc = *PlayerCamera::main;
  ASSERT_NE(pc.woundButton, nullptr);
  ASSERT_GE(pc.speedImages.size(), 3u);
  auto rectOf = [](eng::Component* c) {
    auto* rt = c->gameObject()->GetComponent<eng::ui::RectTransform>();
    rt->Apply();
    return rt->worldRect();
  };
  // The frame surrounds the target with the same small margin on every side.
  auto expectFrames = [&](eng::ui::Image* frame, eng::Rect target) {
    const eng::Rect f = rectOf(frame);
    const float m = target.x - f.x;
    EXPECT_GT(m, 1);
    EXPECT_LT(m, 10);
    EXPECT_NEAR(target.y - f.y, m, 0.5f);
    EXPECT_NEAR(f.xMax() - target.xMax(), m, 0.5f);
    EXPECT_NEAR(f.yMax() - target.yMax(), m, 0.5f);
  };
  tut().showHealthPanelHighlight = true;
  step();
  expectFrames(tut().healthPanelHighlight, rectOf(pc.woundButton));

  std::vector<eng::ui::RectTransform*> icons;
  for (eng::ui::Image* i : pc.speedImages) icons.push_back(i->gameObject()->GetComponent<eng::ui::RectTransform>());
  tut().showUiHighlight = true;
  tut().SetHighlightTargets(icons);
  step();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (eng::ui::Image* i : pc.speedImages) {
    const eng::Rect r = rectOf(i);
    x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.xMax()), y1 = std::max(y1, r.yMax());
  }
  expectFrames(tut().customHighlight, {x0, y0, x1 - x0, y1 - y0});
  // An inactive target is left out; none at all leaves the frame where it was.
  EXPECT_FALSE(TutorialHandler::FrameAround(tut().customHighlight, {nullptr}, 6));
}

// The speaker line and a pinned recipe both belong at the top centre. A long line
// wraps inside its backing, clear of the speed buttons in the top corner, and a
// pinned recipe stands under it, so none covers another.
TEST_F(TutorialTest, ALongSpeakerLineWrapsClearOfTheCornerAndAPinnedRecipeStandsUnderIt) {
  Boot(-1);
  ASSERT_TRUE(Ready());
  PlayerCamera& pc = *PlayerCamera::main;
  ASSERT_NE(pc.pinRecipeText, nullptr);
  ASSERT_FALSE(pc.speedImages.empty());
  const std::string line =
      "Last lesson: a mini laser drill. It takes metals, a good head and patience. I have taught you what I can, "
      "and the rest you will learn down there, where nobody will say it twice.";
  tut().Speak(line);
  ASSERT_TRUE(StepUntil([&] { return tut().speakerUI->text() == line; }, 60 * 20));
  pc.pinnedRecipe = 0;
  step(40);
  ASSERT_FALSE(pc.pinRecipeText->text().empty());
  ASSERT_TRUE(pc.pinRecipeText->gameObject()->activeInHierarchy());
  auto rectOf = [](eng::Component* c) {
    auto* rt = c->gameObject()->GetComponent<eng::ui::RectTransform>();
    rt->Apply();
    return rt->worldRect();
  };
  auto apart = [](eng::Rect a, eng::Rect b) { return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y; };
  // The line took more than one row, its box is as tall as they are and its backing holds it.
  const eng::Rect text = rectOf(tut().speakerUI), back = rectOf(tut().speakerBack);
  const float rows = tut().speakerUI->preferredHeight();
  EXPECT_GT(rows, 1.5f * tut().speakerUI->fontSize);
  EXPECT_FLOAT_EQ(tut().speakerUI->rectTransform()->rect().height, rows);
  EXPECT_TRUE(back.x <= text.x && back.y <= text.y && text.xMax() <= back.xMax() && text.yMax() <= back.yMax());
  const eng::Rect pin = rectOf(pc.pinRecipeText);
  EXPECT_TRUE(apart(pin, text));
  EXPECT_TRUE(apart(pin, back));
  for (eng::ui::Image* icon : pc.speedImages) EXPECT_TRUE(apart(text, rectOf(icon))) << icon->gameObject()->name();
}

}  // namespace
}  // namespace tuttest

namespace tuttest {
namespace {

// The guard turrets in the alcoves face into the room: through a breached side
// wall they see the player and fire, which starts the escape.
TEST_F(TutorialTest, TheGuardTurretsFaceTheRoomAndSeeABodyThroughABreachedWall) {
  Boot(-1);
  ASSERT_EQ(tut().turrets.size(), 2u);
  for (const auto& h : tut().turrets) {
    TurretScript* t = h.get();
    ASSERT_NE(t, nullptr);
    const float x = t->transform().position().x;
    EXPECT_GT(t->Facing().x * -x, 0) << "the turret at x " << x << " faces away from the room";
  }
  TurretScript* left = tut().turrets[0]->transform().position().x < 0 ? tut().turrets[0].get() : tut().turrets[1].get();
  step(30);
  // The wall hides the room, also while the layer was still being built.
  EXPECT_FALSE(left->didBeep);
  EXPECT_FALSE(tut().escapeSequenceActive);
  for (int y = -1; y <= 1; ++y)
    for (int x = -25; x <= -24; ++x) WorldGeneration::world->SetBlock(eng::Vector2{x + 0.5f, y + 0.5f}, 0);
  body().transform().SetPosition({-21.5f, 0.2f, 0});
  if (body().rb) body().rb->MovePosition({-21.5f, 0.2f});
  EXPECT_TRUE(StepUntil([&] { return left->didBeep; }, 120));
}

}  // namespace
}  // namespace tuttest

namespace tuttest {
namespace {

// The obstacle chapter's fence cuts the limbs that walk into it and knocks the
// body down; its rattle plays at most every ten seconds.
TEST_F(TutorialTest, TheBarbedFenceCutsTheLimbsThatEnterIt) {
  Boot(-1);
  tut().forcePlayerAlive = false;
  float skin = 0;
  for (Limb* l : body().limbs) skin += l ? l->skinHealth : 0;
  eng::GameObject* fence = eng::Templates::Instantiate(tutorial_facility::kTutorialFenceTemplate, {BodyPos().x, BodyPos().y, 0}, 0);
  ASSERT_NE(fence, nullptr);
  auto* f = fence->GetComponent<BarbedFence>();
  ASSERT_NE(f, nullptr);
  step(10);
  float after = 0;
  for (Limb* l : body().limbs) after += l ? l->skinHealth : 0;
  EXPECT_LT(after, skin);
  EXPECT_FALSE(body().standing);
  EXPECT_GT(f->soundPlayCooldown, 9);
}

// A grabber plant whose tip comes near a conscious player seizes one of its
// limbs, drags it for up to two seconds and lets go.
TEST_F(TutorialTest, AGrabberPlantSeizesANearbyPlayerAndLetsGoAfterTwoSeconds) {
  Boot(-1);
  HazardTemplates::RegisterAll();  // as the game's start-up does
  eng::GameObject* go = eng::Templates::Instantiate(GrabberPlant::kTemplate, {BodyPos().x, BodyPos().y - 1.5f, 0}, 0);
  ASSERT_NE(go, nullptr);
  auto* plant = go->GetComponent<GrabberPlant>();
  ASSERT_NE(plant, nullptr);
  ASSERT_NE(go->GetComponent<IKHandle>(), nullptr);
  EXPECT_TRUE(StepUntil([&] { return plant->grabBody != nullptr; }, 30));
  EXPECT_FALSE(body().standing);
  EXPECT_GE(body().shock, 20);
  EXPECT_TRUE(StepUntil([&] { return plant->grabBody == nullptr; }, 60 * 3));
  EXPECT_LE(plant->tipPos.magnitude(), go->GetComponent<IKHandle>()->maxLength() + 1e-3f);
  EXPECT_GE(plant->tipPos.y, 0);
}

}  // namespace
}  // namespace tuttest
