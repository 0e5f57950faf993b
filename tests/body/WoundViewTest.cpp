// The health panel: readout texts for a table of vitals, the bleeding icon's
// thresholds, the layer timer, and the open panel over a player body.
#include <gtest/gtest.h>

#include "body/WoundView.h"
#include "body/WoundViewReadouts.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "core/UITooltip.h"
#include "core/Units.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/ItemsFixture.h"
#include "minigames/SplintLimb.h"
#include "minigames/TourniquetScript.h"
#include "creatures/RadiationLine.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "body/BodyServices.h"
#include "player/FilledImagePP.h"
#include "substances/Painkillers.h"

namespace {
using namespace wound_readouts;

class WoundViewTest : public itemstest::ItemsTest {
 protected:
  WoundView* wv = nullptr;
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    // The panel is built on the camera made by the base SetUp, so that has to run first. It starts
    // closed.
    wv = WoundView::CreatePanel(cam);
  }
  void Open() {
    // This is a toggle: a second call would close the panel, so Open is meant for a closed one.
    // The assertions leave only this helper when they fail, not the test that called it.
    cam->ToggleWoundView(false);
    ASSERT_TRUE(cam->HealthPanelOpen());
    step(3);
    ASSERT_GT(wv->timeOpen, 0);
  }
  // Sprites of the icons now drawn on a limb picture's spot.
  std::vector<eng::SpritePtr> IconSprites() {
    std::vector<eng::SpritePtr> out;
    for (auto* o : wv->iconObj)
      if (auto* img = o->GetComponent<eng::ui::Image>()) out.push_back(img->sprite);
    return out;
  }
};

TEST_F(WoundViewTest, BodyReadoutsRoundHalvesToEvenAndFollowUnits) {
  // Halves go to the even neighbour: 72.5 shows 72, 39.5 shows 40 and 70.5 shows 70.
  body->heartRate = 72.5f;
  body->bloodPressureReadout = "120/79";
  EXPECT_EQ(Bpm(*body).text, "72 | 120/79");
  // While shock frames remain, only the heart rate is masked; the pressure text stays readable.
  body->defibShockedFrames = 2;
  EXPECT_EQ(Bpm(*body).text, "??? | 120/79");
  body->defibShockedFrames = 0;
  body->bloodPressure = 161;
  EXPECT_TRUE(Bpm(*body).alarm);

  body->bloodVolume = 100;
  body->bloodScale = 1;
  EXPECT_EQ(Blood(*body).text, "5.00l");
  body->consciousness = 39.5f;
  EXPECT_EQ(Consciousness(*body).text, "40%");
  // The alarm is raised although the text already says 40%, because the unrounded 39.5 is what
  // counts.
  EXPECT_TRUE(Consciousness(*body).alarm);
  body->bloodOxygen = 70.5f;
  EXPECT_EQ(Oxygen(*body).text, "70%");
  EXPECT_FALSE(Oxygen(*body).alarm);

  // The dose is 0.3 times the sickness. 33.3 gives 9.99, which is under 10 and keeps its decimal
  // as 10.0, while 33.4 gives 10.02 and drops it.
  struct Rad {
    float sickness;
    const char* text;
  } rads[] = {{33.3f, "10.0gy"}, {33.4f, "10gy"}, {10, "3.0gy"}};
  for (const Rad& r : rads) {
    body->radiationSickness = r.sickness;
    EXPECT_EQ(Radiation(*body).text, r.text);
  }

  // A whole value loses its decimal, and so does one of 100 or more: 38 degrees Celsius is 100.4
  // Fahrenheit and shows as 100, whereas 37.5 gives 99.5.
  struct Temp {
    int units;  // 0 metric, 1 imperial
    float celsius;
    const char* text;
  } temps[] = {{0, 37, "37"}, {0, 36.56f, "36.6"}, {1, 37.5f, "99.5"}, {1, 38, "100"}};
  for (const Temp& t : temps) {
    auto* units = Settings::Get<SettingDropdown>(Units::kSettingName);
    ASSERT_NE(units, nullptr);
    units->value = t.units;
    body->temperature = t.celsius;
    const std::string want = std::string(t.text) + Units::TemperatureUnit(true);
    EXPECT_EQ(Temperature(*body).text, want) << t.celsius;
  }
  // The setting is shared through Settings, so it goes back to metric for the tests that follow.
  Settings::Get<SettingDropdown>(Units::kSettingName)->value = 0;
}

