#pragma once
// The season of the device's local date: Halloween from 10 October to
// 1 November, the holidays from 15 to 31 December.
class SeasonalManager {
 public:
  enum SeasonalEvent { None = 0, Halloween = 1, Holidays = 2 };
  static SeasonalEvent GetSeasonalEvent();
  static SeasonalEvent EventForDate(int month, int day);
};
