// The devices that inform (PDA, watch, terrain and nanotech scanners, Geiger
// counter, alt-view labels) and the plush, the blueprint and their saves.
#include <gtest/gtest.h>

#include <set>

#include "additions/ZQAchievements.h"
#include "core/ConsoleScript.h"
#include "core/ZQConsoleLogSink.h"
#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "creatures/Talker.h"
#include "engine/audio/AudioSource.h"
#include "core/KeyBinds.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/AltHoverScript.h"
#include "items/BatteryItem.h"
#include "items/BlueprintScript.h"
#include "items/EPdaScript.h"
#include "items/GeigerCounterAudio.h"
#include "items/ItemLabel.h"
#include "items/ItemsFixture.h"
#include "items/PlushScript.h"
#include "items/ScannerScript.h"
#include "items/NanoTechScanner.h"
#include "items/WatchScript.h"
#include "core/Units.h"
#include "engine/core/TextUtil.h"
#include "player/PlayerCamera.h"
#include "run/Saveable.h"
#include "run/ScrollableText.h"
#include "substances/Recipes.h"
#include "world/BuildingEntity.h"

namespace {

// Fixture for the devices' tests. SetUp clears the stored note order, and the helpers spawn an
// item, run its use action directly or read what its Talker last said, so a test can set a
// device's timers and fields by hand and look at the result a step later.
class InformationDevicesTest : public itemstest::ItemsTest {
 protected:
  // Counts 60 steps to the second. The added 0.5 makes the cast round to the nearest step, so a
  // product just under a whole number does not lose one: 3.2 s gives 192 steps.
  void simulate(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }
  void SetUp() override {
    ItemsTest::SetUp();
    // The order of the notes lives in these two prefs and not in a PDA, so a seed or index left
    // from earlier reading would shift the counts that the tests expect.
    ZQPrefs::DeleteKey(EPdaScript::kSeedPref);
    ZQPrefs::DeleteKey(EPdaScript::kIndexPref);
  }
  // The step after the spawn lets the item's components run one frame before a test touches them.
  Item* Make(const std::string& id, eng::Vector2 at = {1, 0}) {
    Item* it = Spawn(id, at);
    step(1);
    return it;
  }
  // Goes straight to the use action in the item's stats, so reach, hands and key input play no
  // part.
  void Use(Item* it) { it->Stats().useAction(body, it); }
  // An empty string means either that nothing was said or that the item has no Talker. The last
  // message stays in currentString, so a test that expects silence or a repeat clears it first.
  static std::string Said(Item* it) {
    auto* t = it->GetComponent<Talker>();
    return t ? t->currentString : "";
  }
  int Count(const std::string& id) {
    int n = 0;
    for (Item* it : Item::allItems) n += it->id == id && !it->pendingDestroy();
    return n;
  }
};

TEST_F(InformationDevicesTest, PdasHandOutEveryNoteOnceBeforeTheOrderStartsAgain) {
  const int n = Locale::PdaNoteCount();
  // With a single note, a PDA that gave the same text each time would also pass.
  ASSERT_GE(n, 2);
  // The set drops repeated texts, so it reaches n entries only if no two PDAs gave the same note.
  std::set<std::string> seen;
  for (int i = 0; i < n; ++i) {
    auto* pda = Make("epda")->GetComponent<EPdaScript>();
    ASSERT_NE(pda, nullptr);
    const std::string text = pda->GetText();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(pda->GetText(), text);  // a PDA keeps its note
    seen.insert(text);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), n);
  EXPECT_EQ(ZQPrefs::GetInt(EPdaScript::kIndexPref), n);
  // Kept before the next PDA is read, because that reading replaces the stored seed.
  const int seed = ZQPrefs::GetInt(EPdaScript::kSeedPref);
  // The index now equals n, so the order is used up. This PDA draws a new seed and takes the first
  // note of the new order: with two notes the index would go 1, 2 and then 1 again.
  auto* next = Make("epda")->GetComponent<EPdaScript>();
  next->GetText();
  EXPECT_EQ(ZQPrefs::GetInt(EPdaScript::kIndexPref), 1);  // a new order
  EXPECT_NE(ZQPrefs::GetInt(EPdaScript::kSeedPref), seed);
}

