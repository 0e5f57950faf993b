/*
 * Replaces a text component's wording once, at start, with the translation of its key, and leaves
 * the wording alone when there is none.
 */
#include "core/LocaleUILocalizer.h"

#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/UiText.h"

void UILocalizer::Start() {
  auto* t = GetComponent<eng::ui::Text>();
  if (!t) return;
  std::string text = Locale::GetOther(key);
  if (text.empty() || text == key) return;
  t->SetText(upper ? eng::ToUpper(text) : text);
}
