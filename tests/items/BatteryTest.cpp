// Batteries in the devices of the real templates: which battery fits which
// device, the charge moving between battery and device, the drain by charge
// units, the empty-device rule, the tooltip line and a lit flashlight running
// its battery down until its light goes out (and dark in a bag meanwhile).
#include <gtest/gtest.h>

#include "core/Locale.h"
#include "engine/render/Light2D.h"
#include "items/BatteryItem.h"
#include "items/Container.h"
#include "items/CustomItemBehaviour.h"
#include "items/ItemsFixture.h"

namespace {

class BatteryTest : public itemstest::ItemsTest {
 protected:
  Item* Device(const std::string& id) {
    Item* it = Spawn(id, {0, 0});
    EXPECT_NE(it, nullptr) << id;
    EXPECT_NE(it ? it->battery : nullptr, nullptr) << id;
    return it;
  }
  Item* Battery(const std::string& id, float charge) {
    Item* b = Spawn(id, {1, 0});
    b->condition = charge;
    return b;
  }
  int Count(const std::string& id) {
    step(1);
    int n = 0;
    for (Item* it : Item::allItems)
      if (it && !it->pendingDestroy() && it->id == id) ++n;
    return n;
  }
};

TEST_F(BatteryTest, EachDeviceTakesBatteriesUpToItsSize) {
  struct Case {
    const char* device;  // small, medium and large devices
    const char* battery;
    bool fits;
  };
  const Case cases[] = {
      {"flashlight", "smallbattery", true},    {"flashlight", "mediumbattery", false},
      {"flashlight", "largebattery", false},   {"terrainscanner", "smallbattery", true},
      {"terrainscanner", "mediumbattery", true}, {"terrainscanner", "largebattery", false},
      {"grapplinghook", "smallbattery", true}, {"grapplinghook", "largebattery", true},
      {"flashlight", "scrapmetal", false},  // not a battery row at all
  };
  for (const Case& c : cases) {
    Item* dev = Device(c.device);
    dev->battery->UnloadBattery(true);
    ASSERT_FALSE(dev->battery->hasBattery()) << c.device;
    Item* bat = Battery(c.battery, 0.5f);
    EXPECT_EQ(dev->battery->LoadBattery(bat), c.fits) << c.device << " " << c.battery;
    EXPECT_EQ(dev->battery->hasBattery(), c.fits) << c.device << " " << c.battery;
    EXPECT_EQ(bat->gameObject()->pendingDestroy(), c.fits) << c.device << " " << c.battery;
    if (c.fits) {
      EXPECT_EQ(dev->battery->batteryType, c.battery);
      EXPECT_FLOAT_EQ(dev->condition, 0.5f) << c.device << " " << c.battery;  // the battery's charge
      EXPECT_FLOAT_EQ(dev->battery->maxCharge, static_cast<const BatteryInfo&>(Item::GetItem(c.battery)).maxCharge);
    } else {
      EXPECT_FLOAT_EQ(dev->condition, 0) << c.device << " " << c.battery;
    }
  }
  // A second battery is refused while one is in.
  Item* dev = Device("watch");
  ASSERT_TRUE(dev->battery->hasBattery());
  Item* spare = Battery("smallbattery", 1);
  EXPECT_FALSE(dev->battery->LoadBattery(spare));
  EXPECT_FALSE(spare->gameObject()->pendingDestroy());
}

TEST_F(BatteryTest, UnloadingGivesBackABatteryWithTheDevicesCharge) {
  Item* dev = Device("geigercounter");
  dev->condition = 0.37f;
  ASSERT_EQ(Count("smallbattery"), 0);
  dev->battery->UnloadBattery(false);
  EXPECT_FALSE(dev->battery->hasBattery());
  EXPECT_FLOAT_EQ(dev->condition, 0);
  EXPECT_FLOAT_EQ(dev->battery->maxCharge, 0);
  ASSERT_EQ(Count("smallbattery"), 1);
  Item* back = body->GetItem(0);  // the player took it
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->id, "smallbattery");
  EXPECT_FLOAT_EQ(back->condition, 0.37f);
  // Put back, nothing was lost on the way.
  ASSERT_TRUE(dev->battery->LoadBattery(back));
  EXPECT_FLOAT_EQ(dev->condition, 0.37f);
  // Without a battery there is nothing to take out.
  dev->battery->UnloadBattery(true);
  dev->battery->UnloadBattery(false);
  EXPECT_EQ(Count("smallbattery"), 0);
}

