#pragma once
// The "mod.json" record of a mod package or installed mod folder.
#include <optional>
#include <string>
#include <vector>

struct ZQModManifest {
  std::string id, name, version, type, author, description;
  std::vector<std::string> dependencies;

  static constexpr std::size_t kMaxBytes = 1u << 20;

  // Unknown members are ignored; a member of the wrong type is a parse
  // failure (throws std::runtime_error). Empty or whitespace text gives nothing.
  static std::optional<ZQModManifest> Parse(const std::string& text);
  // Indented JSON with every field.
  std::string ToJson() const;
};
