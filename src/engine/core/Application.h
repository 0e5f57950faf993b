#pragma once
// Application facts and requests: platform, versions, device, memory,
// system language, opening URLs, background running, frame rate target and
// quitting. Facts are measured at start and settable for tests; URLs are
// only recorded when headless.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct PlatformFacts {
  std::string platform = "LinuxPlayer";  // runtime platform name
  bool mobile = false;
  std::string engineName = "Vessrin Engine";
  std::string engineVersion = "1.0";
  std::string appVersion = "1.0.0";
  std::string deviceModel;
  std::string operatingSystem;
  std::string graphicsDeviceName;
  int systemMemoryMB = 0;
  std::string systemLanguage = "English";  // the device language's English name
  std::string systemLanguageCode = "en";   // its ISO code
};

class Application {
 public:
  static const PlatformFacts& facts();
  static void SetFacts(const PlatformFacts& f);  // tests
  static const std::string& platform() { return facts().platform; }
  static bool isMobilePlatform() { return facts().mobile; }
  static const std::string& version() { return facts().appVersion; }

  // Opens the URL in the system browser (only http, https and mailto are
  // handed on); headless, or in tests, it is only recorded.
  static bool OpenURL(std::string_view url);
  static const std::vector<std::string>& openedUrls();
  static void SetRecordOnly(bool on);

  static bool runInBackground();
  static void SetRunInBackground(bool on);
  static int targetFrameRate();  // -1 unlimited
  static void SetTargetFrameRate(int fps);

  // The platform's low-memory warning (SDL raises it on phones; tests call Raise).
  static int AddLowMemoryListener(std::function<void()> fn);
  static void RemoveLowMemoryListener(int id);
  static void RaiseLowMemory();
  // Drops cached assets that nothing uses any more; returns how many. Each asset cache of a
  // higher module registers its unloader once, when the cache is first made.
  static int UnloadUnusedAssets();
  static void AddAssetUnloader(std::function<int()> unload);

  // A quit request (window closed, Quit called); the app's loop reads it.
  static void Quit();
  static bool quitRequested();
  static void ClearQuit();
};

}  // namespace eng
