#pragma once
// Canonical composition of player names: precomposed Latin, Greek, Cyrillic
// and other letters from a base and a following combining mark, and Hangul
// syllables from their jamo.
#include <string>
#include <string_view>

// Composes adjacent canonical pairs of valid UTF-8 (a mark is joined to the
// starter right before it); other text is kept as it is.
std::string ZQComposeCanonical(std::string_view utf8);
