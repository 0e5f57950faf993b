/*
 * Turns the pause key and the menu's buttons into one flag, isPaused, and moves pauseProgress
 * toward it every frame. The container, the time scale and the drawing all follow from that
 * progress rather than from the flag. Update owns these changes; OnGUI draws the current state and
 * passes presses on to TogglePause, the settings router or TryQuit. Give-up presses are counted
 * separately, recolour the button, and finally hand over to the self-destruct controller.
 */
#include "player/PauseHandler.h"

#include "engine/ui/UiCanvasGroup.h"

#include "additions/ZQExitBehavior.h"
#include "additions/ZQSelfDestructController.h"

#include "minigames/MinigameBase.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/KeyBinds.h"
#include "core/SettingsMenu.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/sprite/Texture.h"
#include "multiplayer/online/ZQCommandChatOverlay.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/DeathScreen.h"
#include "player/PlayerCamera.h"
#include "run/ScrollableText.h"
#include "port/frontend/ZQGameplayUIRecovery.h"
#include "port/frontend/ZQModernTheme.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "world/WorldGeneration.h"

// Set in Awake and cleared in OnDestroy. While it is null, paused() answers false and TogglePause
// does nothing.
PauseHandler* PauseHandler::main = nullptr;

namespace {

bool InTutorial() {
  return WorldGeneration::world && WorldGeneration::world->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial;
}

void UISound(const char* clip, float pitch) { Sound::Play(clip, {0, 0}, true, false, nullptr, 1, pitch, true, true); }

// The button after each of the first three give-up presses: colour, tooltip title.
struct QuitRow {
  eng::Color color;
  const char* title;
};
// Indexed by press - 1, so it serves presses 1 to 3; ApplyQuitPress handles the fourth itself.
constexpr QuitRow kQuitRows[3] = {{{1, 0.8f, 0.8f, 1}, "pausegiveup2"},
                                  {{1, 0.5f, 0.5f, 1}, "pausegiveup3"},
                                  {{1, 0, 0, 1}, "pausegiveup4"}};

}  // namespace

bool PauseHandler::paused() { return main && main->isPaused; }

// Used in two ways: TogglePause refuses to open while this holds, and Update closes a pause during
// which it becomes true.
bool PauseHandler::disallowPause() const {
  PlayerCamera* cam = PlayerCamera::main;
  if (cam && (cam->didDeathScreen || cam->selfDestructActive)) return true;
  if (ZQSelfDestructController::IsActive()) return true;
  WorldGeneration* w = WorldGeneration::world;
  return w && (w->generatingWorld || w->cutsceneActive);
}

void PauseHandler::TogglePause() {
  if (!main || SettingsMenu::instance) return;
  // Only opening is refused. Closing has to stay possible, because Update calls this function to
  // end a pause that is no longer allowed.
  if (!main->isPaused && main->disallowPause()) return;
  main->isPaused = !main->isPaused;
  UISound(main->isPaused ? "inventoryopen" : "inventoryclose", 0.6f);
}

// The first match wins, from cargo through threat music and dying to mood: a dying body with
// happiness 60 gives "dying", and the same body under threat music gives a combat quote.
std::string PauseHandler::QuoteCategory() {
  if (InTutorial()) return "normal";
  PlayerCamera* cam = PlayerCamera::main;
  Body* body = cam ? cam->body : nullptr;
  if (body && body->hasCargo) return "cargoembedded";
  if (cam && cam->threatMusicTime > 0)
    return cam->currentThreatTheme == 10 || cam->currentThreatTheme == 15 ? "combatelder" : "combat";
  // Placed after the threat check, which needs only the camera; everything below reads the body.
  if (!body) return "normal";
  if (body->isDying()) return "dying";
  const float h = body->totalHappiness();
  if (h > 50) return "happy";
  // The limits are uneven: exactly 50 is still "normal", while exactly -50 is already "depressed".
  if (h <= -50) return "depressed";
  return "normal";
}

void PauseHandler::Settings() {
  if (isPaused) SettingsMenu::OpenMenu(&gameObject()->transform());
}

