#include "additions/ZQAchievementToast.h"

#include <algorithm>

#include "core/UIUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"

namespace ui = eng::ui;

ZQAchievementToast* ZQAchievementToast::instance = nullptr;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQAchievementToast", [] { ZQAchievementToast::instance = nullptr; });
  return true;
}();

ui::Text* Line(eng::GameObject* parent, float size, eng::Color color, float y) {
  auto* go = eng::GameObject::Create("Text", parent);
  UIUtil::PlaceRect(go, {0, 1}, {1, 1}, {0, 1}, {14, y}, {-28, 28});
  auto* t = go->AddComponent<ui::Text>();
  t->fontSize = size;
  t->color = color;
  t->enableWordWrapping = false;
  t->overflowMode = ui::Text::Overflow::Ellipsis;
  t->raycastTarget = false;
  return t;
}
}  // namespace

float ZQAchievementToast::SlideEase(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 3 * t * t - 2 * t * t * t;
}

void ZQAchievementToast::Show(const std::string& title, const std::string& name) {
  if (!instance) {
    auto* go = eng::GameObject::Create(kObjectName);
    if (eng::Engine* e = eng::Engine::currentOrNull()) e->DontDestroyOnLoad(go);
    go->AddComponent<ZQAchievementToast>();
  }
  instance->queue.emplace_back(title, name);
  if (!instance->running) instance->StartRoutine(instance->ShowRoutine());
}

void ZQAchievementToast::Awake() {
  instance = this;
  Build();
}

void ZQAchievementToast::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ZQAchievementToast::Build() {
  eng::GameObject* root = gameObject();
  root->AddComponent<ui::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* scaler = root->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1;
  auto* panelGo = eng::GameObject::Create("Panel", root);
  panel = UIUtil::PlaceRect(panelGo, {1, 0}, {1, 0}, {1, 0}, {kX, kHiddenY}, {300, 74});
  auto* back = panelGo->AddComponent<ui::Image>();
  back->sprite = eng::Sprite::Solid(4, 4, eng::Color::white(), 4);
  back->color = {0.09f, 0.11f, 0.14f, 0.94f};
  back->raycastTarget = false;
  titleText = Line(panelGo, 15, {0.62f, 0.68f, 0.74f, 1}, -12);
  nameText = Line(panelGo, 21, eng::Color::white(), -34);
  UIUtil::PutOnUiLayer(root);
  panelGo->SetActive(false);
}

eng::Routine ZQAchievementToast::ShowRoutine() {
  running = true;
  while (!queue.empty()) {
    auto [head, name] = queue.front();
    queue.pop_front();
    titleText->SetText(head);
    nameText->SetText(name);
    panel->gameObject()->SetActive(true);
    co_await Slide(kHiddenY, kShownY);
    co_await eng::WaitRealSeconds(kHoldSeconds);
    co_await Slide(kShownY, kHiddenY);
    panel->gameObject()->SetActive(false);
  }
  running = false;
}

eng::Routine ZQAchievementToast::Slide(float fromY, float toY) {
  // Real time: the toast keeps its pace under pause and game speed.
  for (float t = 0; t < 1; t += eng::Time::unscaledDeltaTime() / kSlideSeconds) {
    panel->SetAnchoredPosition({kX, fromY + SlideEase(t) * (toY - fromY)});
    co_await eng::NextFrame();
  }
  panel->SetAnchoredPosition({kX, toY});
}
