/*
 * Turns experience into levels through one cumulative table. Setup picks starting levels and gain
 * rates by character type, derives the level bounds from them and puts each total at its lower
 * bound. AddExp then scales a gain twice, by the run setting and by the skill's own rate, raises
 * the level while the total reaches the upper bound, and reports the whole climb in one alert.
 * Bounds depend on levels, so a changed level needs UpdateExpBoundaries before they are read.
 */
#include "body/Skills.h"

#include <cmath>
#include <limits>

#include "body/BodyServices.h"
#include "engine/core/TextUtil.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"

namespace {
const char* kSkillKeys[3] = {"strength", "resilience", "intelligence"};

// The search resumes behind the inserted text, so a replacement that itself contains the mark
// cannot loop forever.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}
}  // namespace

std::array<int, 3> Skills::BaseSkills(int charType) {
  switch (charType) {
    case 0: return {9, 8, 7};
    case 1: return {4, 6, 12};
    case 2: return {17, 18, 0};
    default: return {0, 0, 0};
  }
}

std::array<float, 3> Skills::BaseMultipliers(int charType) {
  switch (charType) {
    case 0: return {1, 1, 1};
    case 1: return {0.5f, 0.5f, 1};
    case 2: return {1, 1, 0.5f};
    default: return {0, 0, 0};
  }
}

void Skills::Setup(int charType) {
  auto lv = BaseSkills(charType);
  auto m = BaseMultipliers(charType);
  STR = lv[0], RES = lv[1], INT = lv[2];
  STRGainMult = m[0], RESGainMult = m[1], INTGainMult = m[2];
  UpdateExpBoundaries();
  // Must follow UpdateExpBoundaries, which has just set these minimums from the new levels.
  expSTR = static_cast<float>(minSTR);
  expRES = static_cast<float>(minRES);
  expINT = static_cast<float>(minINT);
}

void Skills::UpdateExpBoundaries() {
  minSTR = GetExperienceForLevel(STR), maxSTR = GetExperienceForLevel(STR + 1);
  minRES = GetExperienceForLevel(RES), maxRES = GetExperienceForLevel(RES + 1);
  minINT = GetExperienceForLevel(INT), maxINT = GetExperienceForLevel(INT + 1);
}

int Skills::GetExperienceForLevel(int level) {
  if (level < 1) return 0;
  // volatile keeps every product and the sum in single precision.
  volatile float sum = 0;
  volatile float a = 100;
  for (int l = 1; l <= level; ++l) {
    float inc;
    if (l <= 9) {
      inc = 60;
    } else if (l == 10) {
      inc = 100;
      a = 100;
    } else {
      // The step compounds, since a carries over: level 11 costs 118, level 12 139.24. From 21 on
      // each step also grows by 1.15, and from 30 on it doubles as well. Totals: level 9 needs
      // 540, level 10 640, level 11 758.
      float t = a * 1.18f;
      if (l >= 21) t = t * 1.15f;
      if (l >= 30) t = 2.0f * t;
      a = t;
      inc = a;
    }
    sum = sum + inc;
  }
  double d = eng::RoundHalfEven(static_cast<double>(static_cast<float>(sum)));
  // Written as a negated test so that NaN, like a sum too big for int, gives the maximum.
  if (!(d < 2147483647.0)) return std::numeric_limits<int>::max();
  if (d < -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}

float Skills::xpGainMult() { return RunSettingFloat<"xpgain">(); }

void Skills::AddExp(int stat, float xp) {
  xp *= xpGainMult();
  int* level;
  float* exp;
  int* max;
  float mult;
  int idx;
  if (stat == 0) {
    level = &STR, exp = &expSTR, max = &maxSTR, mult = STRGainMult, idx = 0;
  } else if (stat == 1) {
    level = &RES, exp = &expRES, max = &maxRES, mult = RESGainMult, idx = 1;
  } else {
    level = &INT, exp = &expINT, max = &maxINT, mult = INTGainMult, idx = 2;
  }
  *exp += xp * mult;
  const int before = *level;
  // A level past the integer range saturates its bound; stop there rather than loop forever.
  while (*exp >= static_cast<float>(*max) && *max < std::numeric_limits<int>::max()) {
    // The max pointer refers to the field itself, so refreshing the bounds also moves the loop's
    // limit. Strength 9 with a total of 790 passes 640 and 758 and stops at 11.
    ++*level;
    UpdateExpBoundaries();
  }
  if (*level == before) return;
  std::string text = body_services::LocaleOther("skillup");
  ReplaceAll(text, "<>", eng::ToLower(body_services::LocaleOther(kSkillKeys[idx])));
  ReplaceAll(text, "<1>", std::to_string(before));
  ReplaceAll(text, "<2>", std::to_string(*level));
  lastAlert = text;
  body_services::Alert(text, false);
  body_services::PlaySound("music/levelup", body_services::SoundFlat());
}
