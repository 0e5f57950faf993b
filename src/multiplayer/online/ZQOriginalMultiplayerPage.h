#pragma once
// The multiplayer page of the port's main menu: player and room name, create
// an Internet room on the relay or a LAN room on this device, and one list of
// the running rooms to join. Drawn by the front-end inside its own GUI pass,
// once per GUI event; its state is static and lives for the whole process.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"
#include "engine/text/Font.h"
#include "multiplayer/session/ZQSessionFrames.h"
#include "multiplayer/session/local/ZQLanDiscovery.h"

class ZQInternetRoomBrowser;

class ZQOriginalMultiplayerPage {
 public:
  static constexpr float DesignWidth = 960, DesignHeight = 696;
  static constexpr int LanPort = 7790;
  static constexpr float NoticeSeconds = 4, RefreshSeconds = 5, JoinCooldown = 0.4f, DragJoinSuppress = 0.2f;
  static constexpr float DragThreshold = 8;

  struct ModernRoom {
    std::string name;
    int players = -1;  // -1: no count given
    std::optional<ZQRoomEntry> internet;
    std::shared_ptr<ZQLanRoomInfo> lan;
    bool IsLan() const { return lan != nullptr; }
  };

  static void DrawModern(const eng::FontPtr& font, const std::function<void()>& back);

  // The page's pieces (used by tests and by the page itself).
  static std::string ML(const std::string& ko, const std::string& en, const std::string& zh, const std::string& ja);
  static eng::Rect MR(float x, float y, float w, float h);
  static void StartInternetHost();
  static void StartLanHost();
  static void StartLanClient(const std::string& address, int port);
  static void Disconnect();
  static void RefreshNow();
  static void JoinRoom(const ModernRoom& room);
  static void Notice(const std::string& text);
  static std::string NoticeLine();
  static std::string EmptyListText();
  static std::string NormalizePlayer();
  static bool IsBrowserError(const std::string& status);
  static void RebuildRooms();
  static ZQInternetRoomBrowser* EnsureBrowser();
  static bool CreateEnabled();

  struct State {
    std::vector<ModernRoom> modernRooms;
    int64_t snapshotFrame = -1;
    float viewScale = 0;
    eng::Vector2 viewOrigin{0, 0};
    std::optional<eng::GUIStyle> modernLabel, modernField;
    eng::FontPtr modernFont;
    float styleScale = -1;
    float suppressJoinUntil = 0;
    std::string modernNotice;
    float noticeUntil = 0;
    eng::Vector2 modernScroll{0, 0};
    bool modernTouchScroll = false;
    eng::Vector2 modernTouchStart{0, 0};
    int scrollFinger = -1;
    int64_t scrollFrame = -1;
    std::string playerName, roomName;
    float nextRefresh = 0;
    bool initialized = false;
  };
  static State& state();

  static constexpr eng::Color outerGray{0.7f, 0.7f, 0.7f, 1}, listDark{0.118f, 0.118f, 0.118f, 1},
      fieldGray{0.85f, 0.85f, 0.85f, 1}, accent{0.44f, 0.24f, 0.55f, 1},
      lanTag{0.2f, 0.39f, 0.46f, 1};

 private:
  static void Layout();
  static void EnsureStyles(const eng::FontPtr& font);
  static bool ModernButton(const std::string& text, bool enabled, const eng::Rect& r, eng::Color color, float textSize,
                           float radius);
  static std::string ModernInput(const eng::Rect& r, const std::string& value, int maxLength, const char* name);
  static void Text(const eng::Rect& r, const std::string& text, float size, eng::Color color, eng::TextAnchor anchor,
                   bool bold, bool wrap = false);
  static void DrawModernRooms(const eng::Rect& list);
  static void HandleTouchScroll(const eng::Rect& list);
};
