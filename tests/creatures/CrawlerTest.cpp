// The legged crawlers, the elder thornback, the small creatures and the watcher,
// from their templates next to the player's real body.
#include <gtest/gtest.h>

#include <algorithm>

#include "additions/SteamManager.h"
#include "creatures/BloodSuckerScript.h"
#include "engine/render/LineRenderer.h"
#include "creatures/CaveTickSpawner.h"
#include "creatures/CaveTicks.h"
#include "creatures/CreatureTemplates.h"
#include "creatures/ElderThornbackBehaviour.h"
#include "creatures/IKHandle.h"
#include "creatures/Observer.h"
#include "creatures/SpiderHandler.h"
#include "creatures/SpiderHandlerTBE.h"
#include "engine/physics/CircleCollider2D.h"
#include "items/ItemsFixture.h"
#include "player/DelayedAchievement.h"
#include "world/BuildingEntity.h"

namespace {

// Spawns creatures from their templates and checks how they choose targets, bite, get hurt and die
// against the player's real body. Most tests call a decision or damage method directly, so that
// the outcome does not hang on timers or path finding; a few step the world and let movement and
// contacts do the work. Creatures that must not interfere are placed tens of units away. Health
// sits in the BuildingEntity beside the creature's script, and threat music is read from the
// camera, so one action is often checked in several objects.
class CrawlerTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    CreatureTemplates::RegisterAll();
  }
  eng::Vector2 BodyPos() const { return eng::Vector2(body->transform().position()); }
  // T defaults to SpiderHandler, which suits the plain crawlers; other creatures name their own
  // script, and get null if the template does not carry it.
  template <class T = SpiderHandler>
  T* Place(const char* id, eng::Vector2 at) {
    eng::GameObject* go = eng::Templates::Instantiate(id, {at.x, at.y, 0}, 0);
    return go ? go->GetComponent<T>() : nullptr;
  }
  float Health(const eng::Component* c) const { return c->gameObject()->GetComponent<BuildingEntity>()->health(); }
  void SetHealth(eng::Component* c, float h) { c->gameObject()->GetComponent<BuildingEntity>()->SetHealth(h); }
  // Takes a pointer to a member, so one loop can total any float field over all limbs, for checks
  // where it is not known which limb gets hit.
  static float Sum(const Body* b, float Limb::*f) {
    float s = 0;
    for (const Limb* l : b->limbs) s += l->*f;
    return s;
  }
};

TEST_F(CrawlerTest, ACrawlerChargesABodyItSeesAndStartsTheThreatOnlyWithAClearLine) {
  SpiderHandler* s = Place("shadecrawler", BodyPos() + eng::Vector2{5, 0});
  ASSERT_NE(s, nullptr);
  step(1);
  s->aggro = 1;  // always charges
  // Called directly rather than waiting for the crawler's own timing. From 5 units away, a target
  // within 2 of the body can be told apart from staying put.
  s->Decide();
  EXPECT_LT(eng::Vector2::Distance(s->target, BodyPos()), 2.0f);
  EXPECT_EQ(cam->currentThreatTheme, s->droneToPlay);
  EXPECT_FLOAT_EQ(cam->threatMusicTime, 5);

  // Behind rock it still senses the body, but no threat starts.
  Wall(BodyPos() + eng::Vector2{2.5f, 0}, {1, 6});
  step(1);
  // Cleared so that a value above zero after the next decision could come from that decision
  // alone.
  cam->threatMusicTime = 0;
  s->Decide();
  EXPECT_LT(eng::Vector2::Distance(s->target, BodyPos()), 2.0f);
  EXPECT_FLOAT_EQ(cam->threatMusicTime, 0);

  // Wounded to its retreat health it always backs off; out of sight it wanders.
  s->retreatHealth = 1000;
  s->Decide();
  EXPECT_GT(eng::Vector2::Distance(s->target, BodyPos()), 10.0f);
  // Far from the body, the target is measured from the crawler's own position instead; the small
  // margin covers rounding.
  s->transform().SetPosition({40, 40, 0});
  s->Decide();
  EXPECT_LE(eng::Vector2::Distance(s->target, {40, 40}), s->moveRange + 1e-3f);
}

TEST_F(CrawlerTest, OnlyAWoundedCrawlerStumbles) {
  SpiderHandler* s = Place("shadecrawler", {40, 40});
  step(1);
  for (int i = 0; i < 200; ++i) s->Decide();
  EXPECT_FLOAT_EQ(s->stunTime, 0);
  SetHealth(s, 0.6f);  // near death: about four decisions in five
  for (int i = 0; i < 200; ++i) s->Decide();
  // Each stumble adds 0.3 s, and with no step in the loop none of it runs off, so the division
  // gives the number of stumbles. Four in five of 200 decisions is 160; chance alone strays by
  // about 6, so 25 is a wide margin.
  EXPECT_NEAR(s->stunTime / 0.3f, 160, 25);
}

