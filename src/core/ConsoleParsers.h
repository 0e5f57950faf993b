#pragma once
// Argument parsing and the preconditions every console command runs first.
// Each throws CommandError with the message the console prints.
#include <string>
#include <vector>

#include "core/RangeF.h"
#include "engine/core/Math.h"

namespace console {

int ParseInt(const std::string& s);
float ParseFloat(const std::string& s);
bool ParseBool(const std::string& s);
eng::Color ParseColor(const std::string& s);
eng::Vector2 ParsePosition(const std::string& s);
RangeF ParseRangeF(const std::string& s);
int ParseKeycode(const std::string& s);

// Passes when `args` holds more than `desired` words (the command word included).
void CheckArgumentCount(const std::vector<std::string>& args, int desired);
void CheckForWorld();
// Never refuses: marks the process as cheated (achievements off) and says so once.
void CheckForCheats();

// "(12.50, -3.00)": a 2D vector as log lines print it.
std::string FormatVector(eng::Vector2 v);
// A number in its shortest round-trip form ("0.5", "12", "1E+20" is never produced for log lines).
std::string ShortNumber(double v);
// All words from `from` on, joined by single blanks.
std::string JoinFrom(const std::vector<std::string>& args, size_t from);

}  // namespace console
