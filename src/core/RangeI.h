#pragma once
// An integer range: a pick from min to max - 1 (min when both are equal).
struct RangeI {
  int min = 0;
  int max = 0;
  constexpr RangeI() = default;
  constexpr RangeI(int mn, int mx) : min(mn), max(mx) {}
  // Drawn with the engine's global generator; the maximum is excluded.
  int RandomFromRange() const;
  constexpr bool operator==(const RangeI&) const = default;
};
