#pragma once
// One language record: the four string tables, speech lines, notes and quotes.
// Its JSON form is the language file format of the "Lang" folder.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// A survivor note: text, picture resource (may be empty), author font key.
struct LanguageNote {
  std::string Item1, Item2, Item3;
};

// A PDA message: the shown text and its second member.
struct LanguagePdaNote {
  std::string Item1, Item2;
};

struct Language {
  using Table = std::unordered_map<std::string, std::string>;
  using CharacterLines = std::unordered_map<std::string, std::vector<std::string>>;

  std::string name;
  std::string description;
  std::optional<std::string> version;  // absent and present-but-equal both count as matching
  Table main;       // item names by id, descriptions by id + "dsc"
  Table buildings;  // world objects
  Table moodles;    // status icons
  Table other;      // everything else
  std::vector<CharacterLines> character{CharacterLines{}};  // index: character type
  std::vector<std::vector<LanguageNote>> notes;             // 0 anywhere, n + 1 layer n
  std::vector<LanguagePdaNote> pdaNotes;
  std::map<std::string, std::vector<std::string>> pauseQuotes;

  // Filled by the reader: whether "main" and "other" were present (a record
  // counts as a language only with both).
  bool hasMain = false;
  bool hasOther = false;
};

// Largest language file or resource we parse; player-edited files beyond this are refused.
inline constexpr std::size_t kMaxLanguageFileBytes = 8u << 20;

// Parses the language file format. Members of the wrong type are an error;
// null tables count as empty; unknown members are ignored. On failure returns
// false with a message in *error.
bool ParseLanguageJson(const std::string& text, Language& out, std::string* error);
