/*
 * Keeps process-wide application state behind static functions: platform facts, opened URLs,
 * settings, callbacks and the quit flag. Facts are measured on the first request and then cached,
 * unless SetFacts has supplied them. The values in AppState go back to their defaults through a
 * reset registered with Statics, while listeners, unloaders and the quit flag lie outside that
 * reset.
 */
#include "engine/core/Application.h"

#include <SDL.h>

#include <atomic>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace eng {
namespace {

PlatformFacts Measure() {
  PlatformFacts f;
  f.operatingSystem = SDL_GetPlatform();
  std::ifstream release("/etc/os-release");
  for (std::string line; std::getline(release, line);)
    if (StartsWith(line, "PRETTY_NAME=")) {
      // The prefix is 12 characters long, so PRETTY_NAME="Foo" leaves "Foo" with its quotes; these
      // are then stripped, and " (Foo)" is appended to the platform name.
      std::string v = line.substr(12);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      f.operatingSystem += " (" + v + ")";
    }
  std::ifstream model("/sys/devices/virtual/dmi/id/product_name");
  std::getline(model, f.deviceModel);
  // Also covers a missing or unreadable file, since the failed read leaves the string empty.
  if (f.deviceModel.empty()) f.deviceModel = "PC";
  f.systemMemoryMB = SDL_GetSystemRAM();
  f.graphicsDeviceName = "SDL renderer";
  if (SDL_Locale* loc = SDL_GetPreferredLocales()) {
    if (loc[0].language) {
      std::string code = ToLower(loc[0].language);
      f.systemLanguageCode = code;
      static const std::pair<const char*, const char*> names[] = {
          {"en", "English"}, {"ko", "Korean"}, {"zh", "Chinese"}, {"ja", "Japanese"}, {"es", "Spanish"},
          {"de", "German"}, {"fr", "French"}, {"ru", "Russian"}, {"pt", "Portuguese"}, {"it", "Italian"}};
      // A code outside the table keeps its own value but gets this name: "ko" gives Korean, "sv"
      // gives Unknown. If SDL reports no locale at all, the struct's English and "en" remain.
      f.systemLanguage = "Unknown";
      for (auto& [c, n] : names)
        if (code == c) f.systemLanguage = n;
    }
    SDL_free(loc);
  }
  return f;
}

struct AppState {
  bool measured = false;
  PlatformFacts facts;
  std::vector<std::string> urls;
  bool recordOnly = false;
  bool runInBackground = false;
  int targetFrameRate = -1;
};
AppState& A() {
  static AppState s;
  // The static initializer makes the registration happen once, on the first access to the state.
  static bool registered = [] {
    Statics::RegisterReset("eng::Application", [] {
      s.urls.clear();
      s.recordOnly = false;
      s.runInBackground = false;
      s.targetFrameRate = -1;
      // The old facts stay in place but count as stale, so the next facts() call measures again
      // and drops anything set by SetFacts.
      s.measured = false;
    });
    return true;
  }();
  (void)registered;
  return s;
}
std::atomic<bool> quitFlag{false};
std::vector<std::pair<int, std::function<void()>>>& LowMemory() {
  static std::vector<std::pair<int, std::function<void()>>> l;
  return l;
}
int nextLowMemory = 1;

}  // namespace

const PlatformFacts& Application::facts() {
  auto& a = A();
  if (!a.measured) {
    a.facts = Measure();
    a.measured = true;
  }
  return a.facts;
}

void Application::SetFacts(const PlatformFacts& f) {
  A().facts = f;
  A().measured = true;
}

bool Application::OpenURL(std::string_view url) {
  auto& a = A();
  std::string u(url);
  // Only web and mail links leave the process; a file or custom scheme from
  // outside could start anything.
  std::string lower = ToLower(u);
  // The lowered copy serves only this test; the URL is recorded and opened with its case
  // unchanged, as paths can be case-sensitive.
  bool allowed = StartsWith(lower, "http://") || StartsWith(lower, "https://") || StartsWith(lower, "mailto:");
  if (!allowed || u.find_first_of("\r\n") != std::string::npos || u.size() > 8192) {
    Log::Warning("OpenURL refused: " + u.substr(0, 200));
    return false;
  }
  // Recorded before the choice to open, so the list holds every accepted URL, even one the system
  // then fails to open. Refused URLs never get here.
  a.urls.push_back(u);
  auto* e = Engine::currentOrNull();
  if (a.recordOnly || !e || e->headless() || !SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_OpenURL(u.c_str()) == 0;
}

const std::vector<std::string>& Application::openedUrls() { return A().urls; }
void Application::SetRecordOnly(bool on) { A().recordOnly = on; }
bool Application::runInBackground() { return A().runInBackground; }
void Application::SetRunInBackground(bool on) { A().runInBackground = on; }
int Application::targetFrameRate() { return A().targetFrameRate; }
// Zero and negative rates all become -1, so readers have a single value to test for: 0 gives -1,
// 60 stays 60.
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps <= 0 ? -1 : fps; }
int Application::AddLowMemoryListener(std::function<void()> fn) {
  int id = nextLowMemory++;
  LowMemory().emplace_back(id, std::move(fn));
  return id;
}
void Application::RemoveLowMemoryListener(int id) {
  std::erase_if(LowMemory(), [id](auto& p) { return p.first == id; });
}
void Application::RaiseLowMemory() {
  // Iterates over a copy because a listener may add or remove listeners while it runs. One removed
  // during the round is still called in that round.
  auto copy = LowMemory();
  for (auto& [id, fn] : copy) fn();
}
namespace {
// Process-wide like the caches themselves, so not reset between tests.
std::vector<std::function<int()>>& AssetUnloaders() {
  static std::vector<std::function<int()>> v;
  return v;
}
}  // namespace
void Application::AddAssetUnloader(std::function<int()> unload) { AssetUnloaders().push_back(std::move(unload)); }
int Application::UnloadUnusedAssets() {
  int n = 0;
  // Runs over the live list, so an unloader must not register another one from inside its call.
  for (auto& fn : AssetUnloaders()) n += fn();
  return n;
}
// Only sets the flag; it stays set until ClearQuit.
void Application::Quit() { quitFlag = true; }
bool Application::quitRequested() { return quitFlag; }
void Application::ClearQuit() { quitFlag = false; }

}  // namespace eng
