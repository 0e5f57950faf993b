#pragma once
// The plaza: in plaza mode the game scene becomes a flat, brightly lit,
// indestructible floor with its own music instead of a generated layer. A
// module of the runtime object; works only there.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/sprite/Sprite.h"

class Body;
class FluidManager;
namespace eng {
class AudioSource;
class GameObject;
class Light2D;
class Renderer;
}  // namespace eng

class ZQPlazaController : public eng::Component {
 public:
  static constexpr const char* ArenaName = "ZQ Plaza Arena";
  static constexpr const char* FloorName = "Floor (Indestructible)";
  static constexpr const char* LightName = "ZQ Plaza Global Light";
  static constexpr const char* MusicPrefix = "ZQ Plaza Music";
  static constexpr const char* MusicClip = "ZQPlaza/Seven";
  static constexpr const char* MusicCredit = "Seven (our own)";
  static constexpr float MinFloorWidth = 78;
  static constexpr float MusicShare = 0.62f;

  static ZQPlazaController* instance;

  eng::Handle<eng::GameObject> body;  // the local body's object
  bool arenaPrepared = false;
  eng::Handle<eng::GameObject> music;
  float nextBodySearch = 0;
  float nextWorldSuppress = 0;
  float plazaFloorY = -6;
  eng::Vector2 plazaSpawn{0, -3.5f};
  float plazaFloorWidth = MinFloorWidth;

  // The presentation before the plaza's bright pass, restored on leaving.
  bool presentationCaptured = false;
  eng::Handle<eng::GameObject> capturedCamera;
  eng::CameraClearFlags previousCameraClearFlags = eng::CameraClearFlags::SolidColor;
  eng::Color previousCameraBackground{};
  eng::Handle<eng::GameObject> plazaGlobalLight;
  bool fluidWasEnabled = false;
  eng::Handle<eng::GameObject> capturedFluidManager;
  // Renderers made unlit, with their former state (handles: a destroyed one is skipped).
  std::vector<std::pair<eng::Handle<eng::Renderer>, bool>> previousLit;

  // Rebuilds the arena once the body is found again (after a scene load).
  static void RequestRefresh();
  // Stops every plaza music source and switches the game's music back on.
  static void StopMusicImmediately();
  // Objects the arena's clean-up leaves alone: the local body, items, puppets,
  // builder objects and the plaza's and multiplayer's own objects.
  bool IsKept(eng::GameObject* go) const;
  Body* LocalBody() const;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;  // keeps the plaza player's vitals full
  void FixedUpdate() override;
  void OnDestroy() override;

  void PrepareArena();
  void BuildArena();
  void ResetPlayerToSpawn();
  void ApplyBrightPresentation();
  void RestorePresentation();
  void SuppressGeneratedWorld();
  void EnsureMusic();

 private:
  bool OnRuntimeObject() const;
  void SwitchFluidOff(bool clearGrid);
  void ClearGeneratedWorld();
  void MakeUnlit(eng::Renderer* r);
  eng::SpritePtr WhiteSprite();
  eng::SpritePtr whiteSprite_;
};