TEST_F(WoundViewTest, GaugesPastFullChestBloodOpiatesAndTheStatusMarksReachThePanel) {
  Open();
  // Gives -1 when the image or its fill component is missing, which matches none of the expected
  // amounts.
  auto fill = [](eng::ui::Image* i) {
    auto* pp = i ? i->GetComponent<FilledImagePP>() : nullptr;
    return pp ? pp->fillAmount : -1.0f;
  };
  // Looks at the whole hierarchy, so a mark under a hidden parent counts as hidden, as does a null
  // pointer.
  auto shown = [](eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  Painkillers* pnk = body->GetComponent<Painkillers>();
  // The body may not carry this component yet, and the opiate gauge needs a value to read.
  if (!pnk) pnk = body->gameObject()->AddComponent<Painkillers>();
  Limb& l = *body->limbs[size_t(wv->limbLookingAt)];

  // Nothing to show: the gauges and marks stay hidden.
  pnk->actualOpiateReception = 0;
  l.bleedAmount = 0.1f;  // exactly 0.1 shows no outer bleed image
  wv->checkTime = 1;  // the icon rebuild is due
  wv->UpdateView();
  EXPECT_FALSE(wv->opiumBack->activeSelf());
  EXPECT_FALSE(wv->toxinBack->activeSelf());
  EXPECT_EQ(wv->opiumText->text(), "");
  EXPECT_FALSE(shown(wv->limbBleedOuterImage));
  for (eng::ui::Image* mark : {wv->disfiguredImage, wv->eyeGoneImage, wv->bothEyesGoneImage, wv->cargoImage})
    EXPECT_FALSE(shown(mark));

  body->hunger = 130;
  body->thirst = 112;
  body->hemothorax = 40;
  body->venomCurrent = 50;
  pnk->actualOpiateReception = 90;
  l.bleedAmount = 0.2f;
  body->disfigured = true;
  body->eyeGone = true;
  body->hasCargo = true;
  wv->checkTime = 1;  // the icon rebuild is due
  wv->UpdateView();
  // The overflow gauges show only the part above 100: hunger 130 fills 0.3 and thirst 112 fills
  // 0.12.
  EXPECT_NEAR(fill(wv->overfeedFill), 0.3f, 1e-4f);
  EXPECT_NEAR(fill(wv->overhydrateFill), 0.12f, 1e-4f);
  EXPECT_NEAR(fill(wv->hemothoraxFill), 0.4f, 1e-4f);
  EXPECT_NEAR(fill(wv->toxinFill), 0.5f, 1e-4f);
  EXPECT_TRUE(shown(wv->toxinFill));
  // The opiate gauge is full at 80, and the amount is not clamped, so 90 gives 1.125.
  EXPECT_NEAR(fill(wv->opiumFill), 90.0f / 80, 1e-4f);
  EXPECT_TRUE(shown(wv->opiumFill));
  EXPECT_EQ(wv->opiumText->text(), "90op");
  EXPECT_TRUE(shown(wv->limbBleedOuterImage));
  EXPECT_TRUE(shown(wv->disfiguredImage));
  EXPECT_TRUE(shown(wv->eyeGoneImage));
  // One lost eye has its own mark; the mark for both must stay off.
  EXPECT_FALSE(shown(wv->bothEyesGoneImage));
  EXPECT_TRUE(shown(wv->cargoImage));
  EXPECT_EQ(Opiate(79.5f).text, "80op");  // rounds to even, alarm on the raw value
  EXPECT_FALSE(Opiate(79.5f).alarm);
  EXPECT_TRUE(Opiate(80).alarm);
}

TEST_F(WoundViewTest, LimbReadoutsTestTheRawValue) {
  Limb& l = *body->limb(4);
  // 9.5 and 10.5 both round to 10, yet only the first raises the alarm, so the text alone does not
  // tell which side of the limit the skin is on.
  l.skinHealth = 9.5f;
  EXPECT_EQ(Skin(l).text, "10");
  EXPECT_TRUE(Skin(l).alarm);
  l.skinHealth = 10.5f;
  EXPECT_EQ(Skin(l).text, "10");
  EXPECT_FALSE(Skin(l).alarm);
  l.pain = 0;
  // The dash is kept for a pain of exactly 0; any small pain, such as 0.4, shows as a rounded 0.
  EXPECT_EQ(LimbPain(l).text, "-");
  l.pain = 0.4f;
  EXPECT_EQ(LimbPain(l).text, "0");
  l.infectionAmount = 24.9f;
  // The flag decides whether an infection of 24.9 is revealed at all. Even when it shows as 25
  // there is no alarm, since the raw value is still lower.
  EXPECT_EQ(Infection(l, false).text, "-");
  EXPECT_EQ(Infection(l, true).text, "25");
  EXPECT_FALSE(Infection(l, true).alarm);
  l.bleedAmount = 0.1f;
  EXPECT_EQ(LimbBleed(l).text, "");
}

TEST_F(WoundViewTest, BleedingIconThresholds) {
  Limb* l = body->limb(4);
  struct Case {
    float bleed;
    float bandage;
    // Index into wv->icons. The unbandaged indices do not follow severity, so they cannot be
    // worked out from the amount. The top step needs more than 20: 21 picks icon 8, while exactly
    // 20 still picks icon 0.
    int icon;
  } cases[] = {{21, 0, 8}, {20, 0, 0}, {8, 0, 9}, {3.75f, 0, 7}, {1.01f, 0, 7},
               {21, 1, 15}, {20, 1, 14}, {8, 1, 13}, {2, 1, 12}};
  for (const Case& c : cases) {
    l->bleedAmount = c.bleed;
    // Any case with a bandage amount of 1 uses the separate set 12 to 15, which does rise with the
    // bleeding.
    l->bandageSlowAmount = c.bandage;
    EXPECT_EQ(wv->BleedImageFromLimb(l).first, wv->icons[size_t(c.icon)]) << c.bleed << " " << c.bandage;
  }
}

TEST_F(WoundViewTest, LayerTimerBarAndClock) {
  // At 0.83 of 3600 s, 2988 s are spent and 612 remain, shown as 00:10:12. The time argument makes
  // the bar blink: the same state has three marks at 0.5 and two at 0. The clock stops at zero
  // even at 3700 s, and the passed text then replaces the mission name. Carried cargo, depth 9 and
  // the tutorial each replace the bar with a fixed text.
  struct Case {
    bool cargo;
    int depth;
    bool tutorial;
    float spent;
    float time;
    const char* bar;
    const char* clock;
  } cases[] = {
      {false, 2, false, 3600 * 0.83f, 0.5f, "XXX", "00:10:12 | MSN-CARGO"},
      {false, 2, false, 3600 * 0.83f, 0.0f, "XX", "00:10:12 | MSN-CARGO"},
      {false, 2, false, 3600, 0.5f, "XXXXXXXXXXXXXXXXX", "00:00:00 | HURRY"},
      {false, 2, false, 3700, 0.0f, "", "00:00:00 | HURRY"},
      {true, 9, false, 3700, 0.0f, "   (RETURN--BASE)", "CARGOACQ-MSN-CARGO"},
      {false, 9, false, 3700, 0.0f, "   (ALMOST THERE)", "XX:XX:XX | MSN-CARGO"},
      {false, 2, true, 0, 0.0f, "      (DISABLED)", "XX:XX:XX | TRAINING"},
  };
  for (const Case& c : cases) {
    const auto t = Timer(c.cargo, c.depth, c.tutorial, 3600, c.spent, c.time, "HURRY");
    EXPECT_EQ(t.bar, c.bar) << c.spent;
    EXPECT_EQ(t.clock, c.clock) << c.spent;
  }
}

TEST_F(WoundViewTest, BleedingForearmShowsItsBleedingAndSelectionFollowsThePointer) {
  Limb* arm = body->limb(4);
  arm->skinHealth = 60;  // a limb bleeds at most as much as its skin is torn
  arm->bleedAmount = 12;
  Open();
  ASSERT_TRUE(cam->HealthPanelOpen());
  auto icons = IconSprites();
  // Only limb 4 bleeds, so exactly one icon may be drawn.
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0], wv->icons[0]);  // moderate-heavy bleeding, not bandaged

  auto* sel = wv->limbImages[4]->gameObject()->GetComponent<WoundViewLimb>();
  // Only the selection changes at once; the steps let the panel refresh its name and readouts.
  sel->PointerEnter();
  step(2);
  EXPECT_EQ(wv->limbLookingAt, 4);
  EXPECT_EQ(cam->selectedLimb, arm);
  EXPECT_EQ(wv->limbNameText->text(), arm->fullName);
  EXPECT_FALSE(wv->limbBleedText->text().empty());

  // A lost limb's picture does not take the selection.
  body->limb(7)->dismembered = true;
  // Both ways of selecting refuse a dismembered limb: hovering leaves limb 4 selected, and
  // SelectFor returns false.
  wv->limbImages[7]->gameObject()->GetComponent<WoundViewLimb>()->PointerEnter();
  EXPECT_EQ(wv->limbLookingAt, 4);
  EXPECT_FALSE(wv->limbImages[7]->gameObject()->GetComponent<WoundViewLimb>()->SelectFor(cam));
}

