#include "multiplayer/sync/ZQDeathReportBridge.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "body/Body.h"
#include "body/WoundView.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "body/ZQSevenDeathReport.h"
#include "body/ZQSevenMedicalSystem.h"
#include "body/ZQSevenVenomSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "world/WorldGeneration.h"

std::string ZQDeathReportBridge::F(float v) { return eng::FormatNumber(v, "0.0"); }

std::string ZQDeathReportBridge::Encode(const std::string& text) {
  return eng::Base64Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string ZQDeathReportBridge::Clock(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  const long long total = static_cast<long long>(seconds) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

std::string ZQDeathReportBridge::BuildReport(Body* body) {
  if (!body) return {};
  std::string depth = "Unknown", runTime = "Unknown";
  if (WorldGeneration* w = WorldGeneration::world) {
    try {
      depth = w->TotalDepthString();
    } catch (const std::exception&) {
    }
    try {
      runTime = Clock(WorldGeneration::TotalRunTime());
    } catch (const std::exception&) {
    }
  }
  const Body& b = *body;
  std::string r = "Status Report #" + std::to_string(WoundView::view ? WoundView::view->specimenId : 0);
  auto line = [&r](const std::string& s) { r += "\n" + s; };
  line("Depth: " + depth);
  line("Run Time: " + runTime);
  line("Blood: " + F(b.bloodVolume) + "%");
  line("Oxygen: " + F(b.bloodOxygen) + "%");
  line("Brain Health: " + F(b.brainHealth) + "%");
  line("Temperature: " + F(b.temperature) + " C");
  line("Bleeding: " + F(b.totalBleedSpeed));
  line("Internal Bleeding: " + F(b.internalBleeding));
  line("Septic Shock: " + F(b.septicShock) + "%");
  line("Radiation Sickness: " + F(b.radiationSickness) + "%");
  eng::GameObject* go = body->gameObject();
  if (const auto* m = go ? go->GetComponent<ZQSevenMedicalSystem>() : nullptr) {
    line("Heart Rate: " + F(m->heartRate()) + " BPM");
    line("Blood Pressure: " + F(m->systolicPressure()) + "/" + F(m->diastolicPressure()) + " mmHg");
    line("Respiratory Rate: " + F(m->respiratoryRate()) + " /min");
    line("Fibrillation: " + F(m->fibrillationProgress()) + "%");
    line(std::string("Pulmonary Embolism: ") + (m->pulmonaryEmbolism() ? "Yes" : "No"));
    line("Stroke Progress: " + F(m->strokeAmount()) + "%");
  }
  if (const auto* v = go ? go->GetComponent<ZQSevenVenomSystem>() : nullptr)
    line("Hemotoxin: " + F(v->venomCurrent()) + " / Total " + F(v->venomTotal()));
  line(std::string("In Water: ") + (b.inWater ? "Yes" : "No"));
  return r;
}

void ZQDeathReportBridge::NotifyLocalDeathState(bool dead) {
  if (!dead) return;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsRunning()) return;
  Body* body = ZQMultiplayerExtensions::GetLocalBody();
  if (!body) return;
  try {
    const std::string fields[5] = {ZQSevenDeathReport::GetCause(body), BuildReport(body),
                                   ZQDirectDeathCauseTracker::DirectCause(body),
                                   ZQDirectDeathCauseTracker::Category(body), ZQDirectDeathCauseTracker::Details(body)};
    std::string msg = "DEATHREPORT";
    for (const std::string& f : fields) msg += "|" + Encode(f);
    rt->SendExtensionToServer(msg);
    ZQDirectDeathCauseTracker::Clear(body);
  } catch (const std::exception&) {
  }
}
