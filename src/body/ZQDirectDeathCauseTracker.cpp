/*
 * Keeps a list of scored damage events per body and picks the one that weighs most now. Record
 * merges repeats of a category and source into one entry, fading the old score before it adds the
 * new one. Best fades the stored scores again for the comparison without writing them back, and
 * the cause, category and details texts all go through it. A body serves only as a map key here,
 * so its list stays until Clear or the statics reset.
 */
#include "body/ZQDirectDeathCauseTracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"

namespace {

// An empty string counts as blank too, since all_of holds for an empty range.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Clean(const std::string& value, const char* fallback) {
  if (Blank(value)) return fallback;
  std::string s = value;
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return eng::Trim(s);
}

// Walks from the back so that an erase shifts only entries already checked.
void Prune(std::vector<ZQDirectDeathCauseTracker::Entry>& list, float now) {
  for (size_t i = list.size(); i-- > 0;)
    if (now - list[i].LastTime > ZQDirectDeathCauseTracker::kForgetSeconds) list.erase(list.begin() + long(i));
}

std::string Score(float s) { return eng::FormatNumber(s, "0.0"); }

}  // namespace

std::map<const Body*, std::vector<ZQDirectDeathCauseTracker::Entry>>& ZQDirectDeathCauseTracker::Ledger() {
  static std::map<const Body*, std::vector<Entry>> ledger;
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQDirectDeathCauseTracker.Ledger", [] { ledger.clear(); });
    return true;
  }();
  (void)reset;
  return ledger;
}

void ZQDirectDeathCauseTracker::Record(const Body* body, const std::string& category, const std::string& source,
                                       float severity, const std::string& detail) {
  // Written as a negated test so that a NaN severity is rejected as well.
  if (!body || !(severity > 0)) return;
  auto& list = Ledger()[body];
  const float now = eng::Time::unscaledTime();
  Prune(list, now);
  const std::string cat = Clean(category, "Other"), src = Clean(source, "Unknown incident");
  auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.Category == cat && e.Source == src; });
  if (it == list.end()) {
    // The zero LastTime does no harm: the score that fades from it is 0 too.
    list.push_back(Entry{cat, src, std::nullopt, 0, 0});
    it = list.end() - 1;
  }
  // The clamp limits one event, not the sum. A score of 100 hit again 75 seconds later with
  // severity 20 becomes 20 + 100 * e^-1, about 56.8.
  it->Score = std::clamp(severity, 0.1f, 250.0f) + it->Score * std::exp(-std::max(now - it->LastTime, 0.0f) / kAccumulateTau);
  it->LastTime = now;
  if (!Blank(detail)) it->Detail = detail;
}

// The result points into the ledger's vector, so use it before the next Record or Clear.
const ZQDirectDeathCauseTracker::Entry* ZQDirectDeathCauseTracker::Best(const Body* body) {
  if (!body) return nullptr;
  auto found = Ledger().find(body);
  if (found == Ledger().end()) return nullptr;
  const float now = eng::Time::unscaledTime();
  Prune(found->second, now);
  const Entry* best = nullptr;
  float bestWeight = 0;
  for (const Entry& e : found->second) {
    // 40 points from 90 seconds ago weigh about 14.7 and lose to a fresh 15.
    const float w = e.Score * std::exp(-std::max(now - e.LastTime, 0.0f) / kWeighTau);
    if (w > bestWeight) {
      bestWeight = w;
      best = &e;
    }
  }
  return best;
}

std::string ZQDirectDeathCauseTracker::DirectCause(const Body* body) {
  const Entry* e = Best(body);
  return e ? e->Source : "Unknown direct cause";
}

std::string ZQDirectDeathCauseTracker::Category(const Body* body) {
  const Entry* e = Best(body);
  return e ? e->Category : "Unknown";
}

std::string ZQDirectDeathCauseTracker::Details(const Body* body) {
  const Entry* e = Best(body);
  if (!e) return "No recent attributable damage event.";
  // Prints the score as stored at the last event, not the faded weight.
  if (e->Detail) return *e->Detail + "; contribution score " + Score(e->Score);
  return "contribution score " + Score(e->Score);
}

void ZQDirectDeathCauseTracker::Clear(const Body* body) {
  if (body) Ledger().erase(body);
}

const std::vector<ZQDirectDeathCauseTracker::Entry>* ZQDirectDeathCauseTracker::EntriesOf(const Body* body) {
  auto it = Ledger().find(body);
  return it == Ledger().end() ? nullptr : &it->second;
}
