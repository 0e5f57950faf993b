#pragma once
// A scroll view: content moved inside a viewport by dragging and the wheel,
// with clamped, elastic or unrestricted bounds and inertia. Put a mask on the
// viewport to clip what lies outside.
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

namespace eng::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // nullptr: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  // Pixels per wheel step.
  float scrollSensitivity = 20;
  UiEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // 0 at the left / bottom, 1 at the right / top.
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* view() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 p);
  void SetNormalized(float v, int axis);
  float NormalizedOf(int axis) const;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_, contentStart_, prevPosition_;
  bool hasPrev_ = false;
};

}  // namespace eng::ui
