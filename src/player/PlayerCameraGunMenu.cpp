// The gun panel beside the held item, its crosshair, and the three gun actions
// that its buttons and the marksman's keys call.
#include <cmath>

#include "body/Body.h"
#include "core/KeyBinds.h"
#include "core/UIUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/GunScript.h"
#include "items/Item.h"
#include "player/GunPanelPictures.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

namespace ui = eng::ui;

namespace {
constexpr float kPixel = 4;  // interface units per picture pixel

// The anchor is the parent's bottom left corner and the pivot is the centre, so pos is where the
// middle of the picture lands. A 10 by 6 pixel sprite becomes 40 by 24 units; without a sprite the
// rectangle falls back to 32 by 32.
ui::Image* PanelImage(const char* name, eng::GameObject* parent, eng::Vector2 pos, const eng::SpritePtr& sprite) {
  auto* go = eng::GameObject::Create(name, parent);
  const eng::Vector2 size = sprite ? eng::Vector2{sprite->rect.width, sprite->rect.height} * kPixel : eng::Vector2{32, 32};
  UIUtil::PlaceRect(go, {0, 0}, {0, 0}, {0.5f, 0.5f}, pos, size);
  auto* img = go->AddComponent<ui::Image>();
  img->sprite = sprite;
  img->raycastTarget = false;
  return img;
}

// Switches the raycast target back on, which PanelImage had switched off: without it the picture
// would let presses through to whatever lies beneath.
ui::Button* MakeButton(ui::Image* img, std::function<void()> onClick) {
  img->raycastTarget = true;
  auto* b = img->gameObject()->AddComponent<ui::Button>();
  b->onClick.AddListener(std::move(onClick));
  return b;
}

ui::Text* PanelText(const char* name, eng::GameObject* parent, eng::Vector2 pos) {
  auto* go = eng::GameObject::Create(name, parent);
  UIUtil::PlaceRect(go, {0, 0}, {0, 0}, {0.5f, 0.5f}, pos, {80, 28});
  auto* t = go->AddComponent<ui::Text>();
  t->fontSize = 22;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

// Null at any step gives null: no body, an empty hand or an item without a GunScript. The three
// actions below rely on this to do nothing when no gun is held.
GunScript* HeldGun(const Body* body) {
  Item* it = body ? body->GetItem(body->handSlot) : nullptr;
  return it ? it->GetComponent<GunScript>() : nullptr;
}
}  // namespace

// The gun is looked up at the moment of the press, so buttons built once keep working when another
// gun comes to hand.
void PlayerCamera::GunRack() {
  if (GunScript* g = HeldGun(body)) g->TryRack();
}

void PlayerCamera::GunEjectMag() {
  if (GunScript* g = HeldGun(body)) g->UnloadMag();
}

void PlayerCamera::GunToggleSafety() {
  if (GunScript* g = HeldGun(body)) g->ToggleSafety();
}

void PlayerCamera::BuildGunMenu() {
  // Needs mainView, which BuildHud creates. Called before that it builds nothing and can be called
  // again; once the menu exists, further calls change nothing.
  if (gunMenu || !mainView) return;
  gunNormalSprite = gun_panel_pictures::SlideClosed();
  gunRackedSprite = gun_panel_pictures::SlideBack();
  gunSafeSprite = gun_panel_pictures::SafetyOn();
  gunUnsafeSprite = gun_panel_pictures::SafetyOff();
  gunBulletSprites = {gun_panel_pictures::Chamber(0), gun_panel_pictures::Chamber(1), gun_panel_pictures::Chamber(2)};

  // Bottom left of the screen, right of the held item's picture and of its two name lines
  // (which reach x = 480): a long name never runs under the pictures.
  gunMenu = eng::GameObject::Create("GunMenu", mainView);
  // Filling mainView makes the children's bottom left anchors measure from its corner.
  UIUtil::PlaceRect(gunMenu, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0})->Stretch();
  constexpr float x0 = 540;
  gunRackImage = PanelImage("Rack", gunMenu, {x0, 170}, gunNormalSprite);
  MakeButton(gunRackImage, [this] { GunRack(); });
  ui::Image* mag = PanelImage("Magazine", gunMenu, {x0 + 75, 170}, gun_panel_pictures::Magazine());
  gunMagButton = MakeButton(mag, [this] { GunEjectMag(); });
  gunSafetyImage = PanelImage("Safety", gunMenu, {x0 + 135, 170}, gunSafeSprite);
  MakeButton(gunSafetyImage, [this] { GunToggleSafety(); });
  gunChamberImage = PanelImage("Chamber", gunMenu, {x0 + 190, 170}, gunBulletSprites[2]);
  // HandleGunMenu addresses these by position: 0 is the rack key, 1 the unload key, 2 the round
  // count.
  gunBindText = {PanelText("RackKey", gunMenu, {x0, 125}), PanelText("UnloadKey", gunMenu, {x0 + 75, 125}),
                 PanelText("Rounds", gunMenu, {x0 + 190, 125})};
  gunMenu->SetActive(false);

