#pragma once
// Every participant shares its body's vitals and limb states: a snapshot
// ("CSTATE") five times a second while it changes and about every two seconds
// while it does not, to the authority, which relays it to the others; every
// device keeps the latest snapshot of each player by id.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"

class Body;

class ZQPlayerConditionSync : public eng::Component {
 public:
  static ZQPlayerConditionSync* instance;
  static constexpr float SendInterval = 0.2f;

  struct Snapshot {
    float blood = 0, oxygen = 0, hunger = 0, thirst = 0, stamina = 0, energy = 0, brain = 0, consciousness = 0,
          shock = 0, temperature = 0, sickness = 0, septic = 0, radiation = 0, internalBleeding = 0, hemothorax = 0,
          painShock = 0, trauma = 0, wetness = 0, dirtyness = 0;
    bool breathing = false, sleeping = false, disfigured = false, eyeGone = false, bothEyesGone = false,
         alive = false;
    std::string limbs;  // Base64, as received
  };
  static std::map<int32_t, Snapshot> remote;

  float nextSend = 0;
  std::string lastSent;

  static bool HandleServerExtension(int32_t sender, const std::string& payload);
  static bool HandleClientExtension(const std::string& payload);
  static bool TryGetRemote(int32_t playerId, Snapshot& out);
  static void ResetSession();
  static void RegisterWithRouters();

  // The snapshot text of a body (26 fields joined by ",").
  static std::string BuildSnapshot(const Body& body);
  // The per-limb list before Base64: one entry per limb, "-" for a missing one.
  static std::string BuildLimbList(const Body& body);
  static bool TryParse(const std::string& text, Snapshot& out);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};
