#pragma once
// The only input interface of game code. It merges virtual keys, a virtual
// pointer and a virtual movement axis (touch layer, mods, gamepad aim) with
// the engine's keyboard, mouse and axes and the gamepad mapping of the input
// driver, and blocks real mouse input while a touch is captured by an
// on-screen control or overlay. A virtual key's held state changes at once;
// its down and up edges are reported in the following frame only.
//
// Keys follow the stacking rule (eng::Stacking): while a modal surface is open,
// keys read for the world (no reader) are held back, and so are keys read for
// a component beneath it; the modal's own components still get them. The frame
// a modal closes in holds the world's keys too, so the press that closed it does
// not also act on the world.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/input/KeyCode.h"
#include "engine/core/Math.h"

namespace eng {
class Component;
}

class ZQInput {
 public:
  static constexpr float kUiBlockTail = 0.45f;  // unscaled seconds after a UI touch

  // --- Producers -------------------------------------------------------------------
  static void SetVirtualKey(int key, bool pressed);
  static void SetVirtualKey(eng::KeyCode key, bool pressed) { SetVirtualKey(eng::ToInt(key), pressed); }
  static void ReleaseAllVirtualKeys();
  static void SetVirtualMoveAxis(eng::Vector2 axis);
  static void SetVirtualMousePosition(eng::Vector2 screenPosition);
  static void BeginUiPointer(int fingerId);
  static void EndUiPointer(int fingerId);
  static void CancelAllUiPointers();
  static void InvalidateUiBlockedCache();
  static void PruneOldEdges();
  // Called first in each frame (the driver): whether a modal was open as the frame began.
  static void NoteModalAtFrameStart();

  // --- Queries ---------------------------------------------------------------------
  // `reader`: the component the key is read for (nullptr: the world).
  static bool GetKey(int key, const eng::Component* reader = nullptr);
  static bool GetKeyDown(int key, const eng::Component* reader = nullptr);
  static bool GetKeyUp(int key, const eng::Component* reader = nullptr);
  static bool GetKey(eng::KeyCode k, const eng::Component* reader = nullptr) { return GetKey(eng::ToInt(k), reader); }
  static bool GetKeyDown(eng::KeyCode k, const eng::Component* reader = nullptr) {
    return GetKeyDown(eng::ToInt(k), reader);
  }
  static bool GetKeyUp(eng::KeyCode k, const eng::Component* reader = nullptr) {
    return GetKeyUp(eng::ToInt(k), reader);
  }
  // Whether an open modal surface holds the keyboard back from `reader`.
  static bool KeysHeldBack(const eng::Component* reader = nullptr);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static float GetAxisRaw(std::string_view axis);
  static float GetAxis(std::string_view axis);
  static eng::Vector3 mousePosition();
  static eng::Vector2 moveAxis();
  static bool useMoveAxis();
  static bool IsUiPointerBlocked();
  static bool IsMouseKey(int key) { return key >= 323 && key <= 325; }

  // Load-time installer: the object "ZQ Android Input Driver" with the
  // gameplay UI input guard and the driver.
  static constexpr const char* kDriverObjectName = "ZQ Android Input Driver";
  static void Bootstrap();

  // --- State (read by the driver and tests) ----------------------------------------------
  static std::unordered_set<int> VirtualHeld;
  static std::unordered_map<int, int64_t> VirtualDownFrame;
  static std::unordered_map<int, int64_t> VirtualUpFrame;
  static std::unordered_set<int> UiPointerIds;
  static eng::Vector3 virtualMousePosition;
  static bool hasVirtualMouse;
  static eng::Vector2 virtualMoveAxis;
  static bool useVirtualMoveAxis;
  static float uiBlockUntil;
  static int64_t uiBlockedCacheFrame;
  static bool uiBlockedCacheValue;
  static int64_t modalOpenFrame;  // the last frame that began with a modal open

 private:
  static bool PointerBlocked();
};