void PauseHandler::ResetQuitPressed() {
  timesQuitPressed = 0;
  quitButtonColor = eng::Color::white();
  quitTooltipTitle = Locale::GetOther("pausegiveup");
  quitTooltipText = Locale::GetOther("pausegiveupdsc");
}

void PauseHandler::TryQuit() {
  if (ZQExitBehavior::ShouldUse701GiveUp()) {
    // Presses beyond the limit are ignored, so a sequence already begun is not begun again.
    if (timesQuitPressed >= ZQSelfDestructController::kPressesToStart) return;
    // Counted before ApplyQuitPress, which expects the first press to be 1.
    ++timesQuitPressed;
    ApplyQuitPress();
    return;
  }
  // Not a give-up: a session ends, the tutorial's exit and a dead player leave.
  if (ZQExitBehavior::HandleToMainMenu()) return;
  // The pause may have left the time scale at 0; it is set back before leaving for the main menu.
  eng::Time::SetTimeScale(1);
  DeathScreen::ToMainMenu();
}

void PauseHandler::ApplyQuitPress() {
  const int press = timesQuitPressed;
  ZQSelfDestructController::PlayTryQuitSound(press);
  if (press <= 3) {
    // Press 2 takes row 1: the middle pink and the title "pausegiveup3". The tooltip's text stays
    // as ResetQuitPressed set it until the fourth press.
    quitButtonColor = kQuitRows[press - 1].color;
    quitTooltipTitle = Locale::GetOther(kQuitRows[press - 1].title);
    return;
  }
  quitButtonColor = {0.3f, 0, 0, 1};
  quitTooltipTitle = Locale::GetOther("pausegiveup5");
  quitTooltipText = Locale::GetOther("pausegiveup5dsc");
  // The sequence closes the overlay, then ends the run through the death screen.
  ZQSelfDestructController::BeginFrom701Pause();
}

void PauseHandler::Awake() {
  // The static initialiser runs once however many handlers wake, so the reset is registered a
  // single time.
  static const bool reset = [] {
    eng::Statics::RegisterReset("PauseHandler.main", [] { main = nullptr; });
    return true;
  }();
  (void)reset;
  main = this;
  // A container assigned beforehand is kept. One made here starts inactive, to agree with a
  // pauseProgress of 0.
  if (!pauseContainer) {
    pauseContainer = eng::GameObject::Create("PauseContainer", gameObject());
    pauseContainer->SetActive(false);
  }
  // Offsets from the centre with y pointing up; OnGUI flips the sign.
  if (buttonPos.empty()) buttonPos = {{0, 70}, {0, 10}, {0, -50}};
}

void PauseHandler::Start() {
  ResetQuitPressed();
  // Must follow ResetQuitPressed, which would overwrite the exit title and bring back the give-up
  // text.
  if (InTutorial()) {
    quitShowsExit = true;
    quitTooltipTitle = Locale::GetOther("pauseexit");
    quitTooltipText.clear();
  }
  // The controller reads its pause panel to refuse unforced time-scale changes while paused.
  if (PlayerCamera::main) PlayerCamera::main->brightnessPanel = pauseContainer;
}

void PauseHandler::OnDestroy() {
  // Another handler may have taken over `main` by now, and its pointer must survive this one's
  // end.
  if (main == this) main = nullptr;
  if (PlayerCamera::main && PlayerCamera::main->brightnessPanel == pauseContainer)
    PlayerCamera::main->brightnessPanel = nullptr;
}

