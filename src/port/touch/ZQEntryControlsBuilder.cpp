/*
 * Creates the object trees of the touch controls and of the pause view, adds their components and
 * wires the pointers those components work with. Most positions go through ZQEntryLayout::Place in
 * design units, while the stick's inner parts and the pause buttons set canvas units themselves.
 * Shell gives a control its rect, art and press feedback, and the caller then adds the behaviour
 * on top. No built object is stored here: BuildGameplay and BuildPause return what they made, and
 * FitToScreen finds its key again by name.
 */
#include "port/touch/ZQEntryControlsBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "port/touch/ZQEntryArt.h"
#include "port/touch/ZQEntryJoystick.h"
#include "port/touch/ZQEntryKeyButton.h"
#include "port/touch/ZQEntryLayout.h"
#include "port/touch/ZQEntryPauseView.h"
#include "port/touch/ZQEntryPressVisual.h"
#include "port/touch/ZQPointerTouchShield.h"
#include "port/touch/ZQThrowTouchButton.h"

using eng::KeyCode;
using eng::ToInt;

// The sign of a coordinate also picks the edge it hangs from. Jump at (170, -100) is tied to the
// bottom right corner, with its centre (170 - 240) * 4 = -280 and (-100 + 135) * 4 = 140 canvas
// units from it. The key code is a fallback, used when the action has no bind.
const std::vector<ZQEntryControlsBuilder::Spec> ZQEntryControlsBuilder::Gameplay = {
    {"Hand", "hand", "switchhands", ToInt(KeyCode::Q), -80, -25, {38.4f, 38.4f}, 0.5f},
    {"Ragdoll", "ragdoll", "ragdoll", ToInt(KeyCode::X), 160, -50, {38.4f, 38.4f}, 0.5f},
    {"Inventory", "inventory", "toggleinventory", ToInt(KeyCode::Tab), 205, -50, {38.4f, 38.4f}, 0.5f},
    {"Health", "health", "woundview", ToInt(KeyCode::R), 205, -10, {38.4f, 38.4f}, 0.5f},
    {"Craft", "craft", "craft", ToInt(KeyCode::C), 205, 30, {38.4f, 38.4f}, 0.5f},
    {"Bark", "bark", "bark", ToInt(KeyCode::B), 205, 70, {38.4f, 38.4f}, 0.5f},
    {"Console", "console", "console", ToInt(KeyCode::BackQuote), 160, 110, {38.4f, 38.4f}, 0.5f},
    {"Jump", "jump", "jump", ToInt(KeyCode::Space), 170, -100, {115.2f, 49}, 0.75f},
};

// Anchors on the parent's corners with zero offsets make the rect follow the parent's size.
void ZQEntryControlsBuilder::Stretch(eng::ui::RectTransform* rect) {
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
}

// The art goes on before the press visual, whose Awake looks for a Graphic on the same object.
// Position and size are in design units; pressed is the scale held under a finger.
eng::GameObject* ZQEntryControlsBuilder::Shell(const std::string& name, eng::GameObject* parent, const std::string& art,
                                               float x, float y, eng::Vector2 sizeUnits, float pressed) {
  auto* go = eng::GameObject::Create(name, parent);
  ZQEntryLayout::Place(go->AddComponent<eng::ui::RectTransform>(), x, y, sizeUnits);
  ZQEntryLayout::AddArt(go, art);
  go->AddComponent<ZQEntryPressVisual>()->pressedScale = pressed;
  return go;
}

