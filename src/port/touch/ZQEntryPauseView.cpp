/*
 * Drives the pause view by comparing the pause state with that of the frame before. On opening,
 * Update resets the growth and the quote and requests a blurred capture; while open it eases the
 * size, which the buttons' scale and the quote's alpha follow. On closing it records the time,
 * which the pause button's press visual collects through ConsumeClosed. The static button
 * callbacks act on the pause handler or the settings router, and the view itself reacts in a later
 * Update.
 */
#include "port/touch/ZQEntryPauseView.h"

#include <algorithm>
#include <cmath>

#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PauseHandler.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQModernModalBackdrop.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/touch/ZQHaptics.h"
#include "world/WorldGeneration.h"

bool ZQEntryPauseView::Visible = false;
bool ZQEntryPauseView::closedPending = false;
float ZQEntryPauseView::closedAt = 0;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQEntryPauseView", [] {
    ZQEntryPauseView::Visible = false;
    ZQEntryPauseView::closedPending = false;
    ZQEntryPauseView::closedAt = 0;
  });
  return true;
}();
}  // namespace

// Answers once per closing: the flag is cleared even when half a second has passed and the result
// is false.
bool ZQEntryPauseView::ConsumeClosed() {
  if (!closedPending) return false;
  closedPending = false;
  return eng::Time::unscaledTime() - closedAt < 0.5f;
}

void ZQEntryPauseView::Resume() {
  // TogglePause works both ways, so without this check a Resume outside a pause would start one.
  if (PauseHandler::paused()) PauseHandler::TogglePause();
  ZQHaptics::UiTick();
}

void ZQEntryPauseView::OpenSettings() {
  ZQHaptics::UiTick();
  // The handler's own settings open only when the router reports that it did not open its own.
  if (!ZQSevenSettingsRouter::OpenFromPause() && PauseHandler::main) PauseHandler::main->Settings();
}

void ZQEntryPauseView::QuitOrSelfDestruct() {
  ZQHaptics::UiTick();
  if (PauseHandler::main) PauseHandler::main->TryQuit();
}

void ZQEntryPauseView::Awake() {
  group = GetComponent<eng::ui::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<eng::ui::CanvasGroup>();
  SetShown(false);
}

// Alpha alone would leave an unseen view catching touches, so raycasts and interaction are
// switched with it.
void ZQEntryPauseView::SetShown(bool shown) {
  Visible = shown;
  if (!group) return;
  group->alpha = shown ? 1 : 0;
  group->blocksRaycasts = shown;
  group->interactable = shown;
}

// Runs on each touch-screen Update, so the menu stays hidden even if its group is changed
// elsewhere, and a new container object gets its group looked up or added again.
void ZQEntryPauseView::HideOriginal() {
  PauseHandler* ph = PauseHandler::main;
  if (!ph || !ph->pauseContainer) return;
  if (!hiddenOriginal || hiddenOriginal->gameObject() != ph->pauseContainer) {
    hiddenOriginal = ph->pauseContainer->GetComponent<eng::ui::CanvasGroup>();
    if (!hiddenOriginal) hiddenOriginal = ph->pauseContainer->AddComponent<eng::ui::CanvasGroup>();
  }
  hiddenOriginal->alpha = 0;
  hiddenOriginal->blocksRaycasts = false;
  hiddenOriginal->interactable = false;
}

void ZQEntryPauseView::CaptureBlur() {
  auto* rs = eng::RenderSystem::current();
  if (!rs) return;
  capturing = true;
  if (group) group->alpha = 0;  // the picture is taken without the view
  // The callback may run after this view is gone, so it holds a handle and checks it instead of
  // keeping a raw pointer.
  eng::Handle<ZQEntryPauseView> self(this);
  rs->RequestCapture([self](const eng::Image& img) {
    ZQEntryPauseView* v = self.get();
    if (!v) return;
    v->capturing = false;
    bool ok = false;
    if (img.valid()) {
      auto screen = eng::Texture::Create(1, 1);
      screen->Resize(img.width, img.height);
      screen->mutablePixels() = img.rgba;
      ok = ZQModernModalBackdrop::BlurInto(screen.get(), v->blurTexture);
    }
    if (!v->blur) return;
    if (ok && v->blurTexture) {
      // Texture rows run top-down like the captured frame, so no flip is needed.
      v->blur->sprite = eng::Sprite::FromTexture(v->blurTexture);
      v->blur->color = {0.88f, 0.88f, 0.92f, 1};
      v->blur->SetEnabled(true);
    } else {
      v->blur->SetEnabled(false);
    }
  });
}

void ZQEntryPauseView::Update() {
  bool shown = false;
  eng::Scene* scene = eng::Engine::current().activeScene();
  // Like the rest of the on-screen controls, only a touch screen gets the view;
  // a mouse and keyboard keep the game's own pause menu.
  if (!eng::Input::touchSupported()) {
    // This path leaves closedPending alone, so no burst is set up by it.
    if (wasPaused || Visible) SetShown(false);
    wasPaused = false;
    if (blur) blur->SetEnabled(false);
    return;
  }
  bool gameScene = scene && scene->name() == WorldGeneration::kGameScene;
  HideOriginal();
  if (gameScene && PauseHandler::paused()) {
    if (!wasPaused) {
      hasQuoteSource = false;
      lastQuoteSource.clear();
      size = kStartSize;
      closedPending = false;
      if (blur && !ZQGraphicsQuality::LowSpec()) CaptureBlur();
    }
    shown = true;
  }
  // The opening and closing checks both need last frame's wasPaused, so it is overwritten only
  // after them.
  if (!shown && wasPaused) {
    closedPending = true;
    closedAt = eng::Time::unscaledTime();
  }
  wasPaused = shown;
  SetShown(shown);
  // Must follow SetShown, which has just set alpha to 1, or the view would appear in its own
  // capture.
  if (capturing && group) group->alpha = 0;
  if (!shown) {
    if (blur) blur->SetEnabled(false);
    return;
  }
  float dt = eng::Time::unscaledDeltaTime();
  // Covers a fifth of the remaining way per 60 Hz frame: 80 becomes 80 + 420 * 0.2 = 164. Unscaled
  // time keeps it moving whatever the game's time scale.
  size += (kEndSize - size) * (1 - std::pow(0.8f, 60 * dt));
  if (window) window->SetSizeDelta({size * 4, size * 4});
  // Reaches 1 at size 420, before the window has finished growing. At 164 it is about 0.25, giving
  // a button scale of about 0.7.
  float t = std::clamp((size - kStartSize) / 340, 0.0f, 1.0f);
  if (buttons) buttons->gameObject()->transform().SetLocalScale({0.6f + 0.4f * t, 0.6f + 0.4f * t, 1});
  if (quote) {
    PauseHandler* ph = PauseHandler::main;
    std::string source = ph ? ph->pauseText : std::string();
    // The flag forces the first update of each opening, even when the quote is empty and equals
    // the cleared cache.
    if (!hasQuoteSource || source != lastQuoteSource) {
      hasQuoteSource = true;
      lastQuoteSource = source;
      quote->SetText(source);
      if (auto font = ZQKoreanFontBootstrap::GetTmpFontForLocale(ZQLanguageRuntime::CurrentCode())) quote->font = font;
    }
    quote->color.a = t;
  }
  if (quitImage && PauseHandler::main) {
    eng::Color c = PauseHandler::main->quitButtonColor;
    // Alpha is kept because the button's press visual writes it.
    quitImage->color = {c.r, c.g, c.b, quitImage->color.a};
  }
}

void ZQEntryPauseView::OnDestroy() { blurTexture.reset(); }
