#pragma once
// A flying robot with a freezing laser. It lies closed (a heavy shell that
// knocks the player down when it drops on them) or hidden (disguised until the
// player comes within 10 units). Open, it hovers above the player and fires cryo
// beams; every beam heats it, and at full heat it stops firing until it cools.
// Its health is halved on opening and doubled on closing.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class BuildingEntity;
namespace eng {
class LineRenderer;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace eng

class LaserDroneScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "laserdrone";
  static constexpr const char* kHiddenTemplate = "laserdronehidden";
  static constexpr const char* kBeamTemplate = "Special/DroneCryoLine";
  static constexpr float kFullHealth = 1000;
  static constexpr float kBeamRange = 64;
  static constexpr float kBeamHeat = 30;

  eng::SpritePtr openSprite;
  bool open = false;
  float openAmount = 0;
  bool hidden = false;
  eng::Rigidbody2D* rb = nullptr;
  eng::Transform *head = nullptr, *armR = nullptr, *armL = nullptr, *laser = nullptr;
  eng::Transform* barrel = nullptr;
  std::array<eng::Vector2, 4> posClosed{}, posOpen{};
  eng::SpriteRenderer* render = nullptr;
  eng::SpriteRenderer* overheatSprite = nullptr;
  std::vector<eng::SpriteRenderer*> jetpacks;
  eng::Vector2 shootTarget{};
  BuildingEntity* bld = nullptr;
  float laserAngle = 0;
  float transformTime = 0;
  float heat = 0;
  bool overheat = false;
  eng::SpriteRenderer* smoke = nullptr;  // the overheat smoke puff
  float fireTime = 1.5f;

  float buildHealthNormalized() const;
  void AddHeat(float amount);
  void Open();
  void Close();
  void FireShot();
  void BuildingHit();

  static void RegisterTemplates();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;

 private:
  void Pose();
};

// The visible beam: shrinks toward its end within 1/8 s, then goes.
class LaserDroneCryoLine : public eng::Component {
 public:
  eng::LineRenderer* line = nullptr;
  float lifetime = 0;
  eng::Vector2 start{}, end{};

  void Awake() override;
  void Update() override;
};
