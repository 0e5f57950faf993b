// The 56 entries of the settings registry, in registration order.
#include "core/Settings.h"

#include <algorithm>

#include "body/Body.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "items/Item.h"
#include "engine/render/Screen.h"

namespace {
using Cat = Setting::SettingCategory;

// A name that finds no bool entry reads as false, the same as one switched off.
bool BoolOf(const char* name) {
  auto* s = Settings::GetSetting<SettingBool>(name);
  return s && s->value;
}

// The caller's fallback stands in when no int entry of that name is found.
int IntOf(const char* name, int fallback) {
  auto* s = Settings::GetSetting<SettingInt>(name);
  return s ? s->value : fallback;
}

// A desktop window takes the size reswidth by resheight, or the whole display
// when "fullscreen" is on; phones ignore all three entries.
void ApplyResolution() {
  if (eng::Application::isMobilePlatform()) return;
  // The current screen size is the fallback, so a missing width or height entry leaves that side
  // as it is.
  eng::Screen::SetResolution(IntOf("reswidth", eng::Screen::width()), IntOf("resheight", eng::Screen::height()),
                             BoolOf("fullscreen"));
}

// Phones get no vsync count here: the toggle hands over to the mobile frame rate policy, while a
// desktop gets a count of 1 or 0.
void ApplyVsync() {
  if (eng::Application::isMobilePlatform()) Settings::ApplyMobileFrameRatePolicy();
  else eng::Screen::SetVSyncCount(BoolOf("vsync") ? 1 : 0);
}

void ApplyFramerate() {
  auto* s = Settings::GetSetting<SettingInt>("framerate");
  int v = s ? s->value : 0;
  // 0 means no chosen rate: phones follow the mobile policy and a desktop passes -1. Other values
  // are raised to at least 10, so 5, which the entry's range of 0 to 240 admits, becomes 10, and
  // 144 stays 144.
  if (eng::Application::isMobilePlatform() && v == 0) Settings::ApplyMobileFrameRatePolicy();
  else eng::Application::SetTargetFrameRate(v == 0 ? -1 : std::max(10, v));
}
}  // namespace

