/*
 * Turns a position along one axis into a number and a number into anchors. All setters go through
 * the private Set; those for the limits and whole numbers pass false, so adjusting the value there
 * does not raise onValueChanged.
 */
#pragma once
// A slider: a value between a minimum and a maximum, shown by a fill
// rectangle and a handle, set by pressing and dragging along its axis.
#include "engine/ui/UiSelectable.h"

namespace eng::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  // A plain field: changing it moves nothing until UpdateVisuals or a setter runs.
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v) { min_ = v; Set(value_, false); }
  // With a range of 0 to 10 and a value of 8, a new maximum of 5 makes the value 5 without a
  // callback.
  void SetMaxValue(float v) { max_ = v; Set(value_, false); }
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on) { whole_ = on; Set(value_, false); }
  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnEnable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  void UpdateDrag(const PointerEventData& e);
  // 0 stands for x and 1 for y.
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  // Grab point relative to the handle's centre; zero after a press beside the handle.
  Vector2 offset_;
};

}  // namespace eng::ui
