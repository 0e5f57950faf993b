/*
 * Decides whether a spoken text is one of three self-destruct lines that was let through too
 * recently. The text is reduced to bare lower-case letters and digits, looked up in a table from
 * wording to slot, and the slot's last time is compared with the window. The table is built on
 * first use and again when the interface language changes, while the slot times survive such a
 * rebuild. Reset clears both.
 */
#include "additions/ZQSelfDestructSpeechGuard.h"

#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/text/Font.h"

// Unscaled time at which each slot was last let through; a suppressed repeat does not change it.
std::map<int, float> ZQSelfDestructSpeechGuard::seenSlot;
std::unordered_map<std::string, int> ZQSelfDestructSpeechGuard::lineToSlot;
bool ZQSelfDestructSpeechGuard::cacheBuilt = false;
std::string ZQSelfDestructSpeechGuard::cachedLanguage;

namespace {

const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQSelfDestructSpeechGuard", [] { ZQSelfDestructSpeechGuard::Reset(); });
  return true;
}();

// The built-in wordings of the three lines, each under its slot.
struct Wording {
  int slot;
  const char* text;
};
constexpr Wording kBuiltIn[] = {
    {0, "...어어... ...이 삐삐거리는 소린 뭐야...?"},
    {0, "...Uuuhh... ...What is this beeping...?"},
    {1, "...오. 오. 오. 오! 아니. 아니 아니 안 돼. 잠깐. 왜? 내가 뭐 했다고!?"},
    {1, "...Oh. Oh. OH. OH! NO. NO NO NO. WAIT. WHY? WHAT DID I DO!?"},
    {2, "...아, 아... 그래... 어, 어어... 아, 안녕히, 그, 그럼..."},
    {2, "...A-ah... Alright... W-well... G-goodbye, t-then..."},
};

// Letters and digits of the scripts the game ships: ASCII by class, and above
// it everything but the punctuation, symbol and space blocks.
bool LetterOrDigit(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (c <= 0xBF) return c == 0xAA || c == 0xB5 || c == 0xBA || c == 0xB2 || c == 0xB3 || c == 0xB9 || (c >= 0xBC && c <= 0xBE);
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
  if (c >= 0x3000 && c <= 0x303F) return c == 0x3005 || c == 0x3006 || c == 0x3007;  // CJK punctuation
  if (c >= 0xFE30 && c <= 0xFE4F) return false;
  if (c >= 0xFF00 && c <= 0xFF65) return (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
  if (c >= 0x1F000) return false;  // emoji and pictographs
  return true;
}

// Covers the blocks where the small letter lies 32 above the capital, such as U+00C0 to U+00E0.
// Other characters come back unchanged, and the multiplication sign U+00D7 is left out of its
// block.
char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c >= 0x391 && c <= 0x3A9) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;  // Cyrillic
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;  // full-width Latin
  return c;
}

}  // namespace

// "...Oh. Oh. OH. OH! NO." becomes "ohohohohno". NextCodePoint moves i forward, so the loop has no
// step of its own.
std::string ZQSelfDestructSpeechGuard::Canon(const std::string& value) {
  const std::string t = eng::Trim(value);
  std::string out;
  for (size_t i = 0; i < t.size();) {
    const char32_t c = Lower(eng::NextCodePoint(t, i));
    if (LetterOrDigit(c)) out += eng::EncodeUtf8(c);
  }
  return out;
}

void ZQSelfDestructSpeechGuard::Reset() {
  seenSlot.clear();
  lineToSlot.clear();
  cacheBuilt = false;
  cachedLanguage.clear();
}

void ZQSelfDestructSpeechGuard::Rebuild(const std::string& language) {
  lineToSlot.clear();
  cachedLanguage = language;
  cacheBuilt = true;
  // The built-in wordings go in first, so a line from the locale with the same canonical form
  // decides the slot.
  for (const Wording& w : kBuiltIn) lineToSlot[Canon(w.text)] = w.slot;
  for (int ch = 0; ch < 64; ++ch)
    for (int line = 0; line < 3; ++line) {
      const std::string s = Locale::GetCharacter(kSpeechKey, ch, line);
      // An empty text or the key itself counts as no line for this character, so gaps among the 64
      // numbers are harmless.
      if (s.empty() || eng::EqualsIgnoreCase(s, kSpeechKey)) continue;
      const std::string c = Canon(s);
      if (!c.empty()) lineToSlot[c] = line;
    }
}

bool ZQSelfDestructSpeechGuard::ShouldSuppressTalk(const std::string& text) {
  const std::string c = Canon(text);
  if (c.empty()) return false;
  std::string language;
  try {
    // If the lookup throws, the code stays empty and is cached like any other language, so the
    // table is not rebuilt on every call.
    language = ZQLanguageRuntime::CurrentCode();
  } catch (...) {
  }
  if (!cacheBuilt || cachedLanguage != language) Rebuild(language);
  auto it = lineToSlot.find(c);
  if (it == lineToSlot.end()) return false;
  const float now = static_cast<float>(eng::Time::unscaledTime());
  auto seen = seenSlot.find(it->second);
  // A line let through at 100 s is held back until 113.5 s. Repeats do not extend this, since the
  // time is stored only when a line passes.
  if (seen != seenSlot.end() && now - seen->second < SequenceWindow) return true;
  seenSlot[it->second] = now;
  return false;
}
