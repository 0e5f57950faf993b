/*
 * Hosts one minigame at a time in a sliding window: it owns the minigame, moves a simulated hand
 * and reports grabs. Each frame Update handles the exit keys, runs fixed hand steps
 * (HandPhysicsStep, then the minigame's PhysicsUpdate), refreshes the click flags in UpdateGrab
 * and passes the minigame the interface hits under the hand, not under the pointer. A minigame can
 * end itself inside its own calls, so the host compares currentMinigame with its saved pointer
 * afterwards, and EndMinigame parks the object in retired_ until the next Update.
 */
#include "minigames/MinigameBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/UIUtil.h"
#include "core/Utils.h"
#include "core/ZQInput.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/noise/Noise.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "minigames/MinigamePictures.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/touch/ZQMobileMinigameInput.h"
#include "world/WorldGeneration.h"

// HandPhysicsStep has a step of 1/60 s written into it, so changing this value changes how many
// steps run per second and with that the speed of the hand.
float MinigameBase::PHYSICS_UPDATE_RATE = 60;
MinigameBase* MinigameBase::main = nullptr;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("MinigameBase", [] { MinigameBase::main = nullptr; });
  return true;
}();

// The interface's one-shot sounds: non-positional, unvaried, outside the world's mixer.
void UiSound(const char* name) { Sound::Play(name, {0, 0}, true, false, nullptr, 1, 1, false, true); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
bool Finite(eng::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

eng::ui::Text* Label(eng::GameObject* parent, const char* name, eng::Vector2 pos, eng::Vector2 size, float fontSize) {
  auto* go = eng::GameObject::Create(name, parent);
  UIUtil::PlaceRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto* t = go->AddComponent<eng::ui::Text>();
  t->fontSize = fontSize;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

}  // namespace

MinigameBase& Minigame::game() { return *MinigameBase::main; }

MinigameBase* MinigameBase::CreateHost() {
  using namespace eng;
  using namespace eng::ui;
  RegisterScreens();
  GameObject* root = GameObject::Create("Minigame Canvas");
  auto* c = root->AddComponent<Canvas>();
  c->SetSortingOrder(400);
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;
  root->AddComponent<GraphicRaycaster>();

  GameObject* window = GameObject::Create("Minigame Window", root);
  auto* windowRt = UIUtil::PlaceRect(window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kHiddenY}, {1100, 1100});
  auto* frame = window->AddComponent<Image>();
  frame->sprite = minigame_pictures::WindowFrame();
  frame->type = Image::Type::Sliced;
  // The window takes the pointer: the panels under it neither hover nor select.
  frame->raycastTarget = true;

  auto* guide = Label(window, "Guide", {0, 505}, {1000, 60}, 30);
  // The device's name on one line beside its picture, smaller where it is long.
  auto* name = Label(window, "ItemName", {-300, -505}, {360, 50}, 26);
  name->enableWordWrapping = false;
  name->enableAutoSizing = true;
  name->fontSizeMin = 14;
  name->fontSizeMax = 26;
  GameObject* imageGo = GameObject::Create("ItemImage", window);
  UIUtil::PlaceRect(imageGo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-500, -505}, {40, 40});
  auto* itemImage = imageGo->AddComponent<Image>();
  itemImage->preserveAspect = true;
  itemImage->raycastTarget = false;
  auto* tip = Label(window, "ExitTip", {330, -505}, {420, 50}, 22);
  tip->color = {1, 1, 1, 0.7f};

  GameObject* handGo = GameObject::Create("Hand", window);
  auto* handRt = UIUtil::PlaceRect(handGo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {112, 112});
  auto* handImage = handGo->AddComponent<Image>();
  // Update casts from the hand's own position, so the hand picture must not be a target or it
  // would be the hit itself.
  handImage->raycastTarget = false;

  auto* host = root->AddComponent<MinigameBase>();
  host->canvas = c;
  host->minigameScreen = windowRt;
  host->handTransform = handRt;
  host->handSprite = handImage;
  host->guideText = guide;
  host->itemText = name;
  host->itemImage = itemImage;
  host->exitTip = tip->gameObject();
  tip->SetText(Locale::GetOther("minigameexittip"));
  host->handSprites = minigame_pictures::Hands(true);
  host->handSpritesFurless = minigame_pictures::Hands(false);
  UIUtil::PutOnUiLayer(root);  // the pointer over the window is over the interface
  return host;
}

