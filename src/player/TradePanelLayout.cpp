// The trade panel's layout, built in code on the 1920 x 1080 reference canvas
// scaled by height: the panel takes the left of the screen so that the
// player's item ring, moved to its right while trading, stays clear of it.
// Top row: the trader's name, reputation and credit; under it the trader's
// speech; the stock list on the left; the give area and the action buttons on
// the right. The two row templates (group header, stock row) are registered
// with the other templates of the controller.
#include <string>
#include <vector>

#include "core/Locale.h"
#include "core/UITooltip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteLibrary.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiText.h"
#include "items/ItemPictures.h"
#include "player/FilledImagePP.h"
#include "player/PanelKit.h"
#include "player/PlayerCamera.h"
#include "player/RichTextIcons.h"

namespace {
using namespace panel_kit;
using eng::GameObject;
using eng::Vector2;
namespace ui = eng::ui;

constexpr int kCanvasOrder = 288;  // under the crafting panel and the health panel
const eng::Color kPanelColour{0.06f, 0.05f, 0.05f, 0.96f};
const eng::Color kRowColour{0.16f, 0.15f, 0.14f, 0.95f};
const eng::Color kButtonColour{0.36f, 0.27f, 0.16f, 1};
const eng::Color kBuyColour{0.2f, 0.42f, 0.3f, 1};
constexpr float kRowWidth = 760;
constexpr int kRepBarPixels = 50;  // the reputation bar's picture, one pixel tall

eng::SpritePtr FoldArrow() {
  static const std::vector<std::string> rows = {"aaaaaaa", ".aaaaa.", "..aaa..", "...a..."};
  return ItemPictures::DrawRows(rows, {eng::Color::white()}, 8);
}

// The haggle button's pictures: a pair of trading hands, and the dune trader's bite.
void RegisterHagglePictures() {
  static const std::vector<std::string> hands = {"..aa....aa..", ".abba..abba.", "abbbbaabbbba", "abbbbbbbbbba",
                                                 ".abbbbbbbba.", "..abbbbbba..", "...abbbba...", "....aaaa...."};
  static const std::vector<std::string> bite = {"aaaaaaaaaaaa", "awawawawawaa", ".a.a.a.a.a..", "............",
                                                "............", ".a.a.a.a.a..", "awawawawawaa", "aaaaaaaaaaaa"};
  const std::vector<eng::Color> inks = {eng::Color{0.2f, 0.12f, 0.06f, 1}, eng::Color{0.93f, 0.8f, 0.6f, 1}};
  if (!eng::SpriteLibrary::Exists("Sprites/haggleIcon"))
    eng::SpriteLibrary::Register("Sprites/haggleIcon", ItemPictures::DrawRows(hands, inks, 8));
  if (!eng::SpriteLibrary::Exists("Sprites/dunehaggle"))
    eng::SpriteLibrary::Register("Sprites/dunehaggle", ItemPictures::DrawRows(bite, inks, 8));
}

// Group header: child 0 its text, child 1 the fold button; a tooltip on the header.
GameObject* BuildSplit(const eng::TemplateContext& ctx) {
  GameObject* go = Make("TraderInvSplit", ctx.parent);
  Place(go, {0, 0}, {kRowWidth, 44}, {0.5f, 1}, {0.5f, 1});
  Box(go, {0, 0, 0, 0.35f}, nullptr, true);
  GameObject* text = Make("Text", go);
  Place(text, {60, 0}, {600, 40}, {0, 0.5f}, {0, 0.5f});
  Label(text, 26, eng::TextAnchor::MiddleLeft);
  ui::Button* fold = MakeButton(go, "Fold", {28, 0}, {36, 36}, {1, 1, 1, 1}, FoldArrow());
  fold->GetComponent<ui::RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
  go->AddComponent<UITooltip>();
  return go;
}

// Stock row, children by position: 0 liquid fill, 1 picture, 2 name,
// 3 description (with a tooltip), 4 price, 5 weight, 6 buy button, 7 preference mark. The
// price and weight column is as wide as "Weighs 1.65u"; the button holds "Comprar".
GameObject* BuildItemPanel(const eng::TemplateContext& ctx) {
  GameObject* row = Make("TraderItemPanel", ctx.parent);
  Place(row, {0, 0}, {kRowWidth, 112}, {0.5f, 1}, {0.5f, 1});
  Box(row, kRowColour);
  GameObject* fill = Make("LiquidFill", row);
  Place(fill, {70, 0}, {64, 64}, {0, 0.5f});
  Box(fill, {1, 1, 1, 1})->preserveAspect = true;
  GameObject* pic = Make("Picture", row);
  Place(pic, {70, 0}, {64, 64}, {0, 0.5f});
  Box(pic, {1, 1, 1, 1})->preserveAspect = true;
  GameObject* name = Make("Name", row);
  Place(name, {120, 24}, {360, 40}, {0, 0.5f}, {0, 0.5f});
  ui::Text* n = Label(name, 26, eng::TextAnchor::MiddleLeft);
  n->overflowMode = ui::Text::Overflow::Ellipsis;
  n->enableWordWrapping = false;  // a long name gets a smaller font on its one line
  n->enableAutoSizing = true;
  n->fontSizeMin = 16;
  n->fontSizeMax = 26;
  GameObject* desc = Make("Description", row);
  Place(desc, {120, -20}, {360, 52}, {0, 0.5f}, {0, 0.5f});
  ui::Text* d = Label(desc, 17, eng::TextAnchor::UpperLeft, true);
  d->overflowMode = ui::Text::Overflow::Ellipsis;
  d->color = {0.8f, 0.8f, 0.78f, 1};
  d->raycastTarget = true;
  desc->AddComponent<UITooltip>()->skipLocale = true;
  GameObject* price = Make("Price", row);
  Place(price, {490, 20}, {140, 36}, {0, 0.5f}, {0, 0.5f});
  Label(price, 24, eng::TextAnchor::MiddleLeft, false, rich_text_icons::Sheet());
  GameObject* weight = Make("Weight", row);
  Place(weight, {490, -20}, {140, 36}, {0, 0.5f}, {0, 0.5f});
  Label(weight, 20, eng::TextAnchor::MiddleLeft, false, rich_text_icons::Sheet())->color = {0.75f, 0.75f, 0.72f, 1};
  ui::Button* buy = MakeButton(row, "Buy", {-66, 0}, {116, 64}, kBuyColour);
  buy->GetComponent<ui::RectTransform>()->SetAnchors({1, 0.5f}, {1, 0.5f});
  ButtonText(buy, Locale::GetOther("tradebuy"), 24);
  GameObject* mark = Make("Preference", row);
  Place(mark, {8, 0}, {10, 100}, {0, 0.5f});
  Box(mark, {1, 1, 1, 1});
  return row;
}

ui::Button* ActionButton(GameObject* parent, const char* name, float y, const std::string& text) {
  ui::Button* b = MakeButton(parent, name, {400, y}, {220, 62}, kButtonColour);
  ButtonText(b, text, 24);
  return b;
}
}  // namespace