TEST_F(InformationDevicesTest, ReadingAPdaTeachesOnceAndSlowsTimeWhileTheNoteIsOpen) {
  Item* it = Make("epda");
  auto* pda = it->GetComponent<EPdaScript>();
  const float exp = body->skills.expINT;
  const float charge = it->condition;
  Use(it);
  EXPECT_LT(it->condition, charge);  // the battery pays for the reading
  EXPECT_TRUE(pda->hasBeenRead);
  EXPECT_TRUE(ScrollableText::textExists());
  EXPECT_EQ(cam->curTimeScale, PlayerCamera::SpeedType::Slowmo);
  EXPECT_GT(body->skills.expINT, exp);
  EXPECT_TRUE(ZQAchievements::Has("READINGCOMPREHENSION"));
  // Closes the note in place of the player. Normal speed and the alert about learning come only
  // after the text is gone, so a few steps pass before both are checked.
  ScrollableText::ForceClose();
  step(3);
  EXPECT_EQ(cam->curTimeScale, PlayerCamera::SpeedType::Normal);
  EXPECT_EQ(cam->alertText(), Locale::GetOther("epdalearn"));
  const float after = body->skills.expINT;
  // Empties the alert of the first reading, which could otherwise still stand and be taken for one
  // from the second reading.
  cam->DoAlert("", false);
  Use(it);
  ScrollableText::ForceClose();
  step(3);
  EXPECT_FLOAT_EQ(body->skills.expINT, after);
  EXPECT_NE(cam->alertText(), Locale::GetOther("epdalearn"));
  // An empty PDA does nothing.
  it->condition = 0;
  Use(it);
  EXPECT_FALSE(ScrollableText::textExists());
}

TEST_F(InformationDevicesTest, TheWatchReportsBleedingHealingAndWeight) {
  // 425 s is 7 min 5 s. 3700 s is 61 min 40 s, and since whole hours are dropped it reads as 1 min
  // 40 s.
  EXPECT_EQ(WatchScript::MinutesSeconds(425), "07 : 05");
  EXPECT_EQ(WatchScript::MinutesSeconds(3700), "01 : 40");
  Item* it = Make("watch", {0, 0});
  auto* w = it->GetComponent<WatchScript>();
  ASSERT_NE(w, nullptr);
  // Bleeding out in under ten minutes: the time left is told.
  Talker* t = it->GetComponent<Talker>();
  body->internalBleeding = 25;
  body->bloodVolume = 30;
  // Less than the sixtieth of a second that a step lasts, so the countdown ends within the next
  // step and the watch reports at once.
  w->bleedCooldown = 0.001f;
  step(1);
  // Net loss is bleeding less regrowth, and blood volume divided by it is the time left: 30 at a
  // net loss of 0.1 a second would be 300 s, "05 : 00". The assertion below keeps the divisor
  // above zero.
  const float net = body->totalBleedSpeed - body->bloodRegenSpeed();
  ASSERT_GT(net, 0.01f);
  EXPECT_EQ(Said(it), Locale::GetOther("watchbleedout") + WatchScript::MinutesSeconds(body->bloodVolume / net));
  body->internalBleeding = 0;
  body->bloodVolume = 100;
  step(1);
  // Cleared after the step that lets the body's bleeding totals settle, so any text found later
  // must come from the report that falls due next.
  t->currentString.clear();
  w->bleedCooldown = 0.001f;
  step(1);
  EXPECT_EQ(Said(it), "");  // nothing without net bleeding

  // Infection outranks bones: both names, no time.
  body->limbs[4]->infected = body->limbs[7]->infected = true;
  body->limbs[5]->broken = true;
  // Healing time is this timer divided by the healing speed, so the product stands for 3700 s.
  body->limbs[5]->boneHealTimer = 3700 * Limb::boneHealSpeed;
  // Far enough along for the general report to come in the next step. Limb 5's bone is broken too,
  // yet the text may name just the two infected limbs, in the order of their index.
  w->genericMessageTime = 101;
  step(1);
  EXPECT_EQ(Said(it), Locale::GetOther("watchinfected") + body->limbs[4]->fullName + ", " + body->limbs[7]->fullName);
  // The infection has to go first, or it would hide the bone report again. The bone timer is set
  // anew because the steps so far have run it down a little.
  body->limbs[4]->infected = body->limbs[7]->infected = false;
  body->limbs[5]->boneHealTimer = 3700 * Limb::boneHealSpeed;
  w->genericMessageTime = 101;
  step(1);
  // 3700 s less a frame of mending: the hour is not shown.
  const std::string heal = body->limbs[5]->fullName + Locale::GetOther("watchlimbheal");
  EXPECT_EQ(Said(it).substr(0, heal.size()), heal);
  // After one step about 3699.98 s are left, which reads "01 : 39", so the seconds are left out of
  // the comparison.
  EXPECT_EQ(Said(it).substr(heal.size(), 5), "01 : ");

  // A gain of 0.0075 tells 2.5 g, rounded half to even.
  w->lastWeight = body->weightOffset;
  body->weightOffset += 0.0075f;
  w->weightChangeTime = 601;
  const float mood = body->happiness;
  step(1);
  EXPECT_EQ(Said(it), Locale::GetOther("watchweight") + Locale::GetOther("watchweightgained") + ": 2g");
  EXPECT_NEAR(body->happiness, mood + 3.25f, 0.05f);

  // Without charge the watch stays silent.
  it->condition = 0;
  it->GetComponent<Talker>()->currentString.clear();
  w->bleedCooldown = 0;
  step(1);
  EXPECT_EQ(Said(it), "");
}