TEST_F(BatteryTest, DrainCountsChargeUnitsOfTheLoadedBattery) {
  struct Case {
    const char* device;
    const char* battery;
    float drain;
    float loss;
  };
  const Case cases[] = {{"flashlight", "smallbattery", 0.02f, 0.04f},
                        {"terrainscanner", "mediumbattery", 0.02f, 0.02f},
                        {"grapplinghook", "largebattery", 0.02f, 0.02f / 3},
                        {"terrainscanner", "mediumbattery", 1.5f, 1.5f}};  // not clamped
  for (const Case& c : cases) {
    Item* dev = Device(c.device);
    dev->battery->UnloadBattery(true);
    ASSERT_TRUE(dev->battery->LoadBattery(Battery(c.battery, 1)));
    dev->battery->DrainCharge(c.drain);
    EXPECT_NEAR(dev->condition, 1 - c.loss, 1e-5f) << c.device << " " << c.battery;
  }
  // An empty device is not drained below nothing.
  Item* dev = Device("watch");
  dev->battery->UnloadBattery(true);
  dev->battery->DrainCharge(0.5f);
  EXPECT_FLOAT_EQ(dev->condition, 0);
  EXPECT_FALSE(dev->battery->hasCharge());
}

TEST_F(BatteryTest, ADeviceWithoutBatteryReadsEmptyOnTheNextFrame) {
  Item* dev = Device("epda");
  step(1);
  dev->condition = 0.8f;
  dev->battery->batteryType.clear();  // the battery went without the device noticing
  EXPECT_TRUE(dev->battery->hasCharge());
  step(1);
  EXPECT_FLOAT_EQ(dev->condition, 0);
  EXPECT_FLOAT_EQ(dev->battery->maxCharge, 0);
  EXPECT_FLOAT_EQ(dev->battery->GetCharge(), 0);
}

TEST_F(BatteryTest, TheTooltipLineNamesTheBatteryOrTheSizeItTakes) {
  Item* dev = Device("terrainscanner");
  std::string with = Locale::GetOther("hasbattery");
  with.replace(with.find("<>"), 2, Item::GetItem("mediumbattery").fullName);
  EXPECT_EQ(dev->battery->GetBatteryInfo(), "<color=#5eff00><sprite index=15 tint=1>" + with);
  dev->battery->UnloadBattery(true);
  std::string without = Locale::GetOther("nobattery");
  without.replace(without.find("<>"), 2, Locale::GetOther("medium"));
  EXPECT_EQ(dev->battery->GetBatteryInfo(), "<color=#5eff00><sprite index=16 tint=1>" + without);
}

TEST_F(BatteryTest, ALitFlashlightRunsItsBatteryDownAndGoesDark) {
  Item* torch = Spawn("flashlight", {0, 0});
  body->PickUpItem(torch, 0, true);
  step(1);
  auto* cib = torch->GetComponent<CustomItemBehaviour>();
  auto* light = torch->GetComponentInChildren<eng::Light2D>(true);
  ASSERT_NE(light, nullptr);
  // Off, the battery keeps.
  step(60 * 5);
  EXPECT_NEAR(torch->condition, 1, 1e-5f);
  torch->Stats().useAction(body, torch);
  step(60 * 5);
  EXPECT_EQ(cib->state, 1);
  EXPECT_TRUE(light->enabled());
  EXPECT_FLOAT_EQ(light->intensity, 1);
  EXPECT_LT(torch->condition, 1 - 0.001f);  // about 0.00025 a second
  // Put in a bag it is dark while still switched on, and shines again taken out.
  Item* bag = Spawn("trashbag", {0, 0});
  bag->container()->LoadItem(torch);
  step(1);
  EXPECT_EQ(cib->state, 1);
  EXPECT_FALSE(light->enabled());
  bag->container()->UnloadItem(torch);
  body->PickUpItem(torch, 0, true);
  step(1);
  EXPECT_TRUE(light->enabled());
  // Nearly flat: the light goes out by itself and the mode falls back to off.
  torch->condition = 0.0001f;
  step(60 * 3);
  EXPECT_LE(torch->condition, 0);
  EXPECT_EQ(cib->state, 0);
  EXPECT_FLOAT_EQ(light->intensity, 0);
  // A fresh battery brings it back.
  torch->battery->UnloadBattery(true);
  ASSERT_TRUE(torch->battery->LoadBattery(Battery("smallbattery", 1)));
  torch->Stats().useAction(body, torch);
  step(2);
  EXPECT_FLOAT_EQ(light->intensity, 1);
}

}  // namespace
