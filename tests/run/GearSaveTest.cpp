// The saved state of guns and magazines comes back with the run; a gun saved
// with its slide back and rounds in its magazine closes it on the first frame.
#include <gtest/gtest.h>

#include "items/AmmoScript.h"
#include "items/BatteryItem.h"
#include "items/GunScript.h"
#include "run/SaveFixture.h"

namespace savetest {
namespace {

TEST_F(SaveTest, GunAndMagazineStateComesBack) {
  Item* pistol = Hold("pistol", 0);
  auto* g = pistol->GetComponent<GunScript>();
  g->hasMag = true;
  g->roundsInMag = 5;
  g->roundInChamber = GunScript::Casing;
  g->safe = true;
  g->racked = g->lastRacked = true;
  Item* mag = Hold("riflemagazine", 1);
  mag->GetComponent<AmmoScript>()->rounds = 17;
  SaveSystem::SaveGame();
  ContinueRun();
  EXPECT_TRUE(SaveSystem::RecentAlerts().empty()) << SaveSystem::RecentAlerts().front();
  auto* back = body->GetItem(0)->GetComponent<GunScript>();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->hasMag);
  EXPECT_TRUE(back->safe);
  EXPECT_EQ(back->GetComponent<Item>()->id, "pistol");
  EXPECT_EQ(body->GetItem(1)->GetComponent<AmmoScript>()->rounds, 17);
  EXPECT_EQ(back->roundInChamber, GunScript::Casing);
  EXPECT_TRUE(back->racked);
  // The gas timer is not saved: the first frame lets the slide run forward,
  // and with the casing still in the chamber no round is taken.
  step(2);
  EXPECT_FALSE(back->racked);
  EXPECT_EQ(back->roundInChamber, GunScript::Casing);
  EXPECT_EQ(back->roundsInMag, 5);
}

TEST_F(SaveTest, ADevicesBatteryAndChargeComeBackAndAnEmptyDeviceStaysEmpty) {
  Item* scanner = Hold("terrainscanner", 0);
  scanner->battery->UnloadBattery(true);
  Item* small = Hold("smallbattery", 1);
  small->condition = 0.3f;
  ASSERT_TRUE(scanner->battery->LoadBattery(small));  // a small battery in a medium device
  step(1);
  Item* watch = Hold("watch", 1);
  watch->battery->UnloadBattery(true);
  SaveSystem::SaveGame();
  ContinueRun();
  EXPECT_TRUE(SaveSystem::RecentAlerts().empty()) << SaveSystem::RecentAlerts().front();
  Item* back = body->GetItem(0);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->id, "terrainscanner");
  EXPECT_EQ(back->battery->batteryType, "smallbattery");
  EXPECT_FLOAT_EQ(back->battery->maxCharge, 50);
  EXPECT_NEAR(back->condition, 0.3f, 1e-4f);
  Item* empty = body->GetItem(1);
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->id, "watch");
  step(1);
  EXPECT_FALSE(empty->battery->hasBattery());  // not the battery a new watch comes with
  EXPECT_FLOAT_EQ(empty->condition, 0);
}

}  // namespace
}  // namespace savetest