void ZQEntryControlsBuilder::BuildJoystick(eng::GameObject* parent) {
  auto* zoneGo = eng::GameObject::Create("Joystick Zone", parent);
  auto* zone = zoneGo->AddComponent<eng::ui::RectTransform>();
  // The centre lies 300 canvas units from the left and bottom edges and the zone is 691.2 wide, so
  // it reaches 45.6 units past the left edge and takes in the screen's corner.
  ZQEntryLayout::Place(zone, -165, -60, {172.8f, 173.6f});
  auto* zoneImg = zoneGo->AddComponent<eng::ui::Image>();
  // Too faint to see, yet still an image that catches presses over the whole zone.
  zoneImg->color = {0, 0, 0, 0.001f};
  zoneImg->raycastTarget = true;

  auto* baseGo = eng::GameObject::Create("Stick Base", zoneGo);
  auto* base = baseGo->AddComponent<eng::ui::RectTransform>();
  // With anchors and pivot centred, the base's anchored position is its offset from the zone's
  // centre, which is how the joystick moves it to a touch.
  base->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  base->SetPivot({0.5f, 0.5f});
  base->SetSizeDelta({108 * 4 * 0.7f, 108 * 4 * 0.7f});
  base->SetAnchoredPosition({0, 0});
  // The outline is a lighter disc drawn behind, three units larger and offset by (3, -3).
  auto* baseOutlineGo = eng::GameObject::Create("Outline", baseGo);
  baseOutlineGo->AddComponent<eng::ui::RectTransform>()->Stretch({1, -4}, {4, -1});
  auto* baseOutline = baseOutlineGo->AddComponent<eng::ui::Image>();
  baseOutline->sprite = ZQEntryArt::Circle();
  baseOutline->color = {1, 1, 1, 0.38f};
  baseOutline->raycastTarget = false;
  auto* baseFillGo = eng::GameObject::Create("Fill", baseGo);
  baseFillGo->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* baseImg = baseFillGo->AddComponent<eng::ui::Image>();
  baseImg->sprite = ZQEntryArt::Circle();
  baseImg->color = ZQEntryJoystick::IdleBase;
  // The discs let touches through, so a press on them still reaches the zone object that carries
  // the joystick.
  baseImg->raycastTarget = false;

  auto* knobGo = eng::GameObject::Create("Stick Knob", baseGo);
  auto* knob = knobGo->AddComponent<eng::ui::RectTransform>();
  knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  knob->SetPivot({0.5f, 0.5f});
  knob->SetSizeDelta({108 * 4 * 0.26f, 108 * 4 * 0.26f});
  auto* knobOutlineGo = eng::GameObject::Create("Outline", knobGo);
  knobOutlineGo->AddComponent<eng::ui::RectTransform>()->Stretch({-2, -2}, {2, 2});
  auto* knobOutline = knobOutlineGo->AddComponent<eng::ui::Image>();
  knobOutline->sprite = ZQEntryArt::Circle();
  knobOutline->color = {0.68f, 0.96f, 1, 1};
  knobOutline->raycastTarget = false;
  auto* knobFillGo = eng::GameObject::Create("Fill", knobGo);
  knobFillGo->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* knobImg = knobFillGo->AddComponent<eng::ui::Image>();
  knobImg->sprite = ZQEntryArt::Circle();
  knobImg->color = {0.18f, 0.82f, 1, 0.88f};
  knobImg->raycastTarget = false;

  auto* stick = zoneGo->AddComponent<ZQEntryJoystick>();
  stick->stickBase = base;
  stick->knob = knob;
  stick->baseImage = baseImg;
  stick->knobImage = knobImg;
  // 302.4 * 0.36 gives about 108.9 canvas units of knob travel for full deflection.
  stick->radius = base->sizeDelta().x * 0.36f;
  stick->zone = zone;
  // Awake takes the home position only if stickBase is already assigned, so it is also set here,
  // after the wiring.
  stick->home = base->anchoredPosition();
}

eng::GameObject* ZQEntryControlsBuilder::BuildGameplay(eng::GameObject* parent, eng::ui::RectTransform* guideParent) {
  auto* root = eng::GameObject::Create("Entry Gameplay Controls", parent);
  Stretch(root->AddComponent<eng::ui::RectTransform>());
  BuildJoystick(root);
  // FitToScreen looks this object up by the name "Throw", so the two strings must stay the same.
  auto* throwGo = Shell("Throw", root, "throw", kThrowX, kThrowY, kThrowSize, 0.5f);
  throwGo->AddComponent<ZQThrowTouchButton>()->guideParent = guideParent;
  for (const Spec& s : Gameplay) {
    auto* go = Shell(s.name, root, s.art, s.x, s.y, s.size, s.pressed);
    auto* key = go->AddComponent<ZQEntryKeyButton>();
    key->action = s.action;
    key->fallback = s.key;
  }
  // Three units above the corner: its lower edge then ends above the bark key's top.
  auto* pause = Shell("Pause", root, "pause", 241, 138, {96, 96}, 0.8f);
  // Lets the button play its burst when it is enabled soon after the pause view has closed.
  pause->GetComponent<ZQEntryPressVisual>()->pauseCloseBurst = true;
  auto* key = pause->AddComponent<ZQEntryKeyButton>();
  key->action = "pause";
  key->fallback = ToInt(KeyCode::Escape);
  return root;
}

// Safe to repeat, because the position is set outright and not shifted from the last one. A null
// root is ignored.
void ZQEntryControlsBuilder::FitToScreen(eng::GameObject* gameplay, float aspect) {
  if (!gameplay) return;
  for (const auto& child : gameplay->children()) {
    if (child->name() != "Throw") continue;
    // Narrower than 3:2 the left-anchored key comes near the centre, where the body's
    // speech stands over its head: a long line would reach under its top.
    const float y = aspect < 1.5f ? kThrowY - 5 : kThrowY;
    // Both heights, 20 and 15, are above 0, so the key stays tied to the top edge. A value of 0 or
    // less would make Place hang it from the bottom.
    if (auto* rt = child->GetComponent<eng::ui::RectTransform>()) ZQEntryLayout::Place(rt, kThrowX, y, kThrowSize);
  }
}

