// The parts of the multiplayer state that the relay speaks too: the default
// connection keys and the rule that makes a player's name.
#include <string>
#include <string_view>

#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQUnicodeCompose.h"

const std::vector<std::string>& ZQMultiplayerState::DefaultConnectionKeys() {
  static const std::vector<std::string> keys = {"VDSESSION9", "VDSESSION8", "VDSESSION7", "VDRELAY2", "VDRELAY1"};
  return keys;
}

std::string ZQMultiplayerState::NormalizePlayerName(std::string_view v) {
  std::string s = eng::Trim(v);
  if (s.empty()) return "Player";
  s = ZQComposeCanonical(s);
  for (std::string_view zw : {"\u200B", "\u200C", "\u200D", "\uFEFF"})
    for (size_t p; (p = s.find(zw)) != std::string::npos;) s.erase(p, zw.size());
  return eng::TruncateUtf16(s, 24);
}
