// The status HUD and the scripted screen sequences on the game scene's controller.
#include <gtest/gtest.h>

#include <cmath>

#include "body/BodyServices.h"
#include "body/Limb.h"
#include "body/WoundView.h"
#include "creatures/RadiationLine.h"
#include "core/Locale.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/BodySlots.h"
#include "additions/SteamManager.h"
#include "player/DelayedAchievement.h"
#include "player/PlayerFixture.h"

namespace {

class HudTest : public playertest::PlayerTest {};

TEST_F(HudTest, TimeScaleReadoutAndSpeedIcons) {
  const std::pair<float, const char*> cases[] = {{1, "x1"}, {5, "x5"}, {20, "x20"}, {25, "x25"},
                                                 {3.5f, "x4"}, {2.5f, "x2"}, {0.16f, "x0.16"}, {0, "x0"}};
  for (auto [scale, text] : cases) EXPECT_EQ(PlayerCamera::TimescaleText(scale), text) << scale;
  // What the readout shows while a note is read in slow motion.
  pc->SetTimeScale(PlayerCamera::SpeedType::Slowmo, false, true);
  step();
  EXPECT_EQ(pc->timescaleText->text(), "x0.16");

  ASSERT_NE(pc->timescaleText, nullptr);
  ASSERT_EQ(pc->speedImages.size(), 7u);
  pc->SetTimeScale(PlayerCamera::SpeedType::DyingFast, false, true);
  step(1);
  EXPECT_EQ(pc->timescaleText->text(), "x4");
  EXPECT_EQ(pc->speedImages[4]->color, eng::Color::white());
  EXPECT_EQ(pc->speedImages[0]->color, PlayerCamera::kUnselectedSpeedIcon);
  EXPECT_GT(PlayerCamera::kUnselectedSpeedIcon.r, 0.5f);  // legible on the dark walls
  pc->SetTimeScale(PlayerCamera::SpeedType::Normal, false, true);
}

TEST_F(HudTest, TheOrdinaryReadoutsHideWhileTheHealthPanelIsOpen) {
  pc->woundView = eng::GameObject::Create("WoundView");
  pc->woundView->SetActive(false);
  ASSERT_NE(pc->mainView, nullptr);
  ASSERT_TRUE(pc->holdingText->gameObject()->activeInHierarchy());
  pc->ToggleWoundView(false);
  ASSERT_TRUE(pc->HealthPanelOpen());
  EXPECT_FALSE(pc->holdingText->gameObject()->activeInHierarchy());
  EXPECT_FALSE(pc->depthMeter->activeInHierarchy());
  EXPECT_TRUE(pc->woundButton->gameObject()->activeInHierarchy());  // the way back stays
  pc->ToggleWoundView(false);
  EXPECT_TRUE(pc->holdingText->gameObject()->activeInHierarchy());
}

TEST_F(HudTest, ADelayedAchievementComesOnlyToALivingPlayer) {
  pc->DoAchievementDelayed(2, "TISBUTASCRATCH");
  step(60);
  EXPECT_FALSE(ZQAchievements::Has("TISBUTASCRATCH"));
  step(70);
  EXPECT_TRUE(ZQAchievements::Has("TISBUTASCRATCH"));
  EXPECT_EQ(pc->GetComponent<DelayedAchievement>(), nullptr);  // it removed itself
  pc->DoAchievementDelayed(1, "CENTEROFATTENTION");
  body->brainHealth = 0;
  step(70);
  EXPECT_FALSE(ZQAchievements::Has("CENTEROFATTENTION"));
  EXPECT_EQ(pc->GetComponent<DelayedAchievement>(), nullptr);
}

TEST_F(HudTest, InfectionMarksLatchUntilTheInfectionIsGone) {
  Limb* arm = body->limbs[3];
  arm->infected = true, arm->infectionAmount = 30;
  pc->HandleLimbInfectionShows();
  EXPECT_TRUE(pc->showInfection[3]);
  arm->infectionAmount = 10;
  pc->HandleLimbInfectionShows();
  EXPECT_TRUE(pc->showInfection[3]);
  arm->infected = false;
  pc->HandleLimbInfectionShows();
  EXPECT_FALSE(pc->showInfection[3]);
  arm->infected = true, arm->infectionAmount = 20;  // not yet worth a mark
  pc->HandleLimbInfectionShows();
  EXPECT_FALSE(pc->showInfection[3]);
}

TEST_F(HudTest, WaitBarShowsCooldownDrinkAndThrowCharge) {
  body->attackCooldown = 0.5f;
  pc->lastAttackCool = 0.5f;
  pc->HandleWorldUI();
  EXPECT_FLOAT_EQ(pc->waitImage->fillAmount(), 1);
  EXPECT_TRUE(pc->waitBackImage->enabled());
  body->attackCooldown = 0.25f;
  pc->HandleWorldUI();
  EXPECT_FLOAT_EQ(pc->waitImage->fillAmount(), 0.5f);
  body->liquidDrinkTime = 1.2f;  // drinking wins: half the time left
  pc->HandleWorldUI();
  EXPECT_FLOAT_EQ(pc->waitImage->fillAmount(), 0.6f);
  body->liquidDrinkTime = 0, body->attackCooldown = 0;
  pc->timeHeldThrow = 0.2f;
  pc->HandleWorldUI();
  EXPECT_EQ(pc->lastAttackCool, 0);
  EXPECT_FLOAT_EQ(pc->waitImage->fillAmount(), 0.4f);
  pc->timeHeldThrow = 0;
  pc->bonusActionBarTime = 0.3f;
  pc->HandleWorldUI();
  EXPECT_FLOAT_EQ(pc->waitImage->fillAmount(), 0.3f);
  pc->bonusActionBarTime = 0;
  pc->HandleWorldUI();
  EXPECT_FALSE(pc->waitBackImage->enabled());
}

TEST_F(HudTest, HeldItemNamesAndThePlaceholderForUnknownThings) {
  pc->HandleCurrentlyHeldIcon();
  EXPECT_EQ(pc->holdingText->text(), Locale::GetOther("unarmed"));
  EXPECT_FALSE(pc->holdingImage->enabled());
  Item* known = SpawnItem("hudprobe");
  ASSERT_NE(known, nullptr);
  known->Stats().rec = Recognition(0);
  body->PickUpItem(known, 0, true);
  ASSERT_EQ(body->GetItem(0), known);
  body->handSlot = 0;
  pc->HandleCurrentlyHeldIcon();
  EXPECT_EQ(pc->holdingText->text(), known->fullName());
  EXPECT_EQ(pc->holdingSecondaryText->text(), Locale::GetOther("unarmed"));
  EXPECT_TRUE(pc->holdingImage->enabled());
  known->Stats().rec = Recognition(99);
  body->handSlot = 1;
  pc->HandleCurrentlyHeldIcon();
  EXPECT_EQ(pc->holdingText->text(), Locale::GetOther("unarmed"));
  EXPECT_EQ(pc->holdingSecondaryText->text(), Locale::GetOther("unknownobject"));
}

TEST_F(HudTest, HealthButtonFlashesForADyingSignAndShowsTheOpenPanel) {
  EXPECT_FALSE(PlayerCamera::WoundButtonFlashOn(0.1f));
  EXPECT_FALSE(PlayerCamera::WoundButtonFlashOn(0.15f));
  EXPECT_TRUE(PlayerCamera::WoundButtonFlashOn(0.2f));
  EXPECT_TRUE(PlayerCamera::WoundButtonFlashOn(0.44f));
  EXPECT_FALSE(PlayerCamera::WoundButtonFlashOn(0.5f));
  EXPECT_TRUE(PlayerCamera::WoundButtonFlashOn(0.8f));
  pc->HandleHealthPanelButtonSprite();
  EXPECT_EQ(pc->woundButton->sprite, pc->woundButtonNormal);
  WoundView::CreatePanel(pc);  // what every game scene's load makes
  ASSERT_NE(pc->woundView, nullptr);
  pc->woundView->SetActive(true);
  pc->HandleHealthPanelButtonSprite();
  EXPECT_EQ(pc->woundButton->sprite, pc->woundButtonScreen);
  pc->woundView->SetActive(false);
}

TEST_F(HudTest, GoingUnchippedHidesTheDepthMeterAndLeavesTheArmourMode) {
  WoundView::CreatePanel(pc);  // what every game scene's load makes
  ASSERT_NE(WoundView::view, nullptr);
  WoundView::view->ToggleMode();
  ASSERT_TRUE(WoundView::view->armorMode);
  world->SetUnchipped(true);
  EXPECT_FALSE(WoundView::view->armorMode);
  EXPECT_FALSE(pc->depthMeter->activeSelf());
  world->SetUnchipped(true);  // already unchipped: health mode stays
  EXPECT_FALSE(WoundView::view->armorMode);
  // Back with the chip the meter returns; the panel keeps the mode it is in.
  WoundView::view->ToggleMode();
  world->SetUnchipped(false);
  EXPECT_TRUE(pc->depthMeter->activeSelf());
  EXPECT_TRUE(WoundView::view->armorMode);
}

TEST_F(HudTest, IrradiationRaisesOnlyUpwardAndDecaysAfterATenthOfASecond) {
  pc->irradiateIntensity = 0.5f;
  pc->timeSinceRadUpdate = 3;
  pc->SetIrradiateIntensity(0.3f);
  EXPECT_EQ(pc->irradiateIntensity, 0.5f);
  EXPECT_EQ(pc->timeSinceRadUpdate, 3);
  pc->SetIrradiateIntensity(0.5f);
  EXPECT_EQ(pc->timeSinceRadUpdate, 0);
  pc->SetIrradiateIntensity(2);
  step(5, 0.02f);  // 0.1 s: held
  EXPECT_EQ(pc->irradiateIntensity, 2);
  step(10, 0.02f);  // above 1 it falls 2 per second
  EXPECT_NEAR(pc->irradiateIntensity, 1.6f, 0.05f);
}

TEST_F(HudTest, SelfDestructBurstsTheHeadAfterFourSecondsOrKillsAtOnceWhenCensored) {
  auto count = [](const std::string& clip) {
    int n = 0;
    for (const auto& r : body_services::RecentSounds()) n += r.clip == clip ? 1 : 0;
    return n;
  };
  Body::censorPain = true;
  pc->StartSelfDestruct();
  EXPECT_EQ(body->brainHealth, 0);
  EXPECT_FALSE(pc->selfDestructActive);
  EXPECT_EQ(count("observerlaugh"), 1);
  EXPECT_EQ(count("selfdestruct2"), 0);
  Body::censorPain = false;

  body->brainHealth = 100, body->consciousness = 100;
  pc->StartSelfDestruct();
  EXPECT_TRUE(pc->selfDestructActive);
  pc->StartSelfDestruct();  // a second start while it runs is ignored
  EXPECT_EQ(count("selfdestruct1"), 1);
  step(205, 0.02f);  // 4.1 s
  EXPECT_EQ(count("selfdestruct2"), 0);
  EXPECT_GT(body->brainHealth, 0);
  step(10, 0.02f);  // 4.3 s: burst, then dead (each wait ends on a frame)
  EXPECT_EQ(count("selfdestruct2"), 1);
  EXPECT_EQ(body->limbs[0]->skinHealth, 0);
  EXPECT_EQ(body->brainHealth, 0);
  EXPECT_FALSE(pc->selfDestructActive);
}

TEST_F(HudTest, LastStandCountsRealTimeAndBlindingFadesInGameTime) {
  eng::Time::SetTimeScale(25);
  pc->StartRoutine(pc->LastStandSequence());
  ASSERT_NE(pc->lastStandPanel, nullptr);
  EXPECT_TRUE(pc->lastStandPanel->activeSelf());
  step(300, 0.02f);  // 6 s of real time: still flickering
  EXPECT_TRUE(pc->lastStandPanel->activeSelf());
  EXPECT_EQ(body->bloodOxygen, 100);
  step(260, 0.02f);  // past 6.7 s and the 4 s fade
  EXPECT_FALSE(pc->lastStandPanel->activeSelf());

  pc->StartRoutine(pc->CommenceBlinding());
  EXPECT_EQ(pc->blindingImage->color.a, 1);
  step(100, 0.02f);  // 2 s real: 0.5 s into the fade
  EXPECT_NEAR(pc->blindingImage->color.a, 0.9f, 0.03f);
}

TEST_F(HudTest, SpeechCopyShowsOnlyWithAPanelOpen) {
  WoundView::CreatePanel(pc);
  step(1);
  EXPECT_FALSE(pc->charTalkText->enabled());
  pc->woundView->SetActive(true);
  step(1);
  EXPECT_TRUE(pc->charTalkText->enabled());
  pc->woundView->SetActive(false);
}

TEST_F(HudTest, RadiationFrontSinksIrradiatesThePlayerAboveAndIsMarkedOnTheDepthMeter) {
  RadiationLine* line = RadiationLine::Ensure();
  const float top = static_cast<float>(world->halfHeight());
  EXPECT_FLOAT_EQ(line->transform().position().y, top + 2);
  step(1);
  EXPECT_FALSE(pc->radDepthLine->gameObject()->activeSelf());
  ASSERT_NE(line->front, nullptr);  // the glowing band, hidden until it sinks
  EXPECT_FALSE(line->front->enabled());
  line->Activate();
  step(60);  // a second: 1.5 units down, bobbing with the distance sunk
  ASSERT_TRUE(line->front->enabled());
  ASSERT_NE(line->front->sprite, nullptr);
  EXPECT_GE(line->front->size.x, static_cast<float>(world->width));  // across the whole layer
  EXPECT_NEAR(line->timeGone, 1.5f, 0.05f);
  const float y = top - line->timeGone - 3 * std::sin(0.66f * line->timeGone);
  EXPECT_NEAR(line->transform().position().y, y, 1e-3);
  ASSERT_TRUE(pc->radDepthLine->gameObject()->activeSelf());
  EXPECT_EQ(pc->radDepthLine->gameObject()->GetComponentInChildren<eng::ui::Text>()->text(),
            world->RadlineTotalDepthString());

  // Below the line nothing happens; above it the dose grows with the height, up to 10 units.
  const float before = body->radiationSickness;
  EXPECT_LT(body->transform().position().y, line->transform().position().y - 10);
  EXPECT_FLOAT_EQ(body->radiationSickness, before);
  body->transform().SetPosition({0, line->transform().position().y + 20, 0});
  step(1);
  EXPECT_NEAR(body->radiationSickness - before, 10 * 0.03f * eng::Time::deltaTime(), 1e-4);
  EXPECT_FLOAT_EQ(body->eyeScareTime, 1);
  EXPECT_NEAR(pc->irradiateIntensity, 0.5f, 1e-4);
  line->Deactivate();
  EXPECT_FALSE(line->active);
  EXPECT_FALSE(line->front->enabled());
  EXPECT_FLOAT_EQ(line->timeGone, 0);
}

}  // namespace

