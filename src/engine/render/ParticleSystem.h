#pragma once
// CPU particle system and its renderer in one component: main settings,
// emission (rate over time and distance, bursts), an emitter shape, colour
// and size over lifetime, play / stop / pause / clear / emit and direct
// access to the particles. Each system draws from its own seeded generator,
// so effects never disturb the global random sequence.
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/Sprite.h"

namespace eng {

// A constant, or a random value between two constants.
struct ParticleMinMax {
  float min = 0, max = 0;
  ParticleMinMax() = default;
  ParticleMinMax(float v) : min(v), max(v) {}  // NOLINT: a constant
  ParticleMinMax(float a, float b) : min(a), max(b) {}
  float constant() const { return max; }
  float Evaluate(RandomGenerator& g) const { return min == max ? min : g.Range(min, max); }
};

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float rotation = 0;         // degrees
  float angularVelocity = 0;  // degrees per second
  float startSize = 1;
  Color startColor = Color::white();
  float startLifetime = 1;
  float remainingLifetime = 1;
  uint32_t randomSeed = 0;
  float age() const { return startLifetime - remainingLifetime; }
  float normalizedAge() const { return startLifetime > 0 ? mathf::Clamp01(age() / startLifetime) : 1.0f; }
};

struct ParticleBurst {
  float time = 0;
  int count = 30;
  int cycleCount = 1;  // 0: every repeatInterval for as long as the system plays
  float repeatInterval = 0.01f;
  float probability = 1;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Cone, Circle, Box, Sprite, Point };
enum class ParticleCullingMode { Automatic, PauseAndCatchup, Pause, AlwaysSimulate };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Renderer {
 public:
  ParticleSystem();

  // --- Main --------------------------------------------------------------------
  float duration = 5;
  bool loop = true;
  float startDelay = 0;
  ParticleMinMax startLifetime{5};
  ParticleMinMax startSpeed{5};
  ParticleMinMax startSize{1};
  ParticleMinMax startRotation{0};
  Color startColor = Color::white();
  Color startColorMax = Color::white();  // a random colour between the two when useRandomColor
  bool useRandomColor = false;
  float gravityModifier = 0;  // times the physics gravity magnitude (9.81 when none given)
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  bool playOnAwake = true;
  int maxParticles = 1000;
  ParticleCullingMode cullingMode = ParticleCullingMode::Automatic;

  // --- Emission ------------------------------------------------------------------
  bool emissionEnabled = true;
  float rateOverTime = 10;
  float rateOverTimeMultiplier = 1;
  float rateOverDistance = 0;
  float rateOverDistanceMultiplier = 1;
  std::vector<ParticleBurst> bursts;

  // --- Shape (emits along local +y) ---------------------------------------------
  bool shapeEnabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float shapeAngle = 25;   // cone half-angle, degrees
  float shapeRadius = 1;
  Vector2 shapeBox{1, 1};
  SpritePtr shapeSprite;   // Sprite shape: emits from the sprite's opaque area

  // --- Over lifetime -------------------------------------------------------------
  bool colorOverLifetime = false;
  Color lifetimeColorStart = Color::white(), lifetimeColorEnd = Color::clear();
  bool sizeOverLifetime = false;
  float lifetimeSizeStart = 1, lifetimeSizeEnd = 0;

  // --- Rendering -----------------------------------------------------------------
  SpritePtr particleSprite;  // nullptr: a soft round dot

  // --- Control -------------------------------------------------------------------
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior b = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Advances the simulation by t seconds now.
  void Simulate(float t);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  float time() const { return time_; }

  // Copies the live particles into `out` (resized); returns the count.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles with the first `size` of `in` (all when < 0),
  // at most maxParticles; particles with no lifetime left are dropped.
  void SetParticles(const std::vector<Particle>& in, int size = -1);
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

  uint32_t randomSeed = 0;
  bool useAutoRandomSeed = true;

  void Awake() override;
  void Update() override;
  Rect worldBounds() const override;
  void Draw(const RenderView& view) override;

 private:
  void Step(float dt);
  void SpawnOne();
  void SeedIfNeeded();
  std::vector<Particle> particles_;
  RandomGenerator rng_;
  bool seeded_ = false;
  uint32_t appliedSeed_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0;       // time in the current cycle
  float delayLeft_ = 0;
  float emitCarry_ = 0;
  float distanceCarry_ = 0;
  Vector3 lastPosition_;
  bool hasLastPosition_ = false;
  std::vector<int> burstCyclesDone_;
};

}  // namespace eng
