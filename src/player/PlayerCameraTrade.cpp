// The trade panel's behaviour: opening and closing for the trader in reach,
// the stock list grouped by preference with prices, weights and buy buttons,
// folding groups, the reputation and credit lines, the mirrored speech, the
// per-frame placement of the item ring and the buttons' states, and the
// buttons that forward the player's choices to the trader.
#include <algorithm>
#include <cmath>
#include <string>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/UITooltip.h"
#include "creatures/Talker.h"
#include "creatures/TraderScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/render/TextRenderer.h"
#include "engine/sprite/SpriteLibrary.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/ItemPictures.h"
#include "player/PanelKit.h"
#include "player/PlayerCamera.h"
#include "player/FilledImagePP.h"
#include "substances/LiquidStack.h"
#include "substances/Liquids.h"

namespace {
using Pref = TraderScript::TraderItemPreference;
namespace ui = eng::ui;

using panel_kit::Child;
using panel_kit::ChildComponent;

// The result is a locale key for the group heading, and with "tip" appended the key of its
// tooltip. Values outside the first two cases are treated as wantskeep.
const char* PrefKey(Pref p) {
  switch (p) {
    case Pref::WantsTrade: return "wantstrade";
    case Pref::Indifferent: return "indifferent";
    default: return "wantskeep";
  }
}

// The folded groups are stored on the trader, so they outlast a rebuild of the list and each
// trader has its own.
bool Collapsed(const TraderScript& t, Pref p) {
  return std::find(t.collapsedCategories.begin(), t.collapsedCategories.end(), p) != t.collapsedCategories.end();
}

// A null sprite is allowed: it clears the picture and the size is then worked out from zero
// pixels.
void ShowPicture(ui::Image* img, const eng::SpritePtr& s) {
  if (!img) return;
  img->sprite = s;
  const eng::Vector2 px = s ? eng::Vector2{s->rect.width, s->rect.height} : eng::Vector2{};
  img->rectTransform()->SetSizeDelta(PlayerCamera::ImageSizeDelta(px, 8, 64));
}

}  // namespace

// The result serves as a locale key and as the start of others: character 2 gives "dune" and from
// it "dunetraderdsc". No trader, or an index outside 0 to 3, gives an empty string.
std::string PlayerCamera::TraderIndexToLocaleName() const {
  static const char* const kNames[4] = {"experiment", "zazav", "dune", "raru"};
  if (!currentTrader) return "";
  const int c = currentTrader->character;
  return c >= 0 && c < 4 ? kNames[c] : "";
}

void PlayerCamera::ToggleTradeMenu() {
  if (!tradeMenu) return;
  // Opening needs a trader, closing does not, so the panel can still be shut after the trader is
  // gone. It also means currentTrader is set in the opening part below.
  if (!TradeMenuOpen() && !currentTrader) return;
  tradeMenu->SetActive(!tradeMenu->activeSelf());
  // The panel has already been switched here, so this asks about the new state: not open means it
  // was just closed.
  if (!TradeMenuOpen()) {
    ClearTraderInventories();
    PlayUISound(UISoundType::Close, 1);
    return;
  }
  // Has to come after the panel is activated, because the refresh returns at once while the menu
  // is closed.
  RefreshTraderInventories();
  UpdateTradeTexts();
  if (HealthPanelOpen()) ToggleWoundView(true);
  PlayUISound(UISoundType::Click, 1);
  const bool dune = currentTrader->character == 2;
  if (traderHagglebutton) {
    traderHagglebutton->sprite = eng::SpriteLibrary::Load(dune ? "Sprites/dunehaggle" : "Sprites/haggleIcon");
    // The tooltip belongs to the parent of the icon's object, not to the icon. Its texts are
    // looked up here and handed over ready, together with the skipLocale flag.
    if (eng::GameObject* parent = traderHagglebutton->gameObject()->parent())
      if (auto* tip = parent->GetComponent<UITooltip>()) {
        tip->skipLocale = true;
        tip->tipName = Locale::GetOther(dune ? "haggledune" : "haggle");
        tip->tipDesc = Locale::GetOther(dune ? "haggledunedsc" : "haggledsc");
      }
  }
  // Offered only if the trader is far enough and has not moved yet. TraderTryMove hides the button
  // again once the trader agrees.
  if (traderMoveButon) traderMoveButon->SetActive(currentTrader->farEnoughToMove && !currentTrader->didMove);
  if (traderNameText) {
    const std::string key = TraderIndexToLocaleName();
    const std::string name = Locale::GetOther(key);
    traderNameText->SetText(name);
    if (auto* tip = traderNameText->GetComponent<UITooltip>()) {
      tip->skipLocale = true;
      tip->tipName = name;
      // A body of charType 2 reads the same special text for each trader; others get the text of
      // the trader at hand.
      tip->tipDesc = Locale::GetOther(body && body->charType == 2 ? "dunespecialtraderdsc" : key + "traderdsc");
    }
  }
}

