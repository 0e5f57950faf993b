#pragma once
// The built-in vitals mod: a blood-chemistry and heart-rhythm layer over the
// body simulation. While it is on, every body gets a small state (potassium,
// calcium, blood gases, pH, acidosis, ischemia, adrenaline, a pacemaker and a
// rhythm label) advanced every 0.1 s of unscaled time from its vitals, part of
// which feeds back into the body; ten medical items join the catalogue; and a
// monitor box shows the player's rhythm in the lower left corner.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Body;
class ItemInfo;

struct ZQVessrinVitalsState {
  float potassium = 4.2f;
  float calcium = 9.5f;
  float paO2 = 95;
  float paCO2 = 40;
  float bloodPh = 7.4f;
  float acidosis = 0;
  float ischemia = 0;
  float drugEpinephrine = 0;
  bool paced = false;
  std::string rhythm = "Sinus";
};

class ZQVessrinVitalsNative : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ VessrinVitals Native";
  static constexpr const char* kModId = "zq.builtin.vessrinvitals.native";
  static constexpr float kSweepSeconds = 0.1f;

  struct ItemRow {
    const char* id;
    const char* name;
    const char* description;
    const char* treatment;
    const char* sprite;
  };
  static const ItemRow kItems[10];

  static ZQVessrinVitalsNative* instance;
  static bool enabledModule;

  static void Install();
  static void Configure(bool value);
  static ZQVessrinVitalsState* Get(Body* body);
  static void ApplyTreatment(Body* body, const std::string& treatment, float dose);
  static void RegisterContent();
  static void Tick(Body* body, ZQVessrinVitalsState& s, float dt);
  // The catalogue row of one of the ten items.
  static std::unique_ptr<ItemInfo> CreateInfo(const ItemRow& row);
  // The monitor's lines for a state.
  static std::string MonitorText(const ZQVessrinVitalsState& s);
  // The monitor's box for a screen height: font size and rectangle (x, y, w, h in GUI pixels).
  struct MonitorLayout {
    int fontSize;
    float x, y, width, height;
  };
  static MonitorLayout Layout(float screenHeight);
  // Sets the mod manager's switch (once, before the manager's first refresh).
  static void Hook();

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  struct Entry {
    eng::Handle<Body> body;
    ZQVessrinVitalsState state;
  };
  std::map<const Body*, Entry> states_;
  float nextSweep_ = 0;
  bool contentRegistered_ = false;
};
