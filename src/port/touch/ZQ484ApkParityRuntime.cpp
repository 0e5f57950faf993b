/*
 * Keeps a single object alive across scenes that brings stored touch settings into line with the
 * current modes. Awake, Start and each scene load mend the defaults first and mirror them second,
 * so the legacy keys reflect the mended modes. Between loads, Update only mirrors, which picks up
 * a mode changed during play.
 */
#include "port/touch/ZQ484ApkParityRuntime.h"

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "port/runtime/ZQ535ApkGraphicsRuntime.h"
#include "port/touch/ZQTouchModeConfig.h"

ZQ484ApkParityRuntime* ZQ484ApkParityRuntime::instance = nullptr;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQ484ApkParityRuntime", [] { ZQ484ApkParityRuntime::instance = nullptr; });
  return true;
}();

void WriteIfDifferent(const char* key, int value) {
  // The HasKey test matters when the wanted value is 0: a missing key also reads as 0 and would
  // otherwise never be written.
  if (!ZQPrefs::HasKey(key) || ZQPrefs::GetInt(key, 0) != value) ZQPrefs::SetInt(key, value);
}
}  // namespace

void ZQ484ApkParityRuntime::ApplyInputDefaults() {
  // Only a stored 1 is rewritten, as Joystick; a missing key or another number stays as it is.
  if (ZQPrefs::HasKey(ZQTouchModeConfig::kMovementKey) && ZQPrefs::GetInt(ZQTouchModeConfig::kMovementKey, 0) == 1)
    ZQTouchModeConfig::SetMovement(ZQMovementMode::Joystick);
  if (!ZQPrefs::HasKey(ZQTouchModeConfig::kPointerKey)) ZQTouchModeConfig::SetPointer(ZQPointerMode::ClassicTouch);
}

void ZQ484ApkParityRuntime::MirrorLegacyKeys() {
  WriteIfDifferent("joystick", ZQTouchModeConfig::Movement() == ZQMovementMode::Joystick ? 1 : 0);
  WriteIfDifferent("directtouch", ZQTouchModeConfig::Pointer() == ZQPointerMode::ClassicTouch ? 1 : 0);
}

void ZQ484ApkParityRuntime::Bootstrap() {
  if (!eng::Engine::FindObjectsOfType<ZQ484ApkParityRuntime>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  go->AddComponent<ZQ484ApkParityRuntime>();
}

void ZQ484ApkParityRuntime::Awake() {
  if (instance && instance != this) {
    // A duplicate leaves before it adds a listener, so its sceneListener_ stays -1 and its
    // OnDestroy leaves the first instance alone.
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  ApplyInputDefaults();
  MirrorLegacyKeys();
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener([](const std::string&, eng::LoadSceneMode) {
    ApplyInputDefaults();
    MirrorLegacyKeys();
    ZQ484GraphicsParity::Apply();
  });
}

void ZQ484ApkParityRuntime::Start() {
  ApplyInputDefaults();
  MirrorLegacyKeys();
  ZQ484GraphicsParity::Apply();
}

void ZQ484ApkParityRuntime::Update() { MirrorLegacyKeys(); }

void ZQ484ApkParityRuntime::OnDestroy() {
  // The engine may already be gone at shutdown, hence currentOrNull before current.
  if (sceneListener_ >= 0 && eng::Engine::currentOrNull())
    eng::Engine::current().RemoveSceneLoadedListener(sceneListener_);
  if (instance == this) instance = nullptr;
}