#include "engine/gui/GuiSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "items/ItemTemplates.h"

namespace {

// The HUD as the renderer draws it, so that what reaches the screen can be compared.
class DrawnHudTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    eng::RenderSettings rs;
    rs.drawOnlyCapturedFrames = true;
    eng::RenderSystem::Install(engine(), rs);
    engine().AddOwnedSystem<eng::GuiSystem>();
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    ItemTemplates::RegisterAll();
    step(2);
  }
  // The screen box (top-left origin) of the first drawn run that is exactly `text`.
  std::optional<eng::Rect> Drawn(const std::string& text) {
    for (const eng::DrawnText& t : eng::RenderSystem::current()->drawnTexts())
      if (t.text == text) return t.box;
    return std::nullopt;
  }
  // What a name looks like on the screen: its rich-text tags are not drawn.
  static std::string Plain(const std::string& rich) {
    std::string out;
    bool tag = false;
    for (char c : rich) {
      if (c == '<') tag = true;
      else if (c == '>') tag = false;
      else if (!tag) out += c;
    }
    return out;
  }
  // The screen boxes (top-left origin) of the gun panel's shown pictures and texts.
  std::vector<std::pair<std::string, eng::Rect>> GunPanelBoxes() {
    std::vector<std::pair<std::string, eng::Rect>> out;
    const float H = float(eng::Screen::height());
    for (auto* rt : pc->gunMenu->GetComponentsInChildren<eng::ui::RectTransform>()) {
      eng::GameObject* go = rt->gameObject();
      if (go == pc->gunMenu || !go->activeInHierarchy()) continue;
      if (auto* t = go->GetComponent<eng::ui::Text>()) {
        if (auto box = Drawn(t->text())) out.push_back({go->name(), *box});
        continue;
      }
      const eng::Rect r = rt->worldRect();
      out.push_back({go->name(), {r.x, H - r.y - r.height, r.width, r.height}});
    }
    return out;
  }
};

