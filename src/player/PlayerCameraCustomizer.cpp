// The item customizer: a small panel that gives one item a label, one of the
// colour marks and the favourite flag. Changes apply at once; the inventory
// draws them and crafting spares favourites. Built in code on the 1920 x 1080
// reference canvas, above the trade and crafting panels.
#include <string>
#include <vector>

#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "player/PanelKit.h"
#include "player/PlayerCamera.h"

namespace {
using namespace panel_kit;
namespace ui = eng::ui;

// Edits whichever item customizedItem points to. The callbacks read that pointer when they fire,
// so one panel, built once, serves all items. BuildItemCustomizer has to run before
// OpenItemCustomizer, which does nothing without the panel. Opening sets the pointer and fills the
// field, UpdateItemCustomizer shows the matching star, and closing clears the pointer, which turns
// the callbacks into no-ops.
constexpr int kCanvasOrder = 296;  // over the trade and crafting panels, under the health panel
constexpr int kLabelLimit = 48;    // UTF-16 units

// The row tables are made once, but the picture is drawn on every call, so BuildItemCustomizer
// asks for each state once and keeps both sprites.
eng::SpritePtr Star(bool filled) {
  static const std::vector<std::string> full = {"....a....", "...aba...", "aaaabaaaa", "abbbbbbba", ".abbbbba.",
                                                "..abbba..", ".abbabba.", ".aba.aba.", ".a.....a."};
  static const std::vector<std::string> hollow = {"....a....", "...a.a...", "aaaa.aaaa", "a.......a", ".a.....a.",
                                                  "..a...a..", ".a..a..a.", ".a.a.a.a.", ".a.....a."};
  return ItemPictures::DrawRows(filled ? full : hollow, {eng::Color{0.95f, 0.85f, 0.35f, 1}, eng::Color{1, 0.95f, 0.6f, 1}},
                                8);
}
}  // namespace

void PlayerCamera::BuildItemCustomizer() {
  // A second call must not get past this point, or it would build another panel and append its
  // buttons to colorSwatches again.
  if (itemCustomizer) return;
  eng::GameObject* root = MakeCanvas("Customizer Canvas", kCanvasOrder);
  itemCustomizer = Make("ItemCustomizer", root);
  itemCustomizer->SetActive(false);
  Place(itemCustomizer, {0, 180}, {660, 330});
  Box(itemCustomizer, {0.06f, 0.06f, 0.08f, 0.97f}, nullptr, true);

  eng::GameObject* title = Make("Title", itemCustomizer);
  Place(title, {0, 130}, {600, 44});
  Label(title, 28, eng::TextAnchor::MiddleCenter)->SetText(Locale::GetOther("customizertitle"));

  // The label field; its placeholder names the item.
  eng::GameObject* field = Make("LabelField", itemCustomizer);
  Place(field, {-40, 55}, {520, 60});
  Box(field, {0.13f, 0.15f, 0.19f, 1}, nullptr, true);
  customItemLabel = field->AddComponent<ui::InputField>();
  customItemLabel->characterLimit = kLabelLimit;
  eng::GameObject* text = Make("Text", field);
  text->AddComponent<ui::RectTransform>()->Stretch({14, 4}, {-14, -4});
  customItemLabel->textComponent = Label(text, 28, eng::TextAnchor::MiddleLeft);
  // Tags typed into a label show up as plain characters instead of formatting it.
  customItemLabel->textComponent->richText = false;
  eng::GameObject* hint = Make("Placeholder", field);
  hint->AddComponent<ui::RectTransform>()->Stretch({14, 4}, {-14, -4});
  ui::Text* hintText = Label(hint, 28, eng::TextAnchor::MiddleLeft);
  hintText->color = {1, 1, 1, 0.35f};
  customItemLabel->placeholder = hintText;
  // Writes the label on every change to the text, so there is no confirm step and closing has
  // nothing to save.
  customItemLabel->onValueChanged.AddListener([this](const std::string& value) {
    if (customizedItem) customizedItem->label = value;
  });

  // The favourite button.
  favedItem = Star(true);
  unfavedItem = Star(false);
  favouriteButton = MakeButton(itemCustomizer, "Favourite", {265, 55}, {64, 64}, {1, 1, 1, 1}, unfavedItem);
  favouriteButton->GetComponent<ui::Image>()->preserveAspect = true;
  favouriteButton->onClick.AddListener([this] {
    if (!customizedItem) return;
    customizedItem->favourited = !customizedItem->favourited;
    PlayUISound(UISoundType::MiniClick, 1);
    UpdateItemCustomizer();
  });

  // One colour button per colour mark; 0 is white, no tint.
  const int n = static_cast<int>(Item::ColorSwatches.size());
  for (int i = 0; i < n; ++i) {
    // The buttons are 58 wide and 70 apart, leaving gaps of 12: button 0 sits at -245, button 1 at
    // -175.
    ui::Button* b = MakeButton(itemCustomizer, "Swatch" + std::to_string(i), {-245.0f + 70 * i, -60}, {58, 58},
                               Item::ColorSwatches[static_cast<size_t>(i)]);
    // The index is captured by value because the loop variable is gone by the time of a click.
    b->onClick.AddListener([this, i] {
      if (!customizedItem) return;
      customizedItem->colorSwatch = i;
      PlayUISound(UISoundType::MiniClick, 1);
    });
    colorSwatches.push_back(b);
  }
}

void PlayerCamera::OpenItemCustomizer(Item* item) {
  if (!item || !itemCustomizer) return;
  // Must be set before the field's text. If setting the text raises the change event, the listener
  // writes to customizedItem, and with the old pointer the previous item would get this item's
  // label.
  customizedItem = item;
  PlayUISound(UISoundType::Click, 1);
  itemCustomizer->SetActive(true);
  if (customItemLabel) {
    if (auto* hint = dynamic_cast<ui::Text*>(customItemLabel->placeholder)) {
      // An item that is unknown or not recognizable gets a neutral hint, so the panel does not
      // give its name away.
      const ItemInfo* row = Item::TryGetItem(item->id);
      hint->SetText(row && row->rec.recognizable() ? row->fullName + "..." : std::string("Something..."));
    }
    customItemLabel->SetText(item->label);
  }
  UpdateItemCustomizer();
}

void PlayerCamera::UpdateItemCustomizer() {
  if (!customizedItem || !ItemCustomizerOpen() || !favouriteButton) return;
  favouriteButton->GetComponent<ui::Image>()->sprite = customizedItem->favourited ? favedItem : unfavedItem;
}

void PlayerCamera::CloseItemCustomizer() {
  // Cleared before the field is deactivated, so a change event raised by that step finds no item
  // to write to.
  customizedItem = nullptr;
  PlayUISound(UISoundType::Close, 1);
  if (customItemLabel) customItemLabel->DeactivateInputField();
  if (itemCustomizer) itemCustomizer->SetActive(false);
}
