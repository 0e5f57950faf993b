#pragma once
// Automatic layout for the immediate-mode GUI: controls placed in vertical
// and horizontal groups, areas and scroll views. The layout event collects
// what each OnGUI asks for and computes rectangles; the following events of
// the same frame hand those rectangles out in the same order.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/gui/Gui.h"

namespace eng {

struct GUILayoutOption {
  enum class Type { Width, Height, MinWidth, MaxWidth, MinHeight, MaxHeight, ExpandWidth, ExpandHeight };
  Type type;
  float value;
};
using GUILayoutOptions = std::initializer_list<GUILayoutOption>;

class GUILayout {
 public:
  static GUILayoutOption Width(float w) { return {GUILayoutOption::Type::Width, w}; }
  static GUILayoutOption Height(float h) { return {GUILayoutOption::Type::Height, h}; }
  static GUILayoutOption MinWidth(float w) { return {GUILayoutOption::Type::MinWidth, w}; }
  static GUILayoutOption MaxWidth(float w) { return {GUILayoutOption::Type::MaxWidth, w}; }
  static GUILayoutOption MinHeight(float h) { return {GUILayoutOption::Type::MinHeight, h}; }
  static GUILayoutOption MaxHeight(float h) { return {GUILayoutOption::Type::MaxHeight, h}; }
  static GUILayoutOption ExpandWidth(bool e) { return {GUILayoutOption::Type::ExpandWidth, e ? 1.0f : 0.0f}; }
  static GUILayoutOption ExpandHeight(bool e) { return {GUILayoutOption::Type::ExpandHeight, e ? 1.0f : 0.0f}; }

  // An area is a fixed rectangle (current group coordinates) laid out vertically inside.
  static void BeginArea(const Rect& r);
  static void BeginArea(const Rect& r, const GUIContent& c, const GUIStyle& s);
  static void EndArea();
  static void BeginHorizontal(GUILayoutOptions o = {});
  static void BeginHorizontal(const GUIStyle& s, GUILayoutOptions o = {});
  static void EndHorizontal();
  static void BeginVertical(GUILayoutOptions o = {});
  static void BeginVertical(const GUIStyle& s, GUILayoutOptions o = {});
  static void EndVertical();
  static Vector2 BeginScrollView(Vector2 scrollPosition, GUILayoutOptions o = {});
  static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                 GUILayoutOptions o = {});
  static void EndScrollView();
  static void Space(float pixels);
  static void FlexibleSpace();

  static void Label(const GUIContent& c, GUILayoutOptions o = {});
  static void Label(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o = {});
  static void Box(const GUIContent& c, GUILayoutOptions o = {});
  static void Box(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o = {});
  static bool Button(const GUIContent& c, GUILayoutOptions o = {});
  static bool Button(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o = {});
  static bool RepeatButton(const GUIContent& c, GUILayoutOptions o = {});
  static bool Toggle(bool value, const GUIContent& c, GUILayoutOptions o = {});
  static bool Toggle(bool value, const GUIContent& c, const GUIStyle& s, GUILayoutOptions o = {});
  static std::string TextField(std::string_view text, int maxLength = -1, GUILayoutOptions o = {});
  static std::string TextField(std::string_view text, int maxLength, const GUIStyle& s, GUILayoutOptions o = {});
  static float HorizontalSlider(float value, float leftValue, float rightValue, GUILayoutOptions o = {});
};

class GUILayoutUtility {
 public:
  // Reserves a rectangle for content drawn with a style.
  static Rect GetRect(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o = {});
  // Reserves a fixed-size rectangle (options may widen or stretch it).
  static Rect GetRect(float width, float height, GUILayoutOptions o = {});
  static Rect GetRect(float width, float height, const GUIStyle& s, GUILayoutOptions o = {});
  // The rectangle of the last reserved element (a dummy one during layout).
  static Rect GetLastRect();
};

}  // namespace eng
