// The long item description of hover tooltips, inventory buttons and item
// labels: built from the catalogue row and the item's present state, one
// coloured line per fact, the details only while descriptions are expanded.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/ZQInput.h"
#include "creatures/BoughtItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/text/RichText.h"
#include "items/AmmoScript.h"
#include "items/BatteryItem.h"
#include "items/Container.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "substances/Liquids.h"
#include "substances/WaterContainerItem.h"

namespace {
// Cuts off the first character of ToHex's text because the callers write the # themselves inside
// the color tag.
std::string Hex(eng::Color c) { return eng::RichText::ToHex(c).substr(1); }
// Rounds halves to the even neighbour, so 2.5 gives "2" and 3.5 gives "4".
std::string Whole(float v) { return std::to_string(static_cast<long long>(eng::RoundHalfEvenF(v))); }
std::string TwoDecimals(float v) { return eng::FormatNumber(v, "0.##"); }
// A float as its shortest text that reads back to the same float.
std::string ShortestFloat(float v) {
  char buf[32];
  for (int p = 1; p <= 9; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}
// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty, since an empty one matches at
// every position and the loop would not end.
std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}
// Joins the entries as "name (amount)" with commas between them and at most one decimal, for
// example "a (1), b (2.5)". An empty list gives an empty string, which is why the callers test for
// that before they write the heading.
std::string Qualities(const std::vector<CraftingQuality>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ", ";
    out += list[i].LocaleName() + " (" + eng::FormatNumber(list[i].amount, "0.#") + ")";
  }
  return out;
}

// The row's value, or none when the item holds a liquid the registry does not
// know (the value's own lookup refuses those; the tooltip still shows).
int SafeValue(const ItemInfo& s, const Item* item) {
  try {
    return s.GetValue(item);
  } catch (const std::out_of_range&) {
    // Zero makes the caller leave out the value line, because it prints a value only above 0.
    // Other exception types still pass through.
    return 0;
  }
}

// Builds the text for one liquid of a container. Collapsed, it is just the name and amount;
// expanded, a dimmed description and the qualities follow on lines of their own, and the text then
// ends in a line break.
std::string LiquidEntry(const LiquidStack& s, bool expanded) {
  const auto& reg = Liquids::Registry();
  auto it = reg.find(s.liquidId);
  // An unregistered id is shown raw with its amount and without a color tag, so it takes on
  // whatever colour was set before it.
  if (it == reg.end()) return s.liquidId + " " + Whole(s.amount) + "mL";
  const LiquidType& t = it->second;
  // This flag picks both the table and the key: the liquid's id in the item texts, or its
  // localeName in the other texts. The description uses the same choice with "dsc" appended.
  const bool fromItem = t.localeFromItem;
  auto text = [&](const std::string& key) { return fromItem ? Locale::GetItem(key) : Locale::GetOther(key); };
  const std::string key = fromItem ? t.id : t.localeName;
  // Halfway to white: a channel of 0.2 becomes 0.6. This paler colour is opened after the name and
  // stays in force for what follows, including the comma before the next liquid.
  const eng::Color half = eng::Color::Lerp(t.color, eng::Color::white(), 0.5f);
  std::string out = "<color=#" + Hex(t.color) + ">" + text(key) + " (" + Whole(s.amount) + "mL" + ")<color=#" +
                    Hex(half) + ">";
  if (!expanded) return out;
  // The alpha tag dims the description to about half (0x88 of 0xFF) and must be set back to FF, or
  // the lines after it would stay dim.
  out += "\n<alpha=#88>" + text(key + "dsc") + "<alpha=#FF>\n";
  if (!t.qualities.empty())
    out += "<sprite index=26 tint=1>" + Locale::GetOther("itemqualities") + Qualities(t.GetScaledQualities(s.amount)) +
           "\n";
  return out;
}

