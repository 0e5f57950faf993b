/*
 * Reads the engine's clock, breaks it into the device's local date and hands month and day to a
 * plain mapping that needs no clock.
 */
#include "run/SeasonalManager.h"

#include <ctime>

#include "engine/core/Time.h"

SeasonalManager::SeasonalEvent SeasonalManager::EventForDate(int month, int day) {
  if ((month == 10 && day >= 10) || (month == 11 && day <= 1)) return Halloween;
  if (month == 12 && day >= 15) return Holidays;
  return None;
}

SeasonalManager::SeasonalEvent SeasonalManager::GetSeasonalEvent() {
  std::time_t t = std::chrono::system_clock::to_time_t(eng::Clock::Now());
  std::tm local{};
  localtime_r(&t, &local);
  // tm_mon counts from 0, so October arrives as 9 and goes on as 10.
  return EventForDate(local.tm_mon + 1, local.tm_mday);
}
