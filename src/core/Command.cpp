/*
 * Holds a console command's data, builds its help line and finds the completion list of an
 * argument.
 */
#include "core/Command.h"

#include "engine/core/TextUtil.h"

Command::Command(std::string n, std::string d, Action a, std::map<int, std::vector<std::string>> autofill,
                 std::vector<ArgDescription> args)
    : name(std::move(n)), description(std::move(d)), argDescription(std::move(args)),
      argAutofill(std::move(autofill)), action(std::move(a)) {
  // Positions count arguments from 0, without the command word. A list set here by prefix replaces
  // one the caller passed for the same position.
  for (size_t i = 0; i < argDescription.size(); ++i) {
    const std::string& s = argDescription[i].shortDesc;
    if (eng::StartsWith(s, "bool")) argAutofill[int(i)] = {"true", "false"};
    else if (eng::StartsWith(s, "position")) argAutofill[int(i)] = {"cursor", "player", "random", "#.#"};
  }
}

std::string Command::GetShortDescription(bool full) const {
  std::string out = name;
  if (!argDescription.empty()) {
    out += " [";
    for (size_t i = 0; i < argDescription.size(); ++i) {
      if (i) out += "] [";
      out += argDescription[i].shortDesc;
    }
    out += "]";
  }
  if (full) out += " - " + description;
  return out;
}

// Null means the position has no list; otherwise the pointer leads into this command's own map.
const std::vector<std::string>* Command::Autofill(int position) const {
  auto it = argAutofill.find(position);
  return it == argAutofill.end() ? nullptr : &it->second;
}
