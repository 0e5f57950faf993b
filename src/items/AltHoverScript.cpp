/*
 * Shows a label over every item that gets one from a fixed pool while the alt view is on. Install
 * hooks scene loading, so each load of the game scene builds a canvas carrying this component.
 * Start then fills spawnedLabels from the label template, which RegisterTemplate must have
 * registered by then. Each Update hides the whole pool, reads the key, hands pooled labels to the
 * items it finds and lets Arrange move them apart. The static toggleActivated, written by the
 * settings target, chooses between holding and toggling the key.
 */
#include "items/AltHoverScript.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/KeyBinds.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "core/UITooltip.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Item.h"
#include "items/ItemLabel.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

// Read by Start as the pool size and by Update as the limit on hits. A later change moves only the
// limit, so Update also checks against the real size of the pool.
int AltHoverScript::allocSize = 24;
bool AltHoverScript::toggleActivated = false;

namespace {

namespace ui = eng::ui;
constexpr float kLabelSize = 56;

// A dark plate with a light rim, our own picture.
eng::SpritePtr Plate() {
  // Built on the first call and then shared by all labels.
  static eng::SpritePtr sprite;
  if (sprite) return sprite;
  auto tex = eng::Texture::Create(14, 14, {0.08f, 0.08f, 0.1f, 0.7f});
  // i runs along a side while e picks its first or last pixel row and column, which paints all
  // four edges in one pass.
  for (int i = 0; i < 14; ++i)
    for (int e : {0, 13}) {
      tex->SetPixel(i, e, {0.85f, 0.85f, 0.9f, 0.9f});
      tex->SetPixel(e, i, {0.85f, 0.85f, 0.9f, 0.9f});
    }
  tex->filterMode = eng::FilterMode::Point;
  tex->name = "itemlabelplate";
  sprite = eng::Sprite::FromTexture(tex, 1);
  return sprite;
}

eng::GameObject* BuildLabel(const eng::TemplateContext& ctx) {
  auto* go = eng::GameObject::Create("ItemLabel", ctx.parent);
  auto* rt = go->AddComponent<ui::RectTransform>();
  // Both anchors sit in the parent's lower left corner, so anchored positions count from there, as
  // the screen points in Update do.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta({kLabelSize, kLabelSize});
  auto* label = go->AddComponent<ItemLabel>();
  label->image = go->AddComponent<ui::Image>();
  label->image->sprite = Plate();
  label->image->type = ui::Image::Type::Sliced;
  auto* icon = eng::GameObject::Create("Icon", go);
  icon->AddComponent<ui::RectTransform>()->SetSizeDelta({40, 40});
  label->icon = icon->AddComponent<ui::Image>();
  // The icon takes no pointer hits, which leaves them to the plate that carries the tooltip.
  label->icon->raycastTarget = false;
  label->tip = go->AddComponent<UITooltip>();
  label->rect = {0, 0, kLabelSize, kLabelSize};
  return go;
}

// Rounds to eighths of a unit: 3.3 becomes 26.4, then 26, then 3.25. Item movement smaller than a
// step mostly leaves the label where it was.
float Snap(float v) { return static_cast<float>(eng::RoundHalfEven(v * 8.0)) / 8; }

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap.
  return a.x < b.x + b.width && a.x + a.width > b.x && a.y < b.y + b.height && a.y + a.height > b.y;
}

}  // namespace

void AltHoverScript::Install() {
  static bool done = false;
  // A second run would add a second scene listener and with it a second overlay in each game
  // scene.
  if (done) return;
  done = true;
  eng::Statics::RegisterReset("AltHoverScript", [] { toggleActivated = false; });
  Settings::RegisterTarget("togglelabels", [](const Setting& s) {
    const auto v = s.GetValue();
    // A value that is not a bool gives null here and counts as off.
    const bool* b = std::get_if<bool>(&v);
    toggleActivated = b && *b;
  });
  eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "AltHoverScript.GameScene", [] {
    eng::Engine::current().AddSceneLoadedListener([](const std::string& name, eng::LoadSceneMode) {
      if (name != WorldGeneration::kGameScene) return;
      // Its own canvas, scaled like the HUD (interface units of a 1080-line screen).
      auto* overlay = eng::GameObject::Create("AltHoverCanvas");
      overlay->AddComponent<ui::Canvas>()->SetSortingOrder(240);
      auto* scaler = overlay->AddComponent<ui::CanvasScaler>();
      scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
      scaler->referenceResolution = {1920, 1080};
      // 1 means that height alone sets the scale: a screen 2160 lines high gets a factor of 2,
      // however wide it is.
      scaler->matchWidthOrHeight = 1;
      overlay->AddComponent<ui::GraphicRaycaster>();
      overlay->AddComponent<AltHoverScript>();
    });
  });
}

void AltHoverScript::RegisterTemplate() {
  if (!eng::Templates::Exists(kLabelTemplate)) eng::Templates::Register(kLabelTemplate, BuildLabel);
}

