#include "port/runtime/ZQLegacyTargetRuntimeGuard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQLLMModeConfig.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"

void ZQLegacyTargetRuntimeGuard::Install() {
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQLegacyTargetRuntimeGuard>();
}

// This build reaches no Java bridge: the level is unreadable, so no legacy handling.
int ZQLegacyTargetRuntimeGuard::GetAndroidSdk() { return -1; }

void ZQLegacyTargetRuntimeGuard::DisableLLM() {
  try {
    ZQLLMModeConfig::SetEnabled(false);
  } catch (...) {
  }
}

void ZQLegacyTargetRuntimeGuard::Decide(bool is64BitProcess, int sdk) {
  if (!is64BitProcess) DisableLLM();
  if (sdk < 1 || sdk > 19) return;
  DisableLLM();
  ZQFrameRatePolicy::Apply();
  eng::Screen::SetVSyncCount(0);
  int mode = 0;
  try {
    mode = ZQGraphicsModeConfig::Mode();
    if (mode == 0) ZQGraphicsModeConfig::SetMode(2);
  } catch (...) {
    mode = 2;
  }
  if (mode == 1) return;  // the player's explicit choice of New keeps the quality settings
  // Anti-aliasing, shadows and the texture mipmap limit have no counterpart in this renderer.
}

void ZQLegacyTargetRuntimeGuard::Awake() {
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  Decide(sizeof(void*) == 8, GetAndroidSdk());
}
