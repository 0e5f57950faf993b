#pragma once
// The port's own interface texts: Korean and English pairs (Chinese and
// Japanese found through built-in tables keyed by the English text) or
// four-language sets. Other languages may override the English text from
// their language file under "zqmodern." + the English text.
#include <optional>
#include <string>
#include <unordered_map>

class ZQPortLocaleV106 {
 public:
  static std::string CurrentCode();
  static bool IsKorean();
  static bool IsEnglish();
  static bool IsChinese();
  static bool IsJapanese();
  static bool EqualsCode(const std::string& a, const std::string& b);
  static std::optional<std::string> Custom(const std::string& english);
  static std::string L(const std::string& ko, const std::string& en);
  static std::string L4(const std::string& ko, const std::string& en, const std::string& zh, const std::string& ja);

  static const std::unordered_map<std::string, std::string>& Zh();
  static const std::unordered_map<std::string, std::string>& Ja();
};
