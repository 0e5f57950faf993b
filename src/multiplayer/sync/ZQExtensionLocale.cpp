// The extension layer's texts in the player's language. Kept apart from the
// text forms, which the relay shares and which know no language.
#include "multiplayer/session/ZQStatusTranslator.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/ZQPortLocaleV106.h"

bool ZQMultiplayerExtensions::IsKorean() { return ZQStatusTranslator::IsKorean(); }

std::string ZQMultiplayerExtensions::L(const char* english, const char* korean) {
  return ZQPortLocaleV106::L(korean, english);
}
