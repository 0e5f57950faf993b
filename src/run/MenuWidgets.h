#pragma once
// The small components of the game's own menu scene: the main buttons that
// brighten as the pointer comes near, the layered background that drifts with
// the pointer and slow noise, the blinking character portrait, an image that
// cycles through sprites, and the empty rich-presence holder.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

namespace eng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

class AdaptiveButton : public eng::Component {
 public:
  enum class MenuAction { Play = 0, Quit = 1, Settings = 2, Tutorial = 3, Credits = 4, Music = 5 };

  MenuAction action = MenuAction::Play;
  eng::ui::Image* overlay = nullptr;  // the highlight
  eng::ui::RectTransform* rect = nullptr;
  eng::ui::Text* text = nullptr;      // the label

  // Something covers the main menu: the run-settings screen, a warning, the
  // credits, a story text or the settings menu.
  static bool overlayActive();
  // 0 inside the rectangle, else the distance to its nearest point (local units).
  float GetDistanceToCursor() const;
  void Clicked();

  void Start() override;
  void Update() override;
};

class MenuParallax : public eng::Component {
 public:
  struct ParallaxLayerInfo {
    eng::Vector2 originalPos;
    float mouseMoveScale = 0;
    eng::ui::RectTransform* reference = nullptr;
  };
  struct ParallaxImage {
    std::vector<ParallaxLayerInfo> layers;
  };

  ParallaxImage parallax;
  eng::Vector2 mousePrevFirst{}, mousePrevLast{};

  // The pointer's offset from the screen centre, a quarter of it, at most 225
  // long, reversed: the layers move against the pointer.
  static eng::Vector2 GetMousePos();

  void Start() override;
  void Update() override;
};

class MenuExperimentBlink : public eng::Component {
 public:
  std::vector<eng::SpritePtr> sprites;  // 0 resting face, 1 and 2 the blink frames
  std::vector<eng::SpritePtr> outlineSprites, shineSprites;  // one per character
  std::vector<eng::SpritePtr> reserveCharSprites;            // three faces per character
  eng::ui::RectTransform* text = nullptr;
  std::vector<eng::Vector2> textOffset;  // one per character
  eng::ui::Image* image = nullptr;
  float blinkTime = 5;
  eng::ui::Image* outline = nullptr;
  eng::ui::Image* shine = nullptr;
  int chr = 0;

  // The face the blink shows for character c at this blink time.
  static int FrameFor(int c, float blinkTime);

  void Start() override;
  void Update() override;
};

class ImageCycle : public eng::Component {
 public:
  std::vector<eng::SpritePtr> sprites;
  eng::ui::Image* image = nullptr;
  float lastTime = 2;
  int index = 0;

  void Awake() override;
  void Update() override;
};

// Rich presence has no service here: the holder exists and does nothing.
class RPCManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "RPCManager";
  static RPCManager* instance;
  static void CheckInstance();

  void Initialize() {}
  void UpdateRichPresence() {}
  void DestroyClient() {}

  void Awake() override;
  void OnDestroy() override;
};
