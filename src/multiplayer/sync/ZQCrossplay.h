#pragma once
// Players of the partner game "Kestrel" in the plaza: their poses carry a
// marker part naming a character of the partner's manifest (content under
// "ZQCrossplay/<game>/"), and each is drawn as a puppet of that character's
// parts with the label "[Kestrel] " and its name. This game only receives.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"
#include "engine/sprite/Sprite.h"

class ZQPlayerPose;
class ZQVisualPart;
namespace eng { class Camera; class SpriteRenderer; }

struct ZQXCPart {
  int64_t hash = 0;
  std::string path, sprite;
  float pivotX = 0.5f, pivotY = 0.5f, ppu = 100;
  int sorting = 0;
  float r = 1, g = 1, b = 1, a = 1;
  float restX = 0, restY = 0, restRot = 0, restScaleX = 1, restScaleY = 1;
  bool restEnabled = true;
  eng::SpritePtr cachedSprite;
};

struct ZQXCCharacter {
  std::string key;
  float height = 1.8f;
  std::vector<ZQXCPart> parts;
  std::string folder;
  std::map<uint32_t, ZQXCPart*> byHash;
  eng::SpritePtr SpriteFor(ZQXCPart* part);
};

struct ZQXCManifest {
  int version = 0;
  std::string game;
  std::vector<ZQXCCharacter> characters;
  ZQXCCharacter* Get(int index);
};

struct ZQXCPartState {
  uint32_t Hash = 0;
  float OffsetX = 0, OffsetY = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;
  uint8_t Flags = 0;
  int16_t SortingOrder = 0;
};

class ZQCrossplay {
 public:
  static constexpr int ProtocolVersion = 1;
  static constexpr const char* GameVD = "VD";
  static constexpr const char* GameKestrel = "Kestrel";
  static uint32_t KestrelMarker();
  // Loaded once per game for the process (a failure too); null without one.
  static ZQXCManifest* Manifest(const std::string& game);
  static ZQXCManifest* Parse(const std::string& game, const std::string& json);

 private:
  static std::map<std::string, std::unique_ptr<ZQXCManifest>>& Manifests();
};

class ZQCrossplayPuppet {
 public:
  ZQCrossplayPuppet(const std::string& name, ZQXCCharacter* character, eng::SpriteRenderer* templateRenderer,
                    int sortingOffset);
  void Apply(eng::Vector2 rootPosition, float rootRotation, eng::Vector2 rootScale,
             const std::vector<ZQXCPartState>& states, eng::Vector2 partScaleDivisor, int sortingOffset);
  void Tick();
  void Destroy();
  eng::Transform* Root() const { return root ? &root->transform() : nullptr; }
  eng::Rect Bounds() const;

  eng::Handle<eng::GameObject> root;
  std::map<uint32_t, eng::Transform*> parts;
  std::map<uint32_t, eng::Handle<eng::SpriteRenderer>> renderers;
  eng::Vector2 targetPosition{};
  float targetRotation = 0;
  eng::Vector2 targetScale{1, 1};
  float lastPacketTime = 0;
  ZQXCCharacter* Character = nullptr;
  std::string PlayerName;
};

class ZQCrossplayVD {
 public:
  static std::map<int32_t, std::unique_ptr<ZQCrossplayPuppet>> Puppets;
  static std::vector<ZQXCPartState> Scratch;
  static constexpr float TimeoutSeconds = 12;

  static bool TryApply(int32_t playerId, const std::string& name, const ZQPlayerPose& pose,
                       const std::vector<ZQVisualPart>& localParts);
  static void Tick();
  static void Remove(int32_t playerId);
  static void Clear();
  static void DrawNames(eng::Camera* camera, const eng::GUIStyle& style);
  static bool IsKestrelPose(const ZQPlayerPose& pose);
};
