/*
 * Animates the main menu from each component's own Update and carries out its button presses.
 * AdaptiveButton measures the pointer's distance, fades its highlight and label by it, and passes
 * a click on to PreRunScript or SettingsMenu. The parallax, blink and image components only move
 * or swap pictures. RPCManager is a single object kept across scene loads and reached through its
 * static pointer.
 */
#include "run/MenuWidgets.h"

#include <algorithm>
#include <cmath>

#include "core/SettingsMenu.h"
#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/noise/Noise.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCamera.h"
#include "run/PreRunScript.h"
#include "run/ScrollableText.h"

RPCManager* RPCManager::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("RPCManager", [] { RPCManager::instance = nullptr; });
  return true;
}();

// Keeps an easing factor within 0 to 1: a 0.5 s frame at rate 3 would give 1.5 and overshoot the
// target, but with 1 it lands on it.
float Step(float k) { return std::clamp(k, 0.0f, 1.0f); }

eng::Color Toward(eng::Color v, eng::Color t, float k) {
  return {v.r + (t.r - v.r) * k, v.g + (t.g - v.g) * k, v.b + (t.b - v.b) * k, v.a + (t.a - v.a) * k};
}

eng::Vector2 Toward(eng::Vector2 v, eng::Vector2 t, float k) { return {v.x + (t.x - v.x) * k, v.y + (t.y - v.y) * k}; }

bool Active(eng::GameObject* g) { return g && g->activeInHierarchy(); }

eng::Vector2 Pointer() {
  const eng::Vector3 p = ZQInput::mousePosition();
  return {p.x, p.y};
}

void Click() { PlayerCamera::PlayUISound("click", 1); }

// The menu's look draws from a generator of its own: how long the menu stayed up must
// not move the numbers of the run or the course that follows it.
eng::RandomGenerator& LookRandom() {
  static eng::RandomGenerator g(static_cast<uint32_t>(eng::Clock::Now().time_since_epoch().count()));
  return g;
}
}  // namespace

// --- AdaptiveButton -------------------------------------------------------------------

bool AdaptiveButton::overlayActive() {
  // These two are tested first because they can cover the menu without a PreRunScript.
  if (ScrollableText::textExists() || SettingsMenu::instance) return true;
  PreRunScript* m = PreRunScript::instance;
  if (!m) return false;
  return Active(m->runSettingsScreen) || Active(m->contentWarning) || Active(m->tutorialWarning) ||
         Active(m->creditsScreen);
}

float AdaptiveButton::GetDistanceToCursor() const {
  if (!rect) return 99999;
  rect->Apply();
  const eng::Vector2 p = rect->WorldToLocal(Pointer());
  const eng::Rect r = rect->rect();
  const float xMax = r.x + r.width, yMax = r.y + r.height;
  if (p.x >= r.x && p.x < xMax && p.y >= r.y && p.y < yMax) return 0;
  // Each axis counts only the overhang beyond the rectangle. For x 0 to 100, y 0 to 40 and the
  // pointer at (130, 80), dx is 30, dy is 40 and the distance is 50.
  const float dx = std::max({r.x - p.x, 0.0f, p.x - xMax});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - yMax});
  return std::sqrt(dx * dx + dy * dy);
}

void AdaptiveButton::Start() {
  if (!rect) rect = GetComponent<eng::ui::RectTransform>();
}

void AdaptiveButton::Update() {
  float d = GetDistanceToCursor();
  // A covered menu treats the pointer as far away, which dims the button and also blocks the click
  // below.
  if (overlayActive()) d = 99999;
  const float k = Step(3 * eng::Time::unscaledDeltaTime());
  // The highlight's target alpha falls by 0.005 per unit: 1 inside, 0.5 at 100 units and a floor
  // of 0.025 from 195 on.
  if (overlay) overlay->color = Toward(overlay->color, {1, 1, 1, std::max(1 - 0.005f * d, 0.025f)}, k);
  if (text) text->color = Toward(text->color, {1, 1, 1, d <= 0 ? 1.0f : 0.0f}, k);
  if (d <= 0 && ZQInput::GetMouseButtonDown(0)) Clicked();
}

void AdaptiveButton::Clicked() {
  PreRunScript* m = PreRunScript::instance;
  if (!m) return;
  switch (action) {
    case MenuAction::Play:
      if (m->runSettingsScreen) m->runSettingsScreen->SetActive(true);
      Click();
      break;
    case MenuAction::Quit:
      m->Quit();
      break;
    case MenuAction::Settings:
      SettingsMenu::OpenMenu(&m->transform());
      break;
    case MenuAction::Tutorial:
      m->StartTutorial();
      Click();
      break;
    case MenuAction::Credits:
      // Started on PreRunScript, so the routine belongs to it and not to this button.
      m->StartRoutine(m->SwitchToCredits());
      Click();
      break;
    case MenuAction::Music:
      break;
  }
}

// --- MenuParallax -----------------------------------------------------------------------

eng::Vector2 MenuParallax::GetMousePos() {
  const eng::Vector2 p = Pointer();
  eng::Vector2 v{(p.x - eng::Screen::width() * 0.5f) * 0.25f, (p.y - eng::Screen::height() * 0.5f) * 0.25f};
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // On a 1920 wide screen the right edge at mid-height is 960 from the centre; a quarter of that
  // is 240, cut to 225 and returned as -225.
  if (len > 225) v = {v.x * 225 / len, v.y * 225 / len};
  return {-v.x, -v.y};
}

