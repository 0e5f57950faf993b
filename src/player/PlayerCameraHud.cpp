// The status HUD of the game scene: crouch guide, wait and slip bars, depth
// meter with the chip mark, time-speed icons, the names and picture of the
// held items, the hand indicator, the health-panel button and the picture beside
// the pointer.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/UIUtil.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/noise/Noise.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "player/GlobalDark.h"
#include "player/HandIndicator.h"
#include "player/HudPictures.h"
#include "creatures/RadiationLine.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "world/WorldGeneration.h"

namespace ui = eng::ui;

namespace {

// The hand lines and the held item's picture (1920 x 1080 HUD units from the bottom left),
// and how far they rise over the on-screen d-pad (its up arrow's top is at 397).
constexpr float kHandLinesX = 330, kHoldingTextY = 185, kHoldingSecondaryY = 150;
constexpr float kHoldingImageX = 100, kHoldingImageY = 170;
constexpr float kTouchHandLift = 270;

// Both anchors are the same point, so size is the real size of the rectangle and pos its offset
// from that point of the parent.
ui::RectTransform* Place(eng::GameObject* go, eng::Vector2 anchor, eng::Vector2 pos, eng::Vector2 size,
                         eng::Vector2 pivot = {0.5f, 0.5f}) {
  return UIUtil::PlaceRect(go, anchor, anchor, pivot, pos, size);
}

// pos is the centre of the picture. It lets presses through by default; the few pictures that act
// as buttons switch raycastTarget on again after this call.
ui::Image* MakeImage(const char* name, eng::GameObject* parent, eng::Vector2 anchor, eng::Vector2 pos,
                     eng::Vector2 size, eng::SpritePtr sprite, eng::Color colour = eng::Color::white()) {
  auto* go = eng::GameObject::Create(name, parent);
  Place(go, anchor, pos, size);
  auto* img = go->AddComponent<ui::Image>();
  img->sprite = std::move(sprite);
  img->color = colour;
  img->raycastTarget = false;
  return img;
}

// The box is centred on pos whatever the alignment. A left-aligned line at x = 330 with a width of
// 300 therefore starts at 180 and ends at 480.
ui::Text* MakeText(const char* name, eng::GameObject* parent, eng::Vector2 anchor, eng::Vector2 pos, eng::Vector2 size,
                   float fontSize, eng::TextAnchor align) {
  auto* go = eng::GameObject::Create(name, parent);
  Place(go, anchor, pos, size);
  auto* t = go->AddComponent<ui::Text>();
  t->fontSize = fontSize;
  t->alignment = align;
  t->raycastTarget = false;
  return t;
}

// Returns the image it was given, so that it can wrap a MakeImage call. From then on SetFillAmount
// decides how much of the bar is seen.
ui::Image* FilledBar(ui::Image* img) {
  img->type = ui::Image::Type::Filled;
  img->fillMethod = ui::Image::FillMethod::Horizontal;
  img->fillOrigin = 0;
  return img;
}

// Moving toward x by r: v += (x - v) × clamp01(r).
eng::Color MoveToward(eng::Color v, eng::Color x, float r) {
  // The clamp keeps a long frame from overshooting: with dt = 0.2 and a rate of 8 the share would
  // be 1.6, and it is cut to 1, which lands exactly on the target.
  const float k = std::clamp(r, 0.0f, 1.0f);
  return {v.r + (x.r - v.r) * k, v.g + (x.g - v.g) * k, v.b + (x.b - v.b) * k, v.a + (x.a - v.a) * k};
}

// Moves by a fixed amount, where MoveToward covers a share of the remaining gap. It stops at the
// target for any r of zero or more: from 0.9 toward 1 by 0.3 gives 1, not 1.2.
float StepToward(float v, float x, float r) { return v < x ? std::min(x, v + r) : std::max(x, v - r); }

// An item that is not recognizable gets the shared unknown label, so the HUD does not give its
// real name away.
std::string HeldName(const Item* item) {
  if (!item) return Locale::GetOther("unarmed");
  return item->Stats().rec.recognizable() ? item->fullName() : Locale::GetOther("unknownobject");
}

eng::Vector2 SpritePixels(const eng::SpritePtr& s) {
  return s ? eng::Vector2{s->rect.width, s->rect.height} : eng::Vector2{};
}

}  // namespace

