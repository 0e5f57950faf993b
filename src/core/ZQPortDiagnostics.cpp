/*
 * Records notable engine events in a diagnostics log through one persistent component. Bootstrap
 * creates the component, whose Awake subscribes to log messages, low-memory warnings and scene
 * loads and then writes the banner. All of these end in WriteLine, which stamps the text and hands
 * it to the rotating log's append function.
 */
#include "core/ZQPortDiagnostics.h"

#include <chrono>
#include <ctime>

#include "core/ZQRotatingConsoleLog.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"

void ZQPortDiagnostics::Bootstrap() {
  // Keeps a second call from adding another component, which would write each event twice.
  if (!eng::Engine::FindObjectsOfType<ZQPortDiagnostics>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQPortDiagnostics>();
}

std::string ZQPortDiagnostics::LogPath() { return (eng::Files::DataDir() / kFileName).string(); }

void ZQPortDiagnostics::WriteLine(const std::string& text) {
  try {
    using namespace std::chrono;
    auto now = eng::Clock::Now();
    auto secs = time_point_cast<seconds>(now);
    // The cast rounds toward zero, so a time before the epoch would land after now. At -0.25 s it
    // gives 0; stepping back to -1 s leaves 750 ms instead of a negative part.
    if (secs > now) secs -= seconds(1);
    auto ms = duration_cast<milliseconds>(now - secs).count();
    std::time_t tt = system_clock::to_time_t(secs);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    std::string line = std::string(stamp) + " " + text + "\n";
    ZQRotatingConsoleLog::AppendRotating(LogPath(), line, ZQRotatingConsoleLog::MaxFileBytes,
                                         ZQRotatingConsoleLog::MaxArchives);
  } catch (...) {
  }
}

// Other log types are dropped. The stack follows on its own lines, so one entry may span several
// lines under a single time stamp.
void ZQPortDiagnostics::OnLog(const std::string& message, const std::string& stack, eng::LogType type) {
  if (type != eng::LogType::Error && type != eng::LogType::Assert && type != eng::LogType::Exception) return;
  WriteLine(std::string(eng::LogTypeName(type)) + ": " + message + "\n" + stack);
}

void ZQPortDiagnostics::OnSceneLoaded(const std::string& scene, eng::LoadSceneMode mode) {
  WriteLine("Scene loaded: " + scene + " (" + (mode == eng::LoadSceneMode::Single ? "Single" : "Additive") + ")");
}

void ZQPortDiagnostics::OnLowMemory() {
  // Written before the unload, so the warning is on record even if the process ends during it.
  WriteLine("LOW MEMORY warning received");
  eng::Application::UnloadUnusedAssets();
}

void ZQPortDiagnostics::Awake() {
  // These callbacks capture this, so OnDestroy has to remove them before the component goes away.
  logListener_ = eng::Log::AddListener([this](const std::string& m, const std::string& s, eng::LogType t) { OnLog(m, s, t); });
  memoryListener_ = eng::Application::AddLowMemoryListener([this] { OnLowMemory(); });
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener(
      [this](const std::string& n, eng::LoadSceneMode m) { OnSceneLoaded(n, m); });
  WriteBanner();
}

void ZQPortDiagnostics::OnDestroy() {
  if (logListener_) eng::Log::RemoveListener(logListener_);
  if (memoryListener_) eng::Application::RemoveLowMemoryListener(memoryListener_);
  if (sceneListener_)
    if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  logListener_ = memoryListener_ = sceneListener_ = 0;
}

void ZQPortDiagnostics::WriteBanner() {
  const auto& f = eng::Application::facts();
  int pads = 0;
  // Empty names are not counted as gamepads: a list of one named and one empty entry gives 1.
  for (const auto& n : eng::Input::GetJoystickNames())
    if (!n.empty()) ++pads;
  WriteLine(kBannerTitle);
  WriteLine(f.engineName + ": " + f.engineVersion);
  WriteLine("Version: " + f.appVersion);
  WriteLine("Platform: " + f.platform);
  WriteLine("Device: " + f.deviceModel + " / " + f.operatingSystem);
  WriteLine("GPU: " + f.graphicsDeviceName);
  WriteLine("RAM: " + std::to_string(f.systemMemoryMB) + " MB");
  WriteLine("Gamepads: " + std::to_string(pads));
}
