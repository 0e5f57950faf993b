/*
 * Decides whether a touch or the mouse lies on an overlay and reports captured fingers to ZQInput,
 * which blocks gameplay mouse input for them. Update captures a finger by where it began, so
 * sliding off the overlay does not free it and sliding onto one later does not capture it. Pointer
 * queries are answered once per frame from a static cache, which captures and releases have to
 * reset.
 */
#include "core/ZQGameplayUiInputGuard.h"

#include <vector>

#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"

ZQGameplayUiInputGuard::Overlays ZQGameplayUiInputGuard::overlays;
int64_t ZQGameplayUiInputGuard::currentPointerCacheFrame = -1;
bool ZQGameplayUiInputGuard::currentPointerCacheValue = false;

namespace {
// The reset clears the frame cache only; overlay tests that were registered stay in place.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQGameplayUiInputGuard", [] {
    ZQGameplayUiInputGuard::currentPointerCacheFrame = -1;
    ZQGameplayUiInputGuard::currentPointerCacheValue = false;
  });
  return true;
}();

// Calling an empty std::function throws, so a test that was not registered is checked for first.
bool Ask(const ZQGameplayUiInputGuard::FlagTest& f) { return f && f(); }
bool Ask(const ZQGameplayUiInputGuard::PointTest& f, eng::Vector2 p) { return f && f(p); }
}  // namespace

bool ZQGameplayUiInputGuard::PauseOpen() {
  auto* pc = PlayerCamera::main;
  return pc && pc->brightnessPanel && pc->brightnessPanel->activeInHierarchy();
}

bool ZQGameplayUiInputGuard::ShouldBlockScreenPoint(eng::Vector2 p) {
  const auto& o = overlays;
  return PauseOpen() || Ask(o.settingsWindowOpen) || Ask(o.zoomControls, p) || Ask(o.chatOverlay, p) ||
         Ask(o.builderMode, p) || Ask(o.blockPainter, p) || Ask(o.reviveButtons, p) || Ask(o.sessionNotice, p);
}

bool ZQGameplayUiInputGuard::ShouldBlockCurrentPointer() {
  int64_t frame = eng::Time::frameCount();
  if (currentPointerCacheFrame == frame) return currentPointerCacheValue;
  const auto& o = overlays;
  bool v = false;
  // These states block the pointer wherever it is, so they are settled before a position is looked
  // up.
  if (PauseOpen() || Ask(o.settingsWindowOpen) || Ask(o.chatPopupOpen)) {
    v = true;
  } else if (eng::Input::touchCount() > 0) {
    for (const auto& t : eng::Input::touches())
      if (ShouldBlockScreenPoint(t.position)) { v = true; break; }
  } else if (eng::Input::mousePresent()) {
    auto m = eng::Input::mousePosition();
    eng::Vector2 p{m.x, m.y};
    v = Ask(o.zoomControls, p) || Ask(o.builderMode, p) || Ask(o.blockPainter, p) || Ask(o.chatOverlay, p) ||
        Ask(o.reviveButtons, p) || Ask(o.sessionNotice, p);
  }
  currentPointerCacheFrame = frame;
  currentPointerCacheValue = v;
  return v;
}

// The value -1 stands for no cached frame, so the next query works out its answer again.
void ZQGameplayUiInputGuard::InvalidatePointerCache() { currentPointerCacheFrame = -1; }

void ZQGameplayUiInputGuard::ReleaseAll() {
  std::vector<int> ids(captured.begin(), captured.end());
  for (int id : ids) ZQInput::EndUiPointer(id);
  captured.clear();
  InvalidatePointerCache();
}

void ZQGameplayUiInputGuard::Update() {
  // With no touch left no finger can be down, so captures whose end was not seen are dropped here
  // too.
  if (eng::Input::touchCount() == 0) {
    ReleaseAll();
    return;
  }
  for (const auto& t : eng::Input::touches()) {
    if (t.phase == eng::TouchPhase::Began && !captured.count(t.fingerId) && ShouldBlockScreenPoint(t.position)) {
      captured.insert(t.fingerId);
      ZQInput::BeginUiPointer(t.fingerId);
      ZQInput::ReleaseAllVirtualKeys();  // a touch on an overlay lets go of every virtual key
      InvalidatePointerCache();
    }
    // A finger that was never captured is skipped, so its lift starts no block in ZQInput.
    if ((t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) && captured.count(t.fingerId)) {
      captured.erase(t.fingerId);
      ZQInput::EndUiPointer(t.fingerId);
      InvalidatePointerCache();
    }
  }
}

void ZQGameplayUiInputGuard::OnDisable() { ReleaseAll(); }
void ZQGameplayUiInputGuard::OnDestroy() { ReleaseAll(); }
