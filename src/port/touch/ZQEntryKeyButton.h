#pragma once
// An entry action button: holds the key bound to its action (resolved at the
// press) as a virtual key of ZQInput while one finger is down on it, wherever
// that finger slides, until it is lifted.
#include <climits>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

class ZQEntryKeyButton : public eng::Component,
                         public eng::ui::IPointerDownHandler,
                         public eng::ui::IPointerUpHandler,
                         public eng::ui::IPointerCancelHandler {
 public:
  static constexpr int kNoPointer = INT_MIN;
  std::string action;
  int fallback = 0;
  int held = 0;
  int pointer = kNoPointer;

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnPointerCancel(eng::ui::PointerEventData& e) override;
  void Release();
  void OnDisable() override { Release(); }
};
