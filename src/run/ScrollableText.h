#pragma once
// The click-to-continue story panel: a typewriter text that stops at each "<>"
// until the player clicks, over an optional black cover, with one picture per
// section cross-fading as the text advances. One panel at a time, on a canvas
// of its own above the game's interface; all timing is unscaled, so it runs
// while the game is paused.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Font.h"

namespace eng {
class AudioSource;
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

class ScrollableText : public eng::Component {
 public:
  enum class TextCloseType { Instant = 0, OnFade = 1 };
  static constexpr const char* kTemplate = "Special/ClickableText";
  static constexpr const char* kCanvasName = "Opening story canvas";
  static constexpr int kSortingOrder = 31500;
  static constexpr float kTypeInterval = 0.025f;
  static constexpr float kInputDelay = 0.35f;
  // The text box's and the pictures' widths in the canvas's 1920 x 1080 units, and the least margin
  // kept from each side of the screen.
  static constexpr float kTextWidth = 1300, kPictureWidth = 768, kScreenMargin = 60;
  static constexpr const char* kContinueKey = "clicktocontinue";
  static constexpr const char* kContinueCutsceneKey = "clicktocontinuealt";

  std::string startString;
  std::vector<int> positions;
  std::string desiredText;
  int progress = 0;
  int posIndex = 0;
  eng::ui::Text* text = nullptr;
  float lastCheckTime = 0;
  eng::AudioSource* src = nullptr;
  static eng::GameObject* textObj;
  std::vector<eng::SpritePtr> sprites;
  eng::ui::Image* imgs[2] = {nullptr, nullptr};
  static TextCloseType closeType;
  bool toClose = false;
  eng::GameObject* storyCanvas = nullptr;
  float inputAllowedAt = 0;
  int64_t lastSkipFrame = -1;

  static void CreateText(const std::string& text, bool cover, const std::vector<eng::SpritePtr>* sprites = nullptr,
                         eng::FontPtr font = nullptr);
  static void ForceClose();
  static bool textExists() { return textObj != nullptr; }
  // A panel is open, or closed during this frame: the frame's keys were its own.
  static bool HeldInputThisFrame();
  static int64_t closedFrame;
  static bool onLastPanel();
  static ScrollableText* Current();
  bool _onLastPanel() const { return posIndex + 1 == static_cast<int>(positions.size()); }

  void UpdateText(const std::string& s) { SetStoryText(s); }
  void SetStoryText(const std::string& s);
  void Skip();
  void ScrollDown();
  // The text box (and the pictures) no wider than the screen less a margin on each side.
  void FitToScreen();
  // What the text box shows now (typed characters and, at a stop, the click line).
  std::string ShownText() const;

  // The panel's object template, built in code.
  static void RegisterTemplate();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;
};
