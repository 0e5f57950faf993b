#pragma once
// A trader: a survivor seated in a life pod who keeps a stock, prices it by its
// opinion of the player (reputation), grants credit for handed-over items,
// talks through its own Talker, stands up and sits back on a spring, turns
// hostile and swings when the player's standing falls too low, and becomes a
// corpse below 200 health. The player controller's trade panel calls the
// interactions (TraderInteractions.cpp).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/sprite/Sprite.h"

class BuildingEntity;
class Body;
class Talker;
class Item;
class ItemInfo;
class LookTarget;
namespace eng {
class Material;
class SpriteRenderer;
class Transform;
}  // namespace eng

class TraderScript : public eng::Component {
 public:
  enum class TraderItemPreference { WantsTrade = 0, Indifferent = 1, WantsKeep = 2 };

  // One stock entry.
  struct TraderItem {
    std::string id;
    bool bought = false;
    int value = 0;
    TraderItemPreference preference = TraderItemPreference::Indifferent;
    const ItemInfo* info() const;
  };

  static constexpr int MAX_VALUE_GIVEN = 60;
  static constexpr float WantsTradePriceMult = 0.7f;
  static constexpr float WantsKeepPriceMult = 1.5f;
  static constexpr float HostilityRepThreshold = 30;
  // Alive above this health, a corpse below it.
  static constexpr float kAliveHealth = 200;
  static constexpr float kMeetDistance = 6;
  static constexpr const char* kTalkSound = "Sounds/traderspeech";

  BuildingEntity* build = nullptr;
  Talker* talker = nullptr;
  bool startedConvo = false;
  int character = 0;  // line table and kind: 0 experiment, 1 zazav, 2 dune, 3 raru
  int valueGiven = 0;
  int totalValueGiven = 0;
  eng::Vector2 MoveRange{};  // world x from (x) to (y)
  float reputation = 100;
  std::vector<TraderItem> items;
  eng::Transform *head = nullptr, *torso = nullptr, *lArm = nullptr, *rArm = nullptr;
  eng::Transform *lThigh = nullptr, *rThigh = nullptr, *lFoot = nullptr, *rFoot = nullptr;
  eng::SpriteRenderer *eyes = nullptr, *headRender = nullptr;
  LookTarget* lookTarget = nullptr;  // on the head: draws the player's eyes
  std::vector<eng::SpritePtr> eyeSprites;   // 0 dead, 1 met, 2 hostile
  std::vector<eng::SpritePtr> headSprites;  // 0 mouth shut, 1 mouth open
  float standAmount = 0, standVelocity = 0, standTarget = 0;
  float talkTime = 0;
  float sitTime = 0;
  float heightMult = 1;
  std::vector<eng::Transform*> lerptrans;
  bool shiftface = false;
  float lastAttackTime = 0;
  std::string attackAnimation;  // effect template of a swing
  std::vector<std::string> painSounds;
  std::shared_ptr<eng::Material> mat;
  std::array<float, 2> bonusArmRot{};
  bool didDeathMoodDebuff = false;
  float hurtPitch = 1;
  float bonusRot = 0;
  eng::Vector2 rotatePoint{0, 1.0f};
  eng::AnimationCurve valueMultiplierCurve;
  float haggleAmount = 0;
  bool freeDressing = false;
  int freeAmount = 0;
  float minHugReputation = 100;
  float hostility = 0;
  bool didHug = false;
  int hostileLineTime = 0;
  bool lastSlept = false;
  std::vector<TraderItemPreference> collapsedCategories;
  eng::Vector2 desiredPos{};
  bool farEnoughToMove = false;
  bool didMove = false;

  bool hostile() const { return hostility >= 100; }
  bool alive() const;
  float health() const;

  // --- Stock and prices ------------------------------------------------------------
  void GenerateInventory();
  std::vector<TraderItem> GenerateSingleItemList(TraderItemPreference pref) const;
  float ValueMultiplier() const;
  int ItemPrice(const TraderItem& item) const;
  static eng::Color PrefToColor(TraderItemPreference pref);
  static eng::Color PrefToColor(int pref);
  // Keeps equal preferences in their order.
  void SortByPreference();

  // --- Meeting and per-frame life ---------------------------------------------------
  void MeetPlayer();
  eng::Routine Conversation();
  void Swing();
  void DropStock();

  // --- Interactions (TraderInteractions.cpp) ------------------------------------------
  void TryPurchase(const TraderItem& item);
  void GiveItem(Item* item);
  void TryHaggle();
  void TryHug();
  void Threaten();
  void DoRest();
  bool AskToMove();
  void PromptResponse(const std::string& type);
  void LightBroken();
  void DoWakeUpGreet();
  void UpdateScreen();
  // A random line of the trader's character table, through its talker.
  void Say(const std::string& key);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnWillRenderObject() override;

 private:
  void FrameLife(Body* player);
  void PoseRig(float dt, Body* player, bool met);
  void HandleHostility(float dt, Body* player);
  void HandleDeath(Body* player);
  void OnHit();
  void OnDestroyed();
  eng::Routine DelayedLine(float delay, std::string line, bool realTime);
  int64_t lastLifeFrame_ = -1;
  bool started_ = false;
};