void PlayerCamera::BuildHud() {
  // hudCanvas marks the HUD as built. A second pass would duplicate all the objects and lose the
  // pointers to the first set.
  if (hudCanvas) return;
  hudCanvas = eng::GameObject::Create("HudCanvas");
  hudCanvas->SetLayer(eng::LayerMask::NameToLayer("UI"));
  auto* canvas = hudCanvas->AddComponent<ui::Canvas>();
  canvas->SetSortingOrder(240);
  auto* scaler = hudCanvas->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // Matching by height alone keeps the screen 1080 units tall while its width in units follows the
  // aspect ratio. This is why the elements below are anchored to the edge or corner they belong to
  // and not placed by absolute x.
  scaler->matchWidthOrHeight = 1;
  hudCanvas->AddComponent<ui::GraphicRaycaster>();
  // The console's "ui" toggles this canvas: the game's main interface.
  mainCanvas = hudCanvas;
  const auto white = hud_pictures::White();
  // The ordinary readouts, hidden while the health panel is open.
  mainView = eng::GameObject::Create("MainView", hudCanvas);
  // BuildGunMenu hangs the gun panel and the crosshair on this object, so it has to exist before
  // that call.
  mainView->AddComponent<ui::RectTransform>()->Stretch();

  // Wait and slip bars just below the middle of the screen, under the body.
  waitBackImage = MakeImage("WaitBack", mainView, {0.5f, 0.5f}, {0, -150}, {164, 14}, white, {0, 0, 0, 0.6f});
  waitImage = FilledBar(MakeImage("Wait", mainView, {0.5f, 0.5f}, {0, -150}, {160, 10}, white));
  playerLiquidRagdollBar =
      FilledBar(MakeImage("LiquidSlip", mainView, {0.5f, 0.5f}, {0, -170}, {160, 8}, white, {1, 1, 1, 0}));

  // Depth meter down the right edge: the player's mark, the radiation line and the chip.
  depthMeter = eng::GameObject::Create("DepthMeter", mainView);
  Place(depthMeter, {1, 0.5f}, {-40, 0}, {8, 640});
  depthMeter->AddComponent<ui::Image>()->sprite = white;
  depthMeter->GetComponent<ui::Image>()->color = {1, 1, 1, 0.25f};
  depthMeter->GetComponent<ui::Image>()->raycastTarget = false;
  // A mark hangs from the top of the meter, so its y runs from 0 at the top down to minus the
  // meter's height; HandleDepthLine writes it that way. The label is a child of the mark: it moves
  // with it and is found again through GetComponentInChildren.
  auto mark = [&](const char* name, eng::Color c) {
    auto* go = eng::GameObject::Create(name, depthMeter);
    auto* rt = Place(go, {0.5f, 1}, {0, 0}, {28, 4});
    auto* img = go->AddComponent<ui::Image>();
    img->sprite = white;
    img->color = c;
    img->raycastTarget = false;
    auto* t = MakeText("Text", go, {0, 0.5f}, {-90, 0}, {160, 30}, 22, eng::TextAnchor::MiddleRight);
    t->color = c;
    return rt;
  };
  depthLine = mark("DepthLine", {1, 1, 1, 1});
  radDepthLine = mark("RadDepthLine", {0.6f, 1, 0.3f, 1});
  radDepthLine->gameObject()->SetActive(false);
  chipLeft = hud_pictures::ChipLeft();
  chipRight = hud_pictures::ChipRight();
  // Anchored to the foot of the meter, unlike the two marks, so its y counts upward from zero.
  chipIndicatorImage = MakeImage("ChipIndicator", depthMeter, {0.5f, 0}, {-30, 0}, {28, 28}, chipRight);
  chipIndicatorImage->SetEnabled(false);

  // Time speed at the top right.
  timescaleText = MakeText("Timescale", mainView, {1, 1}, {-300, -40}, {80, 40}, 28, eng::TextAnchor::MiddleRight);
  const auto icons = hud_pictures::SpeedIcons();
  // A picture's place in this list is its speed's number, which HandleTimescaleIcons compares with
  // curTimeScale. Leftover entries would shift that match.
  speedImages.clear();
  for (size_t i = 0; i < icons.size(); ++i)
    speedImages.push_back(
        MakeImage("Speed", mainView, {1, 1}, {-230 + 30.0f * float(i), -40}, {24, 24}, icons[i]));

  // Held items at the bottom left, above the health-panel button.
  holdingImage = MakeImage("HoldingImage", mainView, {0, 0}, {kHoldingImageX, kHoldingImageY}, {77, 77}, nullptr);
  holdingImage->preserveAspect = true;
  holdingImage->SetEnabled(false);
  holdingText =
      MakeText("HoldingText", mainView, {0, 0}, {kHandLinesX, kHoldingTextY}, {300, 36}, 26, eng::TextAnchor::MiddleLeft);
  holdingSecondaryText =
      MakeText("HoldingSecondary", mainView, {0, 0}, {kHandLinesX, kHoldingSecondaryY}, {300, 30}, 20,
               eng::TextAnchor::MiddleLeft);
  holdingSecondaryText->color = {0.7f, 0.7f, 0.7f, 1};

  woundButtonNormal = hud_pictures::WoundButtonNormal();
  woundButtonFlash = hud_pictures::WoundButtonFlash();
  woundButtonScreen = hud_pictures::WoundButtonScreen();
  // A child of hudCanvas and not of mainView: it has to stay visible while the health panel hides
  // the ordinary readouts, because its picture then shows that the panel is open.
  woundButton = MakeImage("HealthButton", hudCanvas, {0, 0}, {70, 70}, {72, 72}, woundButtonNormal);
  woundButton->raycastTarget = true;
  woundButton->gameObject()->AddComponent<ui::Button>()->onClick.AddListener([this] { WoundViewButton(); });

  // The hand indicator at the right edge: which hand is active; a press switches it. Its
  // canvas lies over the health panel (which the first-aid course points it out on) and
  // under the minigames.
  {
    // Created without a parent, so hiding hudCanvas does not hide it. That is also why it needs a
    // scaler of its own to share the 1920 x 1080 units, and a raycaster of its own for the
    // indicator to receive presses.
    auto* handCanvas = eng::GameObject::Create("HandIndicatorCanvas");
    handCanvas->SetLayer(eng::LayerMask::NameToLayer("UI"));
    handCanvas->AddComponent<ui::Canvas>()->SetSortingOrder(310);
    auto* handScaler = handCanvas->AddComponent<ui::CanvasScaler>();
    handScaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    handScaler->referenceResolution = {1920, 1080};
    handScaler->matchWidthOrHeight = 1;
    handCanvas->AddComponent<ui::GraphicRaycaster>();
    const auto hands = hud_pictures::HandSwapIcons();
    ui::Image* indicator = MakeImage("HandIndicator", handCanvas, {1, 0}, {-36, 300}, {72, 70}, hands[0]);
    indicator->raycastTarget = true;
    indicator->gameObject()->AddComponent<ui::Button>()->onClick.AddListener([this] { SwitchHands(); });
    auto* hi = indicator->gameObject()->AddComponent<HandIndicator>();
    hi->handSwapSprites = hands;
    hi->handSwapImage = indicator;
  }

  // Stays enabled all the time and is hidden by a transparent colour; HandleSelectedItemOverlay
  // switches it through the colour alone. The bottom left anchor lets it take the pointer's
  // position directly.
  selectedItemOverlay = MakeImage("SelectedItem", hudCanvas, {0, 0}, {0, 0}, {64, 64}, nullptr, {0, 0, 0, 0});
  selectedItemOverlay->preserveAspect = true;

  // The screen sequences' full-screen pictures and the speech copy over the panels.
  if (!lastStandPanel) {
    // Built only when no panel has been set before, so one that is already there is kept.
    lastStandImage = MakeImage("LastStand", hudCanvas, {0.5f, 0.5f}, {0, 0}, {1080, 1080}, white, {0, 0, 0, 1});
    lastStandImage->preserveAspect = true;
    lastStandPanel = lastStandImage->gameObject();
    lastStandPanel->SetActive(false);
  }
  // These are appended without clearing the list first; the check at the top of BuildHud is what
  // keeps the set from being added twice.
  for (const auto& p : hud_pictures::LastStandImages()) lastStandImages.push_back(p);
  // A stretched white sheet to be tinted by its colour. It must not be a raycast target, or it
  // would swallow the presses meant for everything under it.
  auto fullScreen = [&](const char* name) {
    auto* go = eng::GameObject::Create(name, hudCanvas);
    go->AddComponent<ui::RectTransform>()->Stretch();
    auto* img = go->AddComponent<ui::Image>();
    img->sprite = white;
    img->raycastTarget = false;
    return img;
  };
  brainFlash = fullScreen("BrainFlash");
  // This sheet is switched by its image component, while the blinding one below is switched by its
  // whole object. Code that shows either must use the same switch, since enabling a component on
  // an inactive object shows nothing.
  brainFlash->SetEnabled(false);
  blindingImage = fullScreen("Blinding");
  blindingImage->gameObject()->SetActive(false);
  charTalkText = MakeText("CharTalkText", hudCanvas, {0.5f, 1}, {0, -140}, {1200, 60}, 30, eng::TextAnchor::MiddleCenter);
  charTalkText->SetEnabled(false);

  // The alert popup, on its own canvas over the health panel and the minigames.
  alertCanvas = eng::GameObject::Create("AlertCanvas");
  alertCanvas->SetLayer(eng::LayerMask::NameToLayer("UI"));
  alertCanvas->AddComponent<ui::Canvas>()->SetSortingOrder(kAlertCanvasOrder);
  auto* alertScaler = alertCanvas->AddComponent<ui::CanvasScaler>();
  alertScaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  alertScaler->referenceResolution = {1920, 1080};
  alertScaler->matchWidthOrHeight = 1;
  // The popup starts hidden twice over, by zero alpha on the back and the label and by the
  // inactive object. Showing it takes both: activating the object and raising the two alphas.
  alertBack = MakeImage("AlertBack", alertCanvas, {0.5f, 0.5f}, {0, -400}, {600, 72}, hud_pictures::AlertBack(),
                        {1, 1, 1, 0});
  alertBack->type = ui::Image::Type::Sliced;
  // A child of the back, so it moves and disappears with it; its colour is separate and has to be
  // faded separately.
  alertLabel = MakeText("AlertText", alertBack->gameObject(), {0.5f, 0.5f}, {0, 0}, {1700, 72}, 30,
                        eng::TextAnchor::MiddleCenter);
  alertLabel->color = {1, 1, 1, 0};
  alertBack->gameObject()->SetActive(false);

  // The world marker over a crouching body.
  auto* guide = eng::GameObject::Create("CrouchGuide");
  crouchGuide = guide->AddComponent<eng::SpriteRenderer>();
  crouchGuide->sprite = hud_pictures::CrouchGuide();
  crouchGuide->color = {0, 0, 0, 0};
  crouchGuide->sortingOrder = 2000;
}

