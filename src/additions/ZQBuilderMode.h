#pragma once
// Builder mode, the admin tool of multiplayer sessions: a catalogue of world
// blocks, object templates, the port's items and the training dummies; every
// placement goes through the session's simulation authority, which names each
// placed object with a new id so every device makes the same object. Its window,
// the BUILDER and FLY buttons and its touch handling are in ZQBuilderModeWindow.cpp.
// Nothing of it is stored: catalogue, window and placed objects live in memory.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"

namespace eng { class GameObject; }
class Body;
class ZQBuilderPlaced;

class ZQBuilderMode : public eng::Component {
 public:
  // A catalogue row. `Prefab` is the template's path, empty for rows without one.
  struct Entry {
    std::string Key;
    std::string Name;
    std::string Prefab;
    std::string Category;
    std::string Description;
    int BlockId = -1;
  };
  // What the catalogue needs to know of a template, found once by building it
  // under an inactive holder.
  struct TemplateTraits {
    bool hasItem = false;
    bool hasBody = false;
    bool groundBound = false;  // a world object that needs ground under it
    std::vector<std::string> componentClasses;
  };

  static constexpr const char* BlockKeyPrefix = "__WORLD_BLOCK_";
  static constexpr const char* CatalogAsset = "ZQBuilder/ZQBuilderPrefabCatalog";

  static ZQBuilderMode* instance;

  std::vector<Entry> entries;
  bool active = false;
  bool scanned = false;
  int catalogLanguageGeneration = -1;
  std::string search;
  std::string category = "ALL";
  eng::Vector2 scroll{};
  eng::Rect touchScrollRect{}, touchBuildRect{}, touchFlyRect{}, touchPanelRect{};
  int touchScrollFinger = -1;
  bool touchScrolled = false;
  std::set<int> uiTouchIds;
  eng::GUIStyle small, title;
  eng::GUIStyle buttons;  // BUILDER and FLY: the row style, centred
  eng::GUIStyle tip;      // the tooltip's wrapped text
  bool stylesMade = false;

  // --- Operations ----------------------------------------------------------------
  static bool Active();
  static void Toggle();
  // The template path for a catalogue key (case and blanks ignored), empty for none.
  static std::string FindResourcePrefab(const std::string& key);
  static const TemplateTraits& Traits(const std::string& templatePath);
  // The names of every known template in map order (name → path).
  static const std::vector<std::pair<std::string, std::string>>& ResourceMap();
  static eng::Vector2 ResolveAuthoritativeSpawnPosition(const std::string& resourceKey, eng::Vector2 requested);
  // A random GUID as 32 lower-case hexadecimal digits.
  static std::string NewNetworkId();
  // Makes the object of a placement message; training-dummy keys make a dummy.
  static eng::GameObject* SpawnFromNetwork(const std::string& key, float x, float y, float rotation,
                                           const std::string& networkId);
  static eng::GameObject* SpawnFromNetwork(const std::string& key, float x, float y, float rotation) {
    return SpawnFromNetwork(key, x, y, rotation, std::string());
  }
  static void SendWorldSnapshotToPlayer(int playerId);
  static bool RemoveLocalById(const std::string& networkId);
  static void ClearLocalOnly();
  void UseEntry(const Entry* entry);
  static eng::Vector2 GetPlacementPoint(Body* body);
  static void AttachHitProxies(ZQBuilderPlaced* owner);
  static std::string Categorize(const std::string& templatePath);
  static std::string CategoryName(const std::string& key);
  static std::string PrettyName(const std::string& text);
  void EnsureCatalog();
  // Puts the builder's operations into the extension layer's services and registers
  // the component as a multiplayer module (at start-up).
  static void Install();

  // --- Window and touch (ZQBuilderModeWindow.cpp) ------------------------------------
  static bool ShouldBlockScreenPoint(eng::Vector2 screenPoint);
  static bool IsPointerOverBuilderGui(eng::Vector2 guiPoint);
  bool Matches(const Entry& e) const;
  int CountVisible() const;
  void ReleaseUiTouches();
  struct Layout {
    float s, bw, bh;
    eng::Rect build, fly, window;
  };
  static Layout ComputeLayout();

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  static bool Allowed();
  void UpdateWindowInput();
  void UpdateTouchCapture();
  void UpdateListDrag();
  void UpdateDeletePresses();
  void EnsureStyles();
  void DrawWindow(const Layout& l);
};
