#pragma once
// The physiological cause of a death, named from the body's state at the
// moment of death by an ordered list of rules (the first that holds wins).
#include <string>

class Body;

class ZQSevenDeathReport {
 public:
  // The English name ("Unknown" for a missing body). The circulation and
  // venom rules hold only for a body that carries the medical and venom
  // facades; they are looked up, never added.
  static std::string GetCause(const Body* body);
  // The cause in the interface language.
  static std::string GetLocalizedCause(const Body* body);
  // An English cause or direct-cause name in the interface language; a name
  // without a translation stays English.
  static std::string Localize(const std::string& english);
};
