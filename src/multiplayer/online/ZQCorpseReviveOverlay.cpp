#include "multiplayer/online/ZQCorpseReviveOverlay.h"

#include <cmath>
#include <vector>

#include "core/UIUtil.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/ZQPortLocaleV106.h"

namespace ui = eng::ui;
using S = ZQMultiplayerState;

ZQCorpseReviveOverlay* ZQCorpseReviveOverlay::instance = nullptr;

namespace {
constexpr eng::Vector2 kButtonSize{210, 68};
}  // namespace

std::string ZQCorpseReviveOverlay::ButtonText() {
  return ZQPortLocaleV106::L4("부활하기", "REVIVE", "复活", "蘇生");
}

bool ZQCorpseReviveOverlay::ShouldBlockScreenPoint(eng::Vector2 p) {
  ZQCorpseReviveOverlay* o = instance;
  if (!o || o->entries.empty() || !S::Enabled) return false;
  for (const auto& [id, e] : o->entries) {
    eng::GameObject* go = e.root.get();
    if (!go || !go->activeInHierarchy()) continue;
    eng::Vector3 c[4];
    go->GetComponent<ui::RectTransform>()->GetWorldCorners(c);
    if (p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y) return true;
  }
  return false;
}

void ZQCorpseReviveOverlay::Awake() {
  if (instance && instance != this) {
    SetEnabled(false);
    eng::Engine::Destroy(this);
    return;
  }
  instance = this;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQCorpseReviveOverlay", [] { instance = nullptr; });
  }
  ZQGameplayUiInputGuard::overlays.reviveButtons = [](eng::Vector2 p) { return ShouldBlockScreenPoint(p); };
  EnsureCanvas();
}

void ZQCorpseReviveOverlay::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  ZQGameplayUiInputGuard::overlays.reviveButtons = nullptr;
  for (auto& [id, e] : entries)
    if (eng::GameObject* go = e.root.get()) eng::Engine::Destroy(go);
  entries.clear();
  if (eng::GameObject* c = canvas.get()) eng::Engine::Destroy(c);
}

void ZQCorpseReviveOverlay::EnsureCanvas() {
  if (canvas.get()) return;
  eng::GameObject* root = eng::GameObject::Create(CanvasName, gameObject());
  auto* c = root->AddComponent<ui::Canvas>();
  c->overrideSorting = true;
  c->SetSortingOrder(32767);
  auto* scaler = root->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 1;
  root->AddComponent<ui::GraphicRaycaster>();
  canvas = root;
  // The entries' buttons went with the old canvas.
  entries.clear();
}

ZQCorpseReviveOverlay::Entry ZQCorpseReviveOverlay::MakeEntry(int32_t id) {
  Entry e;
  e.playerId = id;
  eng::GameObject* go = eng::GameObject::Create("ZQ Revive Button #" + std::to_string(id), canvas.get());
  UIUtil::PlaceRect(go, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, kButtonSize);
  auto* img = go->AddComponent<ui::Image>();
  img->sprite = eng::Sprite::Solid(4, 4, eng::Color::white(), 4);
  img->color = {0.075f, 0.07f, 0.1f, 0.96f};
  img->raycastTarget = true;
  e.button = go->AddComponent<ui::Button>();
  e.button->colors.normalColor = eng::Color::white();
  e.button->colors.highlightedColor = {1.15f, 1.15f, 1.15f, 1};
  e.button->colors.pressedColor = {0.72f, 0.72f, 0.78f, 1};
  e.button->colors.disabledColor = {0.45f, 0.45f, 0.5f, 0.75f};
  e.button->onClick.AddListener([id] { ZQMultiplayerExtensions::RequestReviveInteraction(id); });
  eng::GameObject* label = eng::GameObject::Create("Label", go);
  UIUtil::PlaceRect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  e.label = label->AddComponent<ui::Text>();
  e.label->alignment = eng::TextAnchor::MiddleCenter;
  e.label->fontStyle = eng::FontStyle::Bold;
  e.label->fontSize = 24;
  e.label->color = eng::Color::white();
  e.label->raycastTarget = false;
  e.label->SetText(ButtonText());
  go->SetActive(false);
  e.root = go;
  return e;
}

bool ZQCorpseReviveOverlay::Works() const {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  eng::Scene* scene = eng::Engine::current().activeScene();
  return rt && rt->IsRunning() && S::Enabled && !S::IsPlaza() && scene && scene->name() == "SampleScene" &&
         !rt->LocalPlayerDead();
}

void ZQCorpseReviveOverlay::HideAll() {
  for (auto& [id, e] : entries)
    if (eng::GameObject* go = e.root.get(); go && go->activeSelf()) go->SetActive(false);
}

void ZQCorpseReviveOverlay::Update() {
  if (!canvas.get()) EnsureCanvas();
  if (!Works()) {
    HideAll();
    return;
  }
  const float now = eng::Time::unscaledTime();
  if (now >= nextRefresh) {
    nextRefresh = now + RefreshSeconds;
    Refresh();
  }
  Position();
}

void ZQCorpseReviveOverlay::Refresh() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return;
  const int32_t local = rt->LocalNetworkPlayerId();
  std::map<int32_t, bool> keep;
  for (int32_t id : rt->GetConnectedPlayerIds()) {
    eng::Vector3 p;
    if (id > 0 && id != local && rt->IsPlayerDeadPublic(id) && rt->TryGetPlayerWorldPosition(id, p)) keep[id] = true;
  }
  for (auto it = entries.begin(); it != entries.end();) {
    if (keep.count(it->first) && it->second.root.get()) {
      ++it;
      continue;
    }
    if (eng::GameObject* go = it->second.root.get()) eng::Engine::Destroy(go);
    it = entries.erase(it);
  }
  for (const auto& [id, _] : keep)
    if (!entries.count(id)) entries[id] = MakeEntry(id);
}

void ZQCorpseReviveOverlay::Position() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  eng::Camera* cam = eng::Camera::main();
  if (!rt || !cam || !cam->isActiveAndEnabled()) {
    HideAll();
    return;
  }
  eng::Vector3 self;
  const bool haveSelf = rt->TryGetPlayerWorldPosition(rt->LocalNetworkPlayerId(), self);
  const float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  for (auto& [id, e] : entries) {
    eng::GameObject* go = e.root.get();
    if (!go) continue;
    eng::Vector3 p;
    bool show = haveSelf && rt->TryGetPlayerWorldPosition(id, p) && std::hypot(p.x - self.x, p.y - self.y) <= ShowDistance;
    eng::Vector3 s;
    if (show) {
      s = cam->WorldToScreenPoint(eng::Vector3(p.x, p.y + LabelHeight, p.z));
      show = s.z >= 0 && s.x > -120 && s.x < sw + 120 && s.y > -80 && s.y < sh + 80;
    }
    if (go->activeSelf() != show) go->SetActive(show);
    if (!show) continue;
    // A shown button needs an event system; one made here stays with the game scene.
    if (!ui::EventSystem::current()) {
      eng::GameObject* es = eng::GameObject::Create("ZQ EventSystem");
      es->AddComponent<ui::EventSystem>();
      es->AddComponent<ui::StandaloneInputModule>();
    }
    go->GetComponent<ui::RectTransform>()->SetAnchoredPosition({s.x, s.y});
    e.label->SetText(ButtonText());
    e.button->SetInteractable(!rt->LocalPlayerDead() && rt->IsPlayerDeadPublic(id));
  }
}
