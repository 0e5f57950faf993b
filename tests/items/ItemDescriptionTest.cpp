// The long item description of tooltips: the parts a row and an item's state
// add, in their order; the collapsed and expanded forms; unrecognised items;
// and the battery line with loading a battery into a device.
#include <gtest/gtest.h>

#include "ItemsFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/TextUtil.h"
#include "engine/text/RichText.h"
#include "items/AmmoScript.h"
#include "items/BatteryItem.h"

namespace {

// Pins tooltip text by searching the built description for exact fragments and comparing their
// positions to prove the order. Expected fragments are put together from locale texts and
// catalogue rows, so a changed translation does not break them, while a changed tag, icon or
// number format does. The expand switch is a static on PlayerCamera, which makes it state shared
// between tests. The last test follows a battery out of a device and back in, where the item's
// condition carries the charge.
class ItemDescriptionTest : public itemstest::ItemsTest {
 protected:
  // The switch outlives the fixture object; left on, it would expand descriptions in tests that
  // run later.
  void TearDown() override {
    PlayerCamera::alwaysExpandDescriptions = false;
    itemstest::ItemsTest::TearDown();
  }
  // Sets the switch on each call and leaves it that way, so a direct ItemHoverDescription call
  // afterwards uses the last form asked for. The pair holds the name first and the description
  // second.
  static std::string Desc(const Item* it, bool expanded) {
    PlayerCamera::alwaysExpandDescriptions = expanded;
    return PlayerCamera::ItemHoverDescription(it).second;
  }
  // Records a failure but carries on, since a fatal assertion cannot be used in a function that
  // returns a value. A missing part yields npos, the largest size_t, so an order check with it on
  // the left fails as well.
  static size_t At(const std::string& s, const std::string& part) {
    size_t p = s.find(part);
    EXPECT_NE(p, std::string::npos) << "missing: " << part << "\nin: " << s;
    return p;
  }
  static std::string O(const char* key) { return Locale::GetOther(key); }
};

TEST_F(ItemDescriptionTest, LiquidContainerListsItsStacksCollapsedAndExpanded) {
  Item* canteen = Spawn("canteen", {3, 0});
  auto* wat = canteen->GetComponent<WaterContainerItem>();
  ASSERT_NE(wat, nullptr);
  // Filled directly to place an id that has no display name or colour of its own; it must still be
  // listed, under its bare id.
  wat->stack = {{"water", 120.5f}, {"notaliquid", 41.5f}};
  const LiquidType& water = Liquids::Registry().at("water");
  // Drops the leading # of the hex text, because the expected tag already contains one.
  const std::string hex = eng::RichText::ToHex(water.color).substr(1);
  // An entry ends by switching to a colour halfway between the liquid's and white, not by closing
  // the tag, so the text after it takes that paler colour.
  const std::string half = eng::RichText::ToHex(eng::Color::Lerp(water.color, eng::Color::white(), 0.5f)).substr(1);
  const std::string waterEntry = "<color=#" + hex + ">" + O(water.localeName.c_str()) + " (120mL)<color=#" + half + ">";

  const std::string shortDesc = Desc(canteen, false);
  EXPECT_EQ(shortDesc.rfind(canteen->Stats().description + "\n\n", 0), 0u);
  // Total and capacity round halves to even: 162 of 300 (120.5 + 41.5).
  const size_t total = At(shortDesc, "><sprite index=21 tint=1>162/300mL\n");
  // Single amounts round halves to even too: 120.5 reads 120 and 41.5 reads 42.
  const size_t list = At(shortDesc, waterEntry + ", notaliquid 42mL\n");
  const size_t weight = At(shortDesc, "<color=#ffffff><sprite index=0 tint=1>" + O("weight") + ": ");
  const size_t hint = At(shortDesc, "<color=#a2e8af><sprite index=2 tint=1><i>" + O("shifttoexpand") + "</i>");
  EXPECT_LT(total, list);
  EXPECT_LT(list, weight);
  EXPECT_LT(weight, hint);
  // The dimming tag belongs to the liquid's own description, which the collapsed form leaves out.
  EXPECT_EQ(shortDesc.find("<alpha=#88>"), std::string::npos);

  const std::string longDesc = Desc(canteen, true);
  // Expanded, a liquid gets its own line, followed by the text whose key is its locale name plus
  // dsc. The returned position is not needed; the call itself is the check.
  At(longDesc, waterEntry + "\n<alpha=#88>" + O((water.localeName + "dsc").c_str()) + "<alpha=#FF>\n");
  At(longDesc, "\nnotaliquid 42mL\n");
  EXPECT_EQ(longDesc.find(O("shifttoexpand")), std::string::npos);
}

TEST_F(ItemDescriptionTest, ExpandedPartsOfAWearableContainerInOrder) {
  Item* pack = Spawn("smallpack", {3, 0});
  ASSERT_NE(pack->container(), nullptr);
  Item* rock = Spawn("rock", {3, 0});
  pack->container()->LoadItem(rock);
  pack->favourited = true;
  const ItemInfo& s = pack->Stats();
  const std::string d = Desc(pack, true);
  const size_t weight = At(d, O("weight") + ": " + eng::FormatNumber(pack->totalWeight(), "0.##") + "u\n");
  // The load of 0.01 comes from the one rock, so it has to be in the pack before the description
  // is built.
  const size_t cont = At(d, "<color=#cf99bf><sprite index=4 tint=1>" + O("containermaxweight") + " - 0.01/" +
                                eng::FormatNumber(pack->container()->maxWeight, "0.##") + "u\n<sprite index=10 tint=1>");
  const size_t wear = At(d, "<color=#91d1ff><sprite index=7 tint=1>" + O("itemwearable") + " \"" + s.wearSlotId + "\"\n");
  const size_t value = At(d, "<color=#f6ff73><sprite index=9 tint=1>" + O("itemvalue"));
  const size_t fav = At(d, "\n\n<sprite index=22><color=#EFE27F>" + O("favouriteditem"));
  EXPECT_LT(weight, cont);
  EXPECT_LT(cont, wear);
  EXPECT_LT(wear, value);
  EXPECT_LT(value, fav);
  // The favourite line must close the text: its start plus the length of its prefix and words
  // equals the whole length.
  EXPECT_EQ(fav + std::string("\n\n<sprite index=22><color=#EFE27F>").size() + O("favouriteditem").size(), d.size());
  // The collapsed form keeps only the load line of the container.
  const std::string c = Desc(pack, false);
  // Without the label the numbers follow the icon directly.
  At(c, "<color=#cf99bf><sprite index=4 tint=1>0.01/");
  EXPECT_EQ(c.find(O("containermaxweight")), std::string::npos);
}

TEST_F(ItemDescriptionTest, UseQualitiesDecayAndMagazineLines) {
  // The row is filled in through the returned reference before RegisterAll runs, so that Spawn
  // finds a template built from the finished row.
  ItemInfo& row = Item::AddRow("testsalve", std::make_unique<ItemInfo>());
  row.category = "medical";
  row.description = "A salve.";
  row.usable = true;
  row.usableOnLimb = true;
  row.rotSpeed = 0.01f;
  // Two flags give two reasons inside one bracket, separated by a comma.
  row.decayInfo = ItemInfo::NoDecayWhenNotWorn | ItemInfo::NoDecayWithoutContainerItem;
  // One decimal at most, halves to even: 1.25 reads 1.2, and 2 reads without decimals.
  row.qualities = {{"cutting", 1.25f}, {"heat", 2}};
  ItemTemplates::RegisterAll();
  Item* it = Spawn("testsalve", {3, 0});
  // The magazine line comes from this component, not from the row, so adding it to a salve is
  // enough.
  it->gameObject()->AddComponent<AmmoScript>();
  auto* ammo = it->GetComponent<AmmoScript>();
  ammo->rounds = 7;
  ammo->maxRounds = 30;
  const std::string d = Desc(it, true);
  const size_t decay = At(d, "<color=#a2dec2><sprite index=5 tint=1>");
  At(d, " (" + O("decayonlyif") + O("decayonlyworn") + ", " + O("decayonlyhasitems") + ")\n");
  // An item usable both from the inventory and on a limb shows both ways on one line, with a white
  // slash between them.
  const size_t use = At(d, "<color=#a3a3a3><sprite index=11 tint=1>" + O("itemusable") +
                               "<color=#a6ffaa><sprite index=6 tint=1>" + O("itemusableinventory") +
                               "<color=#ffffff>/<color=#fffb91><sprite index=12 tint=1>" + O("itemusablewound") + "\n");
  const size_t mag = At(d, "<color=#ff8fb0><sprite index=8 tint=1>7/30 " + O("magazinerounds") + "\n");
  const size_t q = At(d, "<color=#ffc814><sprite index=26 tint=1>" + O("itemqualities") +
                             CraftingQuality("cutting").LocaleName() + " (1.2), " +
                             CraftingQuality("heat").LocaleName() + " (2)\n");
  EXPECT_LT(decay, use);
  EXPECT_LT(use, mag);
  EXPECT_LT(mag, q);
  // None of the details without expanding.
  const std::string c = Desc(it, false);
  EXPECT_EQ(c.find("<sprite index=5 "), std::string::npos);
  EXPECT_EQ(c.find("<sprite index=26 "), std::string::npos);
}

TEST_F(ItemDescriptionTest, UnrecognisedItemShowsOnlyTheUnknownTexts) {
  Item* it = Spawn("bandage", {3, 0});
  it->favourited = true;
  // One point below the row's minimum is enough to make the item unrecognised.
  body->skills.INT = it->Stats().rec.min - 1;
  const auto [name, desc] = PlayerCamera::ItemHoverDescription(it);
  EXPECT_EQ(name, O(("unknown" + it->Stats().category).c_str()));
  std::string warning = O("unknownobjectwarning");
  warning.replace(warning.find("<>"), 2, std::to_string(it->Stats().rec.min));
  // The whole text is compared, which also proves that the favourite mark set above adds nothing
  // to an unrecognised item.
  EXPECT_EQ(desc, O("unknownobjectdsc") + "\n\n<color=#fc037b>" + warning);
  // The minimum itself suffices; the limit is inclusive.
  body->skills.INT = it->Stats().rec.min;
  EXPECT_EQ(PlayerCamera::ItemHoverDescription(it).first, it->fullName());
}

TEST_F(ItemDescriptionTest, BatteriesLoadIntoDevicesThatTakeThem) {
  Item* torch = Spawn("flashlight", {3, 0});
  ASSERT_NE(torch->battery, nullptr);
  BatteryItem* b = torch->battery;
  std::string has = O("hasbattery");
  has.replace(has.find("<>"), 2, Item::GetItem("smallbattery").fullName);
  // A result of 0 means the description starts with this text, so the battery line comes straight
  // after the row's own words.
  EXPECT_EQ(Desc(torch, false).find(torch->Stats().description + "\n\n<color=#5eff00><sprite index=15 tint=1>" + has +
                                    "\n"),
            0u);

  b->UnloadBattery(true);
  step(1);
  std::string none = O("nobattery");
  // The placeholder takes the size word here, whereas the loaded form takes the battery's full
  // name.
  none.replace(none.find("<>"), 2, O("small"));
  EXPECT_EQ(b->GetBatteryInfo(), "<color=#5eff00><sprite index=16 tint=1>" + none);

  // Too big for a small device, then a half-charged one that fits.
  Item* large = Spawn("largebattery", {3, 0});
  EXPECT_FALSE(b->LoadBattery(large));
  // A refused battery must stay intact, since it has not gone into the device.
  EXPECT_FALSE(large->gameObject()->pendingDestroy());
  Item* small = Spawn("smallbattery", {3, 0});
  small->condition = 0.5f;
  EXPECT_TRUE(b->LoadBattery(small));
  // Destruction is deferred, so the item can still be asked about it before the next step.
  EXPECT_TRUE(small->gameObject()->pendingDestroy());
  EXPECT_EQ(b->batteryType, "smallbattery");
  EXPECT_FLOAT_EQ(b->maxCharge, 50);
  // The device takes over the battery's condition as its own charge: 0.5 in, 0.5 shown.
  EXPECT_FLOAT_EQ(torch->condition, 0.5f);
  // A second one is refused while one is in.
  Item* another = Spawn("smallbattery", {3, 0});
  EXPECT_FALSE(b->LoadBattery(another));
  // Taking it out gives the charge back in a battery the player picks up.
  b->UnloadBattery(false);
  EXPECT_FALSE(b->hasBattery());
  Item* back = nullptr;
  // The slot is not fixed by the test, so it looks through them all; an empty one gives null and
  // is skipped.
  for (int slot = 0; slot < static_cast<int>(body->slots.size()); ++slot)
    if (Item* held = body->GetItem(slot); held && held->id == "smallbattery") back = held;
  ASSERT_NE(back, nullptr);
  // The charge survives the round trip: 0.5 went in with the first battery and 0.5 comes out.
  EXPECT_FLOAT_EQ(back->condition, 0.5f);
  EXPECT_TRUE(body->HoldingItem(back));
}

}  // namespace