TEST_F(WoundViewTest, TreatmentButtonOffersTheSplintsRemoval) {
  Limb* arm = body->limb(4);
  arm->dislocated = true;
  arm->dislocationTimer = 100;
  // The button serves the limb being looked at, so the arm is chosen before the panel opens.
  wv->limbLookingAt = 4;
  Open();
  ASSERT_TRUE(wv->specialUseButton->activeSelf());
  EXPECT_EQ(wv->specialUseText->text(), Locale::GetOther("fixdislocation"));
  // The arm is still dislocated here, so the new text shows that removing a splint comes before
  // fixing the joint.
  arm->gameObject()->AddComponent<SplintLimb>();
  step(1);
  EXPECT_EQ(wv->specialUseText->text(), Locale::GetOther("removesplint"));
  // With the dislocation cleared as well, nothing is left to treat once the splint is off, and the
  // button has to disappear.
  arm->dislocated = false;
  arm->GetComponent<SplintLimb>()->TakeOff();
  step(2);
  EXPECT_FALSE(wv->specialUseButton->activeSelf());
}

TEST_F(WoundViewTest, IdentityLinesAndArmourMode) {
  // The last argument becomes the two-digit end of the firmware version: 7 gives v2.07.
  wv->SetCharDetails(182, 27, 4051, 7);
  EXPECT_EQ(wv->bodyStatText->text(), "182cm | 27y | #4051");
  EXPECT_EQ(wv->versionText->text(), "DOR-IVIZAR v2.07");
  EXPECT_EQ(wv->firmwareVer, "v2.07");
  Open();
  wv->ToggleMode();
  // The labels appear when the icon list is next rebuilt, so a few frames have to pass after the
  // switch.
  step(8);
  EXPECT_TRUE(wv->armorMode);
  ASSERT_FALSE(wv->iconObj.empty());
  EXPECT_EQ(wv->iconObj.size(), 15u);  // one armour label per limb
  EXPECT_EQ(wv->iconObj[0]->GetComponent<eng::ui::Text>()->text(), "0%");
  // Each label sits over its own limb's picture, not all at the map's centre.
  step(120);  // the pictures have come in
  step(7);  // a rebuild after they settled
  ASSERT_EQ(wv->iconObj.size(), 15u);
  for (size_t i = 0; i < 15; ++i) {
    eng::Vector3 p[4], l[4];
    wv->limbImages[i]->gameObject()->GetComponent<eng::ui::RectTransform>()->GetWorldCorners(p);
    wv->iconObj[i]->GetComponent<eng::ui::RectTransform>()->GetWorldCorners(l);
    // Corners 0 and 2 lie opposite each other, so their midpoint is the rectangle's centre
    // wherever its pivot is.
    const float px = (p[0].x + p[2].x) / 2, py = (p[0].y + p[2].y) / 2;
    const float lx = (l[0].x + l[2].x) / 2, ly = (l[0].y + l[2].y) / 2;
    EXPECT_NEAR(lx, px, 0.5f) << i;
    EXPECT_NEAR(ly, py, 0.5f) << i;
  }
  wv->ToggleMode();
  // Leaving armour mode clears the tooltip text right away, with no step in between.
  EXPECT_TRUE(wv->limbTooltips[0]->tipDesc.empty());
}

