#pragma once
// The pour dialog: a half-circle dial picks the fraction of what can move from
// one liquid container into another; the confirm button pours it, the
// "iteminteract" and "pause" keys close it without pouring.
#include "engine/core/Component.h"

class WaterContainerItem;
namespace eng {
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

class LiquidTransfer : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/LiquidTransfer";
  static constexpr float kDeadZone = 80;  // interface units around the dial's centre

  eng::ui::Image* amountBar = nullptr;
  eng::ui::RectTransform* amountTick = nullptr;
  eng::ui::Text* amountText = nullptr;
  eng::Handle<WaterContainerItem> transferTo;
  eng::Handle<WaterContainerItem> transferFrom;
  float ml = 0;
  float amount = 1;
  static LiquidTransfer* instance;

  // The dial's fraction for a pointer offset from its centre: right pours all,
  // straight up half, left nothing; below the centre counts as sideways.
  static float NormalToValue(float x, float y);
  // Opens the dialog under `parent` (its own canvas when none).
  static LiquidTransfer* Open(WaterContainerItem* to, WaterContainerItem* from, eng::GameObject* parent);
  static void RegisterTemplate();

  void Finish();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Close();
};
