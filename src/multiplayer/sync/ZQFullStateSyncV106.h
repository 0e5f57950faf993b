#pragma once
// The state of scene objects no other sync module names one by one: loose
// items, traps, enemies that are not creatures, and world devices. Each is
// found by the type name of a component and keyed by a hash of that type and
// its place in the scene hierarchy (the same on every peer that loaded the
// scene); its compact state travels as "WES|v106:" when it changes. The
// authority publishes every kind, a client only items, which the authority
// applies and relays. Works in every scene while a session runs.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ZQFullStateSyncV106 : public eng::Component {
 public:
  static ZQFullStateSyncV106* instance;
  static constexpr const char* InstallerObjectName = "ZQ Full State Sync v10.6";
  static constexpr size_t MaxClientPayload = 2048;
  static constexpr float ScanInterval = 1.5f, SendInterval = 0.2f;

  std::map<std::string, eng::Handle<eng::Component>> tracked;  // key -> component (also the lookup)
  std::map<std::string, std::string> lastSent;
  std::map<const eng::Component*, std::pair<eng::Handle<eng::Component>, std::string>> firstKeys;
  // Objects the authority took away on this peer: no later state brings them back.
  std::map<const eng::GameObject*, eng::Handle<eng::GameObject>> removed;
  float nextScan = 0, nextSend = 0;
  bool applying = false;
  // Scans of the scene run so far, and the frame of the last one a packet for an
  // unknown key asked for: a burst of such packets (another peer's objects this
  // scene does not have) scans once a frame, not once a packet.
  int64_t scans = 0, missScanFrame = -1;

  // The health and triggered members of a component type: C++ has no
  // reflection, so each type that carries one says how it is read and written.
  struct Members {
    std::function<float(const eng::Component&)> getHealth;
    std::function<void(eng::Component&, float)> setHealth;
    std::function<bool(const eng::Component&)> getTriggered;
    std::function<void(eng::Component&, bool)> setTriggered;
  };
  static void RegisterMembers(std::type_index type, Members m);
  // The game's types with such members (at start-up).
  static void RegisterGameMembers();

  // Kind letter from a type name ('E', 'T', 'I', 'B'), or none.
  static std::optional<char> TryKind(std::string_view typeName);
  static std::string TypeName(const eng::Component& c);
  static std::string StableKey(const eng::Component& c);
  // The key an object was first tracked under: it keeps it while it lives, so
  // a sibling taken away (an item picked up) does not renumber the others.
  static std::string KeyOf(const eng::Component& c);
  // An object that left its place for good (an item taken from the floor) is
  // keyed anew where it is now: every component of it and of its children, so
  // none of them goes on speaking for the place it left.
  static void Forget(const eng::Component& c);
  static std::string BuildState(const eng::Component& c, char kind);
  // At most three decimals, no trailing zeros ("0.###").
  static std::string Number(float v);

  static bool HandleServerExtension(int32_t sender, const std::string& text);
  static bool HandleClientExtension(const std::string& text);
  static void ResetSession();
  static void RegisterWithRouters();
  // After the first scene: a persistent holder unless a component exists already.
  static void InstallIfMissing();

  void RebuildTracking();
  void PublishLocalChanges();
  bool ApplyPacket(const std::string& text);
  void ApplyRemoval(const std::string& key);
  void ForgetObject(const eng::GameObject& root);
  bool Removed(const eng::GameObject* go) const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  eng::Component* Find(const std::string& key);
};
