/*
 * Builds and toggles the panel offered at the bottom of a layer. Show creates the whole canvas on
 * first use and afterwards only switches the inner panel on or off, while the buttons pass their
 * clicks to the current WorldGeneration. The static `main` links these steps; OnDestroy and the
 * statics reset clear it, after which the next Show(true) builds a new panel.
 */
#include "world/LayerFinishPanel.h"

#include "core/Locale.h"
#include "core/UIUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "world/WorldGeneration.h"

LayerFinishPanel* LayerFinishPanel::main = nullptr;

namespace {
using eng::GameObject;
using eng::Vector2;
namespace ui = eng::ui;

struct StaticsReset {
  StaticsReset() {
    eng::Statics::RegisterReset("LayerFinishPanel", [] { LayerFinishPanel::main = nullptr; });
  }
};
// Exists only for its constructor, which registers the reset during static initialisation.
const StaticsReset staticsReset;

ui::Image* Backing(GameObject* go, eng::Color c, bool raycast) {
  auto* img = go->AddComponent<ui::Image>();
  // The sprite is plain white so that the image colour alone decides the tint.
  img->sprite = eng::Sprite::Solid(4, 4, eng::Color::white(), 4);
  img->color = c;
  img->raycastTarget = raycast;
  return img;
}

ui::Text* Label(GameObject* parent, const char* name, Vector2 pos, Vector2 size, float font, const std::string& text) {
  auto* go = GameObject::Create(name, parent);
  UIUtil::PlaceRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto* t = go->AddComponent<ui::Text>();
  t->fontSize = font;
  t->alignment = eng::TextAnchor::MiddleCenter;
  // Keeps the text from catching clicks meant for the button beneath it.
  t->raycastTarget = false;
  t->SetText(text);
  return t;
}

ui::Button* PanelButton(GameObject* parent, const char* name, Vector2 pos, const std::string& text) {
  const Vector2 size{420, 96};
  auto* go = GameObject::Create(name, parent);
  UIUtil::PlaceRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  // This image takes the pointer hits for the button, so its raycast flag must stay on.
  Backing(go, {0.16f, 0.19f, 0.22f, 0.95f}, true);
  auto* b = go->AddComponent<ui::Button>();
  Label(go, "Text", {0, 0}, size, 34, text);
  return b;
}
}  // namespace

LayerFinishPanel* LayerFinishPanel::Build() {
  // Buttons get no clicks without an event system, so one is made when none exists.
  if (!ui::EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
  GameObject* root = GameObject::Create(kObjectName);
  auto* canvas = root->AddComponent<ui::Canvas>();
  canvas->SetSortingOrder(400);
  auto* scaler = root->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // A match of 1 scales by height alone: at 1440 pixels high the factor is 1440 / 1080 = 1.33, and
  // the panel's 420 units cover 560 pixels.
  scaler->matchWidthOrHeight = 1;
  root->AddComponent<ui::GraphicRaycaster>();
  auto* p = root->AddComponent<LayerFinishPanel>();

  p->panel = GameObject::Create("Panel", root);
  UIUtil::PlaceRect(p->panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 420});
  Backing(p->panel, {0.05f, 0.06f, 0.08f, 0.92f}, true);
  Label(p->panel, "Title", {0, 120}, {700, 120}, 40, Locale::GetOther(kTitleKey));
  p->continueButton = PanelButton(p->panel, "Continue", {0, -10}, Locale::GetOther(kContinueKey));
  p->saveExitButton = PanelButton(p->panel, "SaveAndExit", {0, -130}, Locale::GetOther(kSaveExitKey));
  // The world is looked up at the click rather than captured, so the panel holds no pointer to a
  // world that may be gone.
  p->continueButton->onClick.AddListener([] {
    if (WorldGeneration::world) WorldGeneration::world->ContinueRun();
  });
  p->saveExitButton->onClick.AddListener([] {
    if (WorldGeneration::world) WorldGeneration::world->SaveAndExit();
  });
  UIUtil::PutOnUiLayer(root);
  p->panel->SetActive(false);
  return p;
}

void LayerFinishPanel::Show(bool shown) {
  // Hiding a panel that was never built returns here and creates no canvas.
  if (!main && !shown) return;
  if (!main) main = Build();
  if (main->panel) main->panel->SetActive(shown);
}

bool LayerFinishPanel::IsShown() { return main && main->panel && main->panel->activeSelf(); }

void LayerFinishPanel::OnDestroy() {
  // The test keeps an older instance from clearing the pointer to a newer one.
  if (main == this) main = nullptr;
}
