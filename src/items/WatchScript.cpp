/*
 * Runs four independent timers in Update and speaks a report through the Talker when one is due.
 * The timers stand still while the watch has no charge or is out of range. They go on while the
 * body is unconscious, but reports wait, so overdue ones come on waking. Start takes the weight
 * that the first weight report is measured against.
 */
#include "items/WatchScript.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "items/BatteryItem.h"
#include "player/PlayerCamera.h"

namespace {
Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }
std::string O(const char* key) { return Locale::GetOther(key); }
std::string Whole(float v) { return std::to_string(static_cast<long long>(eng::RoundHalfEvenF(v))); }
}  // namespace

std::string WatchScript::MinutesSeconds(float seconds) {
  const long long s = static_cast<long long>(std::max(seconds, 0.0f));
  char buf[32];
  // Minutes wrap at 60, so 4000 seconds reads "06 : 40", and negative spans count as 0.
  std::snprintf(buf, sizeof buf, "%02lld : %02lld", (s / 60) % 60, s % 60);
  return buf;
}

void WatchScript::Start() {
  talker = GetComponent<Talker>();
  batt = GetComponent<BatteryItem>();
  if (Body* b = PlayerBody()) lastWeight = b->weightOffset;
}

void WatchScript::Say(const std::string& text) {
  if (talker) talker->Talk(text, nullptr, false, false);
}

eng::Routine WatchScript::ExpLine() {
  co_await eng::WaitSeconds(8);
  // The body is looked up again after the wait, since the one from eight seconds earlier may be
  // gone.
  Body* b = PlayerBody();
  if (b && b->talker) b->talker->Talk(Locale::GetCharacter("watchlike", b->charType), nullptr, false, false);
}

void WatchScript::Update() {
  Body* b = PlayerBody();
  if (!b || !batt || !batt->hasCharge()) return;
  const eng::Vector2 d = eng::Vector2(transform().position()) - eng::Vector2(b->transform().position());
  if (d.magnitude() > kRange) return;
  const float dt = eng::Time::deltaTime();
  bleedCooldown -= dt;
  weightChangeTime += dt;
  genericMessageTime += dt;
  fibrillationCheckTime += dt;
  if (!b->conscious()) return;

  if (bleedCooldown <= 0) {
    bleedCooldown = 30;
    const float net = b->totalBleedSpeed - b->bloodRegenSpeed();
    // Time left is volume over net loss: 100 at 0.5 a second gives 200 s, spoken as "03 : 20". The
    // first test rules out division by zero and healing bodies, and spans of 600 s or more are not
    // mentioned.
    if (net > 0.01f && b->bloodVolume / net < 600) Say(O("watchbleedout") + MinutesSeconds(b->bloodVolume / net));
  }

  if (genericMessageTime > 100) {
    genericMessageTime = 0;
    std::vector<std::string> infected;
    for (Limb* l : b->limbs)
      if (l && l->infected && !l->dismembered) infected.push_back(l->fullName);
    if (!infected.empty()) {
      std::string names;
      for (size_t i = 0; i < infected.size(); ++i) names += (i ? ", " : "") + infected[i];
      Say(O("watchinfected") + names);
    } else {
      const Limb* report = nullptr;
      // Goes through all limbs for a broken bone before looking for a dislocation, and reports
      // just the first match. Infections come first: this part is reached only when there are
      // none.
      for (bool broken : {true, false}) {
        for (const Limb* l : b->limbs)
          if (l && !l->dismembered && !l->fitted() && (broken ? l->broken : l->dislocated)) {
            report = l;
            break;
          }
        if (report) break;
      }
      if (report) {
        const float secs = report->broken ? report->boneHealTimer / Limb::boneHealSpeed
                                          : report->dislocationTimer / Limb::dislocationHealSpeed;
        Say(report->fullName + O("watchlimbheal") + MinutesSeconds(secs));
      }
    }
  }

  if (weightChangeTime > 600) {
    weightChangeTime = 0;
    // An offset change of 0.3 is spoken as 100 g. No change at all counts as gained, with 0 g.
    const float change = (b->weightOffset - lastWeight) / 3 * 1000;
    Say(O("watchweight") + O(change < 0 ? "watchweightlost" : "watchweightgained") + ": " +
        Whole(std::abs(change)) + "g");
    // Moves the baseline, so the next report covers only the time since this one.
    lastWeight = b->weightOffset;
    b->happiness += 3.25f;
    // The body's remark about the watch is started once per watch, after its first weight report.
    if (!didline) {
      didline = true;
      StartRoutine(ExpLine());
    }
  }

  if (fibrillationCheckTime > 20) {
    fibrillationCheckTime = 0;
    if (b->fibrillationProgress > 1) Say(O("watchfibrillation") + Whole(b->fibrillationProgress) + "%");
  }
}
