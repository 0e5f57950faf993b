#include "app/GameSetup.h"
#include "app/MultiplayerStart.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

#include "engine/core/Prefs.h"

#include <optional>

#include "app/GameScriptProbes.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "additions/AdditionsInstallers.h"
#include "animator/AnimatorInstallers.h"
#include "app/TestScene.h"
#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "world/WorldDebugScene.h"
#include "engine/core/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "minigames/MinigameInstallers.h"
#include "mods/ZQModManager.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/local/ZQDirectLinkPlugin.h"
#include "player/PlayerScreensInstaller.h"
#include "port/frontend/FrontendInstallers.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/touch/HapticsInstallers.h"
#include "port/touch/TouchInstallers.h"
#include "run/GameTemplates.h"
#include "run/PreGenScene.h"
#include "tutorial/TutorialFacility.h"

namespace app {

bool DisplayAvailable() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

namespace {

// Set by SIGTERM or SIGINT: the run ends after the frame like a quit, so that
// what the game writes at its close (preferences, the script's last word) is written.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int) { stopSignal = 1; }

// Platform systems every run needs: input, rendering (window or offscreen), GUI.
eng::RenderSystem* InstallPlatform(eng::Engine& engine, const AppOptions& opts) {
  eng::InputSystem::current();
  eng::RenderSettings rs;
  rs.window = !opts.headless;
  rs.width = opts.width;
  rs.height = opts.height;
  rs.drawOnlyCapturedFrames = opts.headless;
  std::string error;
  eng::RenderSystem* render = eng::RenderSystem::Install(engine, rs, &error);
  if (!render) {
    std::fprintf(stderr, "vessrin: cannot open the game window: %s\n", error.c_str());
    return nullptr;
  }
  if (!engine.GetSystem<eng::GuiSystem>()) engine.AddOwnedSystem<eng::GuiSystem>();
  if (!engine.GetSystem<eng::ui::UiSystem>()) engine.AddOwnedSystem<eng::ui::UiSystem>();
  return render;
}

}  // namespace

eng::RenderSystem* InstallGame(eng::Engine& engine, const AppOptions& opts, int* status) {
  eng::RenderSystem* render = InstallPlatform(engine, opts);
  if (!render) {
    *status = 1;
    return nullptr;
  }
  RegisterTestScene();
  world_debug::RegisterScene();
  std::string first = opts.scene.empty() ? std::string(pregen::kSceneName) : opts.scene;
  RegisterCoreInstallers();
  RegisterLocaleInstallers();
  RegisterModInstallers();
  RegisterFrontendInstallers();
  RegisterRuntimeInstallers();
  RegisterMinigameInstallers();
  RegisterPlayerScreens();
  RegisterTouchInstallers();
  RegisterHapticsInstallers();
  RegisterTutorialInstallers();
  RegisterAdditionsInstallers();
  RegisterAnimatorInstallers();
  // Object templates of world objects and items (content the game builds in code).
  eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WorldObjectTemplates", [] { GameTemplates::RegisterAll(); });
  ZQMultiplayerBootstrap::RegisterInstallers();
  ZQMultiplayerExtensions::RegisterInstallers();
  engine.Boot(first);  // scenes of the subsystems register during the boot's first phase
  if (!engine.activeScene() || engine.activeScene()->name() != first) {
    std::fprintf(stderr, "vessrin: unknown scene: %s\n", first.c_str());
    *status = 2;
    return nullptr;
  }
  *status = 0;
  return render;
}

eng::EngineConfig HeadlessConfig(const std::string& dataFolderName, uint32_t seed) {
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.dataDir = std::filesystem::temp_directory_path() / dataFolderName;
  std::filesystem::remove_all(cfg.dataDir);
  cfg.seed = seed;
  cfg.seedSet = true;
  return cfg;
}

eng::RenderSystem* BootDrawnHeadless(eng::Engine& engine, const std::string& scene) {
  AppOptions opts;
  opts.headless = true;
  opts.scene = scene;
  int status = 0;
  eng::RenderSystem* render = InstallGame(engine, opts, &status);
  if (render) render->SetDrawOnlyCapturedFrames(false);
  return render;
}

int RunGame(eng::Engine& engine, const AppOptions& opts) {
  int status = 0;
  eng::RenderSystem* render = InstallGame(engine, opts, &status);
  if (!render) return status;
  if (!StartMultiplayerFromOptions(opts)) return 1;
  std::unique_ptr<ScriptPlayer> script;
  GameScriptProbes probes;
  std::ofstream logFile;
  if (!opts.inputScript.empty()) {
    std::string error;
    auto parsed = InputScript::Load(opts.inputScript, &error);
    if (!parsed) {
      std::fprintf(stderr, "vessrin: %s\n", error.c_str());
      return 2;
    }
    std::ostream* log = &std::cout;
    if (!opts.scriptLog.empty()) {
      logFile.open(opts.scriptLog, std::ios::trunc);
      if (!logFile) {
        std::fprintf(stderr, "vessrin: cannot write the script log %s\n", opts.scriptLog.c_str());
        return 2;
      }
      log = &logFile;
    }
    script = std::make_unique<ScriptPlayer>(std::move(*parsed), &probes, log);
  }
  int frames = opts.frames;
  bool shot = !opts.screenshot.empty();
  const bool capture = !opts.audioCapture.empty();
  if (capture) {
    eng::AudioSystem& audio = eng::AudioSystem::current();
    if (audio.output() != eng::AudioSystem::Output::Null) {
      std::fprintf(stderr, "vessrin: --audio-capture needs --headless\n");
      return 2;
    }
    audio.StartCapture();
  }
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
  // Headless, a frame is as long as the machine takes; with other players it is
  // kept to real time at least: they, the relay and the transport count real
  // seconds, and a clock running ahead would judge their silence (and a script's
  // waits on them) several times too soon.
  // The direct device link is a session too: its silence is judged in game seconds.
  const bool directLink = std::getenv(ZQLoopbackDirectLink::SettingVariable) != nullptr;
  const bool paced =
      opts.headless && (opts.hostPort >= 0 || !opts.join.empty() || !opts.room.empty() || opts.plaza || directLink);
  using Clock = std::chrono::steady_clock;
  const auto frameSpan = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opts.frameTime));
  Clock::time_point frameDue = Clock::now();
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (script) script->BeforeFrame(eng::InputSystem::current(), render);
    bool last = (frames >= 0 && i == frames - 1) || eng::Application::quitRequested() ||
                (script && script->quitRequested()) || stopSignal;
    if (shot && last) render->CaptureScreenshot(opts.screenshot);
    if (opts.headless) engine.Step(opts.frameTime);
    else engine.RunFrame();
    if (last) break;
    if (paced) {
      // A frame late is not made up for: the clock only ever falls behind real time.
      frameDue = std::max(frameDue + frameSpan, Clock::now() - frameSpan);
      std::this_thread::sleep_until(frameDue);
    }
  }
  // Preferences written during play without a save of their own (a finished
  // course, a setting) reach the disk when the game closes.
  eng::PlayerPrefs::Save();
  if (capture && !eng::AudioSystem::current().SaveCaptureWav(opts.audioCapture)) {
    std::fprintf(stderr, "vessrin: the audio capture %s could not be written\n", opts.audioCapture.c_str());
    return 1;
  }
  if (shot && !eng::Files::Exists(opts.screenshot)) {
    std::fprintf(stderr, "vessrin: the screenshot %s could not be written\n", opts.screenshot.c_str());
    return 1;
  }
  if (script)
    script->RunEnded(stopSignal                           ? ScriptPlayer::RunEnd::Stopped
                     : eng::Application::quitRequested() ? ScriptPlayer::RunEnd::GameQuit
                                                         : ScriptPlayer::RunEnd::FrameLimit);
  if (script && script->failed()) return ScriptPlayer::kFailedStatus;
  return 0;
}

}  // namespace app