TEST_F(WoundViewTest, BannerWarnsOfTheRadiationFrontUnlessTheBodyIsDying) {
  RadiationLine* line = RadiationLine::Ensure();
  Open();
  EXPECT_FALSE(wv->criticalPanel->activeSelf());
  line->Activate();
  step(1);
  ASSERT_TRUE(wv->criticalPanel->activeSelf());
  // rfind with position 0 can match only at the start, so this tests for a prefix. The banner may
  // use any of three texts, which the loop below compares in full.
  EXPECT_EQ(wv->criticalText->text().rfind(Locale::GetOther("healthchipradalert1").substr(0, 3), 0), 0u);
  const std::string t = wv->criticalText->text();
  bool isRad = false;
  for (int n = 1; n <= 3; ++n) isRad |= t == Locale::GetOther("healthchipradalert" + std::to_string(n));
  EXPECT_TRUE(isRad) << t;
  line->Deactivate();
  step(1);
  EXPECT_FALSE(wv->criticalPanel->activeSelf());
}

TEST_F(WoundViewTest, LayerClockRunsOutAndStartsTheFrontOnOrdinaryLayersOnly) {
  RadiationLine* line = RadiationLine::Ensure();
  // With a limit of one second, the 90 steps of each case run well past it.
  world->maxTimePerLayer = 1;
  world->layerTimeSpent = 0;
  struct Case {
    bool unchipped;
    WorldGeneration::OverrideSceneType scene;
    int depth;
    bool starts;
  } cases[] = {
      {false, WorldGeneration::OverrideSceneType::None, 8, true},
      {true, WorldGeneration::OverrideSceneType::None, 2, false},
      {false, WorldGeneration::OverrideSceneType::Tutorial, 2, false},
      {false, WorldGeneration::OverrideSceneType::None, 9, false},
  };
  for (const Case& c : cases) {
    // The front and the clock are both reset, or a case that starts the front would spoil the next
    // one.
    line->Deactivate();
    world->layerTimeSpent = 0;
    world->unchippedMode = c.unchipped;
    world->biomeOverride = c.scene;
    world->biomeDepth = c.depth;
    for (int i = 0; i < 90; ++i) {  // 1.5 s of game time; the world's frame by hand, as it has not started
      step();
      world->Update();
    }
    // The clock runs in every case, including those where the front must stay off. Depth 8 starts
    // it and depth 9 does not.
    EXPECT_NEAR(world->layerTimeSpent, 1.5f, 0.02f);
    EXPECT_EQ(line->active, c.starts) << c.depth << " " << c.unchipped;
  }
  world->unchippedMode = false;
  world->biomeOverride = WorldGeneration::OverrideSceneType::None;
}