// --- Frame steps ---------------------------------------------------------------------

void PlayerCamera::HandleWorldUI() {
  if (!body) return;
  const float dt = eng::Time::deltaTime();
  if (crouchGuide && body->limbs[1]) {
    const eng::Vector3 p = body->transform().position();
    // Adds up to the top edge of the body's collider. With the body at y = 10, no visual offset, a
    // height of 2, an edge radius of 0.1 and a collider offset of 0.2, the marker stands at 10 + 1
    // + 0.1 + 0.2 = 11.3. Only x follows the limb.
    float y = p.y + body->visualBodyOffset.y;
    if (body->col) y += body->col->size().y * 0.5f + body->col->edgeRadius() + body->col->offset().y;
    crouchGuide->transform().SetPosition({body->limbs[1]->transform().position().x, y, 0});
    // Shown while the body is on its way down; from 0.97 on the crouch counts as complete and the
    // marker fades out again.
    const bool show = body->crouching && body->crouchAmount < 0.97f;
    crouchGuide->color = MoveToward(crouchGuide->color, show ? eng::Color{1, 1, 1, 0.5f} : eng::Color{0, 0, 0, 0}, dt * 8);
  }
  // Forgets the length of the last cooldown once it has run out, so that the bar below can fall
  // through to the throw.
  if (body->attackCooldown <= 0) lastAttackCool = 0;
  // One bar serves three uses, in this order: drinking, attack cooldown, throw charge. A cooldown
  // of 0.3 left out of 0.6 fills half; a throw held for 0.25 also fills half. The test on
  // lastAttackCool also prevents a division by zero.
  float fill = body->liquidDrinkTime > 0   ? body->liquidDrinkTime * 0.5f
               : lastAttackCool > 0 ? body->attackCooldown / lastAttackCool
                                    : timeHeldThrow * 2;
  if (waitImage) {
    waitImage->SetFillAmount(fill);
    // The longer of the two wins: a fill of 0.3 with a bonus of 0.7 shows 0.7. The back is then
    // switched by the final amount, so it has to come after this line.
    waitImage->SetFillAmount(std::max(waitImage->fillAmount(), bonusActionBarTime));
    if (waitBackImage) waitBackImage->SetEnabled(waitImage->fillAmount() > 0);
  }
  if (playerLiquidRagdollBar) {
    // The bar is wanted only while standing, and then only when it is not full or a slip is under
    // way.
    const float target = body->standing && (body->liquidRagdollBar < 1 || body->liquidSlipTime > 0) ? 1.0f : 0.0f;
    // At 1.5 per second a complete fade takes two thirds of a second.
    const float a = StepToward(playerLiquidRagdollBar->color.a, target, dt * 1.5f);
    // The slip time takes green and blue away: at 0 the bar is white, at 0.5 light red, at 1 pure
    // red.
    playerLiquidRagdollBar->color = {1, 1 - body->liquidSlipTime, 1 - body->liquidSlipTime, a};
    playerLiquidRagdollBar->SetFillAmount(body->liquidRagdollBar);
  }
}

