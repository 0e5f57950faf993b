// The status icons: a table of body states against the exact icons and their order,
// and the row the HUD builds from them.
#include <gtest/gtest.h>

#include <functional>

#include "body/Moodle.h"
#include "body/MoodleManager.h"
#include "body/MoodChangeSounds.h"
#include "body/MoodlePictures.h"
#include "core/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiImage.h"
#include "world/WorldGeneration.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "core/UITooltip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/ItemsFixture.h"

namespace {

// Compares the icon row derived from a body's state with exact expectations. Calm puts the body
// into a state that yields no icons, a test then moves a few values, and Types flattens what
// BuildRow returns into strings. The later tests build a real HUD row from the same body and read
// back its icons, marker and pictures, and a derived fixture listens for the mood cues. Calm has
// to run before a test's own changes because it overwrites those fields. alwaysShowHidden is
// static and outlives a test, so tests that turn it on also turn it off.
class MoodleManagerTest : public itemstest::ItemsTest {
 protected:
  // A body that shows nothing: every value inside its quiet band.
  void Calm() {
    Body& b = *body;
    // Only the fields listed here are reset. Limb state, internal bleeding, fibrillation, cargo
    // and the eye and jaw flags keep what was set before, so a test that reuses the body must
    // clear those itself.
    b.hunger = 90, b.thirst = 90, b.energy = 100, b.stamina = 100, b.happiness = 0, b.immunity = 100;
    b.temperature = 37, b.bloodPressure = 120, b.heartRate = 70, b.respiratoryRate = 100, b.breathing = true;
    b.bloodOxygen = 100, b.consciousness = 100, b.brainHealth = 100, b.weightOffset = 0, b.clawHealth = 100;
    b.averagePain = 0, b.totalBleedSpeed = 0, b.wetness = 0, b.dirtyness = 0, b.overEncumberance = 0;
    b.caffeinated = 0, b.badSleepAmount = 0, b.curAdrenaline = 0, b.traumaAmount = 0, b.sicknessAmount = 0;
  }
  // Encodes an entry as icon, level, "!" if critical and "s" if it belongs to the side row:
  // "impairedspeech0s" is a level 0 side icon. Entries keep their row order, so comparing the
  // vectors checks the order as well.
  std::vector<std::string> Types(bool unchipped = false) {
    MoodleContext ctx;
    ctx.unchipped = unchipped;
    std::vector<std::string> out;
    for (const auto& e : MoodleManager::BuildRow(*body, ctx))
      out.push_back(e.icon + std::to_string(e.level) + (e.critical ? "!" : "") + (e.side ? "s" : ""));
    return out;
  }
};

using V = std::vector<std::string>;

TEST_F(MoodleManagerTest, BodyStatesGiveTheirIconsInRowOrder) {
  struct Case {
    const char* what;
    std::function<void(Body&)> set;
    V chipped, unchipped;
  };
  // Values sit on both sides of a threshold to pin which side is inclusive: pain 80 is still level
  // 2 and 80.5 is level 3, while stamina 15 is already level 3 and 15.5 is level 2.
  const std::vector<Case> cases = {
      {"calm", [](Body&) {}, {}, {}},
      {"pain at exactly 80", [](Body& b) { b.averagePain = 80; }, {"pain2"}, {"pain2"}},
      {"pain above 80", [](Body& b) { b.averagePain = 80.5f; }, {"pain3!"}, {"pain3!"}},
      {"temperature exactly 38", [](Body& b) { b.temperature = 38; }, {}, {}},
      {"internal bleeding 5", [](Body& b) { b.internalBleeding = 5; }, {}, {}},
      {"internal bleeding 6", [](Body& b) { b.internalBleeding = 6; }, {"internalBleed0"}, {}},
      {"internal bleeding 26", [](Body& b) { b.internalBleeding = 26; }, {"internalBleed1"}, {}},
      {"internal bleeding 100", [](Body& b) { b.internalBleeding = 100; }, {"internalBleed3!"}, {}},
      {"stamina 15", [](Body& b) { b.stamina = 15; }, {"exertion3!"}, {"exertion3!"}},
      {"stamina 15.5", [](Body& b) { b.stamina = 15.5f; }, {"exertion2"}, {"exertion2"}},
      {"bleeding 0.2", [](Body& b) { b.totalBleedSpeed = 0.2f; }, {"heavybleeding2!"}, {"heavybleeding2!"}},
      {"fast heart only unchipped", [](Body& b) { b.heartRate = 170; }, {}, {"tachycardia1"}},
      {"slow heart with palpitations", [](Body& b) { b.heartRate = 35, b.fibrillationProgress = 60; },
       {"arrythmia2!"}, {"bradycardia1", "palpitations3"}},
      {"cardiac arrest hides pressure", [](Body& b) { b.heartRate = 10, b.bloodPressure = 30; },
       {"cardiacarrest3!"}, {"cardiacarrest3!"}},
      {"low oxygen is chip-only", [](Body& b) { b.bloodOxygen = 50; }, {"oxygen2"}, {}},
      {"infection: level 0 chip-only", [](Body& b) { b.limbs[3]->infectionAmount = 30; }, {"infected0"}, {}},
      {"infection: level 1 for all", [](Body& b) { b.limbs[3]->infectionAmount = 45; }, {"infected1"}, {"infected1"}},
      {"bone timer 50 is level 2, jaw", [](Body& b) {
         // Limb 4 gives the broken bone. Limb 0 is the jaw, so its one dislocation yields both the
         // general dislocation icon and the jaw's own.
         b.limbs[4]->broken = true, b.limbs[4]->boneHealTimer = 50;
         b.limbs[0]->dislocated = true, b.limbs[0]->dislocationTimer = 100;
       },  // a dislocated jaw also impairs speech
       {"brokenbone2", "dislocation3", "dislocatedjaw3", "impairedspeech0s"},
       {"brokenbone2", "dislocation3", "dislocatedjaw3", "impairedspeech0s"}},
      {"hunger with misery lowers thresholds", [](Body& b) { b.hunger = 25, b.happiness = -100; },
       {"hunger1", "miserable3"}, {"hunger1", "miserable3"}},
      {"two ladders of one row", [](Body& b) { b.thirst = 10, b.hunger = 130; },
       {"hunger5", "thirst3"}, {"hunger5", "thirst3"}},
      {"main and side rows in order", [](Body& b) {
         // eyeGone is not reset between cases, so this one stays last; a case after it would also
         // show rippedeye2s.
         b.averagePain = 20, b.temperature = 30, b.immunity = 200, b.caffeinated = 10, b.eyeGone = true;
       }, {"pain0", "cold2", "highimmunity5s", "energized5s", "rippedeye2s"}, {"pain0", "cold2", "rippedeye2s"}},
  };
  for (const auto& c : cases) {
    Calm();
    // These fields are outside Calm's reach; without this, the infection of 45 would leak into the
    // bone case and those after it.
    for (auto* l : body->limbs) l->infectionAmount = 0, l->broken = false, l->dislocated = false;
    body->internalBleeding = 0, body->fibrillationProgress = 0;
    c.set(*body);
    EXPECT_EQ(Types(false), c.chipped) << c.what << " (chipped)";
    EXPECT_EQ(Types(true), c.unchipped) << c.what << " (unchipped)";
  }
}

TEST_F(MoodleManagerTest, DeadBodyOrCutsceneShowsNothing) {
  Calm();
  // Pain 90 alone would give an icon, so an empty row can only come from the cutscene or from
  // death.
  body->averagePain = 90;
  MoodleContext cut;
  cut.cutscene = true;
  EXPECT_TRUE(MoodleManager::BuildRow(*body, cut).empty());
  // The default context has no cutscene, which leaves brain health 0 as the sole reason for the
  // empty row.
  body->brainHealth = 0;
  EXPECT_TRUE(MoodleManager::BuildRow(*body, {}).empty());
}

TEST_F(MoodleManagerTest, DescriptionsCarryTheirValues) {
  Calm();
  // 3907 seconds is 3600 + 5 x 60 + 7, or 1 h 5 min 7 s. The single-digit hour and minute show
  // that the two timers pad differently, and 34.5 shows that the half is not rounded up.
  body->stamina = 34.5f, body->caffeinated = 3907, body->clawRegrowTime = 3907;
  std::map<std::string, std::string> v;
  // Looking up a missing key in the map yields an empty string, so an absent icon fails the
  // comparison below.
  for (const auto& e : MoodleManager::BuildRow(*body, {})) v[e.nameKey] = e.descValue;
  EXPECT_EQ(v["exertion3"], "34");
  EXPECT_EQ(v["energized"], "01:05:07");
  EXPECT_EQ(v["keratinbooster"], "1:5:07");
}

TEST_F(MoodleManagerTest, HudRowBuildsIconsMarkerAndDropIn) {
  Calm();
  // Values the body's own frame leaves alone; a ripped jaw also impairs speech.
  body->hasCargo = true, body->dirtyness = 60, body->eyeGone = true, body->disfigured = true;
  MoodleManager* mm = MoodleManager::CreateRow(cam);
  auto* show = Settings::GetSetting<SettingBool>("showhiddenmoodles");
  ASSERT_NE(show, nullptr);
  show->SetValue(true);
  show->Apply();
  EXPECT_TRUE(MoodleManager::alwaysShowHidden);
  step(1);
  // Replaced icons stay among the children until their destruction is carried out, so those
  // pending are skipped; otherwise a refresh without a frame in between would count old and new
  // together.
  auto icons = [&] {
    std::vector<Moodle*> out;
    for (auto& ch : mm->moodles->gameObject()->children())
      if (!ch->pendingDestroy())
        if (auto* m = ch->GetComponent<Moodle>()) out.push_back(m);
    return out;
  };
  auto row = icons();
  // Two main icons, cargo and dirt, then three side icons: the eye, the jaw and the impaired
  // speech that the jaw brings. The marker's "+3" counts the latter.
  ASSERT_EQ(row.size(), 5u);
  EXPECT_EQ(row[0]->type, "cargo4");
  EXPECT_EQ(row[1]->type, "dirty0");
  EXPECT_EQ(row[0]->GetComponent<UITooltip>()->tipName, "Carrying Cargo");
  EXPECT_EQ(row[1]->GetComponent<UITooltip>()->tipDesc, "Dirtiness: 60");
  EXPECT_FALSE(row[1]->isSide);
  EXPECT_TRUE(row[2]->isSide);
  EXPECT_EQ(row[4]->gameObject()->name(), "Moodlerippedeye");
  ASSERT_NE(mm->marker, nullptr);
  EXPECT_EQ(mm->marker->GetComponentInChildren<eng::ui::Text>()->text(), "+3");
  EXPECT_EQ(mm->marker->GetComponent<eng::ui::RectTransform>()->anchoredPosition().x, 130);

  body->dirtyness = 90;  // dirt changes level and drops in again; the cargo icon stays put
  // Called directly instead of through a frame, so the new icon's 0.5 is read before any frame can
  // change it.
  mm->UpdateMoodles();
  row = icons();
  ASSERT_EQ(row.size(), 5u);
  EXPECT_EQ(row[1]->type, "dirty1");
  EXPECT_EQ(row[1]->unTransparentTime, 0.5f);
  EXPECT_EQ(row[0]->unTransparentTime, 0.0f);
  show->SetValue(false);
  show->Apply();
  EXPECT_FALSE(MoodleManager::alwaysShowHidden);
}

}  // namespace