TEST_F(CrawlerTest, ABiteSetsThePainAndSparesAProsthesisTheVenom) {
  SpiderHandler* s = Place("thornbackyoung", {30, 30});  // out of reach: no bite of its own
  step(1);
  Limb* leg = body->limbs[11];
  // Starts high so that a bite which added its pain would end above 95 and miss the expected
  // value.
  leg->pain = 95;
  const float skin = leg->skinHealth, armour = leg->GetArmorReduction();
  // The second argument is the point the bite comes from. One unit back along the crawler's up
  // axis puts the leg straight ahead of it, although the crawler itself is far away.
  ASSERT_TRUE(s->TryBite(leg->gameObject(), eng::Vector2(leg->transform().position()) - s->transform().up()));
  EXPECT_FLOAT_EQ(leg->pain, s->bitePain * SpiderHandler::strengthMult / armour);  // set, not added
  EXPECT_NEAR(leg->skinHealth, skin - s->biteSkinDamage / armour, 1e-3f);
  // The venom arrives in full, whereas pain and skin damage are divided by the limb's armour.
  EXPECT_FLOAT_EQ(body->venomTotal, s->venomAmount);
  EXPECT_FLOAT_EQ(body->eyeScareTime, 5);
  EXPECT_FLOAT_EQ(s->biteCooldown, s->biteCoolToSet);
  EXPECT_FLOAT_EQ(s->moveTime, s->retreatMoveTime);

  Limb* arm = body->limbs[5];
  arm->prostheticInfo.hasProsthetic = true;
  // Goes straight to the damage, past the direction test in TryBite. The venom total must stay at
  // what the leg received.
  s->DamageLimb(arm);
  EXPECT_FLOAT_EQ(body->venomTotal, s->venomAmount);

  // With 0 as the least dot product only what lies ahead is bitten.
  s->minVectorDotToBite = 0;
  // From this point the arm lies one unit along the up axis, a dot product of 1, which passes the
  // minimum of 0. From the other point it is -1, and the bite is refused.
  const eng::Vector2 ahead = eng::Vector2(arm->transform().position()) - s->transform().up();
  const eng::Vector2 behind = eng::Vector2(arm->transform().position()) + s->transform().up();
  EXPECT_FALSE(s->TryBite(arm->gameObject(), behind));
  EXPECT_TRUE(s->TryBite(arm->gameObject(), ahead));
}

TEST_F(CrawlerTest, ACrawlerNextToThePlayerBitesThroughItsRealContacts) {
  SpiderHandler* s = Place("overgrowntick", BodyPos() + eng::Vector2{4, 0});
  ASSERT_NE(s, nullptr);
  s->aggro = 1;
  // The dot product of two unit vectors cannot fall below -1, so -2 rules out no direction.
  s->minVectorDotToBite = -2;  // from any side
  const float skin = Sum(body, &Limb::skinHealth);
  // 150 steps of 1/60 s give it 2.5 s to cover the 4 units and bite.
  step(150, 1 / 60.0f);  // it walks over and bites once
  EXPECT_LT(Sum(body, &Limb::skinHealth), skin);
  EXPECT_GT(s->biteCooldown, 0);
}

TEST_F(CrawlerTest, HitsStunAndAThrownItemStunsWithoutTheThreat) {
  SpiderHandler* s = Place("shadecrawler", {20, 20});
  step(1);
  s->gameObject()->SendMessage("AnimalHit", 10.0f);
  EXPECT_FLOAT_EQ(s->stunTime, 0.5f);
  EXPECT_FLOAT_EQ(cam->threatMusicTime, 5);

  cam->threatMusicTime = 0;
  // The stun and threat left by the first hit are cleared, or the checks on the thrown item would
  // be reading old values.
  s->stunTime = 0;
  s->biteCooldown = 0;
  Item* stone = Spawn("ingot", {20, 21});
  stone->rb->SetVelocity({0, -8});
  // Built by hand with the two fields set here, the thrown item's collider and its speed, so the
  // hit does not wait for the ingot to land.
  eng::Collision2D c;
  c.collider = stone->gameObject()->GetComponent<eng::Collider2D>();
  c.relativeVelocity = {0, -8};
  const float h = Health(s);
  s->OnCollisionEnter2D(c);
  EXPECT_LT(Health(s), h);
  EXPECT_GT(s->stunTime, 0);
  EXPECT_FLOAT_EQ(cam->threatMusicTime, 0);
  EXPECT_TRUE(s->threatWorkaround);
}

