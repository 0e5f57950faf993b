/*
 * Awake makes the component the current instance and keeps its object across scene changes.
 * Refresh rebuilds a list of object handles, on scene loads and from a timed routine, and Update
 * draws random slots from that list to recolour. The former materials and colours are not kept, so
 * nothing here can undo a change.
 */
#include "core/DuneMode.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

DuneMode* DuneMode::dune = nullptr;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("DuneMode", [] { DuneMode::dune = nullptr; });
  return true;
}();
// Alpha is 1, so a half-transparent image or text that gets this colour turns opaque.
const eng::Color kSand{0.93f, 0.78f, 0.47f, 1};
}  // namespace

eng::MaterialPtr DuneMode::DuneMaterial() {
  auto m = eng::Material::Create("Sprites/Default");
  m->SetColor(kSand);
  return m;
}

void DuneMode::Awake() {
  dune = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  StartRoutine(RefreshRoutine());
  duneMat = DuneMaterial();
  sceneListener_ =
      eng::Engine::current().AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) { Refresh(); });
}

void DuneMode::OnDestroy() {
  if (sceneListener_ && eng::Engine::currentOrNull()) eng::Engine::current().RemoveSceneLoadedListener(sceneListener_);
  // A newer instance may have taken the pointer in its own Awake and must keep it.
  if (dune == this) dune = nullptr;
}

void DuneMode::Refresh() {
  objects.clear();
  eng::Engine::current().ForEachObject([&](eng::GameObject* g) { objects.emplace_back(g); }, false);
}

eng::Routine DuneMode::RefreshRoutine() {
  for (;;) {
    Refresh();
    // The repeat picks up objects created since the last scene load.
    co_await eng::WaitRealSeconds(20);
  }
}

void DuneMode::Update() {
  if (objects.empty()) return;
  for (int i = 0; i < objectsPerFrame; ++i) {
    eng::GameObject* g = objects[size_t(eng::Random::Range(0, int(objects.size())))].get();
    // The list can be many seconds old, so a handle may no longer yield an object.
    if (!g) continue;
    if (auto* sr = g->GetComponent<eng::SpriteRenderer>()) sr->SetSharedMaterial(duneMat);
    // Interface graphics draw without materials here: they take the material's tint instead.
    else if (auto* img = g->GetComponent<eng::ui::Image>()) img->color = kSand;
    else if (auto* tr = g->GetComponent<eng::TilemapRenderer>()) tr->SetSharedMaterial(duneMat);
    else if (auto* tx = g->GetComponent<eng::ui::Text>()) tx->color = kSand;
  }
}