eng::GameObject* ZQEntryControlsBuilder::PauseButton(eng::GameObject* parent, const std::string& name,
                                                     const std::string& art, float x, float y, void (*click)()) {
  auto* go = eng::GameObject::Create(name, parent);
  auto* rt = go->AddComponent<eng::ui::RectTransform>();
  // Anchored to the top right whatever the signs, unlike Place, which would hang Quit's y of -45
  // from the bottom. Quit's centre is thus (165 - 240) * 4 = -300 and (-45 - 135) * 4 = -720 from
  // the container's corner, and the three buttons keep together.
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({(x - 240) * 4, (y - 135) * 4});
  rt->SetSizeDelta({67.2f * 4, 67.2f * 4});
  ZQEntryLayout::AddArt(go, art);
  go->AddComponent<ZQEntryPressVisual>()->pressedScale = 5.0f / 7.0f;
  auto* button = go->AddComponent<eng::ui::Button>();
  // The press visual already drives scale and alpha, so the button adds no transition of its own.
  button->transition = eng::ui::Selectable::Transition::None;
  button->onClick.AddListener(click);
  return go;
}

ZQEntryPauseView* ZQEntryControlsBuilder::BuildPause(eng::GameObject* parent) {
  auto* root = eng::GameObject::Create("Entry Pause", parent);
  Stretch(root->AddComponent<eng::ui::RectTransform>());
  root->AddComponent<eng::ui::CanvasGroup>();

  auto* blurGo = eng::GameObject::Create("Blur", root);
  Stretch(blurGo->AddComponent<eng::ui::RectTransform>());
  auto* blur = blurGo->AddComponent<eng::ui::Image>();
  blur->raycastTarget = false;
  // There is no picture to show until a capture has been blurred; the view enables the image then.
  blur->SetEnabled(false);

  auto* shieldGo = eng::GameObject::Create("Shield", root);
  Stretch(shieldGo->AddComponent<eng::ui::RectTransform>());
  auto* shield = shieldGo->AddComponent<eng::ui::Image>();
  shield->color = {0, 0, 0.02f, 0.26f};
  shield->raycastTarget = true;
  // Fingers pressing the shield are captured, so gameplay sees none of them.
  shieldGo->AddComponent<ZQPointerTouchShield>();

  auto* windowGo = eng::GameObject::Create("Window", root);
  auto* window = windowGo->AddComponent<eng::ui::RectTransform>();
  // The 80 units match the view's kStartSize, from which Update grows the window.
  ZQEntryLayout::Place(window, 241, 135, {80, 80});
  ZQEntryLayout::AddArt(windowGo, "pause_window");

  auto* quoteGo = eng::GameObject::Create("Pause Quote", root);
  ZQEntryLayout::Place(quoteGo->AddComponent<eng::ui::RectTransform>(), 122.4f, 106.5f, {223.45345f, 44.84736f});
  auto* quote = quoteGo->AddComponent<eng::ui::Text>();
  quote->fontSize = 78.336f;
  quote->enableAutoSizing = true;
  quote->fontSizeMin = 24;
  quote->fontSizeMax = 78.336f;
  quote->color = eng::Color::white();
  quote->alignment = eng::TextAnchor::MiddleLeft;
  quote->enableWordWrapping = true;
  quote->raycastTarget = false;

  auto* buttonsGo = eng::GameObject::Create("Buttons", root);
  auto* buttons = buttonsGo->AddComponent<eng::ui::RectTransform>();
  buttons->SetAnchors({1, 1}, {1, 1});
  // The pivot in the corner keeps the buttons attached there while the view scales the container
  // from 0.6 to 1.
  buttons->SetPivot({1, 1});
  buttons->SetAnchoredPosition({0, 0});
  buttons->SetSizeDelta({960, 1080});
  PauseButton(buttonsGo, "Resume", "pause_resume", 85, 30, &ZQEntryPauseView::Resume);
  PauseButton(buttonsGo, "Settings", "pause_settings", 165, 30, &ZQEntryPauseView::OpenSettings);
  auto* quit = PauseButton(buttonsGo, "Quit", "pause_quit", 165, -45, &ZQEntryPauseView::QuitOrSelfDestruct);

  // Added after the CanvasGroup, which its Awake picks up and uses to hide the view at once.
  auto* view = root->AddComponent<ZQEntryPauseView>();
  view->window = window;
  view->quote = quote;
  view->buttons = buttons;
  view->quitImage = quit->GetComponent<eng::ui::Image>();
  view->blur = blur;
  return view;
}