TEST_F(InformationDevicesTest, TheNanotechScannerTellsTheChipDepthOnceHeldAndAgainOnTheNextLayer) {
  Item* it = Make("nanotechscanner", {0, 0});
  ASSERT_NE(it->GetComponent<NanoTechScanner>(), nullptr);
  PlayerCamera* cam = PlayerCamera::main;
  step(1);
  EXPECT_FALSE(cam->techScannerHeld);  // on the ground: silent and no indicator
  // Set before the pick-up, so the first held frame already has a chip to tell of. The sign of x
  // picks the side, positive for right, and y is its height.
  cam->chipHeight = eng::Vector2{5, -40};
  body->PickUpItem(it, 0, true);
  step(1);
  EXPECT_TRUE(cam->techScannerHeld);
  // Builds the expected line for a chip at y -40. Depth is the half height plus 40, times 0.3,
  // plus the distance already travelled: a half height of 100 gives 42 m on the first layer. The
  // figure, converted and rounded half to even, replaces "<>"; a text without that mark makes
  // replace throw.
  auto initial = [this](const char* side) {
    const float metres = (static_cast<float>(world->halfHeight()) + 40) * 0.3f + static_cast<float>(world->totalTraveled);
    std::string line = Locale::GetOther(std::string("nanotechdepthinitial") + side);
    line.replace(line.find("<>"), 2,
                 std::to_string(static_cast<long long>(eng::RoundHalfEvenF(Units::ConvertDistance(metres)))) +
                     Units::DistanceUnit(false));
    return line;
  };
  EXPECT_EQ(Said(it), initial("right"));
  it->GetComponent<Talker>()->currentString.clear();
  step(1);
  EXPECT_EQ(Said(it), "");  // once
  // Down at the chip's height: the signal line, once.
  cam->chipHeight = eng::Vector2{5, 10};
  step(1);
  EXPECT_EQ(Said(it), Locale::GetOther("nanotechdepth"));
  // A new layer tells both again.
  world->generatingWorld = true;
  step(1);
  world->generatingWorld = false;
  it->GetComponent<Talker>()->currentString.clear();
  cam->chipHeight = eng::Vector2{-5, -40};
  step(1);
  EXPECT_EQ(Said(it), initial("left"));
  body->DropItem(it);
  step(1);
  EXPECT_FALSE(cam->techScannerHeld);
}

