/*
 * Blacks out the view as the player's body loses consciousness, and runs the end screen with its
 * printed receipt. Each update first decides whether an end screen should start or be taken down,
 * then moves the blackness, sleep bar and vignette on. The end itself is a coroutine that settles
 * the save, fills the receipt and moves the paper, waiting for a click in between. OnGUI draws
 * from the fields these steps leave behind and passes the click back through receiptClicked. The
 * camera's didDeathScreen flag, shared by both halves, keeps a death from starting its sequence
 * twice.
 */
#include "player/DeathScreen.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>

#include "additions/SteamManager.h"
#include "additions/ZQExitBehavior.h"
#include "additions/ZQSelfDestructController.h"
#include "body/Body.h"
#include "body/ECGVisualizer.h"
#include "body/MindwipeScript.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "body/ZQSevenDeathReport.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "core/ZQGameplayOptions.h"
#include "core/ZQPrefs.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/sprite/Texture.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/EndPictures.h"
#include "player/GlobalDark.h"
#include "player/PauseHandler.h"
#include "player/PlayerCamera.h"
#include "run/CutsceneScreen.h"
#include "run/SaveSystem.h"
#include "world/WorldGeneration.h"

DeathScreen* DeathScreen::main = nullptr;

namespace {

constexpr const char* kMenuScene = "PreGen";

// Moves by at most `step` and lands exactly on the target.
float StepToward(float v, float target, float step) {
  if (std::fabs(target - v) <= step) return target;
  return v + (target > v ? step : -step);
}

// Without a multiplayer runtime nobody spectates.
bool Spectating() {
  return ZQMultiplayerRuntime::Instance && ZQMultiplayerRuntime::Instance->ShouldSpectateInsteadOfDeathScreen();
}

bool CutsceneRunning() { return WorldGeneration::world && WorldGeneration::world->cutsceneActive; }

std::string Upper(std::string s) {
  // The cast is needed because toupper is undefined for negative values, which the bytes of
  // non-ASCII text can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void PlayPaperSound(const char* clip) { Sound::Play(clip, {0, 0}, true, false, nullptr, 0.5f, 1, true, true); }

std::string TotalDepthString() {
  const WorldGeneration* w = WorldGeneration::world;
  // Without a world the depth reads as zero.
  float metres = w ? w->PlayerTotalDepthMeters() : 0.0f;
  return eng::FormatNumber(Units::ConvertDistance(metres), "0") + Units::DistanceUnit(false);
}

// "MM-dd-HH-mm-ss" of the local date and time.
std::string LocalStamp() {
  // The seventh of March at 09:05:02 gives "03-07-09-05-02", 14 characters, well within the
  // buffer.
  std::time_t t = std::chrono::system_clock::to_time_t(eng::Clock::Now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%m-%d-%H-%M-%S", &tm);
  return buf;
}

}  // namespace

// The blackness at which an unconscious player counts as fully out. Below 1 a trace of the world
// still shows through; unchipped worlds go entirely black.
float DeathScreen::GetUnconsciousBlack() { return WorldGeneration::unchipped() ? 1.0f : 0.965f; }

std::string DeathScreen::RunTimeText(double seconds) {
  // Fractions are dropped, negative times become zero and whole days fall away: 90061 seconds
  // leave 3661, shown as "01:01:01".
  long long s = static_cast<long long>(std::max(0.0, std::floor(seconds))) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
  return buf;
}

void DeathScreen::Awake() {
  // A function-local static, so the reset is registered once however many screens awake.
  static const bool reset = [] {
    eng::Statics::RegisterReset("DeathScreen.main", [] { main = nullptr; });
    return true;
  }();
  (void)reset;
  main = this;
  ecg = gameObject()->AddComponent<ECGVisualizer>();
  ecg->active = false;
}

void DeathScreen::OnDestroy() {
  // A newer screen may have taken over main already, and its pointer must stay.
  if (main == this) main = nullptr;
}

void DeathScreen::Update() {
  // The death check comes first and so sees the blackness of the previous frame.
  HandleDeathScreen();
  HandleUnconsciousScreen();
}

// Setting endingStarted makes HandleDeathScreen return early from now on, so it neither starts a
// death sequence over this ending nor takes the ending down. A sequence already running is stopped
// first, as two would fight over the receipt.
void DeathScreen::StartEnding(int type) {
  endingStarted = true;
  if (PlayerCamera::main) PlayerCamera::main->didDeathScreen = true;
  if (finishCoroutine) StopRoutine(finishCoroutine);
  finishCoroutine = StartRoutine(EndSequence(type));
}

void DeathScreen::StopEndScreen() {
  // The routine must stop before the receipt is hidden, because it writes receiptPos itself while
  // the paper moves.
  if (finishCoroutine) StopRoutine(finishCoroutine);
  finishCoroutine = {};
  endScreenShown = false;
  receiptPos = kReceiptHidden;
  if (PlayerCamera::main) PlayerCamera::main->didDeathScreen = false;
}

void DeathScreen::HandleDeathScreen() {
  PlayerCamera* cam = PlayerCamera::main;
  Body* body = cam ? cam->body : nullptr;
  if (!body || endingStarted) return;
  if (Spectating()) {
    if (cam->didDeathScreen) StopEndScreen();
    return;
  }
  const bool fastDeath = ZQGameplayOptions::FastDeath();
  // A death normally waits for full blackness. HandleUnconsciousScreen aims for 1 only with a dead
  // body, since a living one stops at GetUnconsciousBlack. Fast death skips that wait.
  if (ZQGameplayOptions::ShouldShowDeathScreen(body)) {
    // The self-destruct's limp body stays in view for its preview.
    if (!cam->didDeathScreen && (fastDeath || blackAmount >= 1) && !ZQSelfDestructController::RagdollPreviewActive()) {
      cam->didDeathScreen = true;
      finishCoroutine = StartRoutine(EndSequence(Death));
    }
    return;
  }
  // Reached when the screen is up but the body no longer calls for it, as after a revival: the end
  // screen is taken down and the quit press forgotten.
  if (cam->didDeathScreen) {
    StopEndScreen();
    if (PauseHandler::main) PauseHandler::main->ResetQuitPressed();
  }
}

void DeathScreen::OnBecameUnconscious() {
  wasUnconscious = true;
  if (PlayerCamera::main && PlayerCamera::main->HealthPanelOpen()) PlayerCamera::main->ToggleWoundView(false);
}

void DeathScreen::OnBecameConscious() {
  wasUnconscious = false;
  if (PlayerCamera::main) PlayerCamera::main->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
}

void DeathScreen::HandleUnconsciousScreen() {
  PlayerCamera* cam = PlayerCamera::main;
  Body* body = cam ? cam->body : nullptr;
  if (!body) return;
  if (!body->alive() && ZQSelfDestructController::RagdollPreviewActive()) return;  // no black-out over the preview
  const float B = GetUnconsciousBlack();
  // Real time, because the game's own clock is sped up while the player is out.
  const float udt = eng::Time::unscaledDeltaTime();
  if (Spectating()) {
    wasUnconscious = false;
    cam->SetTimeScale(PlayerCamera::SpeedType::Normal, false, true);
    // At 5 per second a fully black view clears for a spectator within 0.2 real seconds.
    blackAmount = StepToward(blackAmount, 0, 5 * udt);
    timeHasBeenBlack = 0;
    sleepColor.a = 0;
    vignetteColor = {0, 0, 0, 0};
    return;
  }
  const bool dying = body->brainDying();
  float fill = body->alive() ? body->energy * 0.01f : 0.0f;
  float c = 1;
  bool unconscious = false;
  // A dead body is out at once: its consciousness only drains at the vital
  // step's pace (seconds), which would hold the end screen back that long.
  const float consciousness = CutsceneRunning() ? 100.0f : body->alive() ? body->consciousness : 0.0f;
  // Stays true when the view should ease towards its waking level: with consciousness at 20 or
  // more, and for a dead body whose end screen is already up.
  bool toStep4 = true;
  if (!CutsceneRunning() && consciousness < 20) {
    if (body->alive() || !cam->didDeathScreen) {
      if (!wasUnconscious) OnBecameUnconscious();
      // At 2 per real second, full black takes half a second from a clear view.
      blackAmount = StepToward(blackAmount, body->alive() ? B : 1.0f, 2 * udt);
      // While the brain is dying the bar shows brain health instead of energy, and c = 0 removes
      // green and blue, which turns it red.
      if (dying) {
        consciousnessText += "!";
        c = 0;
        fill = body->brainHealth * 0.01f;
      }
      // Time speeds up only once the view is black and the body nearly at rest, so a fall or
      // tumble plays out at normal speed. A body without a rigid body counts as resting.
      float speed = body->rb ? body->rb->velocity().magnitude() : 0.0f;
      if (blackAmount >= B && speed < 5)
        cam->SetTimeScale(dying ? PlayerCamera::SpeedType::DyingFast : PlayerCamera::SpeedType::UnconsciousFast, false,
                          false);
      else
        cam->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
      unconscious = true;
      toStep4 = false;
    } else {
      unconscious = true;
    }
  }
  if (toStep4) {
    if (wasUnconscious) {
      wasUnconscious = false;
      cam->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
    }
    const bool alive = body->alive();
    // Consciousness of 70 or more leaves the view clear, 50 gives (0.7 - 0.5) * 2.1 = 0.42, and
    // about 22 or less reaches 1. A dead body behind the end screen eases to 0.25.
    float target = alive ? std::clamp((0.7f - consciousness * 0.01f) * 2.1f, 0.0f, 1.0f) : 0.25f;
    blackAmount = StepToward(blackAmount, target, eng::Time::deltaTime() * (alive ? 0.8f : 0.045f));
    blackAmount = std::min(blackAmount, B);
    c = 1;
  }
  // Counts real seconds of full blackness up to 4, and runs back faster, at 1.5 per second, once
  // the view lightens or the player wakes.
  if (blackAmount >= B && unconscious) timeHasBeenBlack = StepToward(timeHasBeenBlack, 4, udt);
  else timeHasBeenBlack = StepToward(timeHasBeenBlack, 0, 1.5f * udt);
  sleepFill = WorldGeneration::unchipped() ? 0.0f : fill;
  // The alpha is not positive during the first second, so short faints show no bar; it is about
  // half at 2.5 seconds and full at 4. The heart trace switches on with it.
  sleepColor = {1, c, c, (timeHasBeenBlack - 1) * 0.3334f};
  ecgActive = sleepColor.a > 0;
  if (ecg) ecg->active = ecgActive;
  const bool dark = (!body->conscious() && !CutsceneRunning()) || body->totalHappiness() <= -90;
  const float vTarget = dark ? (cam->didDeathScreen ? 0.75f : 1.0f) : 0.0f;
  // At 0.4 per second of game time the rim takes 2.5 seconds to appear fully.
  vignetteColor = {1, 1, 1, StepToward(vignetteColor.a, vTarget, eng::Time::deltaTime() * 0.4f)};
}

void DeathScreen::FillReceipt(int type, Body& body) {
  auto L = [](const std::string& key) { return Locale::GetOther(key); };
  receipt[0] = L("endscreenstatus");
  receipt[1] = "2XXX-" + LocalStamp();
  static const char* const kResolved[4] = {"endscreenunresolved", "endscreenresolved", "endscreenescape",
                                           "endscreenfailure"};
  static const char* const kOutcome[4] = {"endscreendeceased", "endscreenexamination", "endscreendrift",
                                          "endscreenmerc"};
  static const char* const kTrainee[3] = {"TRN-01", "TRN-03", "TRN-12"};
  if (type >= 0 && type <= 3) {
    receipt[2] = L(kResolved[type]);
    receipt[5] = L(kOutcome[type]);
  }
  // The clamp gives a character type outside the table its nearest entry instead of reading past
  // the end.
  receipt[3] = "#" + std::to_string(SaveSystem::characterDetails[2]) + "-" +
               kTrainee[std::clamp(body.charType, 0, 2)];
  receipt[4] = L("endscreenphysical");
  receipt[6] = L("endscreenmental");
  // Average happiness is cut to tens for the text key: 37 becomes 3.7, then 4, and looks up
  // "moodrange4". A wiped mind takes its own text whatever the number.
  const int m = static_cast<int>(eng::RoundHalfEven(static_cast<double>(body.AverageHappiness()) * 0.1));
  const bool wiped = body.mindWipe || body.GetComponent<MindwipeScript>();
  std::string mood = L(wiped ? std::string("moodrangewiped") : "moodrange" + std::to_string(m));
  if (body.succesfullyRolledLastStand) mood += L("moodrangeyethopeful");
  receipt[7] = Upper(mood);
  const std::string runTime = RunTimeText(WorldGeneration::TotalRunTime());
  if (type == Death) {
    receipt[8] = L("endscreendepth");
    receipt[9] = Upper(TotalDepthString()) + L("endscreendepthres") + runTime;
  } else if (type <= 3) {
    receipt[8] = L("endscreentime");
    receipt[9] = runTime;
  }
  receipt[10] = L("endscreencalories");
  receipt[11] = std::to_string(PlayerCamera::main ? PlayerCamera::main->caloriesConsumed : 0) + "cal";
  receipt[12] = L("endscreenvessrin");
  receipt[13] = L("endscreendrift") + " + " + std::to_string(ZQPrefs::GetInt("deathcount"));
}

eng::Routine DeathScreen::EndSequence(int type) {
  PlayerCamera* cam = PlayerCamera::main;
  Body* body = cam ? cam->body : nullptr;
  // Without a body there is nothing to report, and the sequence ends before it changes anything.
  if (!body) co_return;
  WorldGeneration* w = WorldGeneration::world;
  // The save goes at the very start, before the player can leave. It is kept in multiplayer, in
  // override scenes, without a world, and when a death sequence runs on a body that is still
  // alive.
  if ((type != Death || !body->alive()) && !ZQMultiplayerState::Enabled && w &&
      w->biomeOverride == WorldGeneration::OverrideSceneType::None)
    SaveSystem::DeleteSave();
  cam->SetTimeScale(PlayerCamera::SpeedType::Normal, false, true);
  endScreenShown = true;
  if (type == Death) {
    // Counted before FillReceipt, whose last line prints the number.
    ZQPrefs::SetInt("deathcount", ZQPrefs::GetInt("deathcount") + 1);
    // Water wins over bleeding when both apply.
    endPicture = body->inWater ? InWater : (body->totalBleedSpeed > 0.02f ? BledOut : Ordinary);
    endTexture = end_pictures::Death(endPicture);
    deathCauseText = Locale::GetOther(kCauseKey) + " " + ZQSevenDeathReport::GetLocalizedCause(body);
    directCauseText = Locale::GetOther(kDirectCauseKey) + " " +
                      ZQSevenDeathReport::Localize(ZQDirectDeathCauseTracker::DirectCause(body));
    SteamManager::TryUnlockAchievement("EXPECTEDOUTCOME", false);
    if (w && w->biomeDepth >= 5) SteamManager::TryUnlockAchievement("CONSOLATIONPRIZE", false);
  } else {
    endPicture = Cutscene;
    // The ending's last picture, left in the cutscene screen's picture slot.
    endTexture = CutsceneScreen::main ? CutsceneScreen::main->underPicture : nullptr;
    if (CutsceneScreen::main) CutsceneScreen::main->HideBoth();
    // An empty cause is what tells OnGUI to leave the death report out.
    deathCauseText.clear();
    directCauseText.clear();
  }
  // Nothing after the first wait uses the body or the camera, so neither has to outlive it.
  FillReceipt(type, *body);
  if (type >= 1 && type <= 3 && WorldGeneration::TotalRunTime() < 3 * 3600) SteamManager::TryUnlockAchievement("INANDOUT", false);
  co_await eng::WaitRealSeconds(3.5f);

  PlayPaperSound("receiptPrint");
  // Falls from 1 to 0 in about two thirds of a real second; 1 - t is the progress.
  for (float t = 1; t > 0; t -= 1.5f * eng::Time::unscaledDeltaTime()) {
    receiptPos = eng::Vector2::Lerp(kReceiptHidden, kReceiptPrinted, 1 - t);
    co_await eng::NextFrame();
  }
  // The loop ends without drawing the exact end point. It must be set here, because OnGUI accepts
  // the click only when the position equals kReceiptPrinted.
  receiptPos = kReceiptPrinted;
  // Drops an earlier click, so that the paper waits for a new one.
  receiptClicked = false;
  while (!receiptClicked) co_await eng::NextFrame();

  PlayPaperSound("receiptRip");
  for (float t = 1; t > 0; t -= 1.8f * eng::Time::unscaledDeltaTime()) {
    receiptPos = eng::Vector2::Lerp(kReceiptTearFrom, kReceiptTorn, Utils::OutQuart(1 - t));
    co_await eng::NextFrame();
  }
  receiptPos = kReceiptTorn;
}

std::string DeathScreen::EndPaperText() const {
  std::string out;
  for (int i = 0; i < kReceiptLines; ++i) {
    out += receipt[static_cast<size_t>(i)];
    if (i < kReceiptLines - 1) out += "\n";
  }
  return out;
}

void DeathScreen::CopyEndPaperToClipboard() { eng::Clipboard::SetText(EndPaperText()); }

// Both ways out first let ZQExitBehavior act and load the menu only if it did not take over.
void DeathScreen::ToMainMenu() {
  // Sessions end, a dead player leaves, a living one's request counts as a give-up press.
  if (ZQExitBehavior::HandleToMainMenu()) return;
  LoadMenu();
}

void DeathScreen::LeaveRun() {
  if (ZQExitBehavior::LeaveSettledRun()) return;
  LoadMenu();
}

void DeathScreen::LoadMenu() {
  if (GlobalDark::main) GlobalDark::main->speedMult = 1;
  if (eng::Engine* e = eng::Engine::currentOrNull()) e->LoadScene(kMenuScene);
}

// Draws back to front: blackness, rim and sleep bar, then the end picture, which covers them, then
// the death report, the receipt and the two buttons.
void DeathScreen::OnGUI() {
  eng::GUI::SetDepth(kGuiDepth);
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 size = gui ? gui->screenSize() : eng::Vector2{1920, 1080};
  const eng::Rect full{0, 0, size.x, size.y};
  const auto white = eng::Texture::White();
  if (blackAmount > 0)
    eng::GUI::DrawTexture(full, white, eng::ScaleMode::StretchToFill, true, 0, eng::Color(0, 0, 0, blackAmount));
  if (vignetteColor.a > 0) {
    // A white rim that thickens toward the edges.
    const float edge = std::min(size.x, size.y) * 0.12f;
    // Four nested frames, each a quarter of the rim deep and fainter inwards: the opacity factor
    // runs from 0.35 at the screen's border to 0.0875 at the innermost.
    for (int i = 0; i < 4; ++i) {
      const float f = static_cast<float>(i) / 4;
      eng::Color col(vignetteColor.r, vignetteColor.g, vignetteColor.b, vignetteColor.a * (1 - f) * 0.35f);
      const float d = edge * f;
      eng::GUI::DrawTexture({d, d, size.x - 2 * d, edge * 0.25f}, white, eng::ScaleMode::StretchToFill, true, 0, col);
      eng::GUI::DrawTexture({d, size.y - d - edge * 0.25f, size.x - 2 * d, edge * 0.25f}, white,
                            eng::ScaleMode::StretchToFill, true, 0, col);
      eng::GUI::DrawTexture({d, d, edge * 0.25f, size.y - 2 * d}, white, eng::ScaleMode::StretchToFill, true, 0, col);
      eng::GUI::DrawTexture({size.x - d - edge * 0.25f, d, edge * 0.25f, size.y - 2 * d}, white,
                            eng::ScaleMode::StretchToFill, true, 0, col);
    }
  }
  if (sleepColor.a > 0) {
    const eng::Rect bar{size.x * 0.35f, size.y * 0.62f, size.x * 0.3f, 14};
    eng::GUI::DrawTexture(bar, white, eng::ScaleMode::StretchToFill, true, 0, eng::Color(0.2f, 0.2f, 0.2f, sleepColor.a));
    // The clamp keeps the filled part inside the bar when energy or brain health leaves the range
    // 0 to 100.
    eng::GUI::DrawTexture({bar.x, bar.y, bar.width * std::clamp(sleepFill, 0.0f, 1.0f), bar.height}, white,
                          eng::ScaleMode::StretchToFill, true, 0, sleepColor);
    if (ecgActive && ecg && ecg->tex) {
      // The heart trace above the bar, in the bar's colour.
      const float h = bar.width * float(ecg->height) / float(std::max(1, ecg->width));
      eng::GUI::DrawTexture({bar.x, bar.y - h - 12, bar.width, h}, ecg->tex, eng::ScaleMode::StretchToFill, true, 0,
                            sleepColor);
    }
    eng::GUI::SetContentColor(sleepColor);
    eng::GUI::Label({bar.x, bar.y + 22, bar.width, 30}, consciousnessText);
    // The content colour carries over to later labels, so it is put back to white.
    eng::GUI::SetContentColor(eng::Color::white());
  }
  if (!endScreenShown) return;
  static const eng::Color kPictures[4] = {{0.16f, 0.02f, 0.04f, 1}, {0.35f, 0.0f, 0.02f, 1}, {0.02f, 0.1f, 0.22f, 1},
                                          {0.05f, 0.05f, 0.05f, 1}};
  // The plain colour lies under the picture and still covers the game when there is no texture.
  eng::GUI::DrawTexture(full, white, eng::ScaleMode::StretchToFill, true, 0, kPictures[std::clamp(endPicture, 0, 3)]);
  if (endTexture) eng::GUI::DrawTexture(full, endTexture, eng::ScaleMode::ScaleAndCrop, true, 0, eng::Color::white());
  if (!deathCauseText.empty()) {
    // The death report, top left over the end picture.
    const float u = size.y / 1080;
    eng::GUI::DrawTexture({24 * u, 24 * u, 760 * u, 96 * u}, white, eng::ScaleMode::StretchToFill, true, 0,
                          eng::Color(0, 0, 0, 0.55f));
    // Each line on its one row, whole: a smaller font where a language's line is long or tall.
    for (const auto& [y, line] : {std::pair{34.0f, &deathCauseText}, std::pair{74.0f, &directCauseText}}) {
      eng::GUIStyle style = eng::GUI::skin() ? eng::GUI::skin()->label : eng::GUIStyle("label");
      style.wordWrap = false;
      FitLine(style, *line, 730 * u, 38 * u);
      eng::GUI::Label({40 * u, y * u, 730 * u, 38 * u}, *line, style);
    }
  }
  // The receipt's position is in units of a 1080-high screen, from its centre,
  // y up, at the paper's bottom edge: it peeks out at the bottom when printed
  // and is shown whole once torn off.
  const float u = size.y / 1080;
  // The 24 units are margins of 12 above and below the text, and the rest is shared evenly among
  // the lines.
  const float w = 320 * u, h = 460 * u, lineH = (h - 24 * u) / kReceiptLines;
  // On a 1080-high screen, y = -540 puts the paper's top at 540 - (-540 + 460) = 620 and its
  // bottom at 1080, the lower edge. An x of -336 centres it.
  const eng::Rect paper{size.x * 0.5f + (receiptPos.x + 336) * u - w * 0.5f, size.y * 0.5f - (receiptPos.y + 460) * u,
                        w, h};
  eng::GUI::DrawTexture(paper, white, eng::ScaleMode::StretchToFill, true, 0, eng::Color(0.95f, 0.93f, 0.86f, 1));
  eng::GUI::SetContentColor(eng::Color(0.1f, 0.1f, 0.1f, 1));
  for (int i = 0; i < kReceiptLines; ++i) {
    const std::string& line = receipt[static_cast<size_t>(i)];
    eng::GUI::Label({paper.x + 12 * u, paper.y + 12 * u + lineH * static_cast<float>(i), w - 24 * u, lineH}, line,
                    ReceiptLineStyle(line, w - 24 * u));
  }
  eng::GUI::SetContentColor(eng::Color::white());
  // An invisible button over the whole paper, live only while it rests at the printed position;
  // EndSequence waits for this flag.
  if (receiptPos == kReceiptPrinted && eng::GUI::Button(paper, "", eng::GUIStyle::none())) receiptClicked = true;
  const eng::Rect copy = CopyButtonRect(size), menu = MenuButtonRect(size);
  if (eng::GUI::Button(copy, Locale::GetOther(kCopyKey))) CopyEndPaperToClipboard();
  // The way out of a finished run: back to the menu, the save already settled.
  if (eng::GUI::Button(menu, Locale::GetOther(kMenuKey))) LeaveRun();
}

// On a 1920 by 1080 screen this spans x from 1400 to 1620; the menu button starts at 1640 in the
// same row.
eng::Rect DeathScreen::CopyButtonRect(eng::Vector2 screen) {
  const float u = screen.y / 1080;
  return {screen.x - 520 * u, screen.y - 90 * u, 220 * u, 56 * u};
}

eng::GUIStyle DeathScreen::ReceiptLineStyle(const std::string& text, float width) {
  // A copy of the skin's label, so shrinking the font here leaves other labels alone.
  eng::GUIStyle style = eng::GUI::skin() ? eng::GUI::skin()->label : eng::GUIStyle("label");
  style.wordWrap = false;
  // A line is fitted to the paper's width below; on a small screen the CJK faces'
  // glyphs reach past the line's box, which must not cut them.
  style.clipping = eng::TextClipping::Overflow;
  // A height of 0 means no limit on height; only the width counts.
  FitLine(style, text, width, 0);
  return style;
}

void DeathScreen::FitLine(eng::GUIStyle& style, const std::string& text, float width, float height) {
  // Glyph widths do not scale exactly with the size: a step down until the line fits.
  for (int i = 0; i < 40; ++i) {
    const eng::Vector2 need = style.CalcSize(eng::GUIContent(text));
    const bool fits = need.x <= width && (height <= 0 || need.y <= height);
    if (fits || style.effectiveFontSize() <= 6) return;
    // The tighter of the two ratios decides. At size 20, a text 130 wide for a width of 100 gives
    // 0.769 and so size 15, which is then measured again.
    float k = std::min(need.x > width ? width / need.x : 1.0f, height > 0 && need.y > height ? height / need.y : 1.0f);
    const float size = style.effectiveFontSize();
    // At least one whole step down, or rounding could keep the size unchanged and the loop would
    // get nowhere. Size 6 is the floor, even if the text is still too wide there.
    const int next = std::min(static_cast<int>(std::floor(size * k)), static_cast<int>(std::ceil(size)) - 1);
    style.fontSize = std::max(6, next);
  }
}

eng::Rect DeathScreen::MenuButtonRect(eng::Vector2 screen) {
  const float u = screen.y / 1080;
  return {screen.x - 280 * u, screen.y - 90 * u, 240 * u, 56 * u};
}
