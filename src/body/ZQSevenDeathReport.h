#pragma once
// The physiological cause of a death, named from the body's state at the
// moment of death by an ordered list of rules (the first that holds wins).
#include <string>

class Body;

class ZQSevenDeathReport {
 public:
  // What the circulation and venom rules may look at. Every body of the game
  // scene carries both (its vitals are Body fields); a body without them is
  // judged by the remaining rules only.
  struct Facades {
    bool venom = true;
    bool medical = true;
    bool pulmonaryEmbolism = false;
    float pulmonaryEmbolismSeverity = 0.4f;
  };

  // The English name ("Unknown" for a missing body).
  static std::string GetCause(const Body* body);
  static std::string GetCause(const Body* body, const Facades& facades);
  // The cause in the interface language.
  static std::string GetLocalizedCause(const Body* body);
  // An English cause or direct-cause name in the interface language; a name
  // without a translation stays English.
  static std::string Localize(const std::string& english);
};
