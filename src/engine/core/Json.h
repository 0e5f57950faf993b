#pragma once
// The one JSON configuration of the game's files: ordered members, floats in
// the shortest form that reads back to the same float, always with a point.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

using json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects a file may have. Deeper input is
// refused while parsing, before anything is built: copying or destroying a
// value nested much deeper would overflow the stack.
inline constexpr std::size_t kMaxJsonDepth = 512;

// A float as the JSON number that prints as its shortest round-trip form
// (0.45f prints "0.45", 100.0f prints "100.0").
double JsonFloat(float f);
// Appends a member the caller knows to be new, in constant time (the library's
// own insertion searches the whole object first, quadratic over many members).
void AppendMember(json& object, std::string key, json value);
// Dump with the shared settings (indent < 0: compact).
std::string DumpJson(const json& j, int indent = -1);
// Parse without exceptions; nullopt-like: returns discarded value on failure,
// with the message in *error. Linear in the size of the text; a repeated
// member keeps its first place and its last value.
json ParseJson(const std::string& text, std::string* error = nullptr);

}  // namespace eng
