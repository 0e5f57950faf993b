#pragma once
// When the local player dies in a session, one "DEATHREPORT" goes toward the
// server: the cause of death, a plain status report of the body and the
// direct cause from the damage ledger, each as Base64 of its UTF-8 text.
// Sending it empties the ledger, so a second death reports what came since.
#include <string>

class Body;

class ZQDeathReportBridge {
 public:
  // The session runtime's call on every change of the local death state.
  static void NotifyLocalDeathState(bool dead);
  static std::string BuildReport(Body* body);
  static std::string Encode(const std::string& text);
  static std::string F(float v);  // "0.0"
  // A run time in seconds as "hh:mm:ss" of the day (whole days dropped).
  static std::string Clock(double seconds);
};
