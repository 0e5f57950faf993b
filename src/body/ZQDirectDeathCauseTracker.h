#pragma once
// The direct cause of a death: every trap, creature, explosion, falling object
// and hard impact that hurts a body records an event here, and a decaying score
// per (category, source) names what contributed most in the last minutes.
// Scores age in unscaled time, so pauses and slow motion do not age them.
#include <map>
#include <optional>
#include <string>
#include <vector>

class Body;

class ZQDirectDeathCauseTracker {
 public:
  struct Entry {
    std::string Category;
    std::string Source;
    std::optional<std::string> Detail;
    float Score = 0;
    float LastTime = 0;
  };

  static constexpr float kForgetSeconds = 180;
  static constexpr float kAccumulateTau = 75;
  static constexpr float kWeighTau = 90;

  static void Record(const Body* body, const std::string& category, const std::string& source, float severity,
                     const std::string& detail = {});
  static std::string DirectCause(const Body* body);
  static std::string Category(const Body* body);
  static std::string Details(const Body* body);
  static void Clear(const Body* body);
  // The body's entries as they stand (tests and the console read them).
  static const std::vector<Entry>* EntriesOf(const Body* body);

 private:
  static std::map<const Body*, std::vector<Entry>>& Ledger();
  static const Entry* Best(const Body* body);
};