// Puts the remaining time in place of "<>" in the translated sentence. The caller asks for this
// line only when the row has a rot speed and time is left.
std::string DecayLine(const Item& item, const ItemInfo& s) {
  std::string out = "<color=#a2dec2><sprite index=5 tint=1>" +
                    Replaced(Locale::GetOther("decaysin"), "<>",
                             PlayerCamera::TimeToString(std::chrono::duration<double>(item.TimeUntilDecayed())));
  // The conditions are gathered first so that the bracket appears only when at least one flag is
  // set, and the commas fall only between entries.
  std::vector<std::string> only;
  if (s.HasDecayFlag(ItemInfo::NoDecayWhenNotWorn)) only.push_back(Locale::GetOther("decayonlyworn"));
  if (s.HasDecayFlag(ItemInfo::NoDecayWhenStill)) only.push_back(Locale::GetOther("decayonlymoving"));
  if (s.HasDecayFlag(ItemInfo::NoDecayWithoutContainerItem)) only.push_back(Locale::GetOther("decayonlyhasitems"));
  if (!only.empty()) {
    out += " (" + Locale::GetOther("decayonlyif");
    for (size_t i = 0; i < only.size(); ++i) out += (i ? ", " : "") + only[i];
    out += ")";
  }
  return out + "\n";
}

// The slot line is written for each wearable, while protection and isolation appear only above 0.
// Both are stored as fractions and shown as percent: armour of 0.25 reads "25%".
std::string WearableLines(const ItemInfo& s) {
  std::string out = "<color=#91d1ff><sprite index=7 tint=1>" + Locale::GetOther("itemwearable") + " \"" + s.wearSlotId +
                    "\"\n";
  if (s.wearableArmor > 0)
    out += "<color=#91d1ff><sprite index=13 tint=1>" + Locale::GetOther("itemwearableprotection") + " " +
           Whole(s.wearableArmor * 100) + "%\n";
  if (s.wearableIsolation > 0)
    out += "<color=#91d1ff><sprite index=14 tint=1>" + Locale::GetOther("itemwearableisolation") + " " +
           ShortestFloat(s.wearableIsolation * 100) + "%\n";
  return out;
}

// Use from hand or inventory and use on a limb are independent, so the line names one of them, or
// both with a slash between. The caller makes sure that at least one applies.
std::string UsableLine(const Item& item, const ItemInfo& s) {
  const bool onLimb = s.ActuallyUsableOnLimb(&item);
  std::string out = "<color=#a3a3a3><sprite index=11 tint=1>" + Locale::GetOther("itemusable");
  if (s.usable)
    out += "<color=#a6ffaa><sprite index=6 tint=1>" +
           Locale::GetOther(s.usableWithLMB ? "itemusablehand" : "itemusableinventory");
  if (s.usable && onLimb) out += "<color=#ffffff>/";
  if (onLimb) out += "<color=#fffb91><sprite index=12 tint=1>" + Locale::GetOther("itemusablewound");
  return out + "\n";
}
}  // namespace

// A bind of 0 counts as no key and is not asked for. The permanent setting wins whatever the key's
// state.
bool PlayerCamera::DescriptionsExpanded() {
  const int k = KeyBinds::GetBind("expanddesc");
  return alwaysExpandDescriptions || (k != 0 && ZQInput::GetKey(k));
}

