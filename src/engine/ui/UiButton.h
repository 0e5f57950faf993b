#pragma once
// A button: clicked by a pointer released over it (or submit while selected).
#include "engine/ui/UiSelectable.h"

namespace eng::ui {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  UiEvent<> onClick;
  // Clicks it as a player would (nothing when not interactable).
  void Press();
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
};

}  // namespace eng::ui