TEST_F(CrawlerTest, DeathNearThePlayerTeachesResilience) {
  SpiderHandler* s = Place("shadecrawler", BodyPos() + eng::Vector2{6, 0});
  step(1);
  const float exp = body->skills.expRES;
  // Death is handled during a step, not inside SetHealth, so the experience is compared after one.
  SetHealth(s, 0);
  step(1);
  EXPECT_GT(body->skills.expRES, exp);
}

TEST_F(CrawlerTest, TheElderTakesLimbsThenRuinsWhatIsLeft) {
  auto* elder = Place<SpiderHandlerTBE>("thornbackelder", {30, -30});
  ASSERT_NE(elder, nullptr);
  step(1);
  elder->DamageLimb(body->limbs[1]);
  int cut = 0;
  // Limbs 3 to 14 are the arms and legs. The bite was aimed at limb 1, so a loss here shows that
  // the elder picks its own limb to tear off.
  for (int i = 3; i < 15; ++i) cut += body->limbs[i]->dismembered ? 1 : 0;
  EXPECT_GT(cut, 0);
  EXPECT_NE(cam->gameObject()->GetComponent<DelayedAchievement>(), nullptr);

  // No arm or leg left: with the run setting off the head is wrecked; a disfigured body dies.
  for (int i = 3; i < 15; ++i) body->limbs[i]->dismembered = true;
  WorldGeneration::runSettings["disfigurement"] = RunSettingValue{false};
  elder->DamageLimb(body->limbs[1]);
  EXPECT_FLOAT_EQ(body->limbs[0]->skinHealth, 0);
  EXPECT_FLOAT_EQ(body->limbs[0]->bleedAmount, 100);
  EXPECT_GT(body->brainHealth, 0);
  body->disfigured = true;
  // Same call and same setting as before, but with the body already disfigured the result changes
  // from a ruined head to a dead brain.
  elder->DamageLimb(body->limbs[1]);
  EXPECT_FLOAT_EQ(body->brainHealth, 0);
}

TEST_F(CrawlerTest, TheElderSpeedsUpInTwoStagesAndRewardsOnlyANearKill) {
  auto* elder = Place<SpiderHandlerTBE>("thornbackelder", BodyPos() + eng::Vector2{20, 0});
  auto* boss = elder->gameObject()->GetComponent<ElderThornbackBehaviour>();
  step(1);
  // Taken before the first check, since both speed-ups are measured against these starting values.
  const float force = elder->moveForce, leg = elder->legSpeed;
  boss->Check();
  EXPECT_FLOAT_EQ(body->horrifiedLevel, 100);
  EXPECT_EQ(boss->stage, 0);
  // Low enough for both thresholds, so a single check must go from stage 0 to stage 2 and apply
  // both force factors: 1.35 times 1.25 is about 1.69 times the start.
  SetHealth(elder, 2000);  // both stages in one check
  boss->Check();
  EXPECT_EQ(boss->stage, 2);
  EXPECT_FLOAT_EQ(elder->legSpeed, leg + 2);
  EXPECT_NEAR(elder->moveForce, force * 1.35f * 1.25f, 1e-2f);
  EXPECT_FLOAT_EQ(elder->retreatHealth, 0);
  EXPECT_EQ(elder->droneToPlay, 15);

  const float mood = body->happiness;
  // Destroying the object leaves its health untouched, which separates mere removal from a kill.
  // elder and boss are dead pointers from here on, so the kill below needs a second elder.
  eng::Engine::Destroy(elder->gameObject());  // gone with health left: only the horror clears
  step(1);
  EXPECT_FLOAT_EQ(body->horrifiedLevel, 0);
  EXPECT_FLOAT_EQ(body->happiness, mood);
  EXPECT_FALSE(ZQAchievements::Has("TOPOFTHEFOODCHAIN"));

  auto* second = Place<SpiderHandlerTBE>("thornbackelder", BodyPos() + eng::Vector2{20, 0});
  step(1);
  SetHealth(second, 0);
  step(2);
  EXPECT_FLOAT_EQ(body->happiness, mood + 40);
  EXPECT_TRUE(ZQAchievements::Has("TOPOFTHEFOODCHAIN"));
}

