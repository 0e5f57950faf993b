// The story's routines of the end of a run (surface breach, the mercenaries,
// the biopod and its two variants, the escape). Fixed waits are real time.
#include <cmath>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "creatures/GuardScript.h"
#include "engine/core/Time.h"
#include "player/DeathScreen.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "run/CutsceneScreen.h"
#include "run/ScrollableText.h"
#include "run/MusicManager.h"
#include "world/WorldGeneration.h"

namespace {

using Close = ScrollableText::TextCloseType;

// Runs CheckForDark ahead of the dereference, so code that needs the overlay itself goes through
// here; the polled conditions below read the pointer directly and test it for null.
GlobalDark& Dark() {
  GlobalDark::CheckForDark();
  return *GlobalDark::main;
}

void ShowStory(const char* key) { ScrollableText::CreateText(Locale::GetOther(key), true); }

// Polls until no text panel is left, so it belongs after ShowStory; with no panel up the wait is
// over at once.
eng::WaitAwaiter ForStory() {
  return eng::WaitWhile([] { return ScrollableText::textExists(); });
}

// Starts the fade to black; the wait ends when the screen is fully black.
eng::WaitAwaiter FadeOut() {
  Dark().Darken();
  // A GlobalDark that disappears ends the wait as well, so the ending goes on instead of polling a
  // null pointer.
  return eng::WaitWhile([] { return GlobalDark::main && GlobalDark::main->IsDarkening(); });
}

// The bind is looked up on every poll, so an attack key changed during the wait counts.
eng::WaitAwaiter ForAttackKey() {
  return eng::WaitUntil([] { return ZQInput::GetKeyDown(KeyBinds::GetBind("attack")); });
}

void PlaySong(const char* path, bool loop) {
  MusicManager* m = MusicManager::main;
  if (!m) return;
  m->specialLoop = loop;
  m->PlaySong(std::string(path));
}

void StartEndScreen(int type) {
  if (DeathScreen::main) DeathScreen::main->StartEnding(type);
}

void NormalSpeed() {
  if (PlayerCamera::main) PlayerCamera::main->SetTimeScale(PlayerCamera::SpeedType::Normal, false, true);
  else eng::Time::SetTimeScale(1);
}

}  // namespace

void WorldGeneration::InstallEndingProviders() {
  mercEndingProvider = [](WorldGeneration& w) { return w.MercEnding(); };
  surfaceBreachProvider = [](WorldGeneration& w) { return w.SurfaceBreachCutscene(); };
}

// Both keys end in the body's charType: type 2 unlocks CHARWIN2 and sets wonchar2. Without a body
// the win goes to type 0.
void WorldGeneration::SetGameWon() {
  const Body* b = body();
  const std::string n = std::to_string(b ? b->charType : 0);
  SteamManager::TryUnlockAchievement("CHARWIN" + n, false);
  ZQPrefs::SetInt("wonchar" + n, 1);
}

// Runs fade, note, pictures, key press, second fade and second note in turn, then hands over to
// RegenerateWorld instead of an end screen. The run goes on, so cutsceneActive and forceNoMovement
// have to be undone here.
eng::Routine WorldGeneration::SurfaceBreachCutscene() {
  co_await FadeOut();
  NormalSpeed();
  cutsceneActive = true;
  if (Body* b = body()) b->forceNoMovement = true;
  ScrollableText::closeType = Close::OnFade;
  ShowStory("surfacebreachnote");
  PlaySong("Sounds/music/surfacebreachA", true);
  co_await ForStory();
  // Slows the overlay to a tenth while the pictures come up. It has to be back at 1 before the
  // next FadeOut, whose wait lasts as long as the darkening does.
  Dark().speedMult = 0.1f;
  PlaySong("Sounds/music/surfacebreachB", false);
  CutsceneScreen* screen = CutsceneScreen::Get();
  screen->ShowUnder(6);
  screen->ShowOver(body() ? body()->charType : 0);
  co_await eng::WaitRealSeconds(3);
  // Polling starts after the three seconds, so an earlier press does not skip the pictures.
  co_await ForAttackKey();
  Dark().speedMult = 1;
  co_await FadeOut();
  ShowStory("labenternote");
  CutsceneScreen::Get()->HideBoth();
  co_await ForStory();
  if (MusicManager::main) MusicManager::main->StopSong();
  cutsceneActive = false;
  if (Body* b = body()) {
    b->forceNoMovement = false;
    b->forceWalk = true;
  }
  StartRoutine(RegenerateWorld(false));
}

