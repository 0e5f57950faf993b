#pragma once
// The immediate-mode GUI: controls drawn and handled in Component::OnGUI,
// once per GUI event. Rectangles are GUI coordinates: pixels, origin at the
// top-left of the current group, y downward. Outside the GUI pass the
// controls do nothing and return their input unchanged.
#include <functional>
#include <string>
#include <string_view>

#include "engine/gui/GuiEvent.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/core/Math.h"
#include "engine/sprite/Texture.h"
#include "engine/core/Transform.h"

namespace eng {

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };
enum class FocusType { Passive, Keyboard };

class GUI {
 public:
  // --- State (reset before every OnGUI call) ---------------------------------
  static Color color();
  static void SetColor(Color c);
  static Color backgroundColor();
  static void SetBackgroundColor(Color c);
  static Color contentColor();
  static void SetContentColor(Color c);
  // Disabled controls draw faded and ignore input.
  static bool enabled();
  static void SetEnabled(bool on);
  // Set when a control changed its value during this OnGUI call.
  static bool changed();
  static void SetChanged(bool on);
  // Depth of the calling component's GUI: lower is drawn on top and gets
  // input first. Kept per component across frames.
  static int depth();
  static void SetDepth(int d);
  // Transform from GUI coordinates to the screen (rotation, scale).
  static const Affine2D& matrix();
  static void SetMatrix(const Affine2D& m);
  // nullptr restores the default skin.
  static GUISkin* skin();
  static void SetSkin(GUISkin* s);
  // Tooltip of the control under the mouse, set by controls drawn so far.
  static const std::string& tooltip();
  static void SetTooltip(std::string t);

  // --- Controls ---------------------------------------------------------------
  static void Box(const Rect& r, const GUIContent& c);
  static void Box(const Rect& r, const GUIContent& c, const GUIStyle& s);
  static void Label(const Rect& r, const GUIContent& c);
  static void Label(const Rect& r, const GUIContent& c, const GUIStyle& s);
  // True once, when the mouse is released over the button it was pressed on.
  static bool Button(const Rect& r, const GUIContent& c);
  static bool Button(const Rect& r, const GUIContent& c, const GUIStyle& s);
  // True when pressed and then once per frame while held over it.
  static bool RepeatButton(const Rect& r, const GUIContent& c);
  static bool RepeatButton(const Rect& r, const GUIContent& c, const GUIStyle& s);
  static bool Toggle(const Rect& r, bool value, const GUIContent& c);
  static bool Toggle(const Rect& r, bool value, const GUIContent& c, const GUIStyle& s);
  // Single-line text field; maxLength < 0: unlimited (counted in UTF-16 units).
  static std::string TextField(const Rect& r, std::string_view text, int maxLength = -1);
  static std::string TextField(const Rect& r, std::string_view text, int maxLength, const GUIStyle& s);
  static float HorizontalSlider(const Rect& r, float value, float leftValue, float rightValue);
  static float HorizontalSlider(const Rect& r, float value, float leftValue, float rightValue,
                                const GUIStyle& slider, const GUIStyle& thumb);
  static float VerticalSlider(const Rect& r, float value, float topValue, float bottomValue);
  static float VerticalSlider(const Rect& r, float value, float topValue, float bottomValue,
                              const GUIStyle& slider, const GUIStyle& thumb);
  static float HorizontalScrollbar(const Rect& r, float value, float size, float leftValue, float rightValue);
  static float VerticalScrollbar(const Rect& r, float value, float size, float topValue, float bottomValue);

  // Textures are always drawn alpha-blended; an opaque texture looks the same either way.
  static void DrawTexture(const Rect& r, const Texture* tex, ScaleMode mode = ScaleMode::StretchToFill,
                          bool alphaBlend = true, float imageAspect = 0, Color tint = Color::white());
  static void DrawTexture(const Rect& r, const TexturePtr& tex, ScaleMode mode = ScaleMode::StretchToFill,
                          bool alphaBlend = true, float imageAspect = 0, Color tint = Color::white()) {
    DrawTexture(r, tex.get(), mode, alphaBlend, imageAspect, tint);
  }
  // texCoords: normalised, origin at the texture's bottom-left.
  static void DrawTextureWithTexCoords(const Rect& r, const Texture* tex, const Rect& texCoords,
                                       bool alphaBlend = true);

  // Groups clip and move the origin to their top-left.
  static void BeginGroup(const Rect& r);
  static void BeginGroup(const Rect& r, const GUIContent& c, const GUIStyle& s);
  static void EndGroup();
  // A clipped view of `viewRect` inside `position`; returns the scroll offset.
  static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                 bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
  static void EndScrollView(bool handleScrollWheel = true);

  // A window drawn with `func` inside it; returns its (possibly dragged) rectangle.
  using WindowFunction = std::function<void(int id)>;
  static Rect Window(int id, const Rect& r, const WindowFunction& func, const GUIContent& title);
  static Rect Window(int id, const Rect& r, const WindowFunction& func, const GUIContent& title,
                     const GUIStyle& s);
  // Inside a window function: dragging within `r` (window-local) moves it.
  static void DragWindow(const Rect& r = {0, 0, 10000, 10000});

  // Named controls and keyboard focus.
  static void SetNextControlName(std::string name);
  static std::string GetNameOfFocusedControl();
  static void FocusControl(std::string_view name);  // "" removes focus
};

class GUIUtility {
 public:
  static int GetControlID(FocusType focus = FocusType::Passive);
  // The control that captured the mouse (0: none).
  static int hotControl();
  static void SetHotControl(int id);
  // The control with keyboard focus (0: none).
  static int keyboardControl();
  static void SetKeyboardControl(int id);
  // Between the current group's GUI coordinates and screen GUI coordinates
  // (pixels from the screen's top-left, after the matrix).
  static Vector2 GUIToScreenPoint(Vector2 p);
  static Vector2 ScreenToGUIPoint(Vector2 p);
  static Rect GUIToScreenRect(const Rect& r);
  static void RotateAroundPivot(float angleDeg, Vector2 pivot);
  static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
};

}  // namespace eng
