#pragma once
// The input layer: keyboard, mouse, touches and gamepads, polled once per
// frame in BeginFrame. Two backends feed the same state: SDL events (when a
// window exists) and the scripted calls of InputSystem, which tests and
// headless runs use. What was fed before a frame's BeginFrame is what that
// frame sees; edges (down/up) last exactly one frame.
//
// Coordinates: pixels, origin bottom-left, y up (mouse and touches).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"
#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels from the bottom-left
  Vector2 rawPosition;    // where the touch began
  Vector2 deltaPosition;  // since the previous frame
  float deltaTime = 0;    // unscaled seconds since the previous change
  int tapCount = 1;
  float pressure = 1;
  TouchPhase phase = TouchPhase::Began;
};

// One input event of the frame, in arrival order (the GUI builds its events
// from these). Modifiers use the bits shift 1, control 2, alt 4, command 8.
struct InputEvent {
  enum class Type { KeyDown, KeyUp, Text, MouseDown, MouseUp, MouseMove, Wheel, TouchBegan, TouchMoved, TouchEnded, TouchCanceled };
  Type type = Type::KeyDown;
  int keyCode = 0;         // keys and mouse buttons (as Mouse0..Mouse6)
  char32_t character = 0;  // Text: the typed character
  unsigned modifiers = 0;
  int button = 0;          // mouse button 0..6
  Vector2 position;        // pixels from the bottom-left
  Vector2 delta;           // wheel steps (x, y; y > 0 away from the user) or movement
  int fingerId = -1;
};

// A named axis or virtual button of the project's input settings
// ("Horizontal", "Fire1", "ZQ Aim X 3").
struct AxisDefinition {
  enum class Kind { KeyOrButton, MouseMovement, JoystickAxis };
  std::string name;
  Kind kind = Kind::KeyOrButton;
  int negativeKey = 0, positiveKey = 0, altNegativeKey = 0, altPositiveKey = 0;
  float gravity = 3, sensitivity = 3, dead = 0.001f;
  bool snap = true, invert = false;
  int axis = 0;                 // JoystickAxis: index of the pad axis; MouseMovement: 0 x, 1 y, 2 wheel
  int joystick = 0;             // 0 every pad, else pad 1..8
  bool rawJoystickOnly = false; // only pads that have no standard controller mapping
};

// Standard pad axes and buttons (pads with a controller mapping). Axes are
// in -1..1, y positive down as the stick reports it; triggers 0..1.
enum class PadAxis { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, TriggerLeft = 4, TriggerRight = 5 };
constexpr int ToInt(PadAxis a) { return static_cast<int>(a); }
// Buttons: 0 A (south), 1 B (east), 2 X (west), 3 Y (north), 4 left shoulder,
// 5 right shoulder, 6 back, 7 start, 8 left stick, 9 right stick, 10 guide,
// 11 misc, 12..15 d-pad up, down, left, right.
constexpr int kPadButtonCount = 16;

struct RumbleRecord {
  int pad = 0;  // 1-based
  float low = 0, high = 0;
  float seconds = 0;
};

class InputSystem : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  // The input system of the current engine, installed on first use.
  static InputSystem& current();
  static InputSystem* currentOrNull();

  void BeginFrame() override;
  int SystemOrder() const override { return -100; }

  // --- Scripted backend (same path as SDL events; applied at the next BeginFrame)
  void PressKey(int code);
  void ReleaseKey(int code);
  void PressKey(KeyCode k) { PressKey(ToInt(k)); }
  void ReleaseKey(KeyCode k) { ReleaseKey(ToInt(k)); }
  void TypeText(std::string_view utf8);
  void SetMousePosition(Vector2 pixelsFromBottomLeft);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  void ScrollWheel(Vector2 steps);
  void SetMousePresent(bool present);
  void BeginTouch(int fingerId, Vector2 position);
  void MoveTouch(int fingerId, Vector2 position);
  void EndTouch(int fingerId);
  void CancelTouch(int fingerId);
  // Returns the pad number (1..8), or 0 when all slots are taken.
  int ConnectGamepad(const std::string& name, bool standardMapping = true);
  void DisconnectGamepad(int pad);
  void SetGamepadButton(int pad, int button, bool down);
  void SetGamepadAxis(int pad, int axis, float value);
  // Lets go of every key, button and touch (touches end next frame).
  void ReleaseAll();

  // --- Project input settings ---------------------------------------------------
  void SetAxes(std::vector<AxisDefinition> axes);
  const std::vector<AxisDefinition>& axes() const { return axisDefs_; }
  static std::vector<AxisDefinition> DefaultAxes();

  // --- Records (what the game asked of the hardware) --------------------------------
  const std::vector<RumbleRecord>& rumbles() const { return rumbles_; }

  // --- Implementation (used by Input and the SDL backend) -------------------------
  struct Raw;  // queued change
  void Enqueue(const Raw& r);
  struct State;
  const State& state() const { return *state_; }
  const std::unordered_map<std::string, std::vector<size_t>>& axisIndexMap() const { return axisIndex_; }
  State& mutableState() { return *state_; }
  void Rumble(int pad, float low, float high, float seconds);

 private:
  void Apply(const Raw& r);
  void UpdateAxes(float dt);
  void PollSdl();  // InputSdl.cpp; nothing without an SDL video subsystem
  std::vector<Raw> queue_;
  std::vector<Raw> carry_;  // touch ends that arrived in the frame the touch began
  std::unique_ptr<State> state_;
  std::vector<AxisDefinition> axisDefs_;
  std::unordered_map<std::string, std::vector<size_t>> axisIndex_;  // exact name → definitions
  std::vector<RumbleRecord> rumbles_;
};

// Static queries over the current engine's input system (main thread).
class Input {
 public:
  static bool GetKey(int code);
  static bool GetKeyDown(int code);
  static bool GetKeyUp(int code);
  static bool GetKey(KeyCode k) { return GetKey(ToInt(k)); }
  static bool GetKeyDown(KeyCode k) { return GetKeyDown(ToInt(k)); }
  static bool GetKeyUp(KeyCode k) { return GetKeyUp(ToInt(k)); }
  static bool anyKey();
  static bool anyKeyDown();
  // Characters typed this frame (UTF-8).
  static std::string inputString();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();  // pixels from the bottom-left, z 0
  static Vector2 mouseScrollDelta();
  static bool mousePresent();

  // Named axes and virtual buttons; nullopt for a name the settings lack.
  static std::optional<float> FindAxis(std::string_view name);
  static std::optional<float> FindAxisRaw(std::string_view name);
  static std::optional<bool> FindButton(std::string_view name);
  static std::optional<bool> FindButtonDown(std::string_view name);
  static std::optional<bool> FindButtonUp(std::string_view name);
  // 0 / false for an unknown name (with one warning per name).
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool HasAxis(std::string_view name);

  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool touchSupported();
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool on);
  static bool multiTouchEnabled();

  // Names of pad slots 1..n in order; a disconnected slot is "".
  static std::vector<std::string> GetJoystickNames();
  static float GetGamepadAxis(int pad, int axis);
  static void RumbleGamepad(int pad, float low, float high, float seconds);

  // The frame's events in arrival order.
  static const std::vector<InputEvent>& frameEvents();
  // Frame number (engine frame count) of the last poll.
  static int64_t polledFrame();
};

}  // namespace eng