// Builds a fresh list that the caller owns. The callbacks hold just the entry's name and look the
// value up through Settings when they run, so they see the current value, and the entry has to be
// registered by then.
std::vector<std::unique_ptr<Setting>> Settings::DefaultSettings() {
  std::vector<std::unique_ptr<Setting>> s;
  const bool mobile = eng::Application::isMobilePlatform();
  int resW = eng::Screen::width(), resH = eng::Screen::height();
  auto list = eng::Screen::resolutions();
  // Desktop defaults to the last resolution in the screen's list; phones, and a desktop with an
  // empty list, keep the current screen size.
  if (!mobile && !list.empty()) {
    resW = list.back().width;
    resH = list.back().height;
  }
  // Entries whose option belongs to another subsystem push into the target
  // its owner registered (skipped while it has none).
  auto push = [](const char* name) -> std::function<void()> {
    // Each callback copies this string, since it outlives the call to push.
    std::string n(name);
    // Changing one of the three reapplies all of them together, and the built-in step runs before
    // the owner's target is told.
    if (n == "reswidth" || n == "resheight" || n == "fullscreen") return [n] { ApplyResolution(); PushTarget(n); };
    if (n == "vsync") return [n] { ApplyVsync(); PushTarget(n); };
    if (n == "framerate") return [n] { ApplyFramerate(); PushTarget(n); };
    if (n == "censorpain") return [n] { Body::censorPain = BoolOf("censorpain"); PushTarget(n); };
    if (n == "censormood") return [n] { Body::censorMood = BoolOf("censormood"); PushTarget(n); };
    if (n == "itemfloating") return [n] { Item::itemFloating = BoolOf("itemfloating"); PushTarget(n); };
    return [n] { PushTarget(n); };
  };
  // These helpers append to s, so the order of the calls below is the registration order.
  auto b = [&](const char* n, Cat c, bool d) { s.push_back(std::make_unique<SettingBool>(n, c, d, push(n))); };
  auto i = [&](const char* n, Cat c, int d, int lo, int hi) {
    s.push_back(std::make_unique<SettingInt>(n, c, d, lo, hi, push(n)));
  };
  auto f = [&](const char* n, Cat c, float d, float lo, float hi, std::string (*fmt)(float)) {
    s.push_back(std::make_unique<SettingFloat>(n, c, d, lo, hi, fmt, push(n)));
  };
  auto pct = &SettingFloat::FormatPercent;
  i("reswidth", Cat::Video, resW, 800, 7680);
  i("resheight", Cat::Video, resH, 600, 2160);
  b("fullscreen", Cat::Video, true);
  b("vsync", Cat::Video, true);
  i("framerate", Cat::Video, 0, 0, 240);
  b("pixelate", Cat::Video, true);
  b("darkerbackground", Cat::Video, false);
  b("fastcamera", Cat::Video, false);
  b("bloom", Cat::Video, true);
  f("filmgrain", Cat::Video, 1.0f, 0.0f, 1.0f, pct);
  f("brightness", Cat::Video, 0.0f, 0.0f, 1.0f, pct);
  i("lineofsightcount", Cat::Video, mobile ? 256 : 512, 128, 1024);
  f("screenshake", Cat::Video, 1.0f, 0.0f, 1.0f, pct);
  b("censorpain", Cat::Game, false);
  b("censormood", Cat::Game, false);
  b("alwaysexpand", Cat::Game, false);
  b("showhiddenmoodles", Cat::Game, false);
  b("itemfloating", Cat::Game, true);
  b("clearerrecipes", Cat::Game, false);
  f("inventoryuseleniency", Cat::Game, 0.95f, 0.1f, 0.99f, pct);
  b("skipintro", Cat::Game, false);
  b("rpc", Cat::Game, true);
  b("hidemenuprogression", Cat::Game, false);
  // Units::System returns the index into this list and the conversions switch on it, so the order
  // is fixed: 0 metric, 1 imperial, 2 burger.
  s.push_back(std::make_unique<SettingDropdown>(
      "units", Cat::Game, 0, std::vector<std::string>{"metric", "imperial", "burger"}, push("units")));
  f("mastervolume", Cat::Audio, 1.0f, 0.0f, 1.0f, pct);
  f("musicvolume", Cat::Audio, 0.45f, 0.0f, 1.0f, pct);
  f("dronevolume", Cat::Audio, 1.0f, 0.0f, 1.0f, pct);
  f("trackinterval", Cat::Audio, 170.0f, 10.0f, 1200.0f, &SettingFloat::FormatSeconds);
  b("sadnessdistortion", Cat::Audio, true);
  b("autojump", Cat::Input, true);
  b("togglelabels", Cat::Input, false);
  // Key binds: applying one only caches it in the key-bind table.
  static const std::pair<const char*, int> keys[] = {
      {"jump", 32},         {"left", 97},           {"right", 100},       {"down", 115},
      {"up", 119},          {"attack", 323},        {"iteminteract", 324}, {"throw", 116},
      {"switchhands", 113}, {"ragdoll", 120},       {"woundview", 114},   {"craft", 99},
      {"favourite", 102},   {"customizeitem", 110}, {"toggleinventory", 9}, {"speed1", 49},
      {"speed2", 50},       {"speed3", 51},         {"expanddesc", 304},  {"altview", 306},
      {"bark", 98},         {"console", 96},        {"pause", 27},        {"marksmanrack", 101},
      {"marksmanunload", 103}};
  // Unlike the entries above, these get no push callback.
  for (auto [n, code] : keys) s.push_back(std::make_unique<SettingKeybind>(n, Cat::Input, code));
  return s;
}
