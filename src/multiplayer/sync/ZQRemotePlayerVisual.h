#pragma once
// The puppet of one remote player: a root object with one flat child per
// visual part of the local body, each drawing that part's sprite, posed by
// the remote player's poses. No simulation, physics or colliders.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/session/ZQVisualPart.h"

namespace eng { class GameObject; class Component; class Transform; }

class ZQRemotePlayerVisual {
 public:
  static constexpr float TimeoutSeconds = 12.0f;

  ZQRemotePlayerVisual(int32_t playerId, std::string playerName, eng::GameObject* localBodyRoot,
                       const std::vector<ZQVisualPart>& localParts);
  ~ZQRemotePlayerVisual();
  ZQRemotePlayerVisual(const ZQRemotePlayerVisual&) = delete;
  ZQRemotePlayerVisual& operator=(const ZQRemotePlayerVisual&) = delete;

  int32_t PlayerId;
  std::string PlayerName;

  void Apply(const ZQPlayerPose& pose);
  void Tick();
  void RefreshSprites(const std::vector<ZQVisualPart>& localParts);
  // Textures keyed by sprite name (case ignored); none restores every base sprite.
  void ApplySkin(const std::map<std::string, eng::TexturePtr>* textures);
  bool TryGetRenderBounds(eng::Vector3& min, eng::Vector3& max) const;
  void Destroy();

  eng::Vector3 WorldPosition() const;
  eng::GameObject* Root() const { return root_.get(); }
  bool IsTimedOut() const;
  size_t PartCount() const { return parts_.size(); }
  eng::GameObject* PartObject(uint32_t hash) const;

 private:
  eng::Handle<eng::GameObject> root_;
  std::map<uint32_t, eng::Handle<eng::GameObject>> parts_;
  std::map<uint32_t, eng::Handle<eng::Component>> renderers_;
  std::map<uint32_t, eng::SpritePtr> baseSprites_;
  struct SkinSprite { eng::TexturePtr texture; eng::SpritePtr sprite; };
  std::map<uint32_t, SkinSprite> skinSprites_;
  eng::Vector2 targetPosition_{};
  float targetRotation_ = 0;
  eng::Vector2 targetScale_{1, 1};
  float lastPacketTime_ = 0;
};
