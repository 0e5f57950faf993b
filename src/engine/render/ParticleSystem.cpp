/*
 * Simulates particles on the CPU and draws them as textured quads. Playing resets the emission
 * clocks; each update then takes one step that ages and moves the living particles, removes the
 * expired ones, and works out how many to spawn from time, distance travelled and bursts. Playing,
 * emitting and paused are separate flags, so a system can stop emitting while its last particles
 * live out. Random choices come from one seeded generator, so the order of its draws is part of
 * what a seed looks like. Particles are kept in world or local space, and drawing and bounds apply
 * the transform only for local ones.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDraw.h"
#include "engine/render/ShaderLook.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;

const TexturePtr& SoftDot() {
  static TexturePtr t = [] {
    constexpr int n = 32;
    auto tex = Texture::Create(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        // Opaque out to 0.6 of the radius, then a linear fade to the rim: at distance 0.8 the
        // alpha is 0.2 * 2.5 = 0.5.
        float a = d >= 1 ? 0.0f : std::min(1.0f, (1.0f - d) * 2.5f);
        tex->SetPixel(x, y, Color{1, 1, 1, a});
      }
    return tex;
  }();
  return t;
}

template <class F>
void ForSelfAndChildren(ParticleSystem* ps, bool withChildren, F&& f) {
  if (!withChildren || !ps->gameObject()) {
    f(ps);
    return;
  }
  for (ParticleSystem* p : ps->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(p);
}

}  // namespace

namespace {
// Automatic seeds are numbered in the order systems ask for them, not taken from the object's
// id: objects made meanwhile (a played sound, a listener) never shift what a system draws.
uint32_t NextAutoSeed() {
  // The reset handler is registered while the counter is first initialised. Setting it back to 0
  // makes the same sequence of seeds come out again after a reset.
  static uint32_t count = [] {
    Statics::RegisterReset("eng::ParticleSystem::autoSeeds", [] { count = 0; });
    return 0u;
  }();
  return RandomGenerator::Mix(++count * 2654435761u ^ 0x9E3779B9u);
}
}  // namespace

ParticleSystem::ParticleSystem() = default;

// Seeds on first use, or when a fixed seed differs from the one last applied. Replaying with an
// unchanged seed therefore continues the random sequence instead of restarting it. An automatic
// seed is drawn once and written to randomSeed, where it can be read back.
void ParticleSystem::SeedIfNeeded() {
  // A fixed seed set after creation takes effect at the next play or emit.
  if (seeded_ && (useAutoRandomSeed || randomSeed == appliedSeed_)) return;
  seeded_ = true;
  if (useAutoRandomSeed) {
    randomSeed = NextAutoSeed();
  }
  rng_.Seed(randomSeed);
  appliedSeed_ = randomSeed;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play(false);
}

// A paused system resumes where it was, and one already emitting is left alone. Otherwise the
// clocks, carries and burst counts restart, while particles still alive from an earlier run stay.
void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(this, withChildren, [](ParticleSystem* p) {
    p->SeedIfNeeded();
    if (p->paused_) {
      p->paused_ = false;
      return;
    }
    if (p->playing_ && p->emitting_) return;
    p->playing_ = true;
    p->emitting_ = true;
    p->time_ = 0;
    p->delayLeft_ = std::max(0.0f, p->startDelay);
    p->emitCarry_ = 0;
    p->distanceCarry_ = 0;
    p->hasLastPosition_ = false;
    p->burstCyclesDone_.assign(p->bursts.size(), 0);
  });
}

// A plain stop leaves the playing flag set, so updates keep moving the remaining particles until
// the step that finds none left clears it. Unpausing here lets them finish.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior b) {
  ForSelfAndChildren(this, withChildren, [b](ParticleSystem* p) {
    p->emitting_ = false;
    p->paused_ = false;
    if (b == ParticleStopBehavior::StopEmittingAndClear) {
      p->particles_.clear();
      p->playing_ = false;
    }
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(this, withChildren, [](ParticleSystem* p) {
    if (p->playing_) p->paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(this, withChildren, [](ParticleSystem* p) { p->particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  SeedIfNeeded();
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) SpawnOne();
}

// Adds one particle without checking the limit; callers do that. Each draw from the generator
// shifts the ones after it, so adding, removing or reordering a draw changes every later particle
// of a fixed seed.
void ParticleSystem::SpawnOne() {
  Particle p;
  Vector2 local{0, 0};
  Vector2 dir{0, 1};
  if (shapeEnabled) {
    switch (shapeType) {
      case ParticleShapeType::Cone: {
        float a = rng_.Range(-shapeAngle, shapeAngle) * kDeg2Rad;
        local = {rng_.Range(-shapeRadius, shapeRadius), 0};
        // Angles are measured from straight up: 0 gives (0, 1), and 90 degrees gives (-1, 0).
        dir = {-std::sin(a), std::cos(a)};
        break;
      }
      case ParticleShapeType::Circle: {
        Vector2 u = rng_.InsideUnitCircle();
        local = u * shapeRadius;
        // A point at the very centre has no outward direction, so a random one is used.
        dir = u.sqrMagnitude() > 1e-8f ? u.normalized() : rng_.OnUnitCircle();
        break;
      }
      case ParticleShapeType::Box:
        local = {rng_.Range(-0.5f, 0.5f) * shapeBox.x, rng_.Range(-0.5f, 0.5f) * shapeBox.y};
        break;
      case ParticleShapeType::Sprite:
        if (shapeSprite && shapeSprite->texture) {
          // A few tries for an opaque texel of the sprite.
          const Sprite& s = *shapeSprite;
          for (int tries = 0; tries < 8; ++tries) {
            float u = rng_.Value(), v = rng_.Value();
            // Local y grows upwards but texture rows grow downwards, hence 1 - v: v = 1 reads the
            // first row of the rect. Scaling by the size less one keeps the texel inside the rect.
            int tx = int(s.rect.x + u * (s.rect.width - 1)), ty = int(s.rect.y + (1 - v) * (s.rect.height - 1));
            local = {(u - s.pivot.x) * s.size().x, (v - s.pivot.y) * s.size().y};
            // If all eight tries miss, the last spot is used anyway, so spawning always ends.
            if (s.texture->GetPixel(tx, ty).a > 0.1f) break;
          }
          dir = rng_.OnUnitCircle();
        }
        break;
      case ParticleShapeType::Point:
        break;
    }
  }
  float speed = startSpeed.Evaluate(rng_);
  Vector3 vel{dir.x * speed, dir.y * speed, 0};
  Vector3 pos{local.x, local.y, 0};
  // World-space particles take the transform once, at birth, and do not follow the object
  // afterwards. Local ones stay untransformed until they are drawn or measured.
  if (simulationSpace == ParticleSimulationSpace::World && gameObject()) {
    Affine2D m = transform().localToWorld();
    pos = m.Apply(pos);
    Vector2 d = m.ApplyDir({vel.x, vel.y});
    vel = {d.x, d.y, 0};
  }
  p.position = pos;
  p.velocity = vel;
  // The floor gives a particle with a zero or negative lifetime a millisecond, so its age has a
  // nonzero span to be measured against.
  p.startLifetime = std::max(1e-3f, startLifetime.Evaluate(rng_));
  p.remainingLifetime = p.startLifetime;
  p.startSize = startSize.Evaluate(rng_);
  p.rotation = startRotation.Evaluate(rng_);
  p.startColor = useRandomColor ? Color::Lerp(startColor, startColorMax, rng_.Value()) : startColor;
  p.randomSeed = rng_.NextUInt();
  particles_.push_back(p);
}

// Advances by t at once, whether paused or not and without the simulation speed: 0.12 runs as
// steps of 0.05, 0.05 and 0.02.
void ParticleSystem::Simulate(float t) {
  SeedIfNeeded();
  // Large jumps are split so bursts and lifetimes stay right.
  while (t > 0) {
    float dt = std::min(t, 0.05f);
    Step(dt);
    t -= dt;
  }
}

void ParticleSystem::Update() {
  if (!playing_ || paused_) return;
  // An off-screen system with no particles keeps stepping, so it can still emit the ones that give
  // its bounds a size.
  if (cullingMode == ParticleCullingMode::Pause && !isVisible() && !particles_.empty()) return;
  float dt = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * simulationSpeed;
  if (dt > 0) Step(dt);
}

// Living particles move before new ones spawn, so a new particle is first drawn where it was born.
// Expired ones go before the spawn count is capped, which frees their room in the same step.
void ParticleSystem::Step(float dt) {
  if (!std::isfinite(dt) || dt <= 0) return;
  // Age and move.
  float g = gravityModifier * kGravity;
  for (auto& p : particles_) {
    p.remainingLifetime -= dt;
    // Velocity changes before position, so this step's gravity already counts in this step's
    // movement.
    p.velocity.y -= g * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0; }),
                   particles_.end());
  if (!playing_) return;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Only the time left after the delay counts for emission: with 0.02 of delay left and a step
    // of 0.05, 0.03 remains.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  if (emitting_ && emissionEnabled) {
    float now = time_ + dt;
    emitCarry_ += std::max(0.0f, rateOverTime * rateOverTimeMultiplier) * dt;
    emitCarry_ = std::min(emitCarry_, float(std::max(0, maxParticles)) + 1);  // a huge rate cannot overflow
    // Whole particles are emitted and the fraction waits: at 10 per second and steps of 0.016, the
    // carry gains 0.16 a step, reaches 1.12 on the seventh, emits one and keeps 0.12.
    int64_t n = int64_t(emitCarry_);
    emitCarry_ -= float(n);
    if (rateOverDistance > 0 && gameObject()) {
      Vector3 pos = transform().position();
      // The first step after a start only records the position; otherwise the distance from a
      // stale position would emit a burst.
      if (hasLastPosition_) distanceCarry_ += Vector3::Distance(pos, lastPosition_) * rateOverDistance * rateOverDistanceMultiplier;
      lastPosition_ = pos;
      hasLastPosition_ = true;
      distanceCarry_ = std::min(distanceCarry_, float(std::max(0, maxParticles)) + 1);
      int64_t m = int64_t(distanceCarry_);
      distanceCarry_ -= float(m);
      n += m;
    }
    // The burst list can change while playing, so the counters are resized to match before they
    // are indexed.
    if (burstCyclesDone_.size() != bursts.size()) burstCyclesDone_.resize(bursts.size(), 0);
    for (size_t i = 0; i < bursts.size(); ++i) {
      const ParticleBurst& b = bursts[i];
      float interval = std::max(b.repeatInterval, 1e-3f);
      // A cycle count of 0 repeats without end, so the time test is what ends the loop. A burst at
      // 0.5 with interval 0.25 falls due at 0.5, 0.75, 1.0 and so on, and one step fires all those
      // now due.
      while (b.cycleCount == 0 || burstCyclesDone_[i] < b.cycleCount) {
        float at = b.time + interval * float(burstCyclesDone_[i]);
        if (at >= now) break;
        ++burstCyclesDone_[i];
        // The cycle is already counted, so a failed roll uses it up. A probability of 1 or more
        // draws no random number.
        if (b.probability >= 1 || rng_.Value() < b.probability) n += std::max(0, b.count);
        if (b.cycleCount == 0 && burstCyclesDone_[i] > 100000) break;
      }
    }
    // Particles beyond the limit are dropped, not owed to later steps, as the carries have already
    // been reduced.
    n = std::min<int64_t>(n, std::max(0, maxParticles - int(particles_.size())));
    for (int64_t i = 0; i < n; ++i) SpawnOne();
    time_ = now;
    if (time_ >= duration) {
      if (loop) {
        // The overshoot is kept so the loop does not drift: 5.03 in a duration of 5 continues at
        // 0.03. Bursts due before that point still fire next step, because their counts are
        // cleared and the test has no lower bound.
        time_ = std::fmod(time_, std::max(duration, 1e-3f));
        burstCyclesDone_.assign(bursts.size(), 0);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out = particles_;
  return int(out.size());
}

// A negative size takes the whole input. The limit applies before the filter, so rejected entries
// are not made up for by later ones. Any particle kept sets the playing flag, so updates move it,
// but emission is not started.
void ParticleSystem::SetParticles(const std::vector<Particle>& in, int size) {
  size_t n = size < 0 ? in.size() : std::min(in.size(), size_t(size));
  n = std::min(n, size_t(std::max(0, maxParticles)));
  particles_.clear();
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = in[i];
    // Written as a negated comparison so that a NaN lifetime is rejected too.
    if (!(p.remainingLifetime > 0) || !std::isfinite(p.position.x) || !std::isfinite(p.position.y)) continue;
    particles_.push_back(p);
  }
  if (!particles_.empty()) playing_ = true;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color c = p.startColor;
  if (colorOverLifetime) c = c * Color::Lerp(lifetimeColorStart, lifetimeColorEnd, p.normalizedAge());
  return c;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  float s = p.startSize;
  if (sizeOverLifetime) s *= mathf::Lerp(lifetimeSizeStart, lifetimeSizeEnd, p.normalizedAge());
  return s;
}

Rect ParticleSystem::worldBounds() const {
  Vector3 o = transform().position();
  if (particles_.empty()) return {o.x, o.y, 0, 0};
  Affine2D m = simulationSpace == ParticleSimulationSpace::Local ? transform().localToWorld() : Affine2D{};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& p : particles_) {
    Vector3 w = m.Apply(p.position);
    float r = CurrentSize(p) / 2;
    x0 = std::min(x0, w.x - r);
    y0 = std::min(y0, w.y - r);
    x1 = std::max(x1, w.x + r);
    y1 = std::max(y1, w.y + r);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void ParticleSystem::Draw(const RenderView& view) {
  if (particles_.empty()) return;
  const Texture* tex = particleSprite && particleSprite->texture ? particleSprite->texture.get() : SoftDot().get();
  Rect uvr{0, 0, 1, 1};
  if (particleSprite && particleSprite->texture) {
    float tw = float(tex->width()), th = float(tex->height());
    uvr = {particleSprite->rect.x / tw, particleSprite->rect.y / th, particleSprite->rect.width / tw,
           particleSprite->rect.height / th};
  }
  Affine2D m = view.worldToPixels;
  // The local-to-world transform applies first, then world-to-pixels; world-space particles need
  // just the second.
  if (simulationSpace == ParticleSimulationSpace::Local) m = m * transform().localToWorld();
  MaterialPtr mat = sharedMaterial();
  Color tint = mat->color();
  // The shader's own look: its colour, pulse and glow (each particle in its own phase).
  const ShaderLook* look = ShaderLook::Of(mat->shader().get());
  const float lookTime = look ? Time::unscaledTime() : 0;
  std::vector<DrawVertex> glow;
  std::vector<DrawVertex> v;
  v.reserve(particles_.size() * 6);
  for (auto& p : particles_) {
    float h = CurrentSize(p) / 2;
    Color c = CurrentColor(p) * tint;
    if (c.a <= 0 || h <= 0) continue;
    float phase = 0;
    if (look) {
      phase = ShaderLook::Phase(p.position);
      c = MultiplyClamped(c, look->MultiplyAt(lookTime, phase));
    }
    // The half size is folded into the sine and cosine, so the corners below are plain -1 and 1.
    float r = p.rotation * kDeg2Rad, cs = std::cos(r) * h, sn = std::sin(r) * h;
    auto P = [&](float x, float y) {
      Vector3 q = m.Apply(Vector3{p.position.x + x * cs - y * sn, p.position.y + x * sn + y * cs, 0});
      return Vector2{q.x, q.y};
    };
    Vector2 a = P(-1, 1), b = P(1, 1), cc = P(1, -1), d = P(-1, -1);
    v.push_back({a, c, {uvr.x, uvr.y}});
    v.push_back({b, c, {uvr.xMax(), uvr.y}});
    v.push_back({cc, c, {uvr.xMax(), uvr.yMax()}});
    v.push_back({a, c, {uvr.x, uvr.y}});
    v.push_back({cc, c, {uvr.xMax(), uvr.yMax()}});
    v.push_back({d, c, {uvr.x, uvr.yMax()}});
    if (look && look->glow.a > 0) {
      // Scaling the glow's colour by the particle's alpha makes it fade out with the particle.
      const Color gc = MultiplyClamped(look->GlowAt(lookTime, phase), {c.a, c.a, c.a, 1});
      // The last six vertices are the quad just pushed, so the glow reuses its corners and texture
      // coordinates.
      for (size_t i = v.size() - 6; i < v.size(); ++i) glow.push_back({v[i].position, gc, v[i].uv});
    }
  }
  // The vertices are already in pixels, so the matrix must be identity. The glow goes in a second
  // pass, added over all the particles.
  eng::Draw::SetMatrix(Affine2D{});
  eng::Draw::Triangles(v, tex);
  if (!glow.empty()) eng::Draw::TrianglesAdditive(glow, tex);
}

}  // namespace eng
