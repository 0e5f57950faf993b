#pragma once
// The row of status icons on the game HUD, rebuilt twice a second from the player's body.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class Body;
class PlayerCamera;
namespace eng {
class Transform;
class GameObject;
}

// One icon of a rebuild, before it becomes a scene object.
struct MoodleEntry {
  std::string icon;      // condition sprite name
  int level = 0;         // background level 0..9
  std::string nameKey;   // text key; the description key is nameKey + "dsc" unless descKey is set
  std::string descKey;
  std::string descValue;  // replaces "<>" in the description
  bool critical = false;
  bool chippedOnly = false;
  bool side = false;
};

// What the rules read besides the body.
struct MoodleContext {
  bool unchipped = false;
  bool cutscene = false;
  int biomeDepth = 0;
  const std::vector<bool>* showInfection = nullptr;
};

class MoodleManager : public eng::Component {
 public:
  eng::Transform* moodles = nullptr;
  static MoodleManager* main;
  std::map<std::string, eng::SpritePtr> icons;
  std::vector<eng::SpritePtr> backgroundIcons;
  eng::SpritePtr flashSprite;
  float updateTime = 0;
  int moodleCount = 0;
  int mainCount = 0;
  bool sideMoodles = false;
  Body* body = nullptr;
  std::vector<std::string> prevMoodles;
  static bool alwaysShowHidden;

  static bool showSideMoodles();
  // The rule table: every icon the body shows, in row order, chip-only ones already left out
  // of unchipped runs.
  static std::vector<MoodleEntry> BuildRow(const Body& b, const MoodleContext& ctx);
  static MoodleContext CurrentContext();

  void UpdateMoodles();
  void AddMoodle(int intensity, const std::string& icon, const std::string& name, const std::string& desc,
                 bool critical, bool chippedOnly);
  void AddAllMoodles();
  void ClearMoodles();
  void UpdatePrevMoodles();

  // Builds the HUD row in its own canvas for the game scene.
  static MoodleManager* CreateRow(PlayerCamera* pc);
  static void RegisterSettingsTargets();
  // The setting target, its reset and the game scene's row; once per process.
  static void Install();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  eng::GameObject* marker = nullptr;  // the "+N" marker of the last rebuild
};