void MenuParallax::Start() {
  for (auto& l : parallax.layers)
    if (l.reference) l.originalPos = l.reference->anchoredPosition();
  // The far background starts somewhere else each time.
  if (parallax.layers.size() > 2) parallax.layers[2].originalPos.x += LookRandom().Range(-1000.0f, 1000.0f);
}

void MenuParallax::Update() {
  const float t = eng::Time::unscaledTime(), dt = eng::Time::deltaTime();
  // Two easings in a row: the second value follows the first, so the layers start moving softly
  // instead of jumping after the pointer.
  mousePrevFirst = Toward(mousePrevFirst, GetMousePos(), Step(3 * dt));
  mousePrevLast = Toward(mousePrevLast, mousePrevFirst, Step(2.9f * dt));
  // Noise around 0.5 becomes drift around 0: a noise value of 0.7 moves a layer by 20 before its
  // scale is applied.
  const eng::Vector2 w{(eng::PerlinNoise(0.25f * t, 0) - 0.5f) * 100, (eng::PerlinNoise(0, 0.25f * t) - 0.5f) * 100};
  for (auto& l : parallax.layers) {
    if (!l.reference) continue;
    l.reference->SetAnchoredPosition({l.originalPos.x + (w.x + mousePrevLast.x) * l.mouseMoveScale,
                                      l.originalPos.y + (w.y + mousePrevLast.y) * l.mouseMoveScale});
  }
}

// --- MenuExperimentBlink ----------------------------------------------------------------

int MenuExperimentBlink::FrameFor(int c, float t) {
  // The time runs down past 0. For characters 0 and 1, -0.02 shows frame 1, -0.07 frame 2 and
  // -0.12 frame 1 again; character 2 shows frame 1 and then frame 2.
  if (t >= 0) return 0;
  if (c == 2) return t < -0.075f ? 2 : 1;
  if (t < -0.1f) return 1;
  if (t < -0.05f) return 2;
  return 1;
}

void MenuExperimentBlink::Start() {
  image = GetComponent<eng::ui::Image>();
  chr = std::clamp(ZQPrefs::GetInt("lastchar"), 0, 2);
  // Update indexes frames 0 to 2, so a shorter list switches the component off.
  if (sprites.size() < 3) {
    SetEnabled(false);
    return;
  }
  const auto c = static_cast<size_t>(chr);
  if (!outline || !shine || !text || outlineSprites.size() <= c || shineSprites.size() <= c || textOffset.size() <= c ||
      reserveCharSprites.size() < 3 * c + 3)
    return;  // the scene's own sprites stay
  outline->sprite = outlineSprites[c];
  // Character 1 takes faces 3, 4 and 5, which is why the test above asks for at least 3 * 1 + 3 =
  // 6.
  for (size_t k = 0; k < 3; ++k) sprites[k] = reserveCharSprites[3 * c + k];
  shine->sprite = shineSprites[c];
  const eng::Vector2 p = text->anchoredPosition();
  text->SetAnchoredPosition({p.x + textOffset[c].x, p.y + textOffset[c].y});
}

void MenuExperimentBlink::Update() {
  blinkTime -= eng::Time::unscaledDeltaTime();
  // A blink ends 0.15 s after the time passes 0; the new value is the wait until the next one.
  if (blinkTime < -0.15f) blinkTime = chr == 2 ? LookRandom().Range(0.5f, 6.0f) : LookRandom().Range(2.0f, 8.0f);
  if (image && sprites.size() >= 3) image->sprite = sprites[static_cast<size_t>(FrameFor(chr, blinkTime))];
}

// --- ImageCycle ---------------------------------------------------------------------------

void ImageCycle::Awake() {
  image = GetComponent<eng::ui::Image>();
  // Already above the 1 s limit, so the first Update changes the picture, to sprite 1 when there
  // is more than one.
  lastTime = 2;
}

void ImageCycle::Update() {
  lastTime += eng::Time::unscaledDeltaTime();
  if (lastTime <= 1 || sprites.empty()) return;
  lastTime = 0;
  index = (index + 1) % static_cast<int>(sprites.size());
  const eng::SpritePtr& s = sprites[static_cast<size_t>(index)];
  // The index has moved on by now, so an empty slot keeps the old picture for its turn and the
  // cycle continues.
  if (!image || !s) return;
  image->sprite = s;
  const eng::Vector2 px = s->texture ? eng::Vector2{static_cast<float>(s->texture->width()),
                                                    static_cast<float>(s->texture->height())}
                                     : eng::Vector2{s->rect.width, s->rect.height};
  if (auto* rt = GetComponent<eng::ui::RectTransform>()) rt->SetSizeDelta(PlayerCamera::ImageSizeDelta(px, 4, 32));
}

// --- RPCManager ---------------------------------------------------------------------------

void RPCManager::CheckInstance() {
  (void)kReset;
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<RPCManager>();
}

void RPCManager::Awake() {
  instance = this;
  if (eng::Engine* e = eng::Engine::currentOrNull()) e->DontDestroyOnLoad(gameObject());
}

void RPCManager::OnDestroy() {
  // The end of an older holder must not clear the pointer to a newer one.
  if (instance == this) instance = nullptr;
}