// The first host stays; a later one destroys its own object and leaves main alone.
void MinigameBase::Awake() {
  if (main && main != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  main = this;
}

void MinigameBase::Start() {
  main = this;
  if (Body* b = body(); b && !b->hasFur) handSprites = handSpritesFurless;
  if (handTransform && !handSprite) handSprite = handTransform->gameObject()->GetComponent<eng::ui::Image>();
}

void MinigameBase::OnDestroy() {
  // A duplicate that Awake turned away must not clear the pointer to the host in use.
  if (main == this) main = nullptr;
}

Body* MinigameBase::body() const { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

// The lower bound keeps the division in ScreenToWindow finite.
float MinigameBase::UiScale() const { return std::max(canvas ? canvas->scaleFactor() : 1.0f, 0.001f); }

// Gives units from the window's position: with the window at (960, 540) and a scale of 2, screen
// point (1160, 540) becomes (100, 0). WindowToScreen is the inverse.
eng::Vector2 MinigameBase::ScreenToWindow(eng::Vector2 screen) const {
  eng::Vector3 w = minigameScreen ? minigameScreen->transform().position() : eng::Vector3{};
  return (screen - eng::Vector2{w.x, w.y}) * (1.0f / UiScale());
}

eng::Vector2 MinigameBase::WindowToScreen(eng::Vector2 window) const {
  eng::Vector3 w = minigameScreen ? minigameScreen->transform().position() : eng::Vector3{};
  return eng::Vector2{w.x, w.y} + window * UiScale();
}

// A position that is not finite would spread through the later steps, so the hand restarts at rest
// from the centre. At an edge only the velocity of the axis that hit is cleared, so the hand can
// still slide along it.
void MinigameBase::Constrain() {
  if (!Finite(handPos)) {
    handPos = {};
    handVelocity = {};
    return;
  }
  auto clampAxis = [](float& p, float& v) {
    float c = std::clamp(p, -windowHalfSize, windowHalfSize);
    if (c != p) v = 0;
    p = c;
  };
  clampAxis(handPos.x, handVelocity.x);
  clampAxis(handPos.y, handVelocity.y);
}

eng::Vector2 MinigameBase::GetMousePos() const {
  // A touch steers the hand directly: the oldest keypad tap in the keypad
  // minigame, else the direct minigame touch, else the pointer.
  eng::Vector3 m = ZQInput::mousePosition();
  eng::Vector2 pointer{m.x, m.y}, tap;
  if (currentMinigame && currentMinigame->IsKeypad() && ZQMobileMinigameInput::TryPeekKeypadTap(tap)) pointer = tap;
  else if (ZQMobileMinigameInput::DirectActive) pointer = ZQMobileMinigameInput::ScreenPosition;
  eng::Vector2 target = ScreenToWindow(pointer);
  if (Body* b = body()) {
    float t = eng::Time::time();
    float nx = eng::PerlinNoise(2.9f * t, 2.7f * t);
    float ny = eng::PerlinNoise(2.86f * t, 2.2f * t);
    // Shakes the target, not the hand, so the hand follows with its usual lag. Pain 50, force 1
    // and a RESFrom10 of 5 give 35, which moves the target by up to 17.5 either way for noise of 0
    // to 1; from 17 on there is no shake.
    float amount = handShakeForce * b->averagePain * Clamp01(1 - 0.06f * b->skills.RESFrom10());
    target.x += amount * (nx - 0.5f);
    target.y += amount * (ny - 0.5f);
  }
  if (!Finite(target)) return {};
  target.x = std::clamp(target.x, -windowHalfSize, windowHalfSize);
  target.y = std::clamp(target.y, -windowHalfSize, windowHalfSize);
  return target;
}

void MinigameBase::HandPhysicsStep() {
  Constrain();
  // A touch that holds still keeps the hand still.
  if (ZQMobileMinigameInput::DirectActive && ZQMobileMinigameInput::PressActive &&
      !ZQMobileMinigameInput::HasFreshInteractionMotion()) {
    handVelocity = {};
    return;
  }
  Body* b = body();
  float consciousness = b ? b->consciousness : 100;
  float strength = b ? b->skills.STRFrom10() : 0;
  eng::Vector2 target = GetMousePos();
  // At a consciousness of 100 the pull is a quarter of the gap, capped at a length of 75, which a
  // gap of 300 reaches. Both the pull and the response below shrink with consciousness.
  eng::Vector2 pull = (target - handPos) * (consciousness * 0.01f * 0.25f);
  float len2 = pull.x * pull.x + pull.y * pull.y;
  if (len2 > 5625) pull = pull * (75.0f / std::sqrt(len2));
  float response = (strength * 0.3f + 4) * (consciousness * 0.01f);
  // Two blends: the velocity moves toward the pull by 4/60 of the difference at a STRFrom10 of 0,
  // more with strength, and then loses 1.5/60 as drag.
  handVelocity += (pull - handVelocity) * Clamp01(response / 60);
  handVelocity += (eng::Vector2{} - handVelocity) * Clamp01(1.5f / 60);
  handPos += handVelocity * (1.0f / 60) * 120;
  Constrain();
}

void MinigameBase::UpdateGrab() {
  int attack = KeyBinds::GetBind("attack");
  bool held = attack && ZQInput::GetKey(attack);
  bool down = attack && ZQInput::GetKeyDown(attack);
  bool up = attack && ZQInput::GetKeyUp(attack);
  if (ZQMobileMinigameInput::TouchPathActive()) {
    // The touch path: a press starts once the finger has rested by the hand.
    bool keypad = currentMinigame && currentMinigame->IsKeypad();
    bool began = !keypad && ZQMobileMinigameInput::UpdatePressState(this);
    held = !keypad && ZQMobileMinigameInput::PressActive;
    down = began;
    up = ZQMobileMinigameInput::EndedThisFrame;
  }
  // ForceUngrab is reported as a release for one frame, while forceUngrab blocks grabbing until
  // the key is let go. Were the fresh case not excluded below, that reported release would lift
  // the block at once and a key still held would grab again.
  bool freshForce = firstFrameForceUngrab;
  handClicking = held && !forceUngrab;
  handStartedClicking = down && !forceUngrab;
  handStoppedClicking = up || freshForce;
  if (handStoppedClicking && !freshForce) forceUngrab = false;
  // Lifts the block even when no key-up event was seen on this frame.
  if (!held && !freshForce) forceUngrab = false;
  firstFrameForceUngrab = false;
  Constrain();
  if (handTransform) {
    handTransform->SetAnchoredPosition(handPos);
    handTransform->transform().SetLocalRotation(handVelocity.x * 0.5f + currentMinigame->HandRotOffset());
  }
  if (handStartedClicking) UiSound("click");
  else if (handStoppedClicking) UiSound("miniclick");
  UpdateHandSprite(false);
  if (keypadVisualPressed && eng::Time::unscaledTime() >= keypadFeedbackUntil) {
    // The key's press look is over: the idle picture returns.
    keypadVisualPressed = false;
    // UpdateHandSprite reads the click flags, so a release is feigned for the call and the real
    // flags are put back for the minigame's Update.
    const bool began = handStartedClicking, ended = handStoppedClicking;
    handStartedClicking = false;
    handStoppedClicking = true;
    UpdateHandSprite(false);
    handStartedClicking = began;
    handStoppedClicking = ended;
  }
}

// Shows the pressed picture for 0.14 s of unscaled time, after which UpdateGrab ends it. On the
// touch path a keypad tap never sets handStartedClicking, so the press look has to come from here.
void MinigameBase::PlayKeypadPressFeedback(bool playSound) {
  // For a mouse press UpdateGrab has already played the click, and this keeps it from playing
  // twice.
  const bool wasPressing = keypadVisualPressed || handClicking;
  keypadVisualPressed = true;
  keypadFeedbackUntil = eng::Time::unscaledTime() + 0.14f;
  if (playSound && !wasPressing) UiSound("click");
  const bool began = handStartedClicking, ended = handStoppedClicking;
  handStartedClicking = true;
  handStoppedClicking = false;
  UpdateHandSprite(false);
  handStartedClicking = began;
  handStoppedClicking = ended;
}

void MinigameBase::ForceUngrab() {
  if (!handClicking) return;
  forceUngrab = true;
  firstFrameForceUngrab = true;
}

void MinigameBase::UpdateHandSprite(bool reset) {
  if (!currentMinigame || !handSprite) return;
  Body* b = body();
  float pain = b ? b->averagePain : 0;
  handSprite->color = {1, 1 - pain / 100, 1 - pain / 100, 210.0f / 255.0f};
  int slot = b ? b->handSlot : 0;
  handTransform->transform().SetLocalScale({slot == 1 ? -1.0f : 1.0f, 1, 1});
  Limb* hand = b ? b->limbs[slot == 1 ? 8 : 5] : nullptr;
  // Starts from the last picture, so the hand keeps it on frames with neither a press nor a
  // release.
  int pic = handPicture;
  if (hand && hand->dismembered) {
    pic = 10;
  } else {
    bool began = handStartedClicking, ended = handStoppedClicking || reset;
    auto pair = [&](int pressed, int idle) {
      if (began) pic = pressed;
      else if (ended) pic = idle;
    };
    switch (currentMinigame->HandType()) {
      case Minigame::HandSpriteType::Grasp:
        if (began) pic = 2;
        else if (ended) pic = eng::Random::Range(0, 2);
        break;
      case Minigame::HandSpriteType::Point:
        if (began) pic = 5;
        else if (ended) pic = 3 + eng::Random::Range(0, 2);
        break;
      case Minigame::HandSpriteType::Tweezers: pair(7, 6); break;
      case Minigame::HandSpriteType::Wrench: pair(9, 8); break;
      case Minigame::HandSpriteType::Lockpick: pair(15, 14); break;
      case Minigame::HandSpriteType::SelfHarm: pic = 11; break;
      case Minigame::HandSpriteType::SelfHarmForceOn: pic = 12; break;
      case Minigame::HandSpriteType::Blade: pic = 13; break;
    }
  }
  handPicture = pic;
  // The set needs sixteen pictures, as the index runs from 0 to 15.
  handSprite->sprite = handSprites[size_t(std::clamp(pic, 0, 15))];
}

void MinigameBase::Slide(float targetY) {
  if (!minigameScreen) return;
  eng::Vector2 p = minigameScreen->anchoredPosition();
  eng::Vector2 target{0, targetY};
  // Covers a sixth of the remaining way at 60 frames per second; the clamp prevents an overshoot
  // on frames longer than 0.1 s.
  minigameScreen->SetAnchoredPosition(p + (target - p) * Clamp01(10 * eng::Time::deltaTime()));
}

void MinigameBase::Update() {
  // Frees the minigames that ended since the last frame; by now none of their methods is still
  // running.
  retired_.clear();
  if (!currentMinigame) {
    Slide(kHiddenY);
    return;
  }
  Minigame* game = currentMinigame.get();
  if (exitTip) exitTip->SetActive(game->CanExit());
  // The exit keys: "pause" (while the game runs) and "iteminteract", when the minigame allows leaving.
  // The press that opened a minigame (using a locked door is an "iteminteract" press) does not also close it.
  const bool firstUpdate = std::exchange(firstUpdate_, false);
  if (game->CanExit() && !firstUpdate) {
    int pause = KeyBinds::GetBind("pause"), interact = KeyBinds::GetBind("iteminteract");
    if ((pause && ZQInput::GetKeyDown(pause) && eng::Time::timeScale() > 0) ||
        (interact && ZQInput::GetKeyDown(interact))) {
      EndMinigameByKey();
      return;
    }
  }
  Body* b = body();
  if ((game->NeedsItem() && !currentItem.get()) || (b && !b->conscious())) {
    EndMinigame();
    return;
  }
  // A frame of 0.05 s adds 3 to the counter; what the loop leaves, at most 1, carries over to the
  // next frame.
  physicsUpdateTime += eng::Time::deltaTime() * PHYSICS_UPDATE_RATE;
  while (physicsUpdateTime > 1 && currentMinigame.get() == game) {
    HandPhysicsStep();
    game->PhysicsUpdate(1.0f / PHYSICS_UPDATE_RATE);
    // PhysicsUpdate may write handPos directly, as the keypad and the lock do, so the limits are
    // applied again.
    Constrain();
    physicsUpdateTime -= 1;
  }
  if (currentMinigame.get() != game) return;
  // Must come before the minigame's Update, which reads the click flags set here.
  UpdateGrab();
  eng::Vector2 handScreen = WindowToScreen(handPos);
  game->Update(UIUtil::GetEventSystemRaycastResults(handScreen));
  if (currentMinigame.get() != game) return;
  Slide(0);
  if (itemText) {
    Item* it = currentItem.get();
    if (!it) itemText->SetText("");
    else {
      const ItemInfo* info = Item::TryGetItem(it->id);
      itemText->SetText(!info || info->rec.recognizable() ? it->fullName() : Locale::GetOther("unknownobject"));
    }
  }
}

// Takes ownership. If a minigame is already running, the call is ignored and the one passed in is
// discarded.
void MinigameBase::StartMinigame(std::unique_ptr<Minigame> minigame, Item* item) {
  if (currentMinigame || !minigame) return;
  handShakeForce = WorldGeneration::world ? WorldGeneration::GetRunSettingFloat("minigamehandshake") : 1.0f;
  if (itemImage) {
    eng::SpriteRenderer* sr = item ? item->sprite() : nullptr;
    itemImage->gameObject()->SetActive(item != nullptr);
    if (sr && sr->sprite) {
      itemImage->sprite = sr->sprite;
      auto* rt = itemImage->gameObject()->GetComponent<eng::ui::RectTransform>();
      if (rt) rt->SetSizeDelta(PlayerCamera::ImageSizeDelta({sr->sprite->rect.width, sr->sprite->rect.height}, 8, 40));
    }
  }
  // Set before Start, which may ask the host for the item: the lock derives pickLevel from it.
  currentItem = item;
  currentMinigame = std::move(minigame);
  firstUpdate_ = true;
  Minigame* game = currentMinigame.get();
  ZQMobileMinigameInput::Cancel();
  handVelocity = {};
  Constrain();
  game->Start();
  if (guideText) {
    std::string guide = Locale::GetOther(game->GuideLocaleString());
    // A phone steers the hand by the finger: say how.
    if (eng::Application::isMobilePlatform() && !game->IsKeypad())
      guide += ZQPortLocaleV106::L4("\n드래그로 이동 · 멈춰서 누르고 있으면 잡기", "\nDrag to aim · Hold still to grab",
                                    "\n拖动移动·停住长按抓取", "\nドラッグで移動・止めて長押しで掴む");
    guideText->SetText(guide);
  }
  // Start may have ended the minigame. The picture has to wait for Start because HandType can
  // depend on what it sets, such as pickLevel.
  if (currentMinigame.get() == game) UpdateHandSprite(true);
}

// Can be called repeatedly or with no minigame: hand and touch state are reset first, and the rest
// needs a running one. Clearing the click flags also keeps a caller that carries on from seeing
// the press as new.
void MinigameBase::EndMinigame() {
  handClicking = false;
  handStartedClicking = false;
  handVelocity = {};
  UIUtil::InvalidateRaycasts();
  ZQMobileMinigameInput::Cancel();
  if (!currentMinigame) return;
  if (eng::GameObject* s = spawnedMiniGame.get()) eng::Engine::Destroy(s);
  spawnedMiniGame = nullptr;
  currentItem = nullptr;
  // The minigame may be the caller: it stays alive until the host's next frame.
  retired_.push_back(std::move(currentMinigame));
}

bool MinigameBase::EndedByKeyThisFrame() const { return exitKeyFrame_ == eng::Time::frameCount(); }

// Update clears firstUpdate_ before it calls this, so its own call passes, while a call made
// before the first frame is ignored.
void MinigameBase::EndMinigameByKey() {
  if (firstUpdate_) return;  // the press that opened it, seen before the minigame's first frame
  exitKeyFrame_ = eng::Time::frameCount();
  EndMinigame();
}

// Meant for one call per minigame: spawnedMiniGame holds only the latest screen, and that is the
// one EndMinigame destroys. Returns null without a window or a template.
eng::GameObject* MinigameBase::CreateScreen(const std::string& resourceId) {
  if (!minigameScreen) return nullptr;
  eng::GameObject* go = Utils::Create(resourceId, &minigameScreen->transform());
  if (!go) {
    eng::Log::Warning("[Minigames] no screen template " + resourceId);
    return nullptr;
  }
  // As the first sibling the screen sits behind the labels and the hand.
  if (auto* rt = go->GetComponent<eng::ui::RectTransform>()) rt->SetAsFirstSibling();
  UIUtil::PutOnUiLayer(go);
  spawnedMiniGame = go;
  return go;
}