TEST_F(InformationDevicesTest, TheGeigerCounterTicksWithTheRadiationWhileOnAndCharged) {
  // Values on both sides of the steps between clips. The last clip needs the full 1, as 0.99 still
  // gives clip 4.
  const std::pair<float, int> cases[] = {{0, 0}, {0.01f, 0}, {0.02f, 1}, {0.15f, 2}, {0.4f, 3}, {0.7f, 4}, {0.99f, 4}, {1, 5}};
  for (auto [i, clip] : cases) EXPECT_EQ(GeigerCounterAudio::GetClipIndex(i), clip) << i;
  Item* it = Make("geigercounter");
  auto* g = it->GetComponent<GeigerCounterAudio>();
  ASSERT_NE(g, nullptr);
  // Switched off, the counter multiplies its decay by 0 and so uses no charge; switching it on
  // sets the factor to 1.
  EXPECT_FLOAT_EQ(it->decayMultiplier, 0);
  Use(it);
  EXPECT_TRUE(g->active);
  EXPECT_FLOAT_EQ(it->decayMultiplier, 1);
  // Lies between the cases 0.4 and 0.7 above, hence clip 3 below.
  cam->irradiateIntensity = 0.5f;
  step(1);
  ASSERT_NE(g->audioSource, nullptr);
  EXPECT_TRUE(g->audioSource->isPlaying());
  EXPECT_EQ(g->audioSource->clip, g->radiationClips[3]);
  // An empty battery switches it off for good.
  it->condition = 0;
  step(1);
  EXPECT_FALSE(g->active);
  EXPECT_FALSE(g->audioSource->isPlaying());
  it->condition = 1;
  step(1);
  EXPECT_FALSE(g->active);
}

TEST_F(InformationDevicesTest, TheTerrainScanMarksObjectsRedAndGroundGreenAndReplacesTheLastScan) {
  Item* it = Make("terrainscanner", {0, 0});
  Wall({0, -20}, {80, 20});
  auto* building = eng::GameObject::Create("Crate");
  // The crate is on the Ground layer, so the layer does not set it apart from terrain. Its
  // BuildingEntity is what should turn its marks red.
  building->SetLayer(eng::LayerMask::NameToLayer("Ground"));
  building->transform().SetPosition({-20, -40});
  building->AddComponent<eng::BoxCollider2D>()->SetSize({30, 30});
  building->AddComponent<BuildingEntity>();
  step(1);
  Use(it);
  ScannerScript* first = ScannerScript::main;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pos, eng::Vector2(it->transform().position()));
  // Gives the scan time to lay out its marks under scanCenter before they are counted.
  simulate(3.2f);
  int red = 0, green = 0;
  for (int i = 0; i < first->scanCenter->transform().childCount(); ++i) {
    auto* img = first->scanCenter->transform().GetChild(i)->gameObject()->GetComponent<eng::ui::Image>();
    // Compares pure colours exactly, so an image of another colour counts for neither side. The
    // loop relies on each child of scanCenter having an Image.
    if (img->color.r == 1 && img->color.g == 0) ++red;
    if (img->color.g == 1 && img->color.r == 0) ++green;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(green, 0);
  Use(it);
  step(1);
  EXPECT_NE(ScannerScript::main, first);
  int displays = 0;
  // An object marked for destruction can still be found, so a replaced display is left out of the
  // count.
  for (auto* s : eng::Engine::FindObjectsOfType<ScannerScript>()) displays += !s->pendingDestroy();
  EXPECT_EQ(displays, 1);
}

TEST_F(InformationDevicesTest, AltViewLabelsTheItemsInRangeWithoutOverlap) {
  // The game scene's camera.
  auto* eye = eng::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->AddComponent<eng::Camera>()->orthographicSize = 10;
  auto* overlay = eng::GameObject::Create("Overlay")->AddComponent<AltHoverScript>();
  for (int i = 0; i < 3; ++i) Make("rock", {0.5f + 0.1f * i, 1});  // the same spot: labels would overlap
  Make("rock", {15, 0});                                            // out of range
  step(1);
  EXPECT_TRUE(overlay->activeLabels.empty());  // the key is not held
  eng::InputSystem::current().PressKey(KeyBinds::GetBind("altview"));
  step(2);
  ASSERT_EQ(overlay->activeLabels.size(), 3u);
  std::vector<eng::Rect> rects;
  for (ItemLabel* l : overlay->activeLabels) {
    EXPECT_TRUE(l->gameObject()->activeSelf());
    EXPECT_EQ(l->refItem->id, "rock");
    // The rectangle is worked out for the label's final place, after the overlay has moved it
    // clear of the others.
    rects.push_back(l->GetRect(l->GetComponent<eng::ui::RectTransform>()->anchoredPosition()));
  }
  for (size_t a = 0; a < rects.size(); ++a)
    for (size_t b = a + 1; b < rects.size(); ++b) {
      // Two rectangles overlap only if their spans cross on both axes. The comparisons are strict,
      // so labels that merely touch are accepted: x 0 with width 60 beside x 60.
      const bool overlap = rects[a].x < rects[b].x + rects[b].width && rects[a].x + rects[a].width > rects[b].x &&
                           rects[a].y < rects[b].y + rects[b].height && rects[a].y + rects[a].height > rects[b].y;
      EXPECT_FALSE(overlap) << a << " " << b;
    }
  eng::InputSystem::current().ReleaseKey(KeyBinds::GetBind("altview"));
  step(1);
  EXPECT_TRUE(overlay->activeLabels.empty());
}

