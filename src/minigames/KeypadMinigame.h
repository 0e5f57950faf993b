#pragma once
// The keypad of a locked object: the code shown at the top has to be typed on
// the ten digit keys. Typing it opens the object; the clear key starts over.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "minigames/Minigame.h"

class BuildingEntity;
namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

class KeypadMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/LifepodMinigame";
  static constexpr const char* kHiddenCode = "5803";

  std::vector<eng::GameObject*> inputButtons;
  eng::GameObject* clearButton = nullptr;
  eng::ui::Text* matchText = nullptr;
  eng::ui::Text* inputText = nullptr;
  eng::Handle<BuildingEntity> toDestroy;
  std::string match;
  std::string current;

  KeypadMinigame(BuildingEntity* build, std::string code);

  static std::string GenerateCode();
  static std::string AddDashes(const std::string& text);

  HandSpriteType HandType() override { return HandSpriteType::Point; }
  std::string GuideLocaleString() override { return "lifepodMinigameGuide"; }
  bool NeedsItem() override { return false; }
  bool IsKeypad() const override { return true; }
  void Start() override;
  void PhysicsUpdate(float dt) override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "KeypadMinigame"; }

  void CheckCasts(const UiCasts& casts);

 private:
  bool CheckForHiddenCode();
};
