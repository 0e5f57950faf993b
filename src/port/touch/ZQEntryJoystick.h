#pragma once
// The floating joystick of the entry controls: a press anywhere in its zone
// moves the stick base under the finger (kept inside the zone); dragging
// gives the virtual move axis and holds the four movement binds past 0.28,
// with a tick on every new 45-degree sector.
#include <climits>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvents.h"

namespace eng::ui {
class Image;
class RectTransform;
}  // namespace eng::ui

class ZQEntryJoystick : public eng::Component,
                        public eng::ui::IPointerDownHandler,
                        public eng::ui::IDragHandler,
                        public eng::ui::IPointerUpHandler,
                        public eng::ui::IPointerCancelHandler {
 public:
  static constexpr int kNoPointer = INT_MIN;
  static constexpr eng::Color IdleBase{0.025f, 0.035f, 0.055f, 0.56f};
  static constexpr eng::Color PressedBase{0.08f, 0.78f, 1, 0.94f};
  static constexpr float kKeyThreshold = 0.28f;

  eng::ui::RectTransform* stickBase = nullptr;
  eng::ui::RectTransform* knob = nullptr;
  eng::ui::Image* baseImage = nullptr;
  eng::ui::Image* knobImage = nullptr;
  float radius = 105;
  float deadZone = 0.13f;
  eng::ui::RectTransform* zone = nullptr;
  int pointer = kNoPointer;
  int lastSector = -1;
  eng::Vector2 home{};
  bool w = false, a = false, s = false, d = false;

  static eng::Handle<ZQEntryJoystick> active;
  // Whether a screen point (pixels, origin bottom left) lies in the live joystick's zone.
  static bool ContainsScreenPoint(eng::Vector2 screenPoint);

  eng::Vector2 ClampInsideZone(eng::Vector2 local) const;
  void SetMove(eng::Vector2 v);
  void Release();

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnDrag(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnPointerCancel(eng::ui::PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override { Release(); }
  void Update() override;

 private:
  void Apply(eng::Vector2 screenPoint);
};