// The order matters: key, forced close, progress, container, time scale. A toggle thus moves the
// progress in the same frame, and the container and time steps see the new value.
void PauseHandler::Update() {
  // The pause key opens the menu only when no panel has to be closed first
  // (the controller closes those on the same press, after this runs).
  PlayerCamera* cam = PlayerCamera::main;
  // A bind of 0 counts as no key at all.
  const int key = KeyBinds::GetBind("pause");
  // An open settings window takes the key for itself (it closes on it), and so
  // does the multiplayer chat: the press that closes it does not pause as well.
  const bool settingsOpen =
      ZQSevenSettingsCompatMenu::IsOpen() || SettingsMenu::instance || ZQCommandChatOverlay::PopupOpen();
  // A story panel takes the key for itself (it closes on it).
  if (key != 0 && !settingsOpen && !ScrollableText::HeldInputThisFrame() && ZQInput::GetKeyDown(key)) {
    const MinigameBase* host = MinigameBase::main;
    // A minigame holds the key back if a key ended it this frame, or if it is running and may be
    // left. currentMinigame is read only once running() has said yes.
    const bool minigameLeaves =
        host && (host->EndedByKeyThisFrame() || (host->running() && host->currentMinigame->CanExit()));
    const bool panelOpen = cam && (cam->HealthPanelOpen() || cam->radialOpen || minigameLeaves ||
                                   (cam->craftingPanel && cam->craftingPanel->activeSelf()));
    // Open panels stop the key from opening the menu, but not from closing it.
    if (isPaused || !panelOpen) TogglePause();
  }
  // A death screen or cutscene that begins during a pause ends it here, through the same toggle
  // and with its closing sound.
  if (paused() && disallowPause()) TogglePause();
  const float target = isPaused ? 1.0f : 0.0f;
  // Unscaled time, because the pause itself stops scaled time and the overlay could then never
  // close. At 60 frames a second a step is about 0.028, so opening takes roughly 0.6 seconds.
  const float step = kOpenSpeed * eng::Time::unscaledDeltaTime();
  // The last step lands exactly on 0 or 1, which the comparisons further down depend on.
  pauseProgress = std::fabs(target - pauseProgress) <= step ? target : pauseProgress + (target > pauseProgress ? step : -step);
  // The port's overlay has no closing animation: resuming hides the panel at once.
  if (!isPaused && ZQGameplayUIRecovery::DrawsPauseOverlay()) pauseProgress = 0;
  // The panel hidden by someone else (the port's overlay's Return, the loading
  // overlay, the self-destruct) closes the pause: the panel's state is the truth.
  if (containerShown && !pauseContainer->activeSelf()) {
    // The fields are set directly, without TogglePause, which does nothing while a settings menu
    // exists. Zeroing the progress before the next check keeps the container from being shown
    // again at once.
    containerShown = false;
    if (isPaused) UISound("inventoryclose", 0.6f);
    isPaused = false;
    pauseProgress = 0;
  }
  if (pauseProgress > 0 && !pauseContainer->activeSelf()) {
    pauseContainer->SetActive(true);
    containerShown = true;
    // Chosen once per opening, so the quote stays put while it is read. Pausing again before the
    // closing animation ends keeps the old quote, as the container is still active.
    pauseCategory = QuoteCategory();
    pauseText = Locale::GetPauseQuote(pauseCategory);
  }
  if (pauseProgress <= 0 && pauseContainer->activeSelf()) {
    pauseContainer->SetActive(false);
    // Cleared along with our own hiding; otherwise the next Update would take it for a container
    // hidden by someone else.
    containerShown = false;
  }
  if (!cam) return;
  // Time stops only when the overlay is fully open, and not at all in multiplayer. The time-scale
  // test skips the call when time already stands still.
  if (pauseProgress >= 1 && eng::Time::timeScale() != 0 && !ZQMultiplayerState::Enabled)
    cam->SetTimeScale(PlayerCamera::SpeedType::Paused, false, true);
  // Time runs again as soon as closing begins. Any other scale of 0 is undone here as well, unless
  // a capture holds it.
  if (pauseProgress < 1 && eng::Time::timeScale() == 0 && !timeHeldByCapture)
    cam->SetTimeScale(PlayerCamera::SpeedType::Normal, false, true);
}

bool PauseHandler::ContainerHidden() const {
  if (!pauseContainer) return false;
  auto* group = pauseContainer->GetComponent<eng::ui::CanvasGroup>();
  // A container without a canvas group counts as visible.
  return group && group->alpha <= 0;
}