namespace {

class MoodSoundsTest : public MoodleManagerTest {
 protected:
  // Lists the clips of sound objects that still exist, whenever they were started, so older ones
  // must be removed before a new measurement.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto* s : eng::Engine::FindObjectsOfType<eng::AudioSource>())
      if (s->clip && s->gameObject()->name() == Sound::kObjectName) out.push_back(s->clip->name());
    return out;
  }
};

TEST_F(MoodSoundsTest, JumpsWithinAFramePlayTheirCuesAndDriftNever) {
  Calm();
  auto* go = eng::GameObject::Create("Hud");
  auto* cues = go->AddComponent<MoodChangeSounds>();
  // Starting from the body's present values keeps the first Update from taking the initial
  // difference for a jump.
  cues->lastHunger = body->hunger, cues->lastThirst = body->thirst, cues->lastMood = body->happiness;
  // Clears old sounds, lets a frame carry out the destruction, then applies the change and calls
  // Update at once, so the whole difference falls within a single comparison.
  auto jump = [&](float dh, float dt, float dm) {
    for (auto* s : eng::Engine::FindObjectsOfType<eng::AudioSource>())
      if (s->gameObject()->name() == Sound::kObjectName) eng::Engine::Destroy(s->gameObject());
    step(1);
    body->hunger += dh, body->thirst += dt, body->happiness += dm;
    cues->Update();
    return Played();
  };
  EXPECT_EQ(jump(-10, 0, 0), (V{cues->sounds[1]}));
  EXPECT_EQ(jump(5, 0, 0), (V{cues->sounds[0]}));
  // For mood a change of 0.5 is enough, while 0.49 below stays silent.
  EXPECT_EQ(jump(0, 0, 0.5f), (V{cues->sounds[4]}));
  EXPECT_EQ(jump(0, 0, -0.49f), V{});
  EXPECT_EQ(jump(0, -3, -2), (V{cues->sounds[3], cues->sounds[5]}));
  // The ten drops add up to 2 but play nothing, since each is measured against the value of the
  // previous Update.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(jump(-0.2f, 0, 0), V{});

  // While the layer generates nothing plays, but the last values follow.
  auto* world = eng::GameObject::Create("World")->AddComponent<WorldGeneration>();
  // Disabled so the frame inside jump does not run the component, while its generatingWorld flag
  // can still be set.
  world->SetEnabled(false);
  world->generatingWorld = true;
  EXPECT_EQ(jump(-50, -50, -50), V{});
  // Had the last value stayed behind, the drop of 50 would sound as a late cue once generation
  // ends.
  EXPECT_EQ(cues->lastHunger, body->hunger);
}

