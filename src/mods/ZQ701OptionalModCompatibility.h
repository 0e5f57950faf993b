#pragma once
// Folder skins: skin folders that players drop into fixed folders under the
// data folder without installing anything ("Mods/CustomSprites", …). One is
// selected at a time ("ZQ701.SelectedSkin"; a button at the top of the game
// screen cycles them). It replaces only the player's sprites whose names begin
// with "experiment", and only with PNGs of exactly the sprite's size. While a
// skin pack mod is active this layer applies nothing.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class Body;
namespace eng {
class SpriteRenderer;
}

class ZQ701OptionalModCompatibility : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ701 Optional Data Mod Compatibility";
  static constexpr const char* kSelectedKey = "ZQ701.SelectedSkin";
  static constexpr float kRescanSeconds = 8;
  static constexpr float kRefreshSeconds = 0.15f;
  static constexpr size_t kMinPngBytes = 24, kMaxPngBytes = 2097152;
  static constexpr int kMaxPngSide = 1024;

  static ZQ701OptionalModCompatibility* instance;

  static void Boot();
  static const std::vector<std::string>& Roots();
  static void ApplyAnimatedSprites(Body* owner, eng::SpriteRenderer* head, eng::SpriteRenderer* eyes);
  static bool SelectSkin(const std::string& skinFolderName);
  // The skin button's place (GUI pixels) on a screen of that size.
  static eng::Rect ButtonRect(eng::Vector2 screen);

  std::vector<std::string> skins;
  std::string selectedName, selectedPath;

  void Rescan();
  void SelectSkinPath(const std::string& path);
  eng::TexturePtr LoadTexture(const std::string& spriteName);
  int ApplySkinRenderer(eng::SpriteRenderer* r);
  void ApplyPlayerSprites();
  // The next skin, as the button picks it.
  void SelectNextSkin();

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  struct LessIgnoreCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::map<std::string, eng::TexturePtr, LessIgnoreCase> textures_;  // null: remembered absence
  int64_t pixelsLeft_ = 4 * 1024 * 1024;  // decoded pixels the selected pack may still take
  std::map<std::string, eng::SpritePtr, LessIgnoreCase> sprites_;
  // Renderers this layer changed, with the sprite each showed before, so a new
  // selection can put them back before the old pictures go.
  std::vector<std::pair<eng::Handle<eng::SpriteRenderer>, eng::SpritePtr>> replaced_;
  float scanAgain_ = 0, refreshSprites_ = 0;
};
