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

std::string ZQMultiplayerState::StripControlCharacters(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(v[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // U+0080..U+009F: 0xC2 followed by 0x80..0x9F.
    if (c == 0xC2 && i + 1 < v.size() && static_cast<unsigned char>(v[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(v[i + 1]) <= 0x9F) {
      ++i;
      continue;
    }
    out += v[i];
  }
  return out;
}

std::string ZQMultiplayerState::NormalizePlayerName(std::string_view v) {
  std::string s = eng::Trim(StripControlCharacters(v));
  if (s.empty()) return "Player";
  s = ZQComposeCanonical(s);
  for (std::string_view zw : {"\u200B", "\u200C", "\u200D", "\uFEFF"})
    for (size_t p; (p = s.find(zw)) != std::string::npos;) s.erase(p, zw.size());
  return eng::TruncateUtf16(s, 24);
}
