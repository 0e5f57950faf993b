/*
 * Runs the crafting lessons as one long coroutine: the claw builds a room, the player crafts a
 * given item in it, and the room is erased for the next lesson. Sequence puts a list of entries
 * into scene; BuildScene walks a copy of it, sending blocks to the handler's queue and objects and
 * liquid to placing routines, and EraseScene clears the result. Builds, erasures and the reset
 * button's restarts share the flag sceneBeingBuilt. Each returns at once while it is set, so
 * Sequence waits for it to clear before it calls one of them.
 */
#include "tutorial/CraftingCourse.h"

#include <algorithm>
#include <charconv>

#include "body/Body.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/ZQInput.h"
#include "creatures/HazardKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "items/Item.h"
#include "items/UsableObject.h"
#include "player/PlayerCamera.h"
#include "run/PreGenScene.h"
#include "substances/Recipe.h"
#include "substances/Recipes.h"
#include "substances/WaterContainerItem.h"
#include "tutorial/SettleOnGround.h"
#include "tutorial/TutorialHandler.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/JumpPadScript.h"

namespace {
using eng::Vector2;
using Entry = CraftingCourse::SceneEntity;

constexpr uint16_t kScrap = 3, kRubber = 8, kPlastic = 9, kAlloy = 10, kWood = 11, kSoil = 16, kCopper = 34,
                   kIlmenite = 35;
constexpr int kIntelligence = 2;

TutorialHandler* T() { return TutorialHandler::main; }
Body* B() { return TutorialCourse::body(); }
// This and QueueEmpty are true without a handler, so waits on them pass. Holds is false without a
// body, so a crafting step keeps waiting.
bool Talked() { return !T() || T()->finishedTalking(); }
bool QueueEmpty() { return !T() || T()->blockQueueEmpty(); }
bool Holds(const char* id) { return B() && B()->HoldingItem(id); }

// The block number travels as text in the entry's id, 16 as "16", and BuildScene parses it back.
Entry Block(uint16_t id, float x, float y) { return Entry(false, std::to_string(id), {x, y}); }

// A row of blocks at height y from x0 to x1 (both included), left to right.
void Row(std::vector<Entry>& out, uint16_t id, float y, float x0, float x1) {
  // The slack of 0.01 keeps the last block even if the float steps land slightly above x1. From
  // -1.5 to 2.5 this gives five blocks; with x0 above x1 it gives none.
  for (float x = x0; x <= x1 + 0.01f; x += 1) out.push_back(Block(id, x, y));
}
// A column of blocks at x from y0 up to y1 (both included), bottom first.
void Column(std::vector<Entry>& out, uint16_t id, float x, float y0, float y1) {
  for (float y = y0; y <= y1 + 0.01f; y += 1) out.push_back(Block(id, x, y));
}

std::vector<Entry> Layout1() {
  std::vector<Entry> e;
  // The ground comes before the plants because BuildScene keeps the order of the list: the plants
  // then find their soil in place. The left strip has a second layer from x -19.5 to -15.5, and
  // nothing is laid between x -2.5 and 7.5.
  Row(e, kSoil, -1.5f, -19.5f, -2.5f);
  Row(e, kSoil, -0.5f, -19.5f, -15.5f);
  Row(e, kSoil, -1.5f, 7.5f, 15.5f);
  e.emplace_back("glowplant", Vector2{-18.87f, 1.35f});
  e.emplace_back("glowplant", Vector2{-14.27f, -0.3f});
  for (Vector2 p : {Vector2{-12.27f, 1.4f}, Vector2{-9.27f, 1.1f}, Vector2{-6.27f, 1.3f}, Vector2{-4.27f, 1.2f}})
    e.emplace_back("geotree", p);
  e.emplace_back("hydreed", Vector2{9.5f, 1});
  e.emplace_back("hydreed", Vector2{13, 0.96f});
  return e;
}

std::vector<Entry> Layout2Additions() {
  std::vector<Entry> e;
  // Three wooden columns of 8 blocks stand on the right, and a slab of scrap, 5 by 5, hangs from y
  // 4.5 to 8.5 over the gap in the ground of Layout1.
  for (float x : {18.5f, 19.5f, 17.5f}) Column(e, kWood, x, -1.5f, 5.5f);
  for (float y = 4.5f; y <= 8.51f; y += 1) Row(e, kScrap, y, -1.5f, 2.5f);
  return e;
}

// The soap stands in a mini barrel: a canteen's 300 mL of soap disinfect 15, short
// of the 20 the sterilized bandage takes from a single container.
std::vector<Entry> Layout3() {
  return {Entry("bigpack", {-4, 0}),  Entry("glowplantfruit", {-6, 0}), Entry("glowplantfruit", {-8, 0}),
          Entry("glowplantfruit", {-9.5f, 0}), Entry("bloodsac", {4, 0}), Entry("bloodsac", {5, 0}),
          Entry("waterbottle", {8, 0}), Entry("minibarrel", {10, 0}, "soap")};
}

std::vector<Entry> Layout4() {
  std::vector<Entry> e = {Entry("flimsyknife", {-4, 0}), Entry("makeshiftwrench", {-6, 0}),
                          Entry("canteen", {-8, 0}, "biochem")};
  // Eleven columns of scrap, 4 high, are listed in full before the wood that rests on them from y
  // 2.5 up.
  for (float x = 9.5f; x <= 19.51f; x += 1) Column(e, kScrap, x, -1.5f, 1.5f);
  for (float x = 9.5f; x <= 19.51f; x += 1) Column(e, kWood, x, 2.5f, 5.5f);
  return e;
}

// An empty canteen comes with the sticks: nothing else of the layout can take up the pool's
// water (a crafting bottle neither fills itself nor scoops, and the alloy wall does not break
// by hand for the scrap of a canteen), and the erase before it took whatever the player held.
// The pool's far side is the layout's own alloy column at x 20.5, one block higher than the
// near wall: the facility's room runs on to x 23, and without it the 30 cells spread out
// thin there instead of filling the pool and spilling over into the pit by the wood.
std::vector<Entry> Layout5() {
  std::vector<Entry> e;
  Row(e, kSoil, -1.5f, -19.5f, -2.5f);
  Row(e, kSoil, -0.5f, -19.5f, -15.5f);
  Column(e, kAlloy, 14.5f, -1.5f, 2.5f);
  Column(e, kAlloy, 20.5f, -1.5f, 3.5f);
  for (float x = 2.5f; x <= 9.51f; x += 1) Column(e, kWood, x, -1.5f, 1.5f);
  Row(e, kPlastic, -2.5f, -19.5f, 19.5f);
  // Five columns of six cells make the 30 of the pool. They follow the floor and both walls in the
  // list, and BuildScene waits for the block queue before it pours, so the water finds a closed
  // basin.
  for (float x = 15.5f; x <= 19.51f; x += 1)
    for (float y = -1.5f; y <= 3.51f; y += 1) e.emplace_back(int8_t{liquid::kWater}, Vector2{x, y});
  for (Vector2 p : {Vector2{-18, 2}, Vector2{-14, 1}, Vector2{-9, 1}}) e.emplace_back("drybush", p);
  e.emplace_back("glowplant", Vector2{-6, 0.25f});
  e.emplace_back("stick", Vector2{0, 0});
  e.emplace_back("stick", Vector2{0, 0});
  e.emplace_back("canteen", Vector2{1, 0});
  return e;
}

std::vector<Entry> Layout6() {
  return {Entry("charcoal", {-8, -1}),     Entry("charcoal", {-9, -1}),      Entry("charcoal", {-10, -1}),
          Entry("lighter", {-12, -1}),     Entry("animalflesh", {3, -1}),    Entry("experimentflesh", {3, -1}),
          Entry("brownshroom", {6, -1}),   Entry("brownshroom", {7.3f, -1}), Entry("brownshroom", {8.6f, -1}),
          Entry("brownshroom", {9.2f, -1}), Entry("sickle", {14, 1})};
}

std::vector<Entry> Layout7() {
  std::vector<Entry> e;
  Row(e, kPlastic, -2.5f, -19.5f, 19.5f);
  e.push_back(Block(kIlmenite, 19.5f, -1.5f));
  for (float x : {18.5f, 17.5f, 16.5f}) e.push_back(Block(kCopper, x, -1.5f));
  e.emplace_back("waterbottle", Vector2{2, -1});
  e.emplace_back("materialpouch", Vector2{0, -1});
  e.emplace_back("titaniummultitool", Vector2{-4, -1});
  e.emplace_back("canteen", Vector2{-2, 0}, "biochem");
  // Twelve pads in three layers of four serve as material; BuildScene disables each one as it
  // appears.
  for (float y : {-1.5f, -0.5f, 0.5f})
    for (float x : {13.0f, 11.0f, 9.0f, 7.0f}) e.emplace_back("jumppad", Vector2{x, y});
  // Five columns of scrap, 5 high, carry five columns of rubber, 7 high, so the rubber begins at y
  // 3.5, right above the scrap's top block.
  for (float x = -19.5f; x <= -15.49f; x += 1) Column(e, kScrap, x, -1.5f, 2.5f);
  for (float x = -19.5f; x <= -15.49f; x += 1) Column(e, kRubber, x, 3.5f, 9.5f);
  return e;
}

// The reset button: a console-grey box with a red push button, its foot at the pivot.
eng::GameObject* BuildResetButton(const eng::TemplateContext& ctx) {
  const eng::SpritePtr picture = hazard::Picture(
      {"....rrrrrr....", "...rrrrrrrr...", "...rrwrrrrr...", "..dddddddddd..", ".dllllllllllld", "dlgggggggggggd",
       "dlgyyyyyyyygld", "dlgggggggggggd", "dlggggggggggld", "dddddddddddddd"},
      {0.5f, 0});
  hazard::Shell s = hazard::MakeShell(ctx, "TutorialCraftingButton", CraftingCourse::kResetButton, 1000, picture, true, 3);
  // The button has to stay usable through every lesson, so it must not break.
  s.build->indestructible = true;
  s.go->AddComponent<UsableObject>()->langToggleString = "tutorialcraftingbuttontoggle";
  s.go->AddComponent<SettleOnGround>();
  return s.go;
}
}  // namespace

