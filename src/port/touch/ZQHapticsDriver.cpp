/*
 * Keeps one persistent component that tracks whether a controller is connected and whether it can
 * rumble. EnsureReady creates it, Awake claims the instance and makes the first scan, and Update
 * repeats the scan on the unscaled clock. The results sit in statics, so they can be read without
 * the component.
 */
#include "port/touch/ZQHapticsDriver.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "port/touch/ZQHapticsAndroidBackend.h"

ZQHapticsDriver* ZQHapticsDriver::instance = nullptr;
bool ZQHapticsDriver::controllerConnected = false;
bool ZQHapticsDriver::controllerHasRumble = false;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQHapticsDriver", [] {
    ZQHapticsDriver::instance = nullptr;
    ZQHapticsDriver::controllerConnected = false;
    ZQHapticsDriver::controllerHasRumble = false;
  });
  return true;
}();

bool AnyJoystickName() {
  for (const auto& n : eng::Input::GetJoystickNames()) {
    // A blank name does not count as a controller. The character is taken as unsigned because
    // isspace is undefined for negative values.
    if (std::any_of(n.begin(), n.end(), [](unsigned char c) { return !std::isspace(c); })) return true;
  }
  return false;
}
}  // namespace

void ZQHapticsDriver::EnsureReady() {
  if (instance) return;
  // Without an engine nothing is created and the instance stays null, so a later call tries again.
  auto* e = eng::Engine::currentOrNull();
  if (!e) return;
  auto* go = eng::GameObject::Create(kObjectName);
  e->DontDestroyOnLoad(go);
  go->AddComponent<ZQHapticsDriver>();
}

void ZQHapticsDriver::Awake() {
  if (instance && instance != this) {
    // The duplicate never became the instance, so its OnDestroy returns early and leaves the
    // running vibrations alone.
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  ZQHapticsAndroidBackend::Initialize();
  RefreshController(true);
}

void ZQHapticsDriver::Update() {
  float now = eng::Time::unscaledTime();
  if (now < nextControllerScan) return;
  nextControllerScan = now + kScanInterval;
  RefreshController(false);
}

void ZQHapticsDriver::RefreshController(bool force) {
  bool oldConnected = controllerConnected, oldRumble = controllerHasRumble;
  bool named = AnyJoystickName();
  bool connected = false, rumble = false;
  ZQHapticsAndroidBackend::RefreshControllerDevices(connected, rumble);
  // A controller known only by its joystick name still counts as connected but adds no motors, so
  // cues then go to neither the controller nor the phone.
  controllerConnected = connected || named;
  controllerHasRumble = rumble;
  // A vibration started on the old output must not keep running.
  if (!force && (oldConnected != controllerConnected || oldRumble != controllerHasRumble)) ZQHapticsAndroidBackend::CancelAll();
}

void ZQHapticsDriver::OnApplicationPause(bool paused) {
  if (paused) ZQHapticsAndroidBackend::CancelAll();
}

void ZQHapticsDriver::OnApplicationFocus(bool focused) {
  if (!focused) ZQHapticsAndroidBackend::CancelAll();
}

void ZQHapticsDriver::OnDestroy() {
  if (instance != this) return;
  ZQHapticsAndroidBackend::CancelAll();
  instance = nullptr;
}