TEST_F(InformationDevicesTest, ThePlushiesCommandLaysOutEveryLookAndAPlushKeepsItsLook) {
  // The command's answer is read back from the console's log below, so input, log sink and console
  // are set up before it runs.
  ZQInput::Bootstrap();
  ZQConsoleLogSink::Install();
  ConsoleScript::CheckForConsole();
  step(1);
  ConsoleScript::ExecuteCommand("plushies");
  step(1);
  std::set<int> looks;
  PlushScript* some = nullptr;
  for (Item* it : Item::allItems)
    if (it->id == "plushie") {
      // Ends up as the last plush in the list, which then serves as the one to save.
      some = it->GetComponent<PlushScript>();
      looks.insert(some->index);
      EXPECT_EQ(it->sprite()->sprite, some->possibleSprites[static_cast<size_t>(some->index)]);
    }
  EXPECT_EQ(static_cast<int>(looks.size()), PlushScript::VariantCount());
  // The 4 is written out here while the check above asks VariantCount(), so a new look means
  // changing this text as well.
  EXPECT_NE(ConsoleScript::instance->logs.back().find("Instantiated 4 different plushies at player."), std::string::npos);

  // Saved and loaded, the look stays.
  ASSERT_NE(some, nullptr);
  const SaveableClass* k = Saveable::ForComponent(some);
  ASSERT_NE(k, nullptr);
  const eng::json saved = k->write(some);
  Item* fresh = Make("plushie");
  auto* copy = fresh->GetComponent<PlushScript>();
  // Applies the saved fields one by one to a plush that has already drawn a look of its own. Any
  // field that is written but cannot be set back fails here.
  for (auto& [field, v] : saved.items()) EXPECT_EQ(k->set(copy, field, v, nullptr), SaveableClass::SetResult::Ok);
  EXPECT_EQ(copy->index, some->index);
}

TEST_F(InformationDevicesTest, TheInformationDevicesAndTheBlueprintAreSaved) {
  // The key is a class name, a comma and a further part. The arbitrary "x" shows that the lookup
  // goes by the name.
  for (const char* name : {"BlueprintScript", "EPdaScript", "GeigerCounterAudio", "PlushScript"})
    EXPECT_NE(Saveable::ForKey(std::string(name) + ", x"), nullptr) << name;
  Item* it = Make("epda");
  auto* pda = it->GetComponent<EPdaScript>();
  pda->savedIndex = 3, pda->hasBeenRead = true;
  const eng::json j = Saveable::ComponentMap(it->gameObject());
  // Searches the dumped text, so it does not matter where in the map the component sits. The
  // pattern has no space after the colon, as in a compact dump.
  EXPECT_EQ(j.dump().find("\"savedIndex\":3") != std::string::npos, true) << j.dump();
}

TEST_F(InformationDevicesTest, ABlueprintTeachesItsRecipe) {
  ASSERT_FALSE(Recipes::recipes.empty());
  Item* it = Make("blueprint");
  auto* bp = it->GetComponent<BlueprintScript>();
  ASSERT_NE(bp, nullptr);
  bp->recipeIndex = 5;
  // A reference into the shared recipe table, not a copy, so the change made by the use action
  // shows through it. INT starts at 12 to make the drop to 0 visible.
  Recipe& r = Recipes::recipes[5];
  r.INT = 12;
  const float exp = body->skills.expINT;
  Use(it);
  EXPECT_EQ(r.INT, 0);
  EXPECT_LE(it->condition, 0);
  EXPECT_GT(body->skills.expINT, exp);
  // The alert is the localized text with the item's name in place of "r1". Using the blueprint
  // also spends it and selects the recipe for the player.
  std::string text = Locale::GetOther("learnedrecipe");
  text.replace(text.find("r1"), 2, Locale::GetItem(r.simpleName()));
  EXPECT_EQ(cam->alertText(), text);
  EXPECT_EQ(cam->selectedRecipe, r.index);
}

}  // namespace
