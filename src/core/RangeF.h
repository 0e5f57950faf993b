#pragma once
// A float range: minimum and maximum with a uniform pick (both ends possible).
struct RangeF {
  float min = 0;
  float max = 0;
  constexpr RangeF() = default;
  constexpr RangeF(float mn, float mx) : min(mn), max(mx) {}
  // Drawn with the engine's global generator.
  float RandomFromRange() const;

  constexpr RangeF operator+(float n) const { return {min + n, max + n}; }
  constexpr RangeF operator-(float n) const { return {min - n, max - n}; }
  constexpr RangeF operator*(float n) const { return {min * n, max * n}; }
  constexpr RangeF operator/(float n) const { return {min / n, max / n}; }
  constexpr RangeF operator+(RangeF o) const { return {min + o.min, max + o.max}; }
  constexpr RangeF operator-(RangeF o) const { return {min - o.min, max - o.max}; }
  constexpr bool operator==(const RangeF&) const = default;
};
