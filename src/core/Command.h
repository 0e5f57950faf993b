#pragma once
// One developer-console command: its word, help texts per argument, the
// completion lists per argument position and the action on the line's words
// (the command word at index 0). An action fails by throwing CommandError (or
// any std::exception); the console prints the message.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Command {
 public:
  using Action = std::function<void(const std::vector<std::string>& args)>;
  struct ArgDescription {
    std::string shortDesc;
    std::string longDesc;
  };

  std::string name;
  std::string description;
  std::vector<ArgDescription> argDescription;
  std::map<int, std::vector<std::string>> argAutofill;
  Action action;
  bool custom = false;

  // Arguments whose short form starts with "bool" or "position" get their
  // completion lists here.
  Command(std::string name, std::string description, Action action,
          std::map<int, std::vector<std::string>> autofill = {}, std::vector<ArgDescription> args = {});

  // "spawn [string id] [position] ..." and, when `full`, " - " and the description.
  std::string GetShortDescription(bool full) const;
  const std::vector<std::string>* Autofill(int position) const;
};