// The order of the tests decides: an object is an object whatever its liquid field says, and a
// liquidTileId below 0 means that the entry is no liquid either, which leaves a block.
CraftingCourse::Kind CraftingCourse::KindOf(const SceneEntity& e) {
  if (e.isEntity) return Kind::Object;
  if (e.liquidTileId >= 0) return Kind::Liquid;
  return Kind::Block;
}

bool CraftingCourse::InArea(Vector2 p) {
  // The lower bounds belong to the area and the upper ones do not: a point exactly at kAreaMaxX is
  // outside.
  return p.x >= kAreaMinX && p.x < kAreaMaxX && p.y >= kAreaMinY && p.y < kAreaMaxY;
}

std::vector<CraftingCourse::SceneEntity> CraftingCourse::Layout(int n) {
  switch (n) {
    case 1: return Layout1();
    case 2: {
      // Layout 2 is layout 1 with the additions behind it, the same list that Sequence gets in
      // chapter 3 by appending to layout 1.
      std::vector<Entry> e = Layout1();
      for (Entry& a : Layout2Additions()) e.push_back(std::move(a));
      return e;
    }
    case 3: return Layout3();
    case 4: return Layout4();
    case 5: return Layout5();
    case 6: return Layout6();
    case 7: return Layout7();
    // An unknown number gives an empty list, from which BuildScene places nothing.
    default: return {};
  }
}