void PlayerCamera::HandleLimbInfectionShows() {
  if (!body) return;
  // Grows the flags to one per limb, with new ones off, so that the index below stays in range.
  if (showInfection.size() < body->limbs.size()) showInfection.resize(body->limbs.size(), false);
  for (size_t i = 0; i < body->limbs.size(); ++i) {
    const Limb* l = body->limbs[i];
    if (!l) continue;
    // The flag latches. An infection has to rise above 25 to set it, but falling back to 10 does
    // not clear it; only the end of the infection does. Between the two the flag keeps its last
    // value, which stops it from flickering around the threshold.
    if (!l->infected) showInfection[i] = false;
    else if (l->infectionAmount > 25) showInfection[i] = true;
  }
}

void PlayerCamera::HandleDepthLine() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !depthLine) return;
  auto* parent = depthMeter ? depthMeter->GetComponent<ui::RectTransform>() : nullptr;
  // Without a meter the height is zero and the lines stay at y = 0.
  const float parentHeight = parent ? parent->size().y : 0;
  // At least 1, because the positions below are divided by it.
  const float worldHeight = float(std::max<uint32_t>(1, w->height));
  auto* text = depthLine->gameObject()->GetComponentInChildren<ui::Text>();
  eng::Vector2 p = depthLine->anchoredPosition();
  // At this biome depth the real position is withheld: the line drifts on smooth noise and the
  // label shows question marks.
  if (w->biomeDepth == 9) {
    const float t = eng::Time::time();
    p.y = -eng::PerlinNoise(t * 0.4f, t * 0.5f) * parentHeight;
    if (text) text->SetText("???");
  } else {
    // Depth as a share of the world's height, scaled to the meter: 300 units down in a world 1000
    // high puts the line at -192 on a meter 640 high.
    p.y = -(w->PlayerLayerDepthUnits() / worldHeight) * parentHeight;
    if (text) text->SetText(w->TotalDepthString());
  }
  depthLine->SetAnchoredPosition(p);
  if (radDepthLine) {
    const bool active = RadiationLine::line && RadiationLine::line->active;
    radDepthLine->gameObject()->SetActive(active);
    if (active) {
      // Read first so that x is kept and only y changes.
      eng::Vector2 r = radDepthLine->anchoredPosition();
      r.y = -(w->RadlineLayerDepthUnits() / worldHeight) * parentHeight;
      radDepthLine->SetAnchoredPosition(r);
      if (auto* t = radDepthLine->gameObject()->GetComponentInChildren<ui::Text>()) t->SetText(w->RadlineTotalDepthString());
    }
  }
  if (chipIndicatorImage) {
    chipIndicatorImage->SetEnabled(chipHeight.has_value() && techScannerHeld);
    // A pulse 1.6 seconds long: alpha is 1 at r = 0.8 and drops to 0.2 at both ends. Unscaled time
    // keeps it going when the game is slowed or paused.
    const float r = std::fmod(eng::Time::unscaledTime(), 1.6f);
    chipIndicatorImage->color = {1, 1, 1, 1 - std::abs(r - 0.8f)};
    if (chipHeight) {
      auto* rt = chipIndicatorImage->GetComponent<ui::RectTransform>();
      // The chip's y is measured from the middle of the world, hence the added half height. In a
      // world 1000 high, y = -500 lands at the foot of a 640 unit meter and y = 0 at 320.
      rt->SetAnchoredPosition({rt->anchoredPosition().x, (chipHeight->y + worldHeight * 0.5f) / worldHeight * parentHeight});
      chipIndicatorImage->sprite = chipHeight->x > 0 ? chipRight : chipLeft;
    }
  }
}

