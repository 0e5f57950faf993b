/*
 * Runs the dialog that pours a chosen share of one container into another. Open instantiates the
 * template, which Build assembles, and then hands over the two containers; they must be set before
 * the first Update, or the dialog closes itself. Update turns the mouse's angle around the dial
 * into a fraction, and that fraction into millilitres. The OK button calls Finish, which passes
 * the last computed millilitres to the player's body and closes. The static instance refers to the
 * most recently awakened dialog until it closes.
 */
#include "substances/LiquidTransfer.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/KeyBinds.h"
#include "core/UIUtil.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCamera.h"
#include "substances/WaterContainerItem.h"

LiquidTransfer* LiquidTransfer::instance = nullptr;

namespace {

namespace ui = eng::ui;
using eng::GameObject;
using eng::Vector2;

constexpr float kPi = 3.14159265358979f;

// Our dial: the upper half of a ring, white so that the source's colour tints it.
eng::SpritePtr HalfRing() {
  // Built on first use and then shared by the track and the bar; each tints it through its own
  // image colour.
  static eng::SpritePtr s = [] {
    constexpr int w = 64, h = 32;
    auto tex = eng::Texture::Create(w, h);
    tex->name = "liquidTransferDial";
    tex->filterMode = eng::FilterMode::Point;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Distances are measured from the middle of the bottom edge, half a pixel below the lowest
        // row's centre. In that row x = 11 lies about 20.5 away and is drawn, while x = 12 at
        // about 19.5 falls in the hole.
        const float dx = float(x) - 31.5f, dy = float(y) + 0.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d <= 31.5f && d >= 20) tex->SetPixel(x, y, {1, 1, 1, 1});
      }
    auto sp = eng::Sprite::Create(tex, {0, 0, float(w), float(h)}, {0.5f, 0}, 16);
    sp->name = "liquidTransferDial";
    return sp;
  }();
  return s;
}

// A single white pixel, stretched by the rectangle and coloured by the image that uses it.
eng::SpritePtr Solid(const char* name) {
  auto tex = eng::Texture::Create(1, 1, {1, 1, 1, 1});
  tex->name = name;
  return eng::Sprite::FromTexture(tex, 1);
}

// The anchors sit at the parent's centre, so pos is an offset from there, and pivot chooses which
// point of the rectangle lands on it.
ui::RectTransform* Place(GameObject* go, Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  return UIUtil::PlaceRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pivot, pos, size);
}

GameObject* Build(const eng::TemplateContext& ctx) {
  GameObject* root = GameObject::Create("LiquidTransfer", ctx.parent);
  if (!ctx.parent) {
    // Opened without the controller's canvas: the dialog brings its own.
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(300);
    auto* scaler = root->AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1;
    root->AddComponent<ui::GraphicRaycaster>();
  }
  GameObject* dialog = GameObject::Create("Dialog", root);
  Place(dialog, {0, 0}, {420, 300});
  auto* back = dialog->AddComponent<ui::Image>();
  back->sprite = Solid("liquidTransferBack");
  back->color = {0.08f, 0.08f, 0.1f, 0.85f};

  GameObject* track = GameObject::Create("Track", dialog);
  Place(track, {0, -40}, {320, 160}, {0.5f, 0});
  auto* trackImg = track->AddComponent<ui::Image>();
  trackImg->sprite = HalfRing();
  trackImg->color = {1, 1, 1, 0.15f};
  // Decorations ignore the pointer so that they cannot take clicks meant for the button; this
  // matters most for the OK label, which covers it completely.
  trackImg->raycastTarget = false;

  GameObject* bar = GameObject::Create("AmountBar", dialog);
  Place(bar, {0, -40}, {320, 160}, {0.5f, 0});
  auto* barImg = bar->AddComponent<ui::Image>();
  barImg->sprite = HalfRing();
  barImg->type = ui::Image::Type::Filled;
  // A half-circle fill running clockwise from the left end, the same direction in which
  // NormalToValue grows. Changing one without the other would separate the bar from the mouse.
  barImg->fillMethod = ui::Image::FillMethod::Radial180;
  barImg->fillOrigin = 0;
  barImg->fillClockwise = true;
  barImg->raycastTarget = false;

  GameObject* tick = GameObject::Create("AmountTick", dialog);
  // The pivot is the tick's left end, placed on the dial's centre, so rotating it swings the tick
  // like a clock hand.
  Place(tick, {0, -40}, {150, 6}, {0, 0.5f});
  auto* tickImg = tick->AddComponent<ui::Image>();
  tickImg->sprite = Solid("liquidTransferTick");
  tickImg->raycastTarget = false;

  GameObject* label = GameObject::Create("AmountText", dialog);
  Place(label, {0, 0}, {200, 40});
  auto* text = label->AddComponent<ui::Text>();
  text->fontSize = 30;
  text->alignment = eng::TextAnchor::MiddleCenter;
  text->raycastTarget = false;

  GameObject* confirm = GameObject::Create("Confirm", dialog);
  Place(confirm, {0, -100}, {160, 50});
  auto* cImg = confirm->AddComponent<ui::Image>();
  cImg->sprite = Solid("liquidTransferButton");
  cImg->color = {0.25f, 0.45f, 0.3f, 1};
  auto* button = confirm->AddComponent<ui::Button>();
  GameObject* ok = GameObject::Create("Label", confirm);
  Place(ok, {0, 0}, {160, 50});
  auto* okText = ok->AddComponent<ui::Text>();
  okText->SetText("OK");
  okText->fontSize = 28;
  okText->alignment = eng::TextAnchor::MiddleCenter;
  okText->raycastTarget = false;

  auto* lt = root->AddComponent<LiquidTransfer>();
  lt->amountBar = barImg;
  lt->amountTick = tick->GetComponent<ui::RectTransform>();
  lt->amountText = text;
  // The handle turns a click that arrives after the dialog is gone into nothing.
  button->onClick.AddListener([h = eng::Handle<LiquidTransfer>(lt)] {
    if (h) h->Finish();
  });
  return root;
}

}  // namespace