void CraftingCourse::RegisterTemplates() { eng::Templates::Register(kResetButton, BuildResetButton); }

void CraftingCourse::Say(const std::string& key) {
  if (TutorialHandler* t = tutorial()) t->Speak(Locale::GetTutorial(key));
}

// Changes only the list. What stands in the room stays until the next erase, and a build under way
// goes on with its own copy.
void CraftingCourse::SetLayout(int n) { scene = Layout(n); }

void CraftingCourse::Append(const std::vector<SceneEntity>& entries) {
  scene.insert(scene.end(), entries.begin(), entries.end());
}

void CraftingCourse::PlasticFloor() {
  // Queues 40 blocks, from x -19.5 to 19.5, and returns without waiting; the caller has to wait
  // for the queue.
  if (TutorialHandler* t = tutorial())
    for (float x = -19.5f; x <= 19.51f; x += 1) t->AddBlockQuery(Vector2{x, -2.5f}, kPlastic);
}

eng::Routine CraftingCourse::BuildScene() {
  // The caller is not told that nothing was built, so one who needs the layout has to wait for the
  // flag to clear beforehand.
  if (sceneBeingBuilt) co_return;
  sceneBeingBuilt = true;
  // The build walks its own copy: a step may replace the layout while a reset's build runs.
  const std::vector<SceneEntity> entries = scene;
  if (TutorialHandler* t = tutorial()) t->armSpeedMultiplier = 1.5f;
  if (Body* b = B()) {
    // Every build, a restart by the button included, refills the player, so hunger or exhaustion
    // from an earlier attempt does not carry over.
    b->thirst = b->hunger = b->stamina = 100;
    b->bloodPressure = 120;
    b->energy = 100;
    b->happiness = 0;
    b->bloodOxygen = 100;
    b->brainHealth = 100;
    b->dirtyness = 0;
  }
  // Entries are handled strictly in order. Blocks are merely queued, while objects and liquids
  // first wait for the queue to empty, so whatever is listed before them already stands when they
  // arrive.
  for (const SceneEntity& e : entries) {
    switch (KindOf(e)) {
      case Kind::Object: {
        co_await eng::WaitUntil(QueueEmpty);
        // Cleared before the placing, so that a spawn that fails leaves null and not the object of
        // the entry before, which would otherwise be listed twice and might get the wrong liquid.
        if (TutorialHandler* t = tutorial()) t->lastSpawnedObject = nullptr;
        co_await PlaceObjectAt(e.id, e.pos);
        TutorialHandler* t = tutorial();
        eng::GameObject* go = t ? t->lastSpawnedObject : nullptr;
        // This leaves the switch only; the build goes on with the next entry.
        if (!go) break;
        currentlySpawned.emplace_back(go);
        if (auto* pad = go->GetComponent<JumpPadScript>()) pad->disabled = true;
        if (!e.entityLiquid.empty())
          if (auto* c = go->GetComponent<WaterContainerItem>()) c->AddLiquid(e.entityLiquid, 9999);
        break;
      }
      case Kind::Liquid:
        co_await eng::WaitUntil(QueueEmpty);
        co_await PourLiquidAt(static_cast<uint8_t>(e.liquidTileId), e.pos);
        break;
      case Kind::Block: {
        unsigned id = 0;
        const auto [p, ec] = std::from_chars(e.id.data(), e.id.data() + e.id.size(), id);
        // The whole id has to be a number that fits 16 bits: "16" is queued, while "16a", "70000"
        // and an empty id are skipped.
        if (ec == std::errc() && p == e.id.data() + e.id.size() && id <= 0xFFFF)
          if (TutorialHandler* t = tutorial()) t->AddBlockQuery(e.pos, static_cast<uint16_t>(id));
        break;
      }
    }
  }
  // The blocks at the end of the list are only queued at this point. The flag may fall when they
  // are placed, or a step waiting for it would go on in a half-built room.
  co_await eng::WaitUntil(QueueEmpty);
  if (TutorialHandler* t = tutorial()) t->armSpeedMultiplier = 1;
  sceneBeingBuilt = false;
}

