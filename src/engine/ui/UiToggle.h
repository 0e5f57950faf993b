#pragma once
// A toggle: flips on click; its graphic (a check mark) shows while on. In a
// group only one toggle is on at a time.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/UiSelectable.h"

namespace eng::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Graphic* graphic = nullptr;  // shown while on
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Set(bool on, bool notify);
  void InternalToggle();
  void UpdateGraphic();
  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void NotifyToggleOn(Toggle* t, bool sendCallback = true);
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

 private:
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace eng::ui
