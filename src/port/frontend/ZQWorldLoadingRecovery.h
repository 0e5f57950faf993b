#pragma once
// The loading overlay of the game scene: from the scene load until the world
// is ready it shows the title, the stage text and a progress bar that never
// moves backwards; then it makes the gameplay view visible and fades out.
// It comes back when the world is generated again for the next layer.
#include <memory>
#include <string>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"
#include "engine/sprite/Texture.h"

class WorldGeneration;
class PlayerCamera;
namespace eng::ui {
class Image;
}

class ZQWorldLoadingRecovery : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ World Loading Recovery";
  // In front of everything, the screen fade too: the fade into the game scene
  // would otherwise grey out the overlay's first frames.
  static constexpr int kGuiDepth = -32768;
  static ZQWorldLoadingRecovery* instance;

  // Load-time installer (before the first scene).
  static void Install();
  // "Loading the world" and the preparation line in the language of `code`.
  static std::string FallbackStageText(const std::string& code);
  static std::string PreparationText(const std::string& code, bool singleplayer);
  static std::string CurrentLocaleCode();
  // The percentage shown for a progress (half to even, 0..100).
  static int Percent(float progress);

  WorldGeneration* world = nullptr;
  PlayerCamera* player = nullptr;
  eng::TexturePtr pixel;
  eng::FontPtr uiFont;
  std::string uiFontLocale;
  bool hasUiFont = false;
  int styleHeight = -1;
  bool inGameplayScene = false;
  bool showOverlay = false;
  bool visibilityRestored = false;
  bool fadeCleared = false;  // the load's leftover fade was cleared in this readiness
  float overlayAlpha = 0;
  float readyAt = -1;
  float nextStatusRead = 0;
  std::string lastStatus;
  float displayedProgress = 0;
  int lastLoadingRevision = -1;
  // The game's loading-screen images, redrawn at their screen rectangles.
  std::vector<eng::Handle<eng::ui::Image>> originalImages;
  bool lastDrewOriginal = false;
  eng::Handle<eng::GameObject> originalImagesRoot;

  void OnSceneLoaded(const std::string& name);
  bool IsWorldReady() const;
  // Whether this frame's OnGUI paints the whole screen opaquely (the render system then skips what lies under it).
  bool CoversScreen() const;
  // The GUI rectangle (y down) an image covers on a screen of height `screenHeight`;
  // false when it has none of at least half a pixel.
  static bool TryScreenRect(const eng::ui::Image& image, float screenHeight, eng::Rect* out);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

 private:
  eng::Routine AttachAfterSceneLoad();
  void FindReferences();
  void ReadOriginalLoadingStatus();
  void RestoreGameplayVisibility();
  // Draws the loading screen's images; true when one with a picture was drawn.
  bool DrawOriginalLoadingScene(float screenHeight);
  void RefreshUiFont(bool force);
  void EnsureStyles(float s, int height);
  std::unique_ptr<eng::GUIStyle> titleStyle_, statusStyle_, smallStyle_, percentStyle_;
  int sceneListener_ = 0;
};