void PlayerCamera::HandleTradeMenu() {
  // The ring's place beside the panel is set where the ring is placed (HandleRadialMenu).
  if (TradeMenuOpen()) radialOpen = true;
  // The button states below depend on a trader and a body but not on the panel being open, so they
  // are already current when it opens.
  if (!currentTrader || !body) return;
  TraderScript& t = *currentTrader;
  if (tradeThreatenButton) tradeThreatenButton->SetInteractable(t.reputation >= 30);
  // Haggling stops at a haggleAmount of 10. A body of charType 2 can haggle only with the trader
  // whose character is 2.
  if (tradeHaggleButton) tradeHaggleButton->SetInteractable(t.haggleAmount < 10 && (body->charType != 2 || t.character == 2));
  if (tradeHugButton) tradeHugButton->SetInteractable(body->charType != 2);
  if (tradeSleepButton) tradeSleepButton->SetInteractable(body->canTakeNap());
}

// Copies what the trader is saying, in the same colour. When the speech ends, the last line is
// kept and fades towards transparent black.
void PlayerCamera::HandleTraderOnscreenText() {
  if (!currentTrader || !traderTalkText) return;
  Talker* talker = currentTrader->talker;
  const std::string shown = talker ? talker->visibleText() : std::string();
  if (!shown.empty()) {
    traderTalkText->SetText(shown);
    traderTalkText->color = talker->text ? talker->text->color : eng::Color::white();
    return;
  }
  // The share of the remaining distance covered in this frame, 0.01 at 60 frames a second, so the
  // fade is quick at first and then slows. The clamp keeps a long frame from going past the
  // target.
  const float f = std::clamp(0.6f * eng::Time::deltaTime(), 0.0f, 1.0f);
  eng::Color& c = traderTalkText->color;
  c = eng::Color{c.r + (0 - c.r) * f, c.g + (0 - c.g) * f, c.b + (0 - c.b) * f, c.a + (0 - c.a) * f};
}

void PlayerCamera::ClearTraderInventories() {
  if (!traderInventory) return;
  // Children already marked for destruction are passed over, so clearing twice in a row, as on
  // closing and reopening, does not destroy them twice.
  for (auto& child : traderInventory->gameObject()->children())
    if (child && !child->pendingDestroy()) eng::Engine::Destroy(child.get());
}

// Rebuilds the list from nothing in one pass over the trader's items, putting a heading in front
// of each new group. It does nothing while the panel is closed or without a trader.
void PlayerCamera::RefreshTraderInventories() {
  if (!TradeMenuOpen() || !currentTrader || !traderInventory) return;
  ClearTraderInventories();
  TraderScript& t = *currentTrader;
  eng::GameObject* parent = traderInventory->gameObject();
  // The distance from the top, growing downwards, hence the -y in the positions. A heading takes
  // 50 and an item 120, so after one heading and two items the next heading stands at -290.
  float y = 0;
  Pref previous = Pref::WantsKeep;
  bool first = true;
  for (const TraderScript::TraderItem& item : t.items) {
    // A heading appears whenever the preference differs from the item before, so the items must be
    // ordered by preference or a group would get several headings. The first flag makes the
    // initial value of previous irrelevant.
    if (first || item.preference != previous) {
      if (eng::GameObject* split = eng::Templates::Instantiate(kTraderInvSplitTemplate, {}, 0, parent)) {
        split->GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, -y});
        const std::string key = PrefKey(item.preference);
        if (auto* text = ChildComponent<ui::Text>(split, 0)) text->SetText(Locale::GetOther(key));
        if (auto* tip = split->GetComponent<UITooltip>()) {
          tip->localeName = key + "tip";
          tip->tipName = Locale::GetOther(key + "tip");
        }
        if (eng::GameObject* fold = Child(split, 1)) {
          // The arrow is turned by -90 degrees for a folded group. Its click goes to
          // TraderToggleCategory, which rebuilds the list.
          fold->transform().SetLocalRotation(Collapsed(t, item.preference) ? -90.0f : 0.0f);
          const int pref = static_cast<int>(item.preference);
          if (auto* b = fold->GetComponent<ui::Button>()) b->onClick.AddListener([this, pref] { TraderToggleCategory(pref); });
        }
      }
      y += 50;
    }
    first = false;
    // Updated before the folded items are skipped. Otherwise each item of a folded group would
    // look like the start of a new one and add its own heading.
    previous = item.preference;
    if (Collapsed(t, item.preference)) continue;
    eng::GameObject* row = eng::Templates::Instantiate(kTraderItemPanelTemplate, {}, 0, parent);
    // A row that could not be made takes no height, so no gap is left in the list.
    if (!row) continue;
    row->GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, -y});
    const ItemInfo* info = item.info();
    ShowPicture(ChildComponent<ui::Image>(row, 1), ItemPictures::Get(item.id));
    // The liquid it is sold with, behind the picture's window.
    const auto* liquid = dynamic_cast<const LiquidItemInfo*>(info);
    eng::GameObject* fill = Child(row, 0);
    // The fill needs both a liquid to show and a picture with window rows; if either is lacking,
    // the fill object is hidden.
    if (liquid && liquid->hasDefaultContents && !liquid->defaultContents.empty() && ItemPictures::WindowRows(item.id) > 0) {
      const LiquidStack& firstLiquid = liquid->defaultContents.front();
      float total = 0;
      for (const LiquidStack& s : liquid->defaultContents) total += s.amount;
      // The filled share: 250 in a capacity of 1000 gives 0.25. A capacity of 0 counts as full,
      // which avoids the division. All liquids add to the level, but the colour comes from the
      // first one.
      const float frac = liquid->capacity > 0 ? total / liquid->capacity : 1;
      ShowPicture(ChildComponent<ui::Image>(row, 0),
                  ItemPictures::Get(item.id, ItemPictures::RowsFor(item.id, frac), ItemPictures::LiquidColor(firstLiquid.liquidId)));
    } else if (fill) {
      fill->SetActive(false);
    }
    // An item without a row is still listed, under its id, with an empty description and a weight
    // of 0.
    const std::string name = info ? info->fullName : item.id;
    const std::string desc = info ? info->description : std::string();
    if (auto* text = ChildComponent<ui::Text>(row, 2)) text->SetText(name);
    if (auto* text = ChildComponent<ui::Text>(row, 3)) {
      text->SetText(desc);
      if (auto* tip = text->GetComponent<UITooltip>()) {
        tip->tipName = name;
        tip->tipDesc = desc;
      }
    }
    // The price is asked from the trader on each rebuild, and a price of 0 is shown as the word
    // for free.
    const int price = t.ItemPrice(item);
    if (auto* text = ChildComponent<ui::Text>(row, 4))
      text->SetText(price == 0 ? Locale::GetOther("free") : Locale::GetOther("costs") + std::to_string(price));
    if (auto* text = ChildComponent<ui::Text>(row, 5))
      text->SetText(Locale::GetOther("weighs") + eng::FormatNumber(info ? info->weight : 0, "0.##") + "u");
    if (auto* buy = ChildComponent<ui::Button>(row, 6)) {
      // The listener keeps its own copy because it runs long after this loop, when the trader's
      // list may have changed. The trader is looked up again at the click and may be gone by then.
      const TraderScript::TraderItem entry = item;
      buy->onClick.AddListener([this, entry] {
        if (currentTrader) currentTrader->TryPurchase(entry);
      });
    }
    if (auto* mark = ChildComponent<ui::Image>(row, 7)) mark->color = TraderScript::PrefToColor(item.preference);
    y += 120;
  }
  // The height becomes the sum of all headings and rows, while the width stays as it was.
  const eng::Vector2 size = traderInventory->sizeDelta();
  traderInventory->SetSizeDelta({size.x, y});
}

