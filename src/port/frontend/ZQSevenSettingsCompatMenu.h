#pragma once
// The port's settings window, drawn in the immediate-mode GUI pass on a
// persistent object: a frame with a title bar, a row of seven tabs and a
// scrolled content area. Works by touch without a mouse: its buttons ignore
// emulated mouse events while a finger is down and take taps from the raw
// touches; the content scrolls by dragging a finger.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiLayout.h"
#include "engine/gui/GuiStyle.h"
#include "port/frontend/ZQSevenSettingsRouter.h"

class ZQSevenSettingsCompatMenu : public eng::Component {
 public:
  enum class Tab : int { Graphics = 0, Audio = 1, Controls = 2, Zoom = 3, Gameplay = 4, LLM = 5, Language = 6 };
  static constexpr const char* kObjectName = "ZQ Vuz Settings Compat";
  static constexpr int kGuiDepth = -32600;

  static ZQSevenSettingsCompatMenu* instance;

  static void Install();
  static bool Open(ZQSettingsCaller caller);
  static void Close();
  static bool IsOpen();
  static bool AcceptsContentTouch(float x, float y);
  static std::string T(const std::string& ko, const std::string& en, const std::string& zh, const std::string& ja);

  bool open = false;
  ZQSettingsCaller caller = ZQSettingsCaller::None;
  Tab tab = Tab::Graphics;
  eng::Rect panel, contentTouchRect;
  int64_t lastTouchClickFrame = -1;
  int touchControlIndex = 0;
  int pendingTouchControl = -1;
  bool drawContent = false;
  int scrollFinger = -1;
  eng::Vector2 gestureStart;
  bool gestureDragged = false;
  eng::Vector2 scroll;
  bool initialized = false;
  eng::Vector2 styleSize;
  std::string styleLocale;
  eng::GUIStyle title, tabStyle, label, button, box;
  std::string languageStatus;
  int pendingTab = -1;  // a tab pressed in this pass
  float rowWidth = 0;  // usable width of the content (without its scroll bar)

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

  // Row helpers of the tabs.
  bool SettingsButton(const eng::Rect& r, const std::string& text, const eng::GUIStyle& style);
  bool LayoutButton(const std::string& text, const eng::GUIStyle& style, eng::GUILayoutOptions o = {});
  bool LayoutToggle(bool value, const std::string& text, eng::GUILayoutOptions o = {});
  void Heading(const std::string& ko, const std::string& en, const std::string& zh, const std::string& ja);

 private:
  void InitStyles();
  bool TouchClicked(const eng::Rect& r);
  void DrawTab();
  void DrawGraphics();
  void DrawAudio();
  void DrawControls();
  void DrawZoom();
  void DrawGameplay();
  void DrawLLM();
  void DrawLanguage();
  // The quality-of-life mod's rows (ZQSevenSettingsCompatMenuQoL.cpp), shown while it is on.
  void DrawQoLAccessibility();
  void DrawQoLSystem();
  void QoLToggle(bool (*get)(), void (*set)(bool), const std::string& text);
  void GraphicsButton(int mode, const std::string& text);
  void PointerButton(int mode, const std::string& text);
  static void ApplyInput();
  void Percent(const std::string& prefix, float v);
};