TEST_F(MoodleManagerTest, MarkerShowsOnlyWhileTheSideRowHidesAndEveryIconHasItsPicture) {
  Calm();
  body->hasCargo = true, body->dirtyness = 60, body->eyeGone = true, body->disfigured = true;
  MoodleManager* mm = MoodleManager::CreateRow(cam);
  eng::InputSystem::current().SetMousePosition({500, 900});  // far from the bottom edge
  step(1);
  ASSERT_NE(mm->marker, nullptr);
  auto* img = mm->marker->GetComponent<eng::ui::Image>();
  ASSERT_NE(img, nullptr);
  auto* text = mm->marker->GetComponentInChildren<eng::ui::Text>();
  EXPECT_FALSE(MoodleManager::showSideMoodles());
  EXPECT_TRUE(img->enabled());
  EXPECT_TRUE(text->enabled());
  // Set directly, without the setting; the step that follows lets the marker react.
  MoodleManager::alwaysShowHidden = true;
  step(1);
  EXPECT_FALSE(img->enabled());
  EXPECT_FALSE(text->enabled());
  MoodleManager::alwaysShowHidden = false;
  step(1);
  EXPECT_TRUE(img->enabled());

  const auto names = moodle_pictures::Names();
  for (const auto& [name, sprite] : mm->icons) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " has no picture of its own";
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, name);
    // Every picture is rimmed in a dark colour, so it reads on any level tile
    // (a yellow sun on the yellow tile of level 0 was a blank square).
    const auto& tex = *sprite->texture;
    int light = 0, dark = 0;
    for (int y = 0; y < tex.height(); ++y)
      for (int x = 0; x < tex.width(); ++x) {
        const eng::Color c = tex.GetPixel(x, y);
        // Mostly transparent pixels are left out, as the level tile shows through there and their
        // stored colour says nothing about the picture.
        if (c.a < 0.5f) continue;
        (c.r + c.g + c.b < 0.6f ? dark : light)++;
      }
    // Both counts are needed: a picture with only dark pixels would be a mere silhouette, and one
    // with only light pixels could vanish on a light tile. Pure yellow sums to 2 and counts as
    // light; a grey of 0.1 per channel sums to 0.3 and counts as dark.
    EXPECT_GT(light, 0) << name;
    EXPECT_GT(dark, 0) << name << " has no dark rim";
  }
}

}  // namespace