eng::Routine WorldGeneration::MercEnding() {
  co_await FadeOut();
  NormalSpeed();
  cutsceneActive = true;
  if (Body* b = body()) b->forceNoMovement = true;
  if (MusicManager::main) MusicManager::main->StopSong();
  ScrollableText::closeType = Close::OnFade;
  ShowStory("mercnote1");
  co_await ForStory();
  Dark().speedMult = 0.1f;
  CutsceneScreen::Get()->ShowUnder(9);
  co_await eng::WaitRealSeconds(3);
  co_await ForAttackKey();
  Dark().speedMult = 1;
  co_await FadeOut();
  ShowStory("mercnote2");
  PlaySong("Sounds/music/endlabdrone", true);
  CutsceneScreen::Get()->HideBoth();
  CutsceneScreen::Get()->PutUnder(11);
  // Whichever comes first ends the wait: the last page, a closed panel or a fade already under
  // way.
  co_await eng::WaitUntil([] {
    return ScrollableText::onLastPanel() || !ScrollableText::textExists() || (GlobalDark::main && GlobalDark::main->IsDarkening());
  });
  if (MusicManager::main) MusicManager::main->StopSong();
  // The heart gives out 5 s after the last page, or at once when the panel goes or a fade starts.
  float left = 5;
  while (left > 0 && ScrollableText::textExists() && !(GlobalDark::main && GlobalDark::main->IsDarkening())) {
    co_await eng::NextFrame();
    // Unscaled time keeps the five seconds real whatever the time scale is.
    left -= eng::Time::unscaledDeltaTime();
  }
  Sound::Play("heartsplosion", {0, 0}, true, false, nullptr, 1, 1, true, true);
  GlobalDark& dark = Dark();
  dark.SetDarkAmount(1);
  // Set before the panel is closed, so the black holds through ForceClose and the four seconds
  // after it; it is released just before the third note.
  dark.stayDark = true;
  dark.Darken();
  co_await eng::NextFrame();
  ScrollableText::ForceClose();
  co_await eng::WaitRealSeconds(4);
  Dark().stayDark = false;
  ShowStory("mercnote3");
  co_await ForStory();
  PlaySong("Sounds/biopod", false);
  Dark().speedMult = 0.05f;
  SteamManager::TryUnlockAchievement("TOBECONTINUED", false);
  SetGameWon();
  ZQPrefs::SetInt("didmerc", 1);
  ScrollableText::closeType = Close::Instant;
  StartEndScreen(DeathScreen::Merc);
}

// Both orders do the same work. With false, didbiopod is already 1 when StartEnding runs; with
// true, StartEnding runs while the pref still holds its earlier value.
void WorldGeneration::FinishBiopod(bool endScreenFirst) {
  SteamManager::TryUnlockAchievement("BIOPOD", false);
  SetGameWon();
  CutsceneScreen::Get()->PutUnder(7);
  PlaySong("Sounds/biopod", false);
  ScrollableText::closeType = Close::Instant;
  if (endScreenFirst) StartEndScreen(DeathScreen::Biopod);
  ZQPrefs::SetInt("didbiopod", 1);
  if (!endScreenFirst) StartEndScreen(DeathScreen::Biopod);
}

eng::Routine WorldGeneration::BiopodEnding() {
  cutsceneActive = true;
  ShowStory("biopodnote");
  co_await ForStory();
  FinishBiopod(false);
}

// The routine keeps just the pointer, so storyKey must stay valid while it runs; the two callers
// pass string literals.
eng::Routine WorldGeneration::BiopodEndingVariant(const char* storyKey) {
  cutsceneActive = true;
  if (Body* b = body()) {
    b->brainHealth = 100;
    b->Heal(false);
  }
  ShowStory(storyKey);
  co_await ForStory();
  FinishBiopod(true);
}

eng::Routine WorldGeneration::BiopodEndingAlt() { return BiopodEndingVariant("biopodnotealt"); }
eng::Routine WorldGeneration::BiopodEndingAlt2() { return BiopodEndingVariant("biopodnotealt2"); }

eng::Routine WorldGeneration::EscapeEnding() {
  cutsceneActive = true;
  if (MusicManager::main) MusicManager::main->StopSong();
  PlaySong("Sounds/music/freedom", false);
  ScrollableText::closeType = Close::OnFade;
  ShowStory("escapenote1");
  co_await ForStory();
  Dark().speedMult = 0.1f;
  CutsceneScreen* screen = CutsceneScreen::Get();
  screen->ShowUnder(8);
  // The escape pictures sit three above those of the breach scene: charType 2 shows 5 here and 2
  // there, and no body shows 3.
  screen->ShowOver((body() ? body()->charType : 0) + 3);
  co_await eng::WaitRealSeconds(3);
  co_await ForAttackKey();
  Dark().speedMult = 1;
  co_await FadeOut();
  ShowStory("escapenote2");
  CutsceneScreen::Get()->PutUnder(12);
  CutsceneScreen::Get()->HideBoth();
  co_await ForStory();
  ScrollableText::closeType = Close::Instant;
  ZQPrefs::SetInt("didescape", 1);
  SteamManager::TryUnlockAchievement("COMPANYSWORST", false);
  // The flag belongs to the GuardScript class and not to one guard, and it is read here, once the
  // last note has closed.
  if (!GuardScript::anyGuardKilled) SteamManager::TryUnlockAchievement("PACIFIST", false);
  SetGameWon();
  StartEndScreen(DeathScreen::Escape);
}