// Unfolds the group if it is in the trader's folded list and folds it if not. The rebuild must
// follow the change, since it reads that list to decide which rows to make.
void PlayerCamera::TraderToggleCategory(int pref) {
  if (!currentTrader) return;
  auto& cats = currentTrader->collapsedCategories;
  const Pref p = static_cast<Pref>(pref);
  auto it = std::find(cats.begin(), cats.end(), p);
  if (it != cats.end()) cats.erase(it);
  else cats.push_back(p);
  RefreshTraderInventories();
}

void PlayerCamera::UpdateTradeTexts() {
  if (!currentTrader) return;
  const TraderScript& t = *currentTrader;
  // Only the number is cut and limited: 87.9 reads 87 and 250 reads 200. The bar below works from
  // the raw reputation, where 50 fills a quarter.
  const int rep = std::clamp(static_cast<int>(std::trunc(t.reputation)), 0, 200);
  if (traderRepText) traderRepText->SetText("<sprite index=18>" + std::to_string(rep));
  if (traderValueText)
    traderValueText->SetText("<sprite index=9>" + std::to_string(t.valueGiven) + " <color=#333333><size=70%>(" +
                             std::to_string(t.totalValueGiven) + "/" + std::to_string(TraderScript::MAX_VALUE_GIVEN) +
                             ")");
  if (traderRepBar) {
    FilledImagePP::SetFill(traderRepBar, t.reputation / 200);
    traderRepBar->color = traderRepGradient.Evaluate(t.reputation / 200);
  }
}

void PlayerCamera::TraderTryHaggle() {
  if (currentTrader) currentTrader->TryHaggle();
}
void PlayerCamera::TraderTryHug() {
  if (currentTrader) currentTrader->TryHug();
}
void PlayerCamera::TraderTryThreaten() {
  if (currentTrader) currentTrader->Threaten();
}
void PlayerCamera::TraderTryRest() {
  if (currentTrader) currentTrader->DoRest();
}
void PlayerCamera::TraderTryMove() {
  // The trader is asked before the button is tested, so the request goes out even without a
  // button. The button is hidden only when the trader agrees; after a refusal it stays for another
  // try.
  if (currentTrader && currentTrader->AskToMove() && traderMoveButon) traderMoveButon->SetActive(false);
}
