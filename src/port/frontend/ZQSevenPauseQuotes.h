#pragma once
// The one-line quote of the port's pause overlay, in the player's language:
// the "pauseQuotes" array of the language's text resource, cached per code,
// with English and then a fixed line behind it.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class ZQSevenPauseQuotes : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ 7.0.1 Pause Quotes";
  static constexpr const char* kFallbackQuote = "You broke something, doofus.";

  // Load-time installer (after the first scene).
  static void Install();
  // The quote being shown; a new one when there is none yet or the language changed.
  static std::string GetCurrentPauseQuote();
  // Picks, records and returns a new quote (every opening of the overlay).
  static std::string PickNewQuote();
  // The quotes of a language code (cached, empty lists too).
  static const std::vector<std::string>& GetQuotes(const std::string& code);
  // The text resources tried for a code, in order.
  static std::vector<std::string> ResourceCandidates(const std::string& code);
  // Appends the non-blank string quotes of one resource; false when it added none.
  static void Load(const std::string& path, std::vector<std::string>& list);
};
