// The character select of the menu: locked characters until the one before
// them wins a run, the chosen one's texts and skills, the ending icons.
#include <algorithm>
#include <cmath>

#include "body/Skills.h"
#include "core/Locale.h"
#include "core/Settings.h"
#include "core/ZQPrefs.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"
#include "run/PreRunScript.h"

namespace {

// Moves each channel by the fraction `f` of what is left: from 1 toward 0.3 with f = 0.1 gives
// 0.93, and f = 1 lands on the target.
void Toward(eng::Color& c, const eng::Color& target, float f) {
  c.r += (target.r - c.r) * f;
  c.g += (target.g - c.g) * f;
  c.b += (target.b - c.b) * f;
  c.a += (target.a - c.a) * f;
}

bool HideProgression() {
  // A setting that isn't found counts as off, so progression is shown.
  auto* s = Settings::Get<SettingBool>("hidemenuprogression");
  return s && s->value;
}

// Applying the setting refreshes the icons of a menu that is open.
struct EndImagesTarget {
  EndImagesTarget() {
    Settings::RegisterTarget("hidemenuprogression", [](const Setting&) {
      if (PreRunScript::instance) PreRunScript::instance->UpdateEndImages();
    });
  }
};
// Constructing this global at program start is what registers the target.
const EndImagesTarget endImagesTarget;

}  // namespace

// Character 0 is always open; character 2 needs "wonchar1" to be at least 1.
bool PreRunScript::CharacterUnlocked(int character) {
  return character <= 0 || ZQPrefs::GetInt("wonchar" + std::to_string(character - 1)) >= 1;
}

void PreRunScript::SelectCharacter(int character) {
  // A refused choice changes nothing and makes no click.
  if (character < 0 || character > 2 || !CharacterUnlocked(character)) return;
  characterSelected = character;
  PlayerCamera::PlayUISound("click", 1);
  UpdateCharacterText();
}

void PreRunScript::UpdateCharacterText() {
  const std::string c = std::to_string(characterSelected);
  charSelectName = Locale::GetOther("char" + c + "name");
  charSelectNotes = Locale::GetOther("char" + c + "desc");
  charSelectQuirks = Locale::GetOther("char" + c + "quirks");
  const auto b = Skills::BaseSkills(characterSelected);
  charSelectStats = "[STR] " + std::to_string(b[0]) + "\n[RES] " + std::to_string(b[1]) + "\n[INT] " +
                    std::to_string(b[2]) + "\n";
}

void PreRunScript::UpdateEndImages() {
  const bool show = !HideProgression();
  const char* prefs[3] = {"didbiopod", "didescape", "didmerc"};
  for (size_t i = 0; i < 3; ++i) completionImages[i] = show && ZQPrefs::GetInt(prefs[i]) == 1;
}

void PreRunScript::HandleCharacterSelect() {
  // The clamp stops overshoot: any frame of 0.2 seconds or longer lands right on the target.
  // Unscaled time keeps the fade going when game time is stopped.
  const float f = std::min(1.f, std::max(0.f, 5 * eng::Time::unscaledDeltaTime()));
  const float t = eng::Time::unscaledTime();
  for (int n = 0; n < static_cast<int>(charImages.size()); ++n) {
    const size_t i = static_cast<size_t>(n);
    if (!CharacterUnlocked(n)) {
      Toward(charImages[i], {0.3f, 0.3f, 0.3f, 1}, f);
      // Set at once, not faded, so a locked character's inner picture is never seen.
      charInnerImages[i] = {0, 0, 0, 1};  // a silhouette
    } else if (n == characterSelected) {
      Toward(charImages[i], {1, 1, 1, 1}, f);
      Toward(charInnerImages[i], {1, 1, 1, 1}, f);
      // A triangle wave over two seconds: 0 at t = 0, 0.5 at t = 1 and back to 0 at t = 2.
      const float a = 0.5f - std::fabs(std::fmod(0.5f * t, 1.f) - 0.5f);
      Toward(charPodiums[i], {1, 1, 1, a}, f);
    } else {
      Toward(charImages[i], {0.5f, 0.5f, 0.5f, 1}, f);
      Toward(charInnerImages[i], {0.3f, 0.3f, 0.3f, 1}, f);
      Toward(charPodiums[i], {1, 1, 1, 0}, f);
    }
  }
}
