#pragma once
// The mod manager window: an immediate-mode window over the menu that lists
// the manager's mods as cards (switch, delete, format and compatibility, the
// reason a mod is broken), installs a ZIP picked with the document picker and
// shows the active skin. Persistent once opened; IsOpen is static so other
// front-end overlays can stand back while it shows.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"

struct ZQInstalledMod;

class ZQModManagerUI : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Mod Manager UI";
  static constexpr int kGuiDepth = -32750;
  static constexpr float kDragThreshold = 12;
  static constexpr float kClickBlockSeconds = 0.2f;

  static bool IsOpen();
  static void Open();
  static void Close();
  static void Ensure();
  static ZQModManagerUI* Instance();
  static std::string T(const std::string& ko, const std::string& en, const std::string& zh, const std::string& ja);
  void PickZip();
  // The picker's answers (public for the picker's callbacks and tests).
  void OnPicked(const std::string& path);
  void OnPickFailed(const std::string& reason);

  eng::Vector2 scroll;
  std::string message;
  eng::Rect contentRect;
  eng::Vector2 touchStart;
  int scrollFinger = -1;
  float blockClickUntil = 0;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

 private:
  void RefreshStyles(eng::Vector2 screen);
  void DrawCard(ZQInstalledMod& mod, ZQInstalledMod*& toRemove);

  std::string styleLocale;
  eng::Vector2 styleSize{-1, -1};
  std::unique_ptr<eng::GUIStyle> title, body, small, button, box, toggle;
};
