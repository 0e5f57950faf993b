#pragma once
// The built-in genetics mod: the player picks one of sixteen species, and while
// the mod is on the species' traits act on the player's body every 0.2 s of
// unscaled time (bleeding speed, jump speed, small steady vital gains). The
// choice is kept in the preference "ZQKG.Species".
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Body;

class ZQKestrelGeneticsNative : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Kestrel Genetics Native";
  static constexpr const char* kSpeciesKey = "ZQKG.Species";
  static constexpr const char* kUnlocksKey = "ZQKG.Unlocks";
  static constexpr float kTickSeconds = 0.2f;

  static ZQKestrelGeneticsNative* instance;
  static bool enabledModule;

  static const std::vector<std::string>& Species();
  static void Install();
  static void Configure(bool value);
  static std::string SelectedSpecies();
  static bool SelectSpecies(const std::string& species);
  static std::string SelectNext();
  static float BleedMultiplier(const std::string& species);
  static void ResetEffects();
  // The read of "ZQKG.Unlocks" (entries ignoring case).
  static const std::set<std::string>& Unlocked();
  // Sets the mod manager's switch and species hooks (once, before the manager's first refresh).
  static void Hook();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void TickBody(Body* body);
  std::vector<std::pair<eng::Handle<Body>, float>> baseJump_;
  float nextTick_ = 0;
};