void PauseHandler::OnGUI() {
  // The port's overlay draws the pause menu over the panel; this one stays hidden.
  if (pauseProgress <= 0 || ContainerHidden() || ZQGameplayUIRecovery::DrawsPauseOverlay()) return;
  eng::GUI::SetDepth(kGuiDepth);
  auto* gui = eng::GuiSystem::active();
  // Without an active GUI system the layout falls back to the 1920 x 1080 size.
  const eng::Vector2 size = gui ? gui->screenSize() : eng::Vector2{1920, 1080};
  const float p = pauseProgress;
  const auto white = eng::Texture::White();
  eng::GUI::DrawTexture({0, 0, size.x, size.y}, white, eng::ScaleMode::StretchToFill, true, 0,
                        eng::Color(0, 0, 0, Utils::InOutCubic(p) * 0.8f));
  const eng::Vector2 centre{size.x * 0.5f, size.y * 0.5f};
  // The panel grows out of the centre, quickly at first: halfway through, the cubic ease gives
  // 0.875, a width of 455 out of 520.
  const float panel = Utils::OutCubic(p);
  const float pw = 520 * panel, ph = 300 * panel;
  eng::GUI::DrawTexture({centre.x - pw * 0.5f, centre.y - ph * 0.5f, pw, ph}, white, eng::ScaleMode::StretchToFill, true,
                        0, eng::Color(0.08f, 0.08f, 0.1f, 0.95f));
  eng::GUI::Label({centre.x - pw * 0.5f + 20, centre.y - ph * 0.5f + 16, pw - 40, 80 * panel}, pauseText);
  const char* labels[3] = {"pauseresume", "pausesettings", "pausegiveup"};
  // Both limits are needed: buttonPos can be filled from outside with any number of entries, while
  // only three buttons have a meaning.
  for (size_t i = 0; i < buttonPos.size() && i < 3; ++i) {
    const float fi = static_cast<float>(i);
    // Each later button runs 0.1 ahead of the one before: at p = 0.5 they use 0.5, 0.6 and 0.7.
    // The clamp stops the scale's input at 1.
    const float q = std::clamp(p + 0.1f * fi, 0.0f, 1.0f);
    const float r = p + 0.1f * fi;
    const float scale = Utils::InOutQuint(q);
    const eng::Vector2 pos{buttonPos[i].x * (0.5f + 0.5f * Utils::OutCubic(r)),
                           buttonPos[i].y * (0.5f + 0.5f * Utils::InOutCubic(r))};
    const float bw = 240 * scale, bh = 48 * scale;
    // GUI y grows downward, so pos.y is subtracted. Fully open, the first button's offset of 70
    // puts its middle at centre.y + 50 - 70, 20 above the centre.
    const eng::Rect rect{centre.x + pos.x - bw * 0.5f, centre.y + 50 - pos.y - bh * 0.5f, bw, bh};
    const bool quit = i == 2;
    // In the tutorial the caption is fixed to the exit text, whatever title the presses have set.
    std::string text = quit ? (quitShowsExit ? Locale::GetOther("pauseexit") : quitTooltipTitle)
                            : Locale::GetOther(labels[i]);
    // The background colour is shared GUI state, so it is set for every button and put back to
    // white at the end of the loop.
    eng::GUI::SetBackgroundColor(quit ? quitButtonColor : eng::Color::white());
    eng::GUI::SetTooltip(quit ? quitTooltipText : "");
    if (eng::GUI::Button(rect, text)) {
      if (quit) TryQuit();
      // The settings button opens the port's settings window (the game's menu is its fallback).
      else if (i == 1) ZQSevenSettingsRouter::OpenFromPause();
      else TryTogglePause();
    }
    if (i == 1)
      if (auto icon = ZQModernTheme::MenuIcon("control_settingsBtn"))
        eng::GUI::DrawTexture({rect.x + 8 * scale, rect.y + 8 * scale, bh - 16 * scale, bh - 16 * scale}, icon);
    eng::GUI::SetBackgroundColor(eng::Color::white());
  }
}