TEST_F(WoundViewTest, TreatmentButtonTakesTheTourniquetFirst) {
  Limb* arm = body->limb(4);
  // Shrapnel gives the arm a second treatment, so the button has to choose, and the tourniquet
  // wins.
  arm->shrapnel = 2;
  arm->gameObject()->AddComponent<TourniquetScript>();
  wv->limbLookingAt = 4;
  Open();
  ASSERT_TRUE(wv->specialUseButton->activeSelf());
  EXPECT_EQ(wv->specialUseText->text(), Locale::GetOther("removetourniquet"));
  EXPECT_TRUE(wv->specialUseTip->tipDesc.empty());
  EXPECT_EQ(wv->specialUseTip->tipName, Locale::GetOther("removetourniquet"));
}

TEST_F(WoundViewTest, TrackpadModeLeavesTheSelectionToSelectFor) {
  Open();
  // Starts on another limb so that a selection of limb 4 would be noticed.
  wv->limbLookingAt = 1;
  ZQTouchModeConfig::SetPointer(ZQPointerMode::Trackpad);
  auto* sel = wv->limbImages[4]->gameObject()->GetComponent<WoundViewLimb>();
  sel->PointerEnter();
  EXPECT_EQ(wv->limbLookingAt, 1);
  EXPECT_TRUE(sel->SelectFor(cam));
  EXPECT_EQ(wv->limbLookingAt, 4);
  // Puts the shared pointer mode back, and the hover below shows that it selects again.
  ZQTouchModeConfig::SetPointer(ZQPointerMode::ClassicTouch);
  wv->limbImages[6]->gameObject()->GetComponent<WoundViewLimb>()->PointerEnter();
  EXPECT_EQ(wv->limbLookingAt, 6);
}

TEST_F(WoundViewTest, PanelUnfoldsFromAFlatLineAndTheFlatlineSoundsOnce) {
  step(1);
  // A closed panel is kept at a height of 0.01, not 0. Opening grows it over several frames, while
  // closing flattens it within one step.
  EXPECT_FLOAT_EQ(cam->woundView->transform().localScale().y, 0.01f);
  cam->ToggleWoundView(false);
  step(1);
  const float first = cam->woundView->transform().localScale().y;
  EXPECT_GT(first, 0.01f);
  EXPECT_LT(first, 1);
  step(40);
  EXPECT_NEAR(cam->woundView->transform().localScale().y, 1, 1e-3);
  cam->ToggleWoundView(false);
  step(1);
  EXPECT_FLOAT_EQ(cam->woundView->transform().localScale().y, 0.01f);

  auto flatlines = [] {
    int n = 0;
    for (const auto& r : body_services::RecentSounds()) n += r.clip == "flatline";
    return n;
  };
  body_services::ClearRecent();
  body->heartRate = 10;
  step(1);
  // Written again before each step because the body's own simulation may move the rate. Two low
  // frames in a row must give a single sound.
  body->heartRate = 10;
  step(1);
  EXPECT_EQ(flatlines(), 1);
  // Never in a run without the chip.
  body->heartRate = 80;
  step(1);
  world->unchippedMode = true;
  body->heartRate = 10;
  step(1);
  EXPECT_EQ(flatlines(), 1);
  world->unchippedMode = false;
}

}  // namespace
