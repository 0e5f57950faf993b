/*
 * Connects the language buttons to the language selection and shows the warning texts, which are
 * found by object name. A click goes through main to Selected and on to
 * LanguageSelection::NotifyChanged; with no screen alive it does nothing. The warnings need no
 * screen, only their objects in the scene.
 */
#include "core/LanguageSelect.h"

#include "core/LanguageButton.h"
#include "core/LanguageSelection.h"
#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/ui/UiText.h"

LanguageSelect* LanguageSelect::main = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("LanguageSelect", [] { LanguageSelect::main = nullptr; });
  return true;
}();

eng::ui::Text* WarningText(const char* name) {
  auto* go = eng::GameObject::Find(name);
  if (!go) return nullptr;
  auto* t = go->GetComponent<eng::ui::Text>();
  if (t) t->SetEnabled(true);
  return t;
}
}  // namespace

void LanguageSelect::Awake() {
  (void)kReset;
  main = this;  // the latest screen created
}

void LanguageSelect::OnDestroy() { eng::ReleaseSingleton(main, this); }

void LanguageSelect::Selected(const std::string& code) { LanguageSelection::NotifyChanged(code); }

void LanguageSelect::LoadLanguageError() { WarningText("LANGWARNING"); }

void LanguageSelect::LoadLanguageOutdated() {
  auto* t = WarningText("LANGOUTDATED");
  if (!t) return;
  std::string text = Locale::GetOther("outdatedwarning");
  // GetOther gives the key back when no table has the text; the wording already in the scene then
  // stays.
  if (text != "outdatedwarning") t->SetText(text);
}

void LanguageButton::Clicked() {
  if (LanguageSelect::main) LanguageSelect::main->Selected(lang);
}
