#pragma once
// The port's own interface texts: Korean and English pairs (Chinese and
// Japanese found through built-in tables keyed by the English text) or
// four-language sets. Other languages may override the English text from
// their language file under "zqmodern." + the English text.
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class ZQPortLocaleV106 {
 public:
  static std::string CurrentCode();
  static bool IsKorean();
  static bool IsEnglish();
  static bool IsChinese();
  static bool IsJapanese();
  static bool EqualsCode(const std::string& a, const std::string& b);
  static std::optional<std::string> Custom(const std::string& english);
  // The current language's own text for `english` when that language is neither
  // Korean nor English: its file's override, else the built-in Chinese or Japanese.
  static std::optional<std::string> Translated(const std::string& english);
  static std::string L(const std::string& ko, const std::string& en);
  static std::string L4(const std::string& ko, const std::string& en, const std::string& zh, const std::string& ja);

  // `text` with "{0}", "{1}", ... replaced by the arguments in order, so a sentence
  // keeps its own word order in each language.
  static std::string Fill(const std::string& text, std::initializer_list<std::string> args);

  struct Row {
    const char* en;
    const char* zh;
    const char* ja;
  };
  // The multiplayer session's, the achievement toast's and the renderer check's texts.
  static const std::vector<Row>& SessionRows();
  static const std::unordered_map<std::string, std::string>& Zh();
  static const std::unordered_map<std::string, std::string>& Ja();
};
