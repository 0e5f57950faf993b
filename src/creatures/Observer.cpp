/*
 * Keeps a figure in the game scene and moves it each frame in one of two modes, picked once in
 * Start: hovering around the camera or crawling at the player's body. Hovering eases distance back
 * toward the value for the depth, so an outside write to distance gives an approach that wears off
 * by itself. Crawling ignores distance and works from the real gap to the body, which sets the
 * speed, the screen effect and the moment of Strike.
 */
#include "creatures/Observer.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

Observer* Observer::main = nullptr;

namespace {
// Every load of the game scene gets its watcher.
struct GameSceneRegistration {
  // Runs during static initialisation, through the constant below, so it only queues work for
  // later. The installer registers the template before it adds the listener, so Instantiate has
  // something to find.
  GameSceneRegistration() {
    eng::Statics::RegisterReset("Observer.main", [] { Observer::main = nullptr; });
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "Observer.GameScene", [] {
      Observer::RegisterTemplates();
      eng::Engine::current().AddSceneLoadedListener([](const std::string& name, eng::LoadSceneMode) {
        if (name == WorldGeneration::kGameScene) eng::Templates::Instantiate(Observer::kTemplate, {0, 60, 0}, 0);
      });
    });
  }
};
const GameSceneRegistration gameSceneRegistration;

// Degrees that turn the figure's +x side back against u. For a figure right of its target u is (1,
// 0), atan2 gives 0 and the result is 180, so it looks left.
float Facing(eng::Vector2 u) { return std::atan2(u.y, u.x) * 57.29578f + 180; }
}  // namespace

float Observer::HoverDistance(int biomeDepth) { return biomeDepth == 7 ? 47.5f : 60.0f - biomeDepth; }

void Observer::Awake() {
  main = this;
  spr = GetComponent<eng::SpriteRenderer>();
}

void Observer::OnDestroy() {
  // A newer figure may already have taken main; only the current owner clears it.
  if (main == this) main = nullptr;
}

void Observer::Start() {
  immortalSnail = WorldGeneration::runSettings.count("immortalsnail") && WorldGeneration::GetRunSettingBool("immortalsnail");
}

void Observer::Update() {
  if (immortalSnail) Crawl();
  else Hover();
}

void Observer::Hover() {
  PlayerCamera* pc = PlayerCamera::main;
  WorldGeneration* w = WorldGeneration::world;
  if (!pc) return;
  // Unscaled time, so it keeps drifting and fading while the game is slowed or paused.
  const float dt = eng::Time::unscaledDeltaTime();
  const eng::Vector2 c = hazard::Pos2(pc->transform());
  const eng::Vector2 at = hazard::Pos2(transform());
  eng::Vector2 u = at - c;
  u = u.magnitude() < 0.00001f ? eng::Vector2{0, 1} : u.normalized();
  const float want = HoverDistance(w ? w->biomeDepth : 0);
  // Moves 3 units a second, and min or max stops it exactly on want. After RolledLastStand sets 1,
  // the way back to 60 takes 59 / 3, about 20 seconds.
  distance = distance < want ? std::min(want, distance + dt * 3) : std::max(want, distance - dt * 3);
  // Opaque up to 10 units, then 0.04 fainter per unit down to the 0.1 floor, reached at 32.5.
  if (spr) spr->color = {1, 1, 1, std::clamp(1 - 0.04f * (distance - 10), 0.1f, 1.0f)};
  const eng::Vector2 goal = c + u * distance;
  const eng::Vector2 p = at + (goal - at) * std::clamp(dt, 0.0f, 1.0f);
  transform().SetPosition({p.x, p.y, 0});
  transform().SetRotation(Facing(u));
}

void Observer::Crawl() {
  WorldGeneration* w = WorldGeneration::world;
  Body* body = hazard::PlayerBody();
  if (!body) return;
  const eng::Vector2 bp = hazard::Pos2(body->transform());
  if (w && w->generatingWorld) transform().SetPosition({bp.x, bp.y + 20, 0});
  const bool hidden = (w && (w->generatingWorld || w->cutsceneActive)) || body->forceWalk;
  if (spr) spr->SetEnabled(!hidden);
  if (hidden) return;
  const eng::Vector2 at = hazard::Pos2(transform());
  const float f = eng::Vector2::Distance(at, bp);
  const float speed = !body->conscious() ? 0.0f : (f > 32 ? 3.0f : 1.0f);
  const float stepLen = std::min(f, speed * eng::Time::deltaTime());
  const eng::Vector2 u = f > 0.00001f ? (bp - at) / f : eng::Vector2{};
  const eng::Vector2 p = at + u * stepLen;
  transform().SetPosition({p.x, p.y, 0});
  if (f > 0.00001f) transform().SetRotation(Facing(at - bp));
  // Rises from about 0.08 near 15 units to 1 at 3.
  if (f < 15 && PlayerCamera::main) PlayerCamera::main->SetIrradiateIntensity(1 - (f - 3) / 13);
  if (f < 3) Strike();
}

void Observer::Strike() {
  Body* body = hazard::PlayerBody();
  if (!body) return;
  const eng::Vector2 bp = hazard::Pos2(body->transform());
  Sound::Play("observerlaugh", bp, true, false);
  body->consciousness = 0;
  // From 75 units up, a still, conscious player has 43 units at speed 3 and then 29 at speed 1,
  // about 43 seconds, before the next strike.
  transform().SetPosition({bp.x, bp.y + 75, 0});
  Limb* l = body->limbs[static_cast<size_t>(eng::Random::Range(3, 15))];
  if (l && !l->dismembered && !l->prostheticInfo.hasProsthetic) {
    l->Dismember();
    return;
  }
  // Reached when the drawn limb is absent, already cut off or prosthetic, so a strike still maims.
  for (int i = 0; i < 3; ++i)
    if (Limb* t = body->limbs[static_cast<size_t>(i)]) t->muscleHealth = 0;
  if (Limb* head = body->limbs[0]) {
    head->skinHealth = 0;
    head->bleedAmount = 60;
  }
  body->Disfigure();
  body->RemoveEye();
  body->RemoveEye();
  body->DoGoreSound();
}

void Observer::RegisterTemplates() {
  if (eng::Templates::Exists(kTemplate)) return;
  eng::Templates::Register(kTemplate, [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create("Observer", ctx.parent);
    go->SetActive(false);
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    // The game's observer shader, named for the New mode's profile (its copy glows faintly).
    if (eng::Shader::Find("Shader Graphs/ObserverShader")) {
      auto mat = eng::Material::Create("Shader Graphs/ObserverShader");
      mat->name = "ObserverShader";
      sr->SetSharedMaterial(mat);
    }
    // A thin pale figure with too long a neck, seen from the side it faces.
    sr->sprite = hazard::Picture({
        "....ww....",
        "...wkkw...",
        "...wwww...",
        "....ww....",
        "....ww....",
        "...wwww...",
        "..ww..ww..",
        "..w....w..",
        "..w....w..",
        "...w..w...",
        "...w..w...",
        "...w..w...",
    });
    sr->sortingOrder = 900;  // over the world, under the interface
    go->AddComponent<Observer>();
    go->SetActive(true);
    return go;
  });
}