eng::Routine CraftingCourse::EraseScene() {
  if (sceneBeingBuilt) co_return;
  sceneBeingBuilt = true;
  TutorialHandler* t = tutorial();
  if (t) t->armSpeedMultiplier = 2;
  // Objects that were used up or destroyed in the lesson leave dead handles behind, hence the
  // test.
  for (auto& h : currentlySpawned)
    if (eng::GameObject* go = h.get()) eng::Engine::Destroy(go);
  currentlySpawned.clear();
  // What the player crafted is not in currentlySpawned, so the area is swept for items as well.
  // Inactive ones and those outside the bounds stay.
  for (Item* it : eng::Engine::FindObjectsOfType<Item>()) {
    if (!it->gameObject()->activeInHierarchy()) continue;
    const eng::Vector3 p = it->transform().position();
    if (InArea({p.x, p.y})) eng::Engine::Destroy(it->gameObject());
  }
  if (FluidManager::main) FluidManager::main->Clear();
  if (t) t->ClearAllPlacedBlocks();
  co_await eng::WaitUntil(QueueEmpty);
  // Looked up again, because the handler may have gone during the wait.
  if ((t = tutorial())) t->armSpeedMultiplier = 1;
  sceneBeingBuilt = false;
}

eng::Routine CraftingCourse::RestartScene() {
  // Only tests the flag and does not set it: EraseScene and BuildScene each set and clear it
  // themselves and would both return at once if it were already set here.
  if (sceneBeingBuilt) co_return;
  co_await EraseScene();
  co_await BuildScene();
}

