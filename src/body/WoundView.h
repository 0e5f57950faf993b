#pragma once
// The health panel: the body map of fifteen limb pictures with condition
// icons, the selected limb's details, the body's vitals, the alert banner, the
// layer timer, the skills and the treatment button. Open while its object is
// active; the player controller opens and closes it.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/UiEvents.h"

class Body;
class Limb;
class PlayerCamera;
class UITooltip;
namespace eng {
class AudioSource;
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

class WoundView : public eng::Component {
 public:
  using LimbCondition = std::function<bool(Limb*)>;
  static constexpr int kLimbs = 15;
  static WoundView* view;

  // The native place of the gauge fills that the layout audit keeps: centre
  // and size in units of their column, on a bar picture of kBarPixels x 1.
  struct FillPlace {
    float x, y, width, height;
  };
  static constexpr int kBarPixels = 48;
  static constexpr float kRowHeight = 36;
  static constexpr FillPlace kLungFill1{-122, -20.6f * kRowHeight, 236, 8};
  static constexpr FillPlace kLungFill2{122, -20.6f * kRowHeight, 236, 8};
  static constexpr FillPlace kLimbForceFill{0, -9.5f * kRowHeight, 480, 8};
  static constexpr FillPlace kLimbBleedFill{0, -10 * kRowHeight, 480, 8};

  // Builds the panel (closed) under its own canvas and hands it to the controller.
  static WoundView* CreatePanel(PlayerCamera* pc);

  Body* body = nullptr;
  std::vector<eng::ui::Image*> limbImages;
  std::vector<eng::Vector2> origPositions;
  std::vector<UITooltip*> limbTooltips;
  std::vector<float> limbImageFlash, limbImageLerp;
  int32_t limbLookingAt = 0;
  float timeOpen = 0;
  float checkTime = 1;  // above the rebuild period: the first open rebuilds at once

  std::array<eng::SpritePtr, 18> icons{};
  std::array<eng::SpritePtr, 6> moodIcons{};
  std::vector<eng::GameObject*> iconObj;
  eng::Gradient bleedGradient, limbArmorGradient;
  bool armorMode = false;
  eng::ui::Image* modeToggleImage = nullptr;
  eng::SpritePtr modeToggleHealth, modeToggleArmor;
  eng::GameObject* iconLayer = nullptr;  // above every limb picture

  // Readouts: the selected limb, then the body.
  eng::ui::Text *limbNameText = nullptr, *skinText = nullptr, *muscleText = nullptr, *limbBleedText = nullptr,
                *limbPainText = nullptr, *infecText = nullptr, *limbForceText = nullptr, *limbHealTimeText = nullptr;
  eng::ui::Image *limbForceFill = nullptr, *limbBleedFill = nullptr, *muscleFill = nullptr, *skinFill = nullptr,
                 *limbFractureImage = nullptr, *happinessIcon = nullptr;
  eng::ui::Text *bpmText = nullptr, *brainHealthText = nullptr, *conscText = nullptr, *painText = nullptr,
                *bloodText = nullptr, *bleedText = nullptr, *oxyText = nullptr, *immunityText = nullptr,
                *hungerText = nullptr, *thirstText = nullptr, *sickText = nullptr, *respiratoryText = nullptr,
                *energyText = nullptr, *happyText = nullptr, *radText = nullptr, *weightText = nullptr,
                *tempText = nullptr, *toxinText = nullptr, *miseryText = nullptr;
  eng::ui::Image *brainFill = nullptr, *bloodFill = nullptr, *tempFill = nullptr, *foodFill = nullptr,
                 *thirstFill = nullptr, *lungFill1 = nullptr, *lungFill2 = nullptr, *radFill = nullptr,
                 *toxinFill = nullptr, *overfeedFill = nullptr, *overhydrateFill = nullptr,
                 *hemothoraxFill = nullptr, *opiumFill = nullptr;
  eng::GameObject *toxinBack = nullptr, *opiumBack = nullptr;
  eng::ui::Text* opiumText = nullptr;
  eng::ui::Image* limbBleedOuterImage = nullptr;
  // Shown from the icon rebuild: the face, the eyes and the carried heart.
  eng::ui::Image *disfiguredImage = nullptr, *eyeGoneImage = nullptr, *bothEyesGoneImage = nullptr,
                 *cargoImage = nullptr;
  eng::ui::Button* napbutton = nullptr;
  eng::ui::Image* sleepImage = nullptr;
  UITooltip* sleepTip = nullptr;

  eng::GameObject* criticalPanel = nullptr;
  eng::ui::Text* criticalText = nullptr;
  eng::AudioSource* audio = nullptr;

  eng::GameObject* specialUseButton = nullptr;
  eng::ui::Text* specialUseText = nullptr;
  UITooltip* specialUseTip = nullptr;
  eng::ui::Text *timeTextBar = nullptr, *timeTextBottom = nullptr;
  std::array<eng::ui::Image*, 3> skillBars{};
  std::array<eng::ui::Text*, 12> skillTexts{};

  eng::Color normalTextColor{0.85f, 0.95f, 0.85f, 1}, critTextColor{1, 0.2f, 0.2f, 1};
  std::array<int32_t, 4> cInfo{};
  std::string firmwareVer;
  int32_t specimenId = 0;
  eng::ui::Text *bodyStatText = nullptr, *versionText = nullptr, *speciesText = nullptr;
  eng::GameObject* workoutList = nullptr;

  void UpdateView();
  void FlashText(eng::ui::Text* text, bool flash) const;
  void SetCharDetails(int32_t height, int32_t age, int32_t id, int32_t ver);
  void TakeANap();
  eng::ui::Image* AddImageToLimb(Limb* limb, const eng::SpritePtr& sprite, bool flip, LimbCondition removeCondition);
  void ToggleMode();
  // A new element of the panel placed at a world point of the canvas.
  eng::GameObject* PanelElementAt(const char* name, float x, float y);
  eng::ui::Image* GenerateIcon(float x, float y, const eng::SpritePtr& sprite);
  std::pair<eng::SpritePtr, eng::Color> BleedImageFromLimb(const Limb* limb) const;
  void LayerTimerDisplay();
  void UpdateSkillUI();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateReadouts(Limb& l);
  void UpdatePictures();
  void RebuildIcons();
  void UpdateAlert();
  void UpdateSpecialButton();
  bool started_ = false;
};

// The per-picture selector: pointing at a limb picture selects its limb.
class WoundViewLimb : public eng::Component, public eng::ui::IPointerEnterHandler {
 public:
  void OnPointerEnter(eng::ui::PointerEventData&) override { PointerEnter(); }
  int32_t limb = 0;
  WoundView* woundview = nullptr;
  void PointerEnter();
  bool SelectFor(PlayerCamera* player);
};

// Removes a temporary wound image once its condition holds for its limb.
class OnLimbWound : public eng::Component {
 public:
  WoundView::LimbCondition condition;
  Limb* limb = nullptr;
  void Update() override;
};