// Returns the title and the body text. The early exits go from least to most known: no item gives
// two empty strings, an id without a row gives the bare id, and an unrecognised item gives generic
// texts that reveal none of its facts.
std::pair<std::string, std::string> PlayerCamera::ItemHoverDescription(const Item* item) {
  if (!item) return {"", ""};
  const ItemInfo* s = Item::TryGetItem(item->id);
  if (!s) return {item->id, ""};
  if (!s->rec.recognizable()) {
    static const char* kNamed[] = {"drug", "utility", "container", "medical", "food", "water", "tool"};
    std::string name = Locale::GetOther("unknownobject");
    // Only the listed categories have a name of their own, such as "unknownfood"; others keep the
    // general "unknownobject".
    for (const char* c : kNamed)
      if (s->category == c) name = Locale::GetOther("unknown" + s->category);
    return {name, Locale::GetOther("unknownobjectdsc") + "\n\n" + "<color=#fc037b>" +
                      Replaced(Locale::GetOther("unknownobjectwarning"), "<>", std::to_string(s->rec.min))};
  }
  const bool expanded = DescriptionsExpanded();
  std::string d = s->description + "\n\n";
  if (item->battery) d += item->battery->GetBatteryInfo() + "\n";
  if (auto* wat = item->GetComponent<WaterContainerItem>()) {
    // White stands in for an empty container, so an average is asked for only when there is liquid
    // to average.
    const eng::Color avg = wat->stack.empty() ? eng::Color::white() : wat->AverageColor();
    d += "<color=#" + Hex(avg) + "><sprite index=21 tint=1>" + Whole(wat->CurrentTotal()) + "/" +
         Whole(wat->Capacity()) + "mL\n";
    if (!wat->stack.empty()) {
      for (size_t i = 0; i < wat->stack.size(); ++i) {
        // An expanded entry already ends in a line break, so one more leaves a blank line between
        // liquids; collapsed entries share one line.
        if (i) d += expanded ? "\n" : ", ";
        d += LiquidEntry(wat->stack[i], expanded);
      }
      d += "\n";
    }
  }
  d += "<color=#ffffff><sprite index=0 tint=1>" + Locale::GetOther("weight") + ": " + TwoDecimals(item->totalWeight()) +
       "u\n";
  const Container* cont = item->container();
  if (expanded) {
    if (s->rotSpeed > 0 && item->TimeUntilDecayed() > 0) d += DecayLine(*item, *s);
    if (s->onlyHoldInHands) d += "<color=#ff8787><sprite index=6 tint=1>" + Locale::GetOther("itemonlyinhands") + "\n";
    if (cont)
      d += "<color=#cf99bf><sprite index=4 tint=1>" + Locale::GetOther("containermaxweight") + " - " +
           TwoDecimals(cont->GetHoldingWeight()) + "/" + TwoDecimals(cont->maxWeight) + "u\n<sprite index=10 tint=1>" +
           Locale::GetOther("containermaxweightperitem") + " - " + TwoDecimals(cont->maxWeightPerItem) +
           "u\n<sprite index=0 tint=1>" + Locale::GetOther("containerencumberance") + ": " +
           ShortestFloat((1 - cont->encumberanceMult) * 100) + "%\n";
    if (s->wearable) d += WearableLines(*s);
    if (s->usable || s->ActuallyUsableOnLimb(item)) d += UsableLine(*item, *s);
    // Other kinds of AmmoScript get no round count here.
    if (auto* ammo = item->GetComponent<AmmoScript>(); ammo && ammo->itemType == AmmoScript::Magazine)
      d += "<color=#ff8fb0><sprite index=8 tint=1>" + std::to_string(ammo->rounds) + "/" +
           std::to_string(ammo->maxRounds) + " " + Locale::GetOther("magazinerounds") + "\n";
    if (!s->qualities.empty())
      d += "<color=#ffc814><sprite index=26 tint=1>" + Locale::GetOther("itemqualities") + Qualities(s->qualities) +
           "\n";
    if (const int value = SafeValue(*s, item); value > 0) {
      // While the item carries a BoughtItem, the remaining time takes the place of the value.
      if (const auto* bought = item->GetComponent<BoughtItem>()) {
        // Fractions are cut off and negative time becomes 0: 95.7 seconds reads "1:35", and 5
        // seconds reads "0:05".
        const int secs = std::max(0, static_cast<int>(bought->time));
        char left[24];
        std::snprintf(left, sizeof left, " (%d:%02d)\n", secs / 60, secs % 60);
        d += "<color=#ff2b2b><sprite index=19 tint=1>" + Locale::GetOther("tradingblocked") + left;
      } else {
        d += "<color=#f6ff73><sprite index=9 tint=1>" + Locale::GetOther("itemvalue") + std::to_string(value) + "\n";
      }
    }
  } else {
    if (cont)
      d += "<color=#cf99bf><sprite index=4 tint=1>" + TwoDecimals(cont->GetHoldingWeight()) + "/" +
           TwoDecimals(cont->maxWeight) + "u\n";
    d += "<color=#a2e8af><sprite index=2 tint=1><i>" + Locale::GetOther("shifttoexpand") + "</i>";
  }
  // Added in both the expanded and the collapsed form, behind the last line of either.
  if (item->favourited) d += "\n\n<sprite index=22><color=#EFE27F>" + Locale::GetOther("favouriteditem");
  return {item->fullName(), d};
}