TEST_F(CrawlerTest, ATickNestIgnoresItemsAndReleasesSixteenTicksForABody) {
  eng::GameObject* nest = eng::Templates::Instantiate("caveticks", {30, 30, 0}, 0);
  auto* spawner = nest->GetComponent<CaveTickSpawner>();
  step(1);
  Item* stone = Spawn("rock", {30, 30});
  spawner->OnTriggerEnter2D(stone->gameObject()->GetComponent<eng::Collider2D>());
  EXPECT_FALSE(spawner->started);
  // A limb's collider is enough to wake the nest; it need not be the body's own.
  spawner->OnTriggerEnter2D(body->limbs[2]->gameObject()->GetComponent<eng::Collider2D>());
  EXPECT_TRUE(spawner->started);
  // Two seconds of stepping, as the ticks are not counted straight after the trigger.
  step(120, 1 / 60.0f);
  int ticks = 0;
  ticks = static_cast<int>(eng::Engine::FindObjectsOfType<CaveTicks>().size());
  EXPECT_EQ(ticks, CaveTickSpawner::kTicks);
}

TEST_F(CrawlerTest, ABloodSuckerDrainsWhileDrawnAndLetsGoOfAFarBody) {
  eng::GameObject* den = eng::Templates::Instantiate("bloodsuckerden", {0, 3, 0}, 0);
  // Searched among the children too, because the script need not sit on the den's root object.
  auto* sucker = den->GetComponentInChildren<BloodSuckerScript>();
  ASSERT_NE(sucker, nullptr);
  step(1);
  auto* reach = body->gameObject()->GetComponent<eng::Collider2D>();
  sucker->OnTriggerEnter2D(reach);
  EXPECT_EQ(sucker->limb, nullptr);  // a new sucker rests first
  // Each call passes one second to the sucker alone, eleven in total, which outlasts its first
  // rest. The world is not stepped, so the body's blood does not change meanwhile.
  for (int i = 0; i < 11; ++i) sucker->DrawnStep(1);
  sucker->OnTriggerEnter2D(reach);
  ASSERT_NE(sucker->limb, nullptr);
  const float blood = body->bloodVolume;
  sucker->DrawnStep(0.5f);
  // Half a second takes 4, a drain of 8 a second.
  EXPECT_FLOAT_EQ(body->bloodVolume, blood - 4);
  // The pulse along the tendril: one width per point, the wave's, not two ends.
  ASSERT_NE(sucker->line, nullptr);
  ASSERT_EQ(sucker->line->widthCurve.size(), static_cast<size_t>(sucker->segments));
  // Start values outside the expected widths, so the first width replaces both. A spread above
  // 0.05 then shows a wave rather than an even line.
  float lo = 99, hi = 0;
  for (float w : sucker->line->widthCurve) lo = std::min(lo, w), hi = std::max(hi, w);
  EXPECT_GT(hi - lo, 0.05f);
  // Moved out of reach directly; the next short step has to drop the limb, and the one after it
  // runs with no limb held.
  body->transform().SetPosition({0, -20, 0});
  sucker->DrawnStep(0.1f);
  EXPECT_EQ(sucker->limb, nullptr);
  sucker->DrawnStep(0.1f);
  EXPECT_TRUE(sucker->line->widthCurve.empty());  // at rest: an even tendril
}

TEST_F(CrawlerTest, TheWatcherHoversByDepthAndTheSnailWaitsForAConsciousPlayer) {
  // Four layers deeper it hovers 9.5 units closer. HoverDistance is static, so no watcher is
  // needed yet.
  EXPECT_FLOAT_EQ(Observer::HoverDistance(7), 47.5f);
  EXPECT_FLOAT_EQ(Observer::HoverDistance(3), 57);
  // The watcher has its own registration, separate from the creature templates that SetUp
  // registers.
  Observer::RegisterTemplates();
  auto* w = Place<Observer>(Observer::kTemplate, {0, 30});
  ASSERT_EQ(Observer::main, w);
  step(1);
  w->immortalSnail = true;
  // Put back because the step above may have moved it; the check after 60 steps compares the
  // position exactly.
  w->transform().SetPosition({0, 30, 0});
  body->consciousness = 0;
  step(60, 1 / 60.0f);
  EXPECT_EQ(eng::Vector2(w->transform().position()), eng::Vector2(0, 30));
  body->consciousness = 100;
  // Within reach at 2.5 above the body. One step must both knock the player out and throw the
  // watcher back to 75 above, where it cannot strike again at once.
  w->transform().SetPosition(body->transform().position() + eng::Vector3{0, 2.5f, 0});
  step(1);
  EXPECT_FLOAT_EQ(body->consciousness, 0);
  EXPECT_NEAR(w->transform().position().y, BodyPos().y + 75, 0.5f);
}

}  // namespace