void AltHoverScript::Start() {
  for (int i = 0; i < allocSize; ++i) {
    eng::GameObject* go = eng::Templates::Instantiate(kLabelTemplate, {}, 0, gameObject());
    auto* label = go ? go->GetComponent<ItemLabel>() : nullptr;
    // A label that could not be built is left out, so the pool may be smaller than allocSize.
    if (!label) continue;
    go->SetActive(false);
    spawnedLabels.push_back(label);
  }
}

void AltHoverScript::Update() {
  // Hiding comes before the early return below, otherwise labels would stay on screen after the
  // view is switched off.
  for (ItemLabel* l : spawnedLabels) l->gameObject()->SetActive(false);
  activeLabels.clear();
  const int key = KeyBinds::GetBind("altview");
  if (toggleActivated) {
    // Flips only on the frame the key goes down; testing the held key here would flip the state
    // every frame.
    if (ZQInput::GetKeyDown(key)) active = !active;
  } else {
    active = ZQInput::GetKey(key);
  }
  PlayerCamera* pc = PlayerCamera::main;
  const eng::Camera* cam = eng::Camera::main();
  if (!active || !pc || !pc->body || !cam) return;
  const eng::Vector2 at(pc->body->transform().position());
  std::vector<eng::Collider2D*> hits =
      eng::Physics2D::OverlapBoxAll(at, {2 * kRange, 2 * kRange}, 0, eng::LayerMask::GetMask({"Item"}));
  // The lookup buffer holds only so many colliders.
  if (hits.size() > static_cast<size_t>(allocSize)) hits.resize(static_cast<size_t>(allocSize));
  const float scale = PlayerCamera::uiScale > 0 ? PlayerCamera::uiScale : 1;
  const float alpha = pc->dragItem ? 0.2f : 1.0f;
  size_t k = 0;
  for (eng::Collider2D* c : hits) {
    Item* item = c ? c->gameObject()->GetComponent<Item>() : nullptr;
    if (!item || k >= spawnedLabels.size()) continue;
    const eng::Vector2 p(item->transform().position());
    // Cuts the corners of the box down to a circle: an item 8 across and 8 up is about 11.3 away
    // and gets no label.
    if (eng::Vector2::Distance(p, at) > kRange) continue;
    // k advances only for accepted items, so labels are used from the front of the pool and the
    // rest stay hidden.
    ItemLabel* label = spawnedLabels[k++];
    label->gameObject()->SetActive(true);
    label->SetItem(item);
    const eng::Vector3 s = cam->WorldToScreenPoint({Snap(p.x), Snap(p.y), 0});
    // Turns screen pixels into canvas units: at a scale of 2 the point (800, 600) becomes (400,
    // 300).
    label->GetComponent<ui::RectTransform>()->SetAnchoredPosition(eng::Vector2{s.x, s.y} / scale);
    const float grey = label->hovered ? 0.5f : 1.0f;
    for (ui::Image* img : {label->image, label->icon})
      if (img) img->color = {grey, grey, grey, alpha};
    // Cleared after use, so the grey lasts only while the flag is set again before each update.
    label->hovered = false;
    activeLabels.push_back(label);
  }
  Arrange();
}

// Lower labels give way to higher ones: each is pushed below whatever it
// would cover, never more than 5000 units from its item.
void AltHoverScript::Arrange() {
  auto anchored = [](ItemLabel* l) { return l->GetComponent<ui::RectTransform>()->anchoredPosition(); };
  // Highest first, then leftmost. Labels at equal positions keep the order of the hits, which the
  // stable sort guarantees.
  std::stable_sort(activeLabels.begin(), activeLabels.end(), [&](ItemLabel* a, ItemLabel* b) {
    const eng::Vector2 pa = anchored(a), pb = anchored(b);
    if (pa.y != pb.y) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  std::vector<eng::Rect> placed;
  for (ItemLabel* l : activeLabels) {
    // The unrounded starting place is kept because the limit of 5000 is measured from it, not from
    // the last push.
    const eng::Vector2 original = anchored(l);
    eng::Vector2 p{static_cast<float>(eng::RoundHalfEven(original.x)), static_cast<float>(eng::RoundHalfEven(original.y))};
    eng::Rect r = l->GetRect(p);
    // Each push moves the label down past one rectangle; more pushes than
    // rectangles would mean it is pinned at its lowest place.
    for (size_t pass = 0; pass <= placed.size(); ++pass) {
      const eng::Rect* hit = nullptr;
      for (const eng::Rect& o : placed)
        if (Overlap(r, o)) {
          hit = &o;
          break;
        }
      if (!hit) break;
      // Below a rectangle whose lower edge is at 300, a label 56 high gets y = 300 - 4 - 28 = 268.
      // Centred there, its top is at 296, a gap of 4.
      p.y = std::max(hit->y - 4 - r.height / 2, original.y - 5000);
      r = l->GetRect(p);
    }
    l->GetComponent<ui::RectTransform>()->SetAnchoredPosition(p);
    // Stored after the last push, so the labels that follow avoid the final place and not the
    // original one.
    placed.push_back(r);
  }
}