void PlayerCamera::RegisterTradeTemplates() {
  eng::Templates::Register(kTraderInvSplitTemplate, BuildSplit);
  eng::Templates::Register(kTraderItemPanelTemplate, BuildItemPanel);
  RegisterHagglePictures();
}

void PlayerCamera::BuildTradePanel() {
  if (tradeMenu) return;
  RegisterTradeTemplates();
  GameObject* root = MakeCanvas("Trade Canvas", kCanvasOrder);
  tradeMenu = Make("TradeMenu", root);
  tradeMenu->SetActive(false);
  Place(tradeMenu, {-330, 40}, {1060, 840});
  Box(tradeMenu, kPanelColour, nullptr, true);

  // The trader's name, with its kind's description as tooltip.
  GameObject* name = Make("TraderName", tradeMenu);
  Place(name, {-350, 380}, {320, 50});
  traderNameText = Label(name, 34, eng::TextAnchor::MiddleLeft);
  traderNameText->raycastTarget = true;
  name->AddComponent<UITooltip>()->skipLocale = true;

  // Reputation: its line and its bar.
  GameObject* rep = Make("Reputation", tradeMenu);
  Place(rep, {-100, 380}, {150, 44});
  traderRepText = Label(rep, 28, eng::TextAnchor::MiddleLeft, false, rich_text_icons::Sheet());
  GameObject* barBack = Make("RepBarBack", tradeMenu);
  Place(barBack, {115, 380}, {250, 24});
  Box(barBack, {0, 0, 0, 0.6f});
  GameObject* bar = Make("RepBar", barBack);
  bar->AddComponent<ui::RectTransform>()->Stretch({2, 2}, {-2, -2});
  traderRepBar = Box(bar, {1, 1, 1, 1});
  traderRepBar->type = ui::Image::Type::Filled;
  traderRepBar->fillMethod = ui::Image::FillMethod::Horizontal;
  traderRepBar->fillOrigin = 0;
  // A pixel-art bar: its fill moves a whole pixel of the picture at a time.
  traderRepBar->sprite = eng::Sprite::Solid(kRepBarPixels, 1, {1, 1, 1, 1}, kRepBarPixels);
  traderRepBar->gameObject()->AddComponent<FilledImagePP>();
  traderRepGradient.SetKeys({{eng::Color{0.85f, 0.15f, 0.1f, 1}, 0}, {eng::Color{0.95f, 0.8f, 0.15f, 1}, 0.5f},
                             {eng::Color{0.25f, 0.85f, 0.3f, 1}, 1}},
                            {{1, 0}, {1, 1}});

  // Credit: now, and granted of the most a trader grants.
  GameObject* value = Make("Credit", tradeMenu);
  Place(value, {375, 380}, {250, 44});
  traderValueText = Label(value, 28, eng::TextAnchor::MiddleLeft, false, rich_text_icons::Sheet());

  // The trader's speech.
  GameObject* talk = Make("TraderTalk", tradeMenu);
  Place(talk, {0, 310}, {1000, 72});
  traderTalkText = Label(talk, 24, eng::TextAnchor::MiddleCenter, true);

  // The stock list.
  GameObject* list = Make("TraderStock", tradeMenu);
  Place(list, {-130, -60}, {780, 640});
  Box(list, {0, 0, 0, 0.25f}, nullptr, true);
  list->AddComponent<ui::RectMask2D>();
  auto* scroll = list->AddComponent<ui::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = ui::ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 64;
  GameObject* content = Make("TraderInventory", list);
  traderInventory = Place(content, {0, 0}, {1, 0}, {0.5f, 1}, {0.5f, 1});
  traderInventory->SetAnchors({0, 1}, {1, 1});
  traderInventory->SetSizeDelta({0, 0});
  scroll->content = traderInventory;

  // Where dragged items are dropped to be given for credit.
  tradeGiveArea = Make("TradeGive", tradeMenu);
  Place(tradeGiveArea, {400, 150}, {220, 220});
  Box(tradeGiveArea, {0.3f, 0.24f, 0.1f, 0.7f}, nullptr, true);
  tradeGiveArea->SetTag(kTradeThingTag);
  GameObject* giveText = Make("Text", tradeGiveArea);
  giveText->AddComponent<ui::RectTransform>()->Stretch({10, 10}, {-10, -10});
  Label(giveText, 22, eng::TextAnchor::MiddleCenter, true)->SetText(Locale::GetOther("tradegive"));

  // The actions.
  tradeHaggleButton = ActionButton(tradeMenu, "Haggle", -10, "");
  GameObject* icon = Make("Icon", tradeHaggleButton->gameObject());
  Place(icon, {0, 0}, {48, 48});
  traderHagglebutton = Box(icon, {1, 1, 1, 1});
  traderHagglebutton->preserveAspect = true;
  tradeHaggleButton->gameObject()->AddComponent<UITooltip>()->skipLocale = true;
  tradeHaggleButton->onClick.AddListener([this] { TraderTryHaggle(); });
  tradeHugButton = ActionButton(tradeMenu, "Hug", -85, Locale::GetOther("tradehug"));
  tradeHugButton->onClick.AddListener([this] { TraderTryHug(); });
  tradeThreatenButton = ActionButton(tradeMenu, "Threaten", -160, Locale::GetOther("tradethreaten"));
  tradeThreatenButton->onClick.AddListener([this] { TraderTryThreaten(); });
  tradeSleepButton = ActionButton(tradeMenu, "Rest", -235, Locale::GetOther("tradesleep"));
  tradeSleepButton->onClick.AddListener([this] { TraderTryRest(); });
  ui::Button* move = ActionButton(tradeMenu, "Move", -310, Locale::GetOther("trademove"));
  move->onClick.AddListener([this] { TraderTryMove(); });
  traderMoveButon = move->gameObject();
}
