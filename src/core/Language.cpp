/*
 * Turns language text into a record in two stages: the text becomes a JSON tree, then the small
 * readers copy it member by member into a local Language. A reader that meets a wrong type throws
 * through Fail, and the single catch in ParseLanguageJson turns that into the error message. The
 * caller's record is assigned only after everything has been read, so a failed parse leaves it as
 * it was.
 */
#include "core/Language.h"

#include <stdexcept>

#include "engine/core/Json.h"

namespace {

using eng::json;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Null reads as an empty string; the member name serves only the error message.
std::string ReadString(const json& v, const char* member) {
  if (v.is_null()) return {};
  if (!v.is_string()) Fail(std::string("\"") + member + "\" must be a string");
  return v.get<std::string>();
}

void ReadTable(const json& v, const char* member, Language::Table& out) {
  out.clear();
  if (v.is_null()) return;
  if (!v.is_object()) Fail(std::string("\"") + member + "\" must be an object");
  out.reserve(v.size());
  for (auto it = v.begin(); it != v.end(); ++it) {
    // The key is kept with an empty text, so a lookup can still tell a null entry from a missing
    // one.
    if (it->is_null()) { out[it.key()] = std::string(); continue; }
    if (!it->is_string()) Fail(std::string("\"") + member + "\"." + it.key() + " must be a string");
    out[it.key()] = it->get<std::string>();
  }
}

std::vector<std::string> ReadStringList(const json& v, const std::string& where) {
  std::vector<std::string> out;
  if (v.is_null()) return out;
  if (!v.is_array()) Fail(where + " must be an array");
  out.reserve(v.size());
  for (const auto& e : v) {
    // A null element still takes its place, so later lines keep their index: ["a", null, "b"]
    // gives three strings with "b" at 2.
    if (e.is_null()) { out.emplace_back(); continue; }
    if (!e.is_string()) Fail(where + " must hold strings");
    out.push_back(e.get<std::string>());
  }
  return out;
}

// A missing member reads as empty, like a null one, so a note holding only "Item1" is accepted
// with its other texts empty.
std::string Member(const json& o, const char* name, const std::string& where) {
  if (!o.is_object()) Fail(where + " must be an object");
  auto it = o.find(name);
  if (it == o.end()) return {};
  return ReadString(*it, name);
}

}  // namespace

bool ParseLanguageJson(const std::string& text, Language& out, std::string* error) {
  std::string perr;
  json root = eng::ParseJson(text, &perr);
  if (root.is_discarded()) {
    if (error) *error = perr.empty() ? "not JSON" : perr;
    return false;
  }
  try {
    if (!root.is_object()) Fail("a language must be a JSON object");
    // Filled in place of out, so that an error halfway through cannot leave the caller with a mix
    // of old and new members.
    Language lang;
    if (auto it = root.find("name"); it != root.end()) lang.name = ReadString(*it, "name");
    if (auto it = root.find("description"); it != root.end())
      lang.description = ReadString(*it, "description");
    // Null is filtered out here because ReadString would return an empty string and make the
    // optional present. A null version thus counts as absent, whereas "" counts as a version.
    if (auto it = root.find("version"); it != root.end() && !it->is_null())
      lang.version = ReadString(*it, "version");
    if (auto it = root.find("main"); it != root.end()) {
      ReadTable(*it, "main", lang.main);
      // An empty object counts as present and null does not: "main": {} sets the flag, "main":
      // null leaves it false, and the table is empty in both cases.
      lang.hasMain = !it->is_null();
    }
    if (auto it = root.find("buildings"); it != root.end()) ReadTable(*it, "buildings", lang.buildings);
    if (auto it = root.find("moodles"); it != root.end()) ReadTable(*it, "moodles", lang.moodles);
    if (auto it = root.find("other"); it != root.end()) {
      ReadTable(*it, "other", lang.other);
      lang.hasOther = !it->is_null();
    }
    if (auto it = root.find("character"); it != root.end() && !it->is_null()) {
      if (!it->is_array()) Fail("\"character\" must be an array");
      // A new Language already holds one empty entry. It has to go, or the file's first character
      // would land at index 1; when the member is absent or null, that entry stays.
      lang.character.clear();
      for (const auto& m : *it) {
        Language::CharacterLines lines;
        if (!m.is_null()) {
          if (!m.is_object()) Fail("\"character\" must hold objects");
          for (auto l = m.begin(); l != m.end(); ++l)
            lines[l.key()] = ReadStringList(*l, "\"character\"." + l.key());
        }
        // Pushed for a null element too, since the index is the character type.
        lang.character.push_back(std::move(lines));
      }
    }
    if (auto it = root.find("notes"); it != root.end() && !it->is_null()) {
      if (!it->is_array()) Fail("\"notes\" must be an array");
      for (const auto& list : *it) {
        std::vector<LanguageNote> notes;
        if (!list.is_null()) {
          if (!list.is_array()) Fail("\"notes\" must hold arrays");
          for (const auto& n : list) {
            if (n.is_null()) { notes.emplace_back(); continue; }
            notes.push_back({Member(n, "Item1", "a note"), Member(n, "Item2", "a note"),
                             Member(n, "Item3", "a note")});
          }
        }
        // The position in the outer array carries meaning, so a null list becomes an empty one.
        // For [null, [note]] the note ends up in list 1, which is layer 0.
        lang.notes.push_back(std::move(notes));
      }
    }
    if (auto it = root.find("pdaNotes"); it != root.end() && !it->is_null()) {
      if (!it->is_array()) Fail("\"pdaNotes\" must be an array");
      for (const auto& n : *it) {
        // Null becomes a message with two empty texts, keeping the later messages at their
        // positions.
        if (n.is_null()) { lang.pdaNotes.emplace_back(); continue; }
        lang.pdaNotes.push_back({Member(n, "Item1", "a PDA note"), Member(n, "Item2", "a PDA note")});
      }
    }
    if (auto it = root.find("pauseQuotes"); it != root.end() && !it->is_null()) {
      // The legacy format kept an array here; it does not read as a language.
      if (!it->is_object()) Fail("\"pauseQuotes\" must be an object");
      for (auto q = it->begin(); q != it->end(); ++q)
        lang.pauseQuotes[q.key()] = ReadStringList(*q, "\"pauseQuotes\"." + q.key());
    }
    out = std::move(lang);
    return true;
  } catch (const std::exception& e) {
    // The caller may pass no error pointer and rely on the return value alone.
    if (error) *error = e.what();
    return false;
  }
}