// Pressing the button during a build or an erase has no effect, as RestartScene then returns at
// once.
void CraftingCourse::TryRestartScene() { StartRoutine(RestartScene()); }

eng::Routine CraftingCourse::Sequence() {
  // A lesson's own build waits for a reset's build that is still running, so the
  // lesson's layout stands when the step goes on.
  auto idle = [this] { return !sceneBeingBuilt; };
  // The wait conditions take the state by pointer: a shared_ptr copied into the temporary
  // of a co_await was released twice when the routine frame ended (a heap corruption).
  std::shared_ptr<State> st = state_;

  // Chapter 1: materials and the reset button.
  LogStep(1);
  // Forgets the objects, layout and bag of an earlier run, so the first erase does not act on
  // stale entries.
  currentlySpawned.clear();
  scene.clear();
  st->fbag = nullptr;
  Say("craft1");
  co_await eng::WaitUntil(Talked);
  LogStep(2);
  Say("craft2");
  if (TutorialHandler* t = tutorial()) {
    // Two samples of 2 by 2 blocks, scrap on the right and wood on the left, shown during the talk
    // and cleared at step 5.
    for (auto [x, y] : {std::pair{17, -2}, {18, -2}, {17, -1}, {18, -1}}) t->AddBlockQuery(x, y, kScrap);
    for (auto [x, y] : {std::pair{-18, -2}, {-17, -2}, {-18, -1}, {-17, -1}}) t->AddBlockQuery(x, y, kWood);
  }
  co_await eng::WaitUntil(QueueEmpty);
  LogStep(3);
  co_await eng::WaitUntil(Talked);
  LogStep(4);
  Say("craft3");
  co_await eng::WaitUntil(Talked);
  LogStep(5);
  if (TutorialHandler* t = tutorial()) t->ClearAllPlacedBlocks();
  co_await eng::WaitUntil(QueueEmpty);
  LogStep(6);
  if (TutorialHandler* t = tutorial()) t->lastSpawnedObject = nullptr;
  // Placed here and not by BuildScene, the button is missing from currentlySpawned, so the erase
  // between lessons leaves it standing.
  co_await PlaceObjectAt(kResetButton, {-3.5f, 1.5f});
  LogStep(7);
  if (TutorialHandler* t = tutorial())
    if (eng::GameObject* button = t->lastSpawnedObject) {
      auto* reset = button->GetComponent<TutorialCraftButtonBehaviour>();
      if (!reset) reset = button->AddComponent<TutorialCraftButtonBehaviour>();
      // The button can outlive the course, so its callback holds a handle and not the bare
      // pointer; once the course is gone, a press does nothing.
      eng::Handle<CraftingCourse> self(this);
      reset->onReset.push_back([self] {
        if (CraftingCourse* c = self.get()) c->TryRestartScene();
      });
    }
  Say("craft4");
  SetLayout(1);
  co_await eng::WaitUntil(idle);
  co_await BuildScene();

  // Chapter 2: the foliage bag and the item customizer.
  LogStep(8);
  Say("craft5");
  co_await eng::WaitUntil([] { return Holds("foliagebag"); });
  LogStep(9);
  Say("craft6");
  {
    Item* bag = nullptr;
    // The bag is remembered for the two customizer steps. If it is not found, or is lost later,
    // their waits pass, so the lesson does not hang on it.
    if (Body* b = B(); b && b->FindByIdSurface("foliagebag", bag)) st->fbag = bag;
    else st->fbag = nullptr;
  }
  co_await eng::WaitUntil(Talked);
  LogStep(10);
  Say("craft6a");
  co_await eng::WaitUntil([s = st.get()] { return !s->fbag || s->fbag->colorSwatch == 2; });
  LogStep(11);
  Say("craft6b");
  // Waits for the customizer to be closed again; a missing camera or customizer counts as closed.
  co_await eng::WaitUntil([s = st.get()] {
    const PlayerCamera* cam = PlayerCamera::main;
    return !s->fbag || !cam || !cam->itemCustomizer || !cam->itemCustomizer->activeSelf();
  });
  LogStep(12);
  Say("craft7");
  co_await eng::WaitUntil([] { return ZQInput::GetKey(KeyBinds::GetBind("bark")); });
  LogStep(13);
  co_await eng::WaitUntil(idle);
  co_await RestartScene();

  // Chapter 3: a pinned recipe, the flimsy knife and favourites.
  LogStep(14);
  Say("craft8");
  co_await eng::WaitUntil([] { return Holds("bandage"); });
  LogStep(15);
  Say("craft9");
  co_await eng::WaitUntil(Talked);
  LogStep(16);
  Say("craft10");
  co_await eng::WaitUntil([] {
    const PlayerCamera* cam = PlayerCamera::main;
    // The pinned recipe is an index into the recipe list. It is checked against both ends before
    // use: with 100 recipes, 99 is looked up, while -1 and 100 count as nothing pinned.
    if (!cam || !cam->pinnedRecipe) return false;
    const int i = *cam->pinnedRecipe;
    return i >= 0 && i < static_cast<int>(Recipes::recipes.size()) &&
           Recipes::recipes[static_cast<size_t>(i)].result.id == "flimsyknife";
  });
  LogStep(17);
  Say("craft11");
  if (Body* b = B()) b->forceWalk = false;
  // Added before the restart, since BuildScene copies the list when it starts.
  Append(Layout2Additions());
  co_await eng::WaitUntil(idle);
  co_await RestartScene();
  LogStep(18);
  co_await eng::WaitUntil([] { return Holds("flimsyknife"); });
  LogStep(19);
  Say("craft12");
  co_await eng::WaitUntil(Talked);
  LogStep(20);
  Say("craft13");
  // Searches everything the player carries, so the knife may be favourited in a hand or stowed
  // away.
  co_await eng::WaitUntil([] {
    Body* b = B();
    if (!b) return false;
    for (Item* it : b->GetAllItems())
      if (it && it->id == "flimsyknife" && it->favourited) return true;
    return false;
  });
  LogStep(21);
  Say("nice");
  co_await eng::WaitUntil(Talked);

  // Chapter 4: the sterilized bandage.
  LogStep(22);
  co_await eng::WaitUntil(idle);
  // Started beside the sequence, so that the line below is spoken while the arm clears the room.
  // BuildScene would return with nothing built if the erase were still running, hence the wait for
  // the flag before step 23.
  StartRoutine(EraseScene());
  SetLayout(3);
  Say("craft14");
  co_await eng::WaitUntil(idle);
  LogStep(23);
  co_await BuildScene();
  LogStep(24);
  if (Body* b = B()) b->skills.AddExp(kIntelligence, 500);
  co_await eng::WaitUntil([] { return Holds("sterilizedbandage"); });
  // Step and line advance together: step 25 speaks "craft15" and step 29 "craft19", each waiting
  // for the talk to end.
  for (int step = 25, line = 15; step <= 29; ++step, ++line) {
    LogStep(step);
    Say("craft" + std::to_string(line));
    co_await eng::WaitUntil(Talked);
  }

  // Chapter 5: the machete.
  LogStep(30);
  SetLayout(4);
  Say("craft20");
  co_await eng::WaitUntil(idle);
  co_await RestartScene();
  LogStep(31);
  co_await eng::WaitUntil([] { return Holds("machete"); });
  LogStep(32);
  Say("craft21");
  co_await eng::WaitUntil(Talked);

  // Chapter 6: water.
  LogStep(33);
  Say("craft22");
  SetLayout(5);
  co_await eng::WaitUntil(idle);
  co_await RestartScene();
  LogStep(34);
  Say("craft23");
  // Any carried container with water in it will do, whatever its kind and however little it holds.
  co_await eng::WaitUntil([] {
    Body* b = B();
    if (!b) return false;
    for (Item* it : b->GetAllItems())
      if (auto* c = it ? it->GetComponent<WaterContainerItem>() : nullptr; c && c->HasLiquid("water")) return true;
    return false;
  });
  LogStep(35);
  Say("craft24");
  co_await eng::WaitUntil(idle);
  co_await EraseScene();

  // Chapter 7: pemmican.
  LogStep(36);
  scene.clear();
  PlasticFloor();
  co_await eng::WaitUntil(QueueEmpty);
  LogStep(37);
  Append(Layout6());
  Say("craft25");
  co_await eng::WaitUntil(idle);
  co_await BuildScene();
  LogStep(38);
  co_await eng::WaitUntil([] { return Holds("pemmican"); });
  LogStep(39);
  Say("craft26");
  co_await eng::WaitUntil(Talked);
  LogStep(40);
  co_await eng::WaitUntil(idle);
  co_await EraseScene();

  // Chapter 8: the mini laser drill and the end of the course.
  LogStep(41);
  scene.clear();
  if (Body* b = B()) b->skills.AddExp(kIntelligence, 800);
  Append(Layout7());
  Say("craft27");
  co_await eng::WaitUntil(idle);
  co_await BuildScene();
  LogStep(42);
  // A drill whose condition is 0 does not end the lesson; one with some condition left has to be
  // carried.
  co_await eng::WaitUntil([] {
    Body* b = B();
    if (!b) return false;
    for (Item* it : b->GetAllItems())
      if (it && it->id == "minilaserdrill" && it->condition > 0) return true;
    return false;
  });
  LogStep(43);
  Say("craft28");
  co_await eng::WaitUntil(Talked);
  LogStep(44);
  Say("craft29");
  co_await eng::WaitUntil(Talked);
  LogStep(45);
  // Completion is recorded before the fade and the scene change, since the course may not outlast
  // the scene.
  TutorialHandler::CompleteTut(kCourseIndex);
  co_await FadeToBlack();
  LogStep(46);
  eng::Engine::current().LoadScene(pregen::kSceneName);
  co_await eng::NextFrame();
}
