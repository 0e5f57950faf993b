/*
 * Looks up the prompt text once; setting didLangString beforehand keeps a ready-made toggleString.
 */
#include "items/UsableObject.h"

#include "core/Locale.h"

void UsableObject::Start() {
  if (didLangString) return;
  toggleString = Locale::GetOther(langToggleString);
  didLangString = true;
}