// Maps a direction from the dial's centre to 0 at the left, 0.5 straight up and 1 at the right;
// (1, 1) is a quarter turn from the right and gives 0.75. Points below the base line are flattened
// onto it, so they give 0 or 1 by their side.
float LiquidTransfer::NormalToValue(float x, float y) {
  y = std::max(y, 0.0f);
  const float len = std::sqrt(x * x + y * y);
  // Avoids dividing by zero at the centre, and also straight below it, where the flattened vector
  // has no length.
  if (len == 0) return 0;
  return 1 - std::atan2(y / len, x / len) / kPi;
}

void LiquidTransfer::RegisterTemplate() {
  if (!eng::Templates::Exists(kTemplate)) eng::Templates::Register(kTemplate, Build);
}

// The destination comes first, then the source. Returns null if the template gives no dialog, so
// callers must check. Registration is repeated harmlessly on each call.
LiquidTransfer* LiquidTransfer::Open(WaterContainerItem* to, WaterContainerItem* from, eng::GameObject* parent) {
  RegisterTemplate();
  GameObject* go = eng::Templates::Instantiate(kTemplate, {}, 0, parent);
  auto* lt = go ? go->GetComponent<LiquidTransfer>() : nullptr;
  if (!lt) return nullptr;
  lt->transferTo = to;
  lt->transferFrom = from;
  return lt;
}

void LiquidTransfer::Awake() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("LiquidTransfer", [] { LiquidTransfer::instance = nullptr; });
  }
  // The dial starts full: confirming without touching it pours as much as fits.
  amount = 1;
  instance = this;
}

void LiquidTransfer::OnDestroy() {
  // A newer dialog may have taken over instance, and its pointer must survive the end of this one.
  if (instance == this) instance = nullptr;
}

void LiquidTransfer::Close() {
  // Cleared right away, so instance stops naming this dialog without waiting for OnDestroy.
  if (instance == this) instance = nullptr;
  eng::Engine::Destroy(gameObject());
}

void LiquidTransfer::Update() {
  // Either key cancels without pouring, and is checked before the containers or the dial are read.
  if (ZQInput::GetKeyDown(KeyBinds::GetBind("iteminteract")) || ZQInput::GetKeyDown(KeyBinds::GetBind("pause"))) {
    Close();
    return;
  }
  WaterContainerItem* from = transferFrom.get();
  WaterContainerItem* to = transferTo.get();
  if (!from || !to) {
    Close();  // a container went away under the dialog
    return;
  }
  if (ZQInput::GetKey(KeyBinds::GetBind("attack")) && amountBar) {
    eng::Vector3 c[4];
    amountBar->rectTransform()->GetWorldCorners(c);
    // Corners 0 and 3 are the two bottom ones, so their midpoint is the centre of the half ring.
    const Vector2 centre{(c[0].x + c[3].x) * 0.5f, (c[0].y + c[3].y) * 0.5f};
    const eng::Vector3 m = ZQInput::mousePosition();
    const Vector2 d{m.x - centre.x, m.y - centre.y};
    // Close to the centre a tiny movement swings the angle widely, so the previous amount is kept
    // there. The radius grows with the interface scale.
    if (d.magnitude() > kDeadZone * PlayerCamera::uiScale) amount = NormalToValue(d.x, d.y);
  }
  if (amountBar) {
    amountBar->SetFillAmount(amount);
    amountBar->color = from->AverageColor();
  }
  // Turns the fraction into degrees: 0 points left at 180, 0.5 up at 90 and 1 right at 0.
  if (amountTick) amountTick->transform().SetLocalRotation(amount < 0 ? 180 : 180 - std::min(amount, 1.0f) * 180);
  // Recomputed each frame, since either container may change while the dialog is open. With 300 ml
  // in the source and room for 200, half the dial is 100 ml, so the source cannot be overdrawn nor
  // the target overfilled.
  ml = amount * std::min(from->CurrentTotal(), to->SpaceLeft());
  // Only the label is rounded; Finish pours the exact ml.
  if (amountText) amountText->SetText(">" + std::to_string(static_cast<long long>(eng::RoundHalfEvenF(ml))) + "mL");
}

// Uses ml from the last Update and fetches the containers again, as one may have vanished since.
// If a container or the player's body is absent nothing is poured, but the dialog still closes.
void LiquidTransfer::Finish() {
  WaterContainerItem* from = transferFrom.get();
  WaterContainerItem* to = transferTo.get();
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (body && from && to) body->CombineLiquids(to, from, ml);
  Close();
}
