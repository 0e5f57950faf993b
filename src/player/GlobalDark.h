#pragma once
// The one screen overlay that outlives scene loads: the fade to black and
// back for scene switches and story cuts, and the hover tooltip that follows
// the pointer (its letters garbled by brain damage). Drawn in the GUI pass,
// above everything else.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng { class GameObject; }

class GlobalDark : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/GlobalDark";
  static constexpr const char* kObjectName = "GlobalDark";
  static constexpr int kGuiDepth = -32767;  // above every other overlay
  static GlobalDark* main;

  float speedMult = 1;
  float darkProgress = 0;
  bool darkening = false;
  std::pair<std::string, std::string> tooltipText;
  std::string distortionChars = "!@#$%&";
  bool stayDark = false;

  // The tooltip as the last frame step left it (screen pixels, y up).
  bool tooltipActive = false;
  eng::Vector2 tooltipPosition{};
  float tooltipScale = 0.1f;
  std::string shownName, shownDescription;
  eng::Vector2 nameBackgroundSize{}, descriptionBackgroundSize{};
  float imageAlpha = 0;
  static constexpr float kDescriptionWidth = 420;  // the description text's own rectangle
  static constexpr float kNameHeight = 34;
  static constexpr float kTextSize = 22;

  static float uiScale();
  bool forceDisable() const;
  bool showTooltip() const { return !tooltipText.first.empty() && !forceDisable(); }
  float distortionAmount() const;

  static void CheckForDark();
  // Builds the overlay object (the template's factory).
  static eng::GameObject* Build();
  void Darken() { darkening = true; }
  bool IsDarkening() const { return darkening; }
  void SetDarkAmount(float amount) {
    darkProgress = amount;
    imageAlpha = amount;
  }
  void SetStayDark(bool b) { stayDark = b; }
  void SetSpeedMultiplier(float m) { speedMult = m; }
  void ForceClear();
  void SetTooltip(std::string name, std::string description) { tooltipText = {std::move(name), std::move(description)}; }
  std::string DistortStr(const std::string& s) const;

  static float GetDeterministicRandom(int seed);
  static char GetDeterministicRandomChar(const std::string& text, int seed);
  static bool IsCharOutsideAngleBrackets(const std::string& text, size_t index);

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  void HandleTooltip();
};