  // A child of mainView and not of gunMenu, so hiding the panel does not hide it: each has to be
  // switched off on its own.
  crosshair = PanelImage("Crosshair", mainView, {0, 0}, gun_panel_pictures::Crosshair());
  crosshair->gameObject()->SetActive(false);
}

void PlayerCamera::HandleGunMenu() {
  if (!gunMenu || !crosshair) return;
  Item* held = body ? body->GetItem(body->handSlot) : nullptr;
  GunScript* g = held && held->Stats().HasTag("gun") ? held->GetComponent<GunScript>() : nullptr;
  if (!g) {
    gunMenu->SetActive(false);
    crosshair->gameObject()->SetActive(false);
    return;
  }
  // The open ring hides only the panel; the pictures and the crosshair go on being updated.
  gunMenu->SetActive(!radialOpen);
  gunRackImage->sprite = g->racked ? gunRackedSprite : gunNormalSprite;
  if (gunMagButton) gunMagButton->SetInteractable(g->feedType != GunScript::Direct && g->hasMag);
  gunSafetyImage->sprite = g->safe ? gunSafeSprite : gunUnsafeSprite;
  // An unchipped player gets picture 2 whatever is loaded. Otherwise 0 to 2 pick their own
  // picture, and a value such as -1 or 5 also falls back to 2, which keeps the index inside the
  // array.
  const int chamber = WorldGeneration::unchipped() ? 2 : g->roundInChamber;
  gunChamberImage->sprite = gunBulletSprites[static_cast<size_t>(chamber >= 0 && chamber <= 2 ? chamber : 2)];
  // body cannot be null here, since g was reached through it.
  const bool marksman = body->charType == 1;
  for (ui::Text* t : gunBindText) t->gameObject()->SetActive(marksman);
  gunBindText[0]->SetText(KeyBinds::GetBindName("marksmanrack"));
  gunBindText[1]->SetText(KeyBinds::GetBindName("marksmanunload"));
  gunBindText[2]->SetText(std::to_string(g->roundsInMag));

  crosshair->gameObject()->SetActive(!g->safe);
  const eng::Camera* cam = GetComponent<eng::Camera>() ? GetComponent<eng::Camera>() : eng::Camera::main();
  if (g->safe || !cam) return;
  const eng::Vector3 b3 = g->barrel ? g->barrel->position() : g->transform().position();
  const eng::Vector2 b{b3.x, b3.y};
  // The crosshair shows where the gun points, at the pointer's distance. With the barrel at (2, 1)
  // and the look position at (5, 5), r is 5; a right vector of (1, 0) then puts the aim at (7, 1),
  // or at (-3, 1) when the body faces left.
  float r = eng::Vector2::Distance(b, body->targetLookPos);
  if (!body->isRight) r = -r;
  const eng::Vector2 aim = b + g->transform().right() * r;
  const eng::Vector3 s = cam->WorldToScreenPoint({aim.x, aim.y, 0});
  const float scale = uiScale > 0 ? uiScale : 1;
  // Screen pixels become interface units: at a scale of 2, (960, 540) is placed at (480, 270).
  crosshair->GetComponent<ui::RectTransform>()->SetAnchoredPosition(eng::Vector2{s.x, s.y} / scale);
}