// A dark grey would vanish on the dark walls behind the HUD: the speeds not
// chosen stay legible, dimmer and half see-through.
const eng::Color PlayerCamera::kUnselectedSpeedIcon{0.62f, 0.62f, 0.62f, 0.6f};

std::string PlayerCamera::TimescaleText(float scale) {
  // Slow motion still runs: rounded to a whole number it would read as paused.
  if (scale > 0 && scale < 1) return "x" + eng::FormatNumber(scale, "0.##");
  // Zero and speeds from 1 up arrive here. Halves round to the even number, so 2.5 reads x2, and a
  // stopped game reads x0.
  return "x" + std::to_string(static_cast<long long>(eng::RoundHalfEvenF(scale)));
}

void PlayerCamera::HandleTimescaleIcons() {
  // The text shows the engine's actual time scale, while the icons show the chosen setting, so the
  // two can differ.
  if (timescaleText) timescaleText->SetText(TimescaleText(eng::Time::timeScale()));
  for (size_t i = 0; i < speedImages.size(); ++i)
    if (speedImages[i])
      speedImages[i]->color = int(i) == static_cast<int>(curTimeScale) ? eng::Color::white() : kUnselectedSpeedIcon;
}

void PlayerCamera::HandleCurrentlyHeldIcon() {
  if (!body) return;
  const Item* active = body->GetItem(body->handSlot);
  // Slot 0 pairs with slot 1; any other active slot takes slot 0 as the other hand.
  const Item* other = body->GetItem(body->handSlot == 0 ? 1 : 0);
  // The trade panel covers the bottom left corner: the hand lines would show through it.
  const bool covered = TradeMenuOpen();
  // The on-screen movement controls hold the bottom left corner of a touch screen: the
  // hand lines and picture stand above them there.
  const float lift =
      eng::Input::touchSupported() && ZQTouchModeConfig::Movement() != ZQMovementMode::None ? kTouchHandLift : 0;
  // Writes the position only when the height has changed, as when the touch controls come or go:
  // the first line moves between 185 and 455. Comparing y alone is enough because each element is
  // passed the x it was built with, and the exact comparison works because the same sum was
  // stored.
  auto place = [lift](ui::Graphic* g, float x, float y) {
    if (auto* rt = g ? g->GetComponent<ui::RectTransform>() : nullptr; rt && rt->anchoredPosition().y != y + lift)
      rt->SetAnchoredPosition({x, y + lift});
  };
  place(holdingText, kHandLinesX, kHoldingTextY);
  place(holdingSecondaryText, kHandLinesX, kHoldingSecondaryY);
  place(holdingImage, kHoldingImageX, kHoldingImageY);
  if (holdingText) {
    holdingText->SetText(HeldName(active));
    holdingText->SetEnabled(!covered);
  }
  if (holdingSecondaryText) {
    holdingSecondaryText->SetText(HeldName(other));
    holdingSecondaryText->SetEnabled(!covered);
  }
  if (!holdingImage) return;
  const eng::SpriteRenderer* sr = active ? active->sprite() : nullptr;
  // While the trade panel is open only the visibility changes; the sprite and size below are still
  // kept up to date, so the picture is right as soon as the panel closes.
  holdingImage->SetEnabled(sr && sr->sprite && !covered);
  if (sr && sr->sprite) {
    holdingImage->sprite = sr->sprite;
    holdingImage->GetComponent<ui::RectTransform>()->SetSizeDelta(ImageSizeDelta(SpritePixels(sr->sprite), 3, 77));
  }
}

