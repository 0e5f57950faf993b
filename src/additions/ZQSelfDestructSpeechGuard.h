#pragma once
// Keeps each of the three self-destruct lines from being said again within
// 13.5 s of real time, in any wording of the line (punctuation and case aside).
#include <map>
#include <string>
#include <unordered_map>

class ZQSelfDestructSpeechGuard {
 public:
  static constexpr float SequenceWindow = 13.5f;
  static constexpr const char* kSpeechKey = "selfdestruct";

  // True when this line must not be spoken now.
  static bool ShouldSuppressTalk(const std::string& text);
  // Trimmed, lower case, letters and digits only.
  static std::string Canon(const std::string& value);
  static void Reset();

 private:
  static void Rebuild(const std::string& language);
  static std::map<int, float> seenSlot;
  static std::unordered_map<std::string, int> lineToSlot;
  static bool cacheBuilt;
  // The interface language the wordings were read for: every language's own lines count.
  static std::string cachedLanguage;
};
