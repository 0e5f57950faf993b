/*
 * Looks up a tooltip's two texts by key when it starts.
 */
#include "core/UITooltip.h"

#include "core/Locale.h"

void UITooltip::Start() {
  if (skipLocale) return;
  tipName = Locale::GetOther(localeName);
  tipDesc = Locale::GetOther(localeDesc);
}