void PlayerCamera::HandleRadiationOverlay() {
  const float udt = eng::Time::unscaledDeltaTime();
  // The intensity fades only after more than 0.1 seconds without an update, quickly above 1 and
  // slowly below. From 2 it takes about half a second to reach 1 and two more seconds to reach 0.
  // The timer is only counted up here, so whatever adds radiation has to reset it.
  if (timeSinceRadUpdate > 0.1f) irradiateIntensity -= udt * (irradiateIntensity > 1 ? 2.0f : 0.5f);
  timeSinceRadUpdate += udt;
}

bool PlayerCamera::WoundButtonFlashOn(float t) {
  const float m = std::fmod(t, 0.6f);
  return m > 0.15f && m < 0.45f;
}

void PlayerCamera::HandleHealthPanelButtonSprite() {
  if (!woundButton) return;
  // An open panel comes before the flash, so the button stops blinking once the player is looking.
  // An unchipped player gets no flash at all.
  if (HealthPanelOpen()) woundButton->sprite = woundButtonScreen;
  else if (body && body->shouldCheckHealthPanel() && !WorldGeneration::unchipped() &&
           WoundButtonFlashOn(eng::Time::unscaledTime()))
    woundButton->sprite = woundButtonFlash;
  else woundButton->sprite = woundButtonNormal;
}

