// Whole frames of the game as the executable runs them at 1280 x 720, headless
// and in a window, with every frame drawn by the software renderer (what a
// window without a GPU gets). The baseline, in the same run, is the same frame with the drawing
// left out (the device discards it): "ratio" is what drawing multiplies the
// frame by, "draw_ms" what it adds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <vector>
#include <iostream>
#include <memory>

#include "app/AppOptions.h"
#include "app/GameScriptProbes.h"
#include "app/GameSetup.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "body/Body.h"
#include "engine/input/Input.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "player/PlayerCamera.h"
#include "player/ScreenEffects.h"
#include "player/ScreenPass.h"
#include "port/runtime/ZQVisualEnhancement.h"

namespace {

using Clock = std::chrono::steady_clock;

double StepMs(eng::Engine& engine) {
  auto t0 = Clock::now();
  engine.Step(1.0f / 60);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// How a frame is shown: headless, or in a window on SDL's offscreen video driver (a real window
// without a display) presented by the window's own surface (what the software renderer gives) or by
// the renderer SDL picks by default (on a machine without a GPU, GL in software).
enum class Shown { Headless, WindowSoftware, WindowDefault };

// Boots the game as the executable does: with a window unless headless.
eng::EngineConfig ConfigFor(Shown shown) {
  eng::EngineConfig cfg = app::HeadlessConfig("vessrin-bench-frame", 1);
  cfg.headless = shown == Shown::Headless;
  if (shown != Shown::Headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (shown == Shown::WindowSoftware) setenv("SDL_RENDER_DRIVER", "software", 1);
    else unsetenv("SDL_RENDER_DRIVER");
  }
  return cfg;
}

eng::RenderSystem* Boot(eng::Engine& engine, Shown shown, const char* scene, benchmark::State& state) {
  if (shown == Shown::Headless) return app::BootDrawnHeadless(engine, scene);
  app::AppOptions opts;
  opts.headless = false;
  opts.scene = scene;
  int status = 0;
  eng::RenderSystem* render = app::InstallGame(engine, opts, &status);
  if (!render || !render->windowed()) return nullptr;
  // The desktop path: a window of its own, each frame drawn into the device's surface and shown once.
  state.SetLabel("window, presented by " + render->device().presentPath());
  return render;
}

void SceneFrame(benchmark::State& state, const char* scene, const char* script = nullptr,
                Shown shown = Shown::Headless) {
  eng::Engine engine(ConfigFor(shown));
  eng::RenderSystem* render = Boot(engine, shown, scene, state);
  if (!render) {
    state.SkipWithError("the scene did not boot");
    return;
  }
  app::GameScriptProbes probes;
  std::unique_ptr<app::ScriptPlayer> player;
  if (script) {
    std::string error;
    auto parsed = app::InputScript::Parse(script, &error);
    if (!parsed) {
      state.SkipWithError(error.c_str());
      return;
    }
    player = std::make_unique<app::ScriptPlayer>(std::move(*parsed), &probes, &std::cerr);
  }
  // Past loading, the intro and the camera's settling.
  for (int i = 0; i < 300; ++i) {
    if (player) player->BeforeFrame(eng::InputSystem::current(), render);
    engine.Step(1.0f / 60);
  }
  double drawn = 0, bare = 0;
  for (auto _ : state) {
    render->SetDrawOnlyCapturedFrames(false);
    double d = StepMs(engine);
    render->SetDrawOnlyCapturedFrames(true);
    double b = StepMs(engine);
    drawn += d;
    bare += b;
    state.SetIterationTime(d / 1000);
  }
  double n = double(state.iterations());
  state.counters["drawn_ms"] = drawn / n;
  state.counters["undrawn_ms"] = bare / n;
  state.counters["draw_ms"] = (drawn - bare) / n;
  state.counters["ratio"] = bare > 0 ? drawn / bare : 0;
}

// The game scene from its boot through the generation of the first layer,
// drawn: the longest frame (the loading bar must keep moving) against the
// median frame of the same run.
void BM_GenerationFrames(benchmark::State& state) {
  for (auto _ : state) {
    eng::Engine engine(app::HeadlessConfig("vessrin-bench-frame", 1));
    eng::RenderSystem* render = app::BootDrawnHeadless(engine, "SampleScene");
    if (!render) {
      state.SkipWithError("the scene did not boot");
      return;
    }
    std::vector<double> frames;
    for (int i = 0; i < 240; ++i) frames.push_back(StepMs(engine));
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    int over = int(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 100; }));
    state.SetIterationTime(sorted.back() / 1000);
    state.counters["max_ms"] = sorted.back();
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["frames_over_100ms"] = over;
    state.counters["ratio"] = sorted.back() / sorted[sorted.size() / 2];
  }
}
BENCHMARK(BM_GenerationFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The main menu itself: past the content warning and the opening story (its "Skip story" button; the
// pointer counts from the bottom left). The pointer then rests, so the picture drifts only with its noise.
constexpr const char* kToMainMenu =
    "100 mouse 640 360\n101 button 0 down\n103 button 0 up\n"
    "+0 try panel story open within 60\n+0 if panel story open\n"
    "+30 mouse at button Skip story\n+1 button 0 down\n+2 button 0 up\n+0 endif\n+30 mouse 900 200\n";
void BM_MenuFrameDrawn(benchmark::State& state) { SceneFrame(state, "PreGen", kToMainMenu); }
BENCHMARK(BM_MenuFrameDrawn)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_GameFrameDrawn(benchmark::State& state) { SceneFrame(state, "SampleScene"); }
BENCHMARK(BM_GameFrameDrawn)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The same frames in a window, drawn and presented, against the same frame undrawn and not presented
// (arg 0: the software renderer's window surface; arg 1: the renderer SDL picks).
void BM_MenuFrameWindow(benchmark::State& state) {
  SceneFrame(state, "PreGen", kToMainMenu, state.range(0) ? Shown::WindowDefault : Shown::WindowSoftware);
}
BENCHMARK(BM_MenuFrameWindow)->Arg(0)->Arg(1)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_GameFrameWindow(benchmark::State& state) {
  SceneFrame(state, "SampleScene", nullptr, state.range(0) ? Shown::WindowDefault : Shown::WindowSoftware);
}
BENCHMARK(BM_GameFrameWindow)->Arg(0)->Arg(1)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// Every screen pass at once, written after the controller has set its own values. The effects are
// found once (a walk over every object each frame would be the bench's own cost, not the game's).
struct AllScreenPasses : eng::Component {
  bool on = false;
  std::vector<eng::Handle<ScreenEffects>> effects;
  int ExecutionOrder() const override { return 30000; }
  void LateUpdate() override {
    if (!on) return;
    for (auto& h : effects) {
      ScreenEffects* fx = h.get();
      if (!fx) continue;
      fx->mainPass->SetFloat("_Pain", 0.8f);
      fx->mainPass->SetFloat("_LowOxyAmt", 3);
      fx->mainPass->SetFloat("_FrostAmount", 0.8f);
      fx->mainPass->SetFloat("_OverheatAmount", 0.6f);
      fx->mainPass->SetFloat("_Consciousness", 0.6f);
      fx->damagePass->SetFloat("_Bloodloss", 0.6f);
      fx->damagePass->SetFloat("_BrainDamage", 0.6f);
      fx->blurPass->SetFloat("_BlurIntensity", 0.9f);
    }
  }
};

// The game scene at 1280 x 720 with 20 shadowed lamps around the player and every
// screen pass on, against the same frame with those lamps off and no pass, in the same run.
void BM_GameFrameLightsAndPasses(benchmark::State& state) {
  eng::Engine engine(app::HeadlessConfig("vessrin-bench-frame", 1));
  eng::RenderSystem* render = app::BootDrawnHeadless(engine, "SampleScene");
  if (!render) {
    state.SkipWithError("the scene did not boot");
    return;
  }
  for (int i = 0; i < 300; ++i) engine.Step(1.0f / 60);
  if (!PlayerCamera::main || !PlayerCamera::main->body) {
    state.SkipWithError("no player");
    return;
  }
  const eng::Vector3 at = PlayerCamera::main->body->transform().position();
  std::vector<eng::Light2D*> lamps;
  for (int i = 0; i < 20; ++i) {
    auto* l = eng::GameObject::Create("Bench Lamp")->AddComponent<eng::Light2D>();
    l->transform().SetPosition({at.x - 19 + 2.0f * float(i), at.y + float(i % 5) * 2 - 4, 0});
    l->color = {1, 0.8f + 0.01f * float(i), 0.6f, 1};
    l->pointLightOuterRadius = 6;
    l->shadowsEnabled = true;
    l->shadowIntensity = 1;
    l->volumeIntensity = 0.1f;
    l->volumeIntensityEnabled = true;
    lamps.push_back(l);
  }
  auto* passes = eng::GameObject::Create("Bench Passes")->AddComponent<AllScreenPasses>();
  for (ScreenEffects* fx : eng::Engine::FindObjectsOfType<ScreenEffects>()) passes->effects.emplace_back(fx);
  auto set = [&](bool on) {
    for (eng::Light2D* l : lamps) l->SetEnabled(on);
    passes->on = on;
  };
  render->SetDrawOnlyCapturedFrames(false);
  double lit = 0, off = 0;
  for (auto _ : state) {
    set(true);
    double a = StepMs(engine);
    set(false);
    double b = StepMs(engine);
    lit += a;
    off += b;
    state.SetIterationTime(a / 1000);
  }
  double n = double(state.iterations());
  state.counters["lit_ms"] = lit / n;
  state.counters["lights_off_ms"] = off / n;
  state.counters["added_ms"] = (lit - off) / n;
  state.counters["ratio"] = off > 0 ? lit / off : 0;
}
BENCHMARK(BM_GameFrameLightsAndPasses)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// The ZQ mode's enhancement pass (exposure, bloom, grain, tonemapping) over a 1280 x 720
// frame, against the screen pass's vignette alone over the same frame, in the same run.
void BM_EnhancementPassAgainstVignette(benchmark::State& state) {
  const int w = 1280, h = 720;
  std::vector<uint8_t> frame(size_t(w) * h * 4);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t((i * 2654435761u) >> 24);
  const ZQEnhancementProfile profile = ZQEnhancementProfile::For(state.range(0) != 0);
  ScreenPassParams vignette;
  vignette.vignette = 0.2f;
  double enhance = 0, vig = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    profile.Apply(frame.data(), w, h, w * 4, 1.0f);
    auto t1 = std::chrono::steady_clock::now();
    ScreenPass::Apply(frame.data(), w, h, w * 4, vignette);
    auto t2 = std::chrono::steady_clock::now();
    const double a = std::chrono::duration<double, std::milli>(t1 - t0).count();
    enhance += a;
    vig += std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.SetIterationTime(a / 1000);
  }
  const double n = double(state.iterations());
  state.counters["enhance_ms"] = enhance / n;
  state.counters["vignette_ms"] = vig / n;
  state.counters["ratio"] = vig > 0 ? enhance / vig : 0;
}
BENCHMARK(BM_EnhancementPassAgainstVignette)->Arg(0)->Arg(1)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
