#pragma once
// The touch screen's pause view: while the game is paused it takes the place
// of the game's pause menu (which goes on working, unseen and untouchable):
// a window growing out of the top right corner over a blurred picture of the
// game, the game's pause quote, and Resume, Settings and Quit, which call the
// pause handler's own operations. It never pauses or unpauses by itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/sprite/Texture.h"

namespace eng::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

class ZQEntryPauseView : public eng::Component {
 public:
  static constexpr float kStartSize = 80, kEndSize = 500;

  eng::ui::RectTransform* window = nullptr;
  eng::ui::Text* quote = nullptr;
  eng::ui::RectTransform* buttons = nullptr;
  eng::ui::Image* quitImage = nullptr;
  eng::ui::Image* blur = nullptr;
  eng::TexturePtr blurTexture;
  bool capturing = false;
  eng::ui::CanvasGroup* group = nullptr;
  eng::ui::CanvasGroup* hiddenOriginal = nullptr;
  float size = kStartSize;
  bool wasPaused = false;
  std::string lastQuoteSource;
  bool hasQuoteSource = false;

  static bool Visible;
  static bool closedPending;
  static float closedAt;
  static bool ConsumeClosed();
  static void Resume();
  static void OpenSettings();
  static void QuitOrSelfDestruct();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetShown(bool shown);
  void HideOriginal();
  void CaptureBlur();
};
