/*
 * Counts frames over windows of at least half a second in Update, and OnGUI draws the last
 * finished average. Both stop while the preference is 0, and drawing also needs SampleScene to be
 * active.
 */
#include "port/frontend/ZQCompactFpsCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"

void ZQCompactFpsCounter::Install() {
  if (!eng::Engine::FindObjectsOfType<ZQCompactFpsCounter>(true).empty()) return;
  eng::GameObject* go = eng::GameObject::Create(kObjectName);
  go->AddComponent<ZQCompactFpsCounter>();
  eng::Engine::current().DontDestroyOnLoad(go);
}

int ZQCompactFpsCounter::FontSizeFor(float screenHeight) {
  // A height of 720 gives 11.6, rounded to 12; 1080 gives 17 and is cut to 16.
  return std::clamp(static_cast<int>(eng::RoundHalfEven(screenHeight / 62)), 11, 16);
}

void ZQCompactFpsCounter::Update() {
  if (ZQPrefs::GetInt(kPref, 0) == 0) {
    // Drops the half-filled window, so switching the readout back on starts a clean measurement.
    frames = 0;
    samples = 0;
    return;
  }
  ++frames;
  samples += eng::Time::unscaledDeltaTime();
  if (samples >= 0.5f) {
    // 31 frames in 0.5 seconds show as 62. Unscaled time keeps the figure right when the game is
    // slowed or paused.
    fps = static_cast<int>(eng::RoundHalfEven(frames / samples));
    frames = 0;
    samples = 0;
  }
}

void ZQCompactFpsCounter::OnGUI() {
  if (ZQPrefs::GetInt(kPref, 0) == 0) return;
  eng::Scene* scene = eng::Engine::current().activeScene();
  if (!scene || scene->name() != "SampleScene") return;
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 scr = gui ? gui->screenSize() : eng::Screen::size();
  if (!style) {
    style = std::make_unique<eng::GUIStyle>(eng::GUI::skin()->label);
    style->alignment = eng::TextAnchor::MiddleCenter;
    style->fontStyle = eng::FontStyle::Normal;
    style->fontSize = FontSizeFor(scr.y);
  }
  eng::GUI::Label({scr.x / 2 - 52, scr.y - 34, 104, 24}, std::to_string(fps) + "FPS", *style);
}