void PlayerCamera::HandleSelectedItemOverlay() {
  if (!selectedItemOverlay) return;
  const Item* item = body ? body->GetItem(body->handSlot) : nullptr;
  const eng::SpriteRenderer* sr = item ? item->sprite() : nullptr;
  // An active tooltip hides the picture, as both would sit beside the pointer.
  const bool tooltip = GlobalDark::main && GlobalDark::main->tooltipActive;
  if (item && item->Stats().usableWithLMB && !tooltip && sr && sr->sprite) {
    selectedItemOverlay->sprite = sr->sprite;
    auto* rt = selectedItemOverlay->GetComponent<ui::RectTransform>();
    rt->SetSizeDelta(ImageSizeDelta(SpritePixels(sr->sprite), 2, 64));
    const eng::Vector3 m = ZQInput::mousePosition();
    const float scale = uiScale > 0 ? uiScale : 1;
    // The pointer's pixels become interface units before the offset is added, so the gap looks the
    // same at every scale. At a scale of 2, a pointer at (800, 600) gives (400, 300), and the
    // picture's centre goes to (432, 268), right of it and below.
    rt->SetAnchoredPosition(eng::Vector2{m.x, m.y} / scale + eng::Vector2{32, -32});
    selectedItemOverlay->color = eng::Color::white();
  } else {
    // Only the colour is cleared; the old sprite stays set but unseen until the next item replaces
    // it.
    selectedItemOverlay->color = {0, 0, 0, 0};
  }
}

void PlayerCamera::SetUnchippedUI(bool unchipped) {
  // The state is read from WorldGeneration, so it has to be set there before this is called.
  if (depthMeter) depthMeter->SetActive(!WorldGeneration::unchipped());
  (void)unchipped;  // the health panel's chip-only objects follow the panel
}