// Every item the hands can hold shows its own name in the hand line once the player knows it
// (not a raw key, not the unknown placeholder), and the line never lies under the gun panel.
TEST_F(DrawnHudTest, EveryHoldableItemShowsItsNameClearOfTheGunPanel) {
  body->skills.INT = 99;
  int walked = 0, guns = 0;
  std::vector<std::string> ids;
  for (const auto& [id, info] : Item::GlobalItems)
    if (info) ids.push_back(id);
  for (int charType : {0, 1}) {  // the marksman sees the panel's key texts too
    body->charType = charType;
    for (const std::string& id : ids) {
      eng::GameObject* go = eng::Templates::Instantiate(id, body->transform().position(), 0);
      const eng::Handle<eng::GameObject> held(go);
      Item* it = go ? go->GetComponent<Item>() : nullptr;
      if (!it) {
        if (go) eng::Engine::Destroy(go);
        continue;
      }
      body->handSlot = 0;
      body->PickUpItem(it, 0, true);
      step(1);
      if (!held || body->GetItem(0) != it) {
        if (held) eng::Engine::Destroy(held.get());
        step(1);
        continue;
      }
      ++walked;
      const std::string name = Plain(it->fullName());
      EXPECT_EQ(pc->holdingText->text(), it->fullName()) << id;
      EXPECT_NE(name.find(it->Stats().fullName), std::string::npos) << id;
      EXPECT_NE(it->Stats().fullName, id) << id << " shows its raw key";
      EXPECT_NE(name.find(Locale::GetOther("unknownobject")), 0u) << id;
      const auto line = Drawn(name);
      EXPECT_TRUE(line.has_value()) << id << ": \"" << name << "\" is not drawn";
      if (line && pc->gunMenu->activeInHierarchy()) {
        ++guns;
        for (const auto& [part, box] : GunPanelBoxes())
          EXPECT_FALSE(line->Overlaps(box)) << id << ": the hand line lies under the gun panel's " << part;
      }
      body->DropItem(0);
      if (held) eng::Engine::Destroy(held.get());
      step(1);
    }
  }
  EXPECT_GT(walked, 200);
  EXPECT_GE(guns, 8) << "four guns for each character";
  // Below the level an item asks for, it is the unknown object (the level is what tells).
  body->skills.INT = 0;
  eng::GameObject* go = eng::Templates::Instantiate("pistol", body->transform().position(), 0);
  ASSERT_NE(go, nullptr);
  body->PickUpItem(go->GetComponent<Item>(), 0, true);
  step(1);
  EXPECT_EQ(pc->holdingText->text(), Locale::GetOther("unknownobject"));
}

}  // namespace
