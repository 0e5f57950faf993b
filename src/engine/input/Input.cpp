/*
 * Turns raw input records into per-frame state and answers the game's queries from it. Scripted
 * calls only queue records; BeginFrame clears what belongs to the last frame, polls SDL, passes
 * the carried and queued records to Apply in order, lets a touch stand in for the mouse, and then
 * works out the mouse delta and the smoothed key axes. The static Input functions read that state,
 * so a scripted press is seen only after the next BeginFrame. Axes and buttons are looked up by
 * name, and several definitions may share one name.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputState.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Pad buttons are not kept in the held, down and up sets, so the key queries use this test to send
// their codes to PadHeld instead.
bool IsPadButtonCode(int code) {
  return code >= ToInt(KeyCode::JoystickButton0) && code <= ToInt(KeyCode::LastJoystickButton);
}

float MoveTowards(float v, float target, float step) {
  // Landing on the target when it is within one step prevents overshoot: 0.9 towards 1 with a step
  // of 0.2 gives 1, not 1.1.
  if (std::fabs(target - v) <= step) return target;
  return v + (target > v ? step : -step);
}

// Writes one code point as one to four bytes, six payload bits in each byte after the first.
// U+20AC takes the three byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes UTF-8; invalid bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 110 for two bytes, 1110 for three, 11110 for
    // four. A stray continuation byte matches none of them and gets 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Only one byte is skipped after an error, so decoding picks up again at the next valid lead
    // byte. A text ending in the cut-off sequence E2 82 yields two replacement characters.
    if (len == 0 || i + len > s.size()) { out.push_back(0xFFFD); ++i; continue; }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Modifier bits from the held modifier keys (shift 1, control 2, alt 4, command 8).
unsigned ModsOf(const KeySet& held) {
  // Either side of the keyboard sets the same bit, and AltGr counts as alt: left shift with right
  // control gives 1 | 2 = 3.
  auto h = [&](KeyCode k) { return held.count(ToInt(k)) != 0; };
  unsigned m = 0;
  if (h(KeyCode::LeftShift) || h(KeyCode::RightShift)) m |= 1;
  if (h(KeyCode::LeftControl) || h(KeyCode::RightControl)) m |= 2;
  if (h(KeyCode::LeftAlt) || h(KeyCode::RightAlt) || h(KeyCode::AltGr)) m |= 4;
  if (h(KeyCode::LeftCommand) || h(KeyCode::RightCommand)) m |= 8;
  return m;
}

// A key code of 0 means that the slot is unused; the axis and button queries skip it.
AxisDefinition KeyAxis(std::string name, int neg, int pos, int altNeg, int altPos) {
  AxisDefinition d;
  d.name = std::move(name);
  d.negativeKey = neg;
  d.positiveKey = pos;
  d.altNegativeKey = altNeg;
  d.altPositiveKey = altPos;
  return d;
}
// Sensitivity is 1 so that FindAxis, which multiplies by it, passes the stick's value through.
// With rawOnly set, PadAxisValue ignores pads that have a standard mapping.
AxisDefinition PadAxisDef(std::string name, int axis, bool invert, float dead, bool rawOnly = false) {
  AxisDefinition d;
  d.name = std::move(name);
  d.kind = AxisDefinition::Kind::JoystickAxis;
  d.axis = axis;
  d.invert = invert;
  d.dead = dead;
  d.sensitivity = 1;
  d.rawJoystickOnly = rawOnly;
  return d;
}
// Axis 0 reads the horizontal mouse delta, 1 the vertical one and any other number the vertical
// wheel.
AxisDefinition MouseAxis(std::string name, int axis, float sensitivity) {
  AxisDefinition d;
  d.name = std::move(name);
  d.kind = AxisDefinition::Kind::MouseMovement;
  d.axis = axis;
  d.sensitivity = sensitivity;
  d.gravity = 0;
  d.dead = 0;
  d.snap = false;
  return d;
}

}  // namespace

// --- System --------------------------------------------------------------------------

namespace {
// The last system asked for, with its engine: queries are per-frame hot paths,
// so the engine's system list is searched only when the engine changes.
InputSystem* g_lastSystem = nullptr;
// Changes together with g_lastSystem, which may be used only while this is still the current
// engine.
Engine* g_lastEngine = nullptr;
}  // namespace

InputSystem::InputSystem() : state_(std::make_unique<State>()) {
  // Without a display there is no mouse until a MousePresent record says otherwise.
  if (auto* e = Engine::currentOrNull()) state_->mousePresent = !e->headless();
  SetAxes(DefaultAxes());
}

InputSystem::~InputSystem() {
  // Drops the cached pair with the system; otherwise currentOrNull could hand out a destroyed
  // object.
  if (g_lastSystem == this) g_lastSystem = nullptr, g_lastEngine = nullptr;
}

InputSystem* InputSystem::currentOrNull() {
  auto* e = Engine::currentOrNull();
  if (!e) return nullptr;
  if (g_lastSystem && g_lastEngine == e) return g_lastSystem;
  auto* s = e->GetSystem<InputSystem>();
  // A failed search is not cached, so a system added later is found by the next call.
  if (s) g_lastSystem = s, g_lastEngine = e;
  return s;
}

// Adds a system to the engine when it has none, so even a plain query may create one. Code that
// must not do so uses currentOrNull.
InputSystem& InputSystem::current() {
  if (auto* s = currentOrNull()) return *s;
  auto& e = Engine::current();
  auto* s = e.AddOwnedSystem<InputSystem>();
  g_lastSystem = s;
  g_lastEngine = &e;
  return *s;
}

// The project's input settings. Fire1..3 carry only the mouse and pad
// buttons, so that keyboard modifiers bound to other actions never fire them.
// The aim axes 4 and 5 serve pads that report the right stick on other
// axes because no standard mapping is known for them.
std::vector<AxisDefinition> InputSystem::DefaultAxes() {
  auto k = [](KeyCode c) { return ToInt(c); };
  std::vector<AxisDefinition> v;
  v.push_back(KeyAxis("Horizontal", k(KeyCode::LeftArrow), k(KeyCode::RightArrow), k(KeyCode::A), k(KeyCode::D)));
  v.push_back(KeyAxis("Vertical", k(KeyCode::DownArrow), k(KeyCode::UpArrow), k(KeyCode::S), k(KeyCode::W)));
  v.push_back(PadAxisDef("Horizontal", ToInt(PadAxis::LeftX), false, 0.19f));
  // Inverted so that a raw -1 reads as +1, the same sign as the up key.
  v.push_back(PadAxisDef("Vertical", ToInt(PadAxis::LeftY), true, 0.19f));
  v.push_back(KeyAxis("Fire1", 0, k(KeyCode::Mouse0), 0, JoystickButtonCode(0)));
  v.push_back(KeyAxis("Fire2", 0, k(KeyCode::Mouse1), 0, JoystickButtonCode(1)));
  v.push_back(KeyAxis("Fire3", 0, k(KeyCode::Mouse2), 0, JoystickButtonCode(2)));
  v.push_back(KeyAxis("Jump", 0, k(KeyCode::Space), 0, JoystickButtonCode(3)));
  v.push_back(KeyAxis("Submit", 0, k(KeyCode::Return), 0, k(KeyCode::KeypadEnter)));
  // One definition holds two positive keys, so the third way to submit needs a second entry under
  // the same name; ButtonQuery accepts either.
  v.push_back(KeyAxis("Submit", 0, JoystickButtonCode(0), 0, 0));
  v.push_back(KeyAxis("Cancel", 0, k(KeyCode::Escape), 0, JoystickButtonCode(1)));
  v.push_back(MouseAxis("Mouse X", 0, 0.1f));
  v.push_back(MouseAxis("Mouse Y", 1, 0.1f));
  v.push_back(MouseAxis("Mouse ScrollWheel", 2, 0.1f));
  v.push_back(PadAxisDef("ZQ Aim X 3", ToInt(PadAxis::RightX), false, 0.001f));
  v.push_back(PadAxisDef("ZQ Aim Y 3", ToInt(PadAxis::RightY), false, 0.001f));
  v.push_back(PadAxisDef("ZQ Aim X 4", 3, false, 0.001f, true));
  v.push_back(PadAxisDef("ZQ Aim Y 4", 4, false, 0.001f, true));
  v.push_back(PadAxisDef("ZQ Aim X 5", 4, false, 0.001f, true));
  v.push_back(PadAxisDef("ZQ Aim Y 5", 5, false, 0.001f, true));
  return v;
}

// Replaces all definitions and maps each name to its positions, so with the defaults "Horizontal"
// leads to entries 0 and 2. axisValues is parallel to axisDefs_ and restarts at zero, since old
// smoothed values would belong to other axes.
void InputSystem::SetAxes(std::vector<AxisDefinition> axes) {
  axisDefs_ = std::move(axes);
  axisIndex_.clear();
  for (size_t i = 0; i < axisDefs_.size(); ++i) axisIndex_[axisDefs_[i].name].push_back(i);
  state_->axisValues.assign(axisDefs_.size(), 0.0f);
}

void InputSystem::Enqueue(const Raw& r) { queue_.push_back(r); }

void InputSystem::Rumble(int pad, float low, float high, float seconds) {
  RumbleRecord r{pad, std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), std::max(0.0f, seconds)};
  // Tests the arguments rather than the clamped record, because clamping hides bad values: an
  // infinite strength would become 1 and a NaN duration 0. A refused rumble is neither recorded
  // nor sent.
  if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(seconds)) return;
  rumbles_.push_back(r);
  SdlRumble(r);
}

void InputSystem::BeginFrame() {
  State& s = *state_;
  s.frame = Time::frameCount();
  s.down.clear();
  s.up.clear();
  s.typed.clear();
  s.events.clear();
  s.wheel = {};
  s.previousMouse = s.mouse;
  // Taken before any record is applied, since the pad queries find presses and releases by
  // comparing buttons with previous.
  for (auto& p : s.pads) p.previous = p.buttons;
  // Touches that ended last frame are gone; the rest are stationary until moved.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // Deltas restart at zero here because Apply adds up every move of the frame.
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // Polling comes before queue_ is drained, so whatever it enqueues is applied in this same frame.
  PollSdl();
  std::vector<Raw> batch;
  // Carried records go first because they are older than the queue. The swap empties carry_ before
  // the loop, so what Apply carries over during this frame waits for the next one.
  batch.swap(carry_);
  batch.insert(batch.end(), queue_.begin(), queue_.end());
  queue_.clear();
  for (auto& r : batch) Apply(r);

  // The first touch stands in for the left mouse button when asked to.
  if (s.simulateMouse) {
    const Touch* first = s.touches.empty() ? nullptr : &s.touches.front();
    // When the finger holding the simulated button is no longer the first touch, the button is
    // released before the pointer moves, so the release is logged at the old position.
    if (s.simulatedFinger >= 0 && (!first || first->fingerId != s.simulatedFinger)) {
      Raw up{Raw::Kind::MouseButton};
      up.code = 0;
      Apply(up);
      s.simulatedFinger = -1;
    }
    if (first) {
      Raw pos{Raw::Kind::MousePos};
      pos.v = first->position;
      // The pointer moves before the button changes, so the press or release event carries the
      // finger's position.
      Apply(pos);
      bool active = first->phase != TouchPhase::Ended && first->phase != TouchPhase::Canceled;
      if (s.simulatedFinger < 0 && active) {
        Raw down{Raw::Kind::MouseButton};
        down.code = 0;
        down.down = true;
        Apply(down);
        s.simulatedFinger = first->fingerId;
      } else if (s.simulatedFinger == first->fingerId && !active) {
        // An ended touch stays in the list until the next BeginFrame, which is why its release can
        // still be matched by finger id here.
        Raw up{Raw::Kind::MouseButton};
        up.code = 0;
        Apply(up);
        s.simulatedFinger = -1;
      }
    }
  } else if (s.simulatedFinger >= 0) {
    // Simulation was switched off while a finger held the button; without this release the left
    // button would stay held.
    Raw up{Raw::Kind::MouseButton};
    up.code = 0;
    Apply(up);
    s.simulatedFinger = -1;
  }

  // Worked out after all records and the simulated mouse, so it is the net movement of the frame,
  // however many moves made it up.
  s.mouseDelta = s.mouse - s.previousMouse;
  UpdateAxes(Time::unscaledDeltaTime());
}

// Applies one record: changes the state and, for keys, text, mouse and touches, appends an event
// in the same order. A key pressed and released within one batch ends up in both down and up but
// not in held, so GetKeyDown still reports it while GetKey does not.
void InputSystem::Apply(const Raw& r) {
  State& s = *state_;
  using K = Raw::Kind;
  switch (r.kind) {
    case K::Key: {
      InputEvent e;
      e.keyCode = r.code;
      e.position = s.mouse;
      if (r.down) {
        // A repeated press of a held key logs another KeyDown event but does not count as a new
        // press, so GetKeyDown stays false for it.
        if (s.held.insert(r.code)) s.down.insert(r.code);
        e.type = InputEvent::Type::KeyDown;
      } else {
        if (s.held.erase(r.code)) s.up.insert(r.code);
        e.type = InputEvent::Type::KeyUp;
      }
      s.mods = ModsOf(s.held);
      // Modifiers delivered with the record win; 0 falls back to the held keys, which already
      // include the key of this record.
      e.modifiers = r.mods ? r.mods : s.mods;
      s.events.push_back(e);
      break;
    }
    case K::Text:
      for (char32_t c : DecodeUtf8(r.text)) {
        // Typed text is rebuilt from decoded characters, so it matches the Text events one for one
        // and invalid bytes arrive as the replacement character.
        AppendUtf8(s.typed, c);
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.character = c;
        e.modifiers = s.mods;
        e.position = s.mouse;
        s.events.push_back(e);
      }
      break;
    case K::MousePos: {
      // A coordinate that is not finite becomes 0, because NaN would spread into the delta and
      // never compare equal to the old position.
      Vector2 p{std::isfinite(r.v.x) ? r.v.x : 0.0f, std::isfinite(r.v.y) ? r.v.y : 0.0f};
      if (p.x == s.mouse.x && p.y == s.mouse.y) break;
      InputEvent e;
      e.type = InputEvent::Type::MouseMove;
      e.delta = p - s.mouse;
      e.position = p;
      s.mouse = p;
      s.events.push_back(e);
      break;
    }
    case K::MouseButton: {
      if (r.code < 0 || r.code > 6) break;
      int code = MouseButtonCode(r.code);
      InputEvent e;
      e.button = r.code;
      e.keyCode = code;
      e.position = s.mouse;
      e.modifiers = s.mods;
      if (r.down) {
        // Unlike a key, a button that is already down logs no second event; the release below is
        // guarded in the same way.
        if (!s.held.insert(code)) break;
        s.down.insert(code);
        e.type = InputEvent::Type::MouseDown;
      } else {
        if (!s.held.erase(code)) break;
        s.up.insert(code);
        e.type = InputEvent::Type::MouseUp;
      }
      s.events.push_back(e);
      break;
    }
    case K::Wheel: {
      if (!std::isfinite(r.v.x) || !std::isfinite(r.v.y)) break;
      // The frame's total adds up, while each event keeps its own step: two records of 1 give a
      // wheel of 2 and two events of 1.
      s.wheel += r.v;
      InputEvent e;
      e.type = InputEvent::Type::Wheel;
      e.delta = r.v;
      e.position = s.mouse;
      s.events.push_back(e);
      break;
    }
    case K::MousePresent:
      s.mousePresent = r.down;
      break;
    case K::TouchBegin: {
      s.touchSupported = true;
      auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == r.code; });
      if (it != s.touches.end()) break;  // a finger id is unique while down
      Touch t;
      t.fingerId = r.code;
      t.position = t.rawPosition = r.v;
      t.phase = TouchPhase::Began;
      t.deltaTime = 0;
      // Remembers when this finger last changed; the next move or end takes its deltaTime from it.
      s.touchChanged[r.code] = Time::unscaledTime();
      s.touches.push_back(t);
      InputEvent e;
      e.type = InputEvent::Type::TouchBegan;
      e.fingerId = r.code;
      e.position = r.v;
      s.events.push_back(e);
      break;
    }
    case K::TouchMove:
    case K::TouchEnd:
    case K::TouchCancel: {
      auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == r.code; });
      if (it == s.touches.end()) break;
      if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) break;
      double now = Time::unscaledTime();
      if (r.kind == K::TouchMove) {
        if (!std::isfinite(r.v.x) || !std::isfinite(r.v.y)) break;
        // Adds up before the position is overwritten: moves from 10 to 14 and then 20 give 4 + 6 =
        // 10 for the frame.
        it->deltaPosition += r.v - it->position;
        it->position = r.v;
        // A touch that moves in its first frame stays Began, so readers of the phase do not miss
        // its start.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      } else if (it->phase == TouchPhase::Began) {
        // No event is logged for it now; that happens when the carried record is applied.
        carry_.push_back(r);  // seen as began this frame, ended the next
        break;
      } else {
        it->phase = r.kind == K::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      it->deltaTime = static_cast<float>(now - s.touchChanged[r.code]);
      s.touchChanged[r.code] = now;
      InputEvent e;
      e.type = r.kind == K::TouchMove ? InputEvent::Type::TouchMoved
             : r.kind == K::TouchEnd  ? InputEvent::Type::TouchEnded
                                      : InputEvent::Type::TouchCanceled;
      e.fingerId = r.code;
      e.position = it->position;
      s.events.push_back(e);
      // The finger's timing ends here, although the touch itself stays readable until the next
      // BeginFrame.
      if (r.kind != K::TouchMove) s.touchChanged.erase(r.code);
      break;
    }
    case K::PadConnect: {
      if (r.code < 1 || r.code > kMaxJoysticks) break;
      auto& p = s.pads[r.code - 1];
      // The slot starts from nothing, so no button or axis of an earlier pad in it survives. For
      // this record the down flag carries whether the pad has a standard mapping.
      p = {};
      p.name = r.text;
      p.connected = true;
      p.standard = r.down;
      break;
    }
    case K::PadDisconnect:
      if (r.code < 1 || r.code > kMaxJoysticks) break;
      s.pads[r.code - 1] = {};
      break;
    case K::PadButton:
      if (r.code < 1 || r.code > kMaxJoysticks || r.index < 0 || r.index >= kJoystickButtonCount) break;
      // Input for an empty slot is dropped, so a pad has to be connected by an earlier record.
      if (s.pads[r.code - 1].connected) s.pads[r.code - 1].buttons[r.index] = r.down;
      break;
    case K::PadAxis:
      if (r.code < 1 || r.code > kMaxJoysticks || r.index < 0 || r.index >= State::kPadAxes) break;
      if (!std::isfinite(r.value)) break;
      if (s.pads[r.code - 1].connected) s.pads[r.code - 1].axes[r.index] = std::clamp(r.value, -1.0f, 1.0f);
      break;
    case K::ReleaseAll: {
      for (int code : s.held.codes()) {
        Raw up;
        // Held mouse buttons are stored under key codes and are turned back into button numbers 0
        // to 6 here. Passing each release through Apply gives it the same up state and event as a
        // real one.
        if (code >= ToInt(KeyCode::Mouse0) && code <= ToInt(KeyCode::Mouse6)) {
          up.kind = K::MouseButton;
          up.code = code - ToInt(KeyCode::Mouse0);
        } else {
          up.kind = K::Key;
          up.code = code;
        }
        Apply(up);
      }
      std::vector<int> fingers;
      for (auto& t : s.touches) fingers.push_back(t.fingerId);
      // A finger that began in this same frame is cancelled through carry_, so it is seen as
      // Canceled one frame later.
      for (int f : fingers) {
        Raw c{K::TouchCancel};
        c.code = f;
        Apply(c);
      }
      // The previous buttons are kept, so GetKeyUp still reports the pads' releases in this frame.
      for (auto& p : s.pads) { p.buttons = {}; p.axes = {}; }
      break;
    }
  }
}

namespace {
// Value of one pad axis over the pads a definition reads: the largest deflection wins.
float PadAxisValue(const InputSystem::State& s, const AxisDefinition& d) {
  // Size decides, not sign: -0.8 on one pad beats 0.5 on another. An axis number out of range
  // leaves the result at 0.
  float best = 0;
  for (int i = 0; i < kMaxJoysticks; ++i) {
    const auto& p = s.pads[i];
    if (!p.connected) continue;
    // Joystick 0 reads every pad; other numbers count from 1.
    if (d.joystick != 0 && d.joystick != i + 1) continue;
    if (d.rawJoystickOnly && p.standard) continue;
    if (d.axis < 0 || d.axis >= InputSystem::State::kPadAxes) continue;
    float v = p.axes[d.axis];
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  // The dead zone cuts without rescaling: with 0.19, a deflection of 0.18 gives 0 and 0.2 stays
  // 0.2.
  if (std::fabs(best) < d.dead) return 0;
  return d.invert ? -best : best;
}
}  // namespace

// Moves the smoothed value of each key axis by one frame; pad and mouse axes are skipped because
// FindAxis reads them directly.
void InputSystem::UpdateAxes(float dt) {
  State& s = *state_;
  for (size_t i = 0; i < axisDefs_.size(); ++i) {
    const auto& d = axisDefs_[i];
    if (d.kind != AxisDefinition::Kind::KeyOrButton) continue;
    auto held = [&](int code) { return code != 0 && Input::GetKey(code); };
    // Opposite keys held together cancel to 0, so the axis falls back by gravity as if neither
    // were down.
    float target = (held(d.positiveKey) || held(d.altPositiveKey) ? 1.0f : 0.0f) -
                   (held(d.negativeKey) || held(d.altNegativeKey) ? 1.0f : 0.0f);
    if (d.invert) target = -target;
    float& v = s.axisValues[i];
    if (target != 0) {
      // With snap, a change of direction starts from 0 instead of first winding down. At -0.4,
      // with a target of 1, a sensitivity of 3 and a dt of 0.1, the result is 0.3 rather than
      // -0.1.
      if (d.snap && v != 0 && (v > 0) != (target > 0)) v = 0;
      v = MoveTowards(v, target, d.sensitivity * dt);
    } else {
      v = MoveTowards(v, 0, d.gravity * dt);
    }
  }
}

// --- Scripted backend ----------------------------------------------------------------

void InputSystem::PressKey(int code) {
  Raw r{Raw::Kind::Key};
  r.code = code;
  r.down = true;
  // Mouse codes become mouse button records, so that Apply logs MouseDown rather than KeyDown for
  // them.
  if (code >= ToInt(KeyCode::Mouse0) && code <= ToInt(KeyCode::Mouse6)) {
    r.kind = Raw::Kind::MouseButton;
    r.code = code - ToInt(KeyCode::Mouse0);
  }
  Enqueue(r);
}
// Leaves the down flag unset, which is what marks a release.
void InputSystem::ReleaseKey(int code) {
  Raw r{Raw::Kind::Key};
  r.code = code;
  if (code >= ToInt(KeyCode::Mouse0) && code <= ToInt(KeyCode::Mouse6)) {
    r.kind = Raw::Kind::MouseButton;
    r.code = code - ToInt(KeyCode::Mouse0);
  }
  Enqueue(r);
}
void InputSystem::TypeText(std::string_view utf8) {
  Raw r{Raw::Kind::Text};
  r.text = std::string(utf8);
  Enqueue(r);
}
void InputSystem::SetMousePosition(Vector2 p) {
  Raw r{Raw::Kind::MousePos};
  r.v = p;
  Enqueue(r);
}
void InputSystem::PressMouseButton(int b) {
  Raw r{Raw::Kind::MouseButton};
  r.code = b;
  r.down = true;
  Enqueue(r);
}
void InputSystem::ReleaseMouseButton(int b) {
  Raw r{Raw::Kind::MouseButton};
  r.code = b;
  Enqueue(r);
}
void InputSystem::ScrollWheel(Vector2 steps) {
  Raw r{Raw::Kind::Wheel};
  r.v = steps;
  Enqueue(r);
}
void InputSystem::SetMousePresent(bool present) {
  Raw r{Raw::Kind::MousePresent};
  r.down = present;
  Enqueue(r);
}
void InputSystem::BeginTouch(int id, Vector2 p) {
  Raw r{Raw::Kind::TouchBegin};
  r.code = id;
  r.v = p;
  Enqueue(r);
}
void InputSystem::MoveTouch(int id, Vector2 p) {
  Raw r{Raw::Kind::TouchMove};
  r.code = id;
  r.v = p;
  Enqueue(r);
}
void InputSystem::EndTouch(int id) {
  Raw r{Raw::Kind::TouchEnd};
  r.code = id;
  Enqueue(r);
}
void InputSystem::CancelTouch(int id) {
  Raw r{Raw::Kind::TouchCancel};
  r.code = id;
  Enqueue(r);
}
// Reserves the lowest free slot and returns its number, counted from 1, or 0 when all are taken.
// The number can be used at once for buttons and axes, because their records are queued behind the
// connection.
int InputSystem::ConnectGamepad(const std::string& name, bool standardMapping) {
  // Slots taken by pads still queued for connection count as taken.
  std::array<bool, kMaxJoysticks> taken{};
  for (int i = 0; i < kMaxJoysticks; ++i) taken[i] = state_->pads[i].connected;
  // The queue is read in order, so the last record for a slot decides: a pad 1 whose disconnection
  // is queued leaves slot 1 free for this call.
  for (auto& q : queue_) {
    if (q.kind == Raw::Kind::PadConnect && q.code >= 1 && q.code <= kMaxJoysticks) taken[q.code - 1] = true;
    if (q.kind == Raw::Kind::PadDisconnect && q.code >= 1 && q.code <= kMaxJoysticks) taken[q.code - 1] = false;
  }
  for (int i = 0; i < kMaxJoysticks; ++i) {
    if (taken[i]) continue;
    Raw r{Raw::Kind::PadConnect};
    r.code = i + 1;
    r.text = name;
    r.down = standardMapping;
    Enqueue(r);
    return i + 1;
  }
  return 0;
}
void InputSystem::DisconnectGamepad(int pad) {
  Raw r{Raw::Kind::PadDisconnect};
  r.code = pad;
  Enqueue(r);
}
// Nothing is checked here; Apply drops records with a pad or button out of range.
void InputSystem::SetGamepadButton(int pad, int button, bool down) {
  Raw r{Raw::Kind::PadButton};
  r.code = pad;
  r.index = button;
  r.down = down;
  Enqueue(r);
}
void InputSystem::SetGamepadAxis(int pad, int axis, float value) {
  Raw r{Raw::Kind::PadAxis};
  r.code = pad;
  r.index = axis;
  r.value = value;
  Enqueue(r);
}
// Queued like the rest, so presses queued before it are released and those queued after it stay.
void InputSystem::ReleaseAll() { Enqueue(Raw{Raw::Kind::ReleaseAll}); }

// --- Queries -------------------------------------------------------------------------

namespace {
const InputSystem::State& St() { return InputSystem::current().state(); }

// Splits a code into pad and button. Codes below Joystick1Button0 name no pad and match any of
// them; from there on each pad has kJoystickButtonCount codes, so an offset of
// kJoystickButtonCount + 2 means pad 2, button 2.
bool PadHeld(const InputSystem::State& s, int code, bool previous) {
  int pad = 0, button = 0;
  if (code < ToInt(KeyCode::Joystick1Button0)) {
    button = code - ToInt(KeyCode::JoystickButton0);
  } else {
    int rel = code - ToInt(KeyCode::Joystick1Button0);
    pad = rel / kJoystickButtonCount + 1;
    button = rel % kJoystickButtonCount;
  }
  for (int i = 0; i < kMaxJoysticks; ++i) {
    if (pad != 0 && pad != i + 1) continue;
    const auto& p = s.pads[i];
    if (p.connected && (previous ? p.previous[button] : p.buttons[button])) return true;
  }
  return false;
}

void WarnUnknown(std::string_view kind, std::string_view name) {
  auto& s = InputSystem::current().mutableState();
  std::string key = std::string(kind) + ":" + std::string(name);
  // Each kind and name is logged once, since a missing axis is usually asked for every frame.
  if (s.warnedNames.insert(key).second)
    Log::Warning(std::string(kind) + " " + std::string(name) + " is not set up");
}
}  // namespace

bool Input::GetKey(int code) {
  const auto& s = St();
  if (IsPadButtonCode(code)) return PadHeld(s, code, false);
  return s.held.count(code) != 0;
}
bool Input::GetKeyDown(int code) {
  const auto& s = St();
  // For a code that names no pad, the pads count as one: a second pad pressing the button while
  // the first holds it is not a new press.
  if (IsPadButtonCode(code)) return PadHeld(s, code, false) && !PadHeld(s, code, true);
  return s.down.count(code) != 0;
}
bool Input::GetKeyUp(int code) {
  const auto& s = St();
  if (IsPadButtonCode(code)) return !PadHeld(s, code, false) && PadHeld(s, code, true);
  return s.up.count(code) != 0;
}
bool Input::anyKey() {
  const auto& s = St();
  if (!s.held.empty()) return true;
  for (auto& p : s.pads)
    if (p.connected)
      for (bool b : p.buttons) if (b) return true;
  return false;
}
bool Input::anyKeyDown() {
  const auto& s = St();
  if (!s.down.empty()) return true;
  // Looks at each pad by itself, so here a second pad's press does count while another holds the
  // same button.
  for (auto& p : s.pads)
    if (p.connected)
      for (int i = 0; i < kJoystickButtonCount; ++i) if (p.buttons[i] && !p.previous[i]) return true;
  return false;
}
std::string Input::inputString() { return St().typed; }

bool Input::GetMouseButton(int b) { return b >= 0 && b <= 6 && GetKey(MouseButtonCode(b)); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b <= 6 && GetKeyDown(MouseButtonCode(b)); }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b <= 6 && GetKeyUp(MouseButtonCode(b)); }
Vector3 Input::mousePosition() {
  auto m = St().mouse;
  return {m.x, m.y, 0};
}
Vector2 Input::mouseScrollDelta() { return St().wheel; }
bool Input::mousePresent() { return St().mousePresent; }

// Returns nullopt for a name that is not set up, to keep it apart from an axis at rest. Of the
// definitions sharing the name the largest deflection wins, and a tie keeps the earlier one. Keys
// give -1, 0 or 1 without smoothing, and pads skip the sensitivity.
std::optional<float> Input::FindAxisRaw(std::string_view name) {
  auto& sys = InputSystem::current();
  auto it = sys.axisIndexMap().find(std::string(name));
  if (it == sys.axisIndexMap().end()) return std::nullopt;
  const auto& s = sys.state();
  float best = 0;
  for (size_t i : it->second) {
    const auto& d = sys.axes()[i];
    float v = 0;
    switch (d.kind) {
      case AxisDefinition::Kind::KeyOrButton: {
        auto held = [&](int code) { return code != 0 && GetKey(code); };
        v = (held(d.positiveKey) || held(d.altPositiveKey) ? 1.0f : 0.0f) -
            (held(d.negativeKey) || held(d.altNegativeKey) ? 1.0f : 0.0f);
        if (d.invert) v = -v;
        break;
      }
      case AxisDefinition::Kind::JoystickAxis: v = PadAxisValue(s, d); break;
      case AxisDefinition::Kind::MouseMovement:
        v = (d.axis == 0 ? s.mouseDelta.x : d.axis == 1 ? s.mouseDelta.y : s.wheel.y) * d.sensitivity;
        if (d.invert) v = -v;
        break;
    }
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

std::optional<float> Input::FindAxis(std::string_view name) {
  auto& sys = InputSystem::current();
  auto it = sys.axisIndexMap().find(std::string(name));
  if (it == sys.axisIndexMap().end()) return std::nullopt;
  const auto& s = sys.state();
  float best = 0;
  for (size_t i : it->second) {
    const auto& d = sys.axes()[i];
    float v = 0;
    switch (d.kind) {
      // Inversion is already contained in the smoothed value, so it is not applied again here.
      case AxisDefinition::Kind::KeyOrButton: v = s.axisValues[i]; break;
      // Sensitivity is applied after the dead zone, so it does not change where the stick starts
      // to respond.
      case AxisDefinition::Kind::JoystickAxis: v = PadAxisValue(s, d) * d.sensitivity; break;
      case AxisDefinition::Kind::MouseMovement:
        v = (d.axis == 0 ? s.mouseDelta.x : d.axis == 1 ? s.mouseDelta.y : s.wheel.y) * d.sensitivity;
        if (d.invert) v = -v;
        break;
    }
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

namespace {
// Runs one key test over the positive keys of every definition with this name; negative keys do
// not count. A name that has only pad or mouse axes gives false, an unknown one nullopt.
template <class F>
std::optional<bool> ButtonQuery(std::string_view name, F keyTest) {
  auto& sys = InputSystem::current();
  auto it = sys.axisIndexMap().find(std::string(name));
  if (it == sys.axisIndexMap().end()) return std::nullopt;
  for (size_t i : it->second) {
    const auto& d = sys.axes()[i];
    if (d.kind != AxisDefinition::Kind::KeyOrButton) continue;
    if ((d.positiveKey && keyTest(d.positiveKey)) || (d.altPositiveKey && keyTest(d.altPositiveKey))) return true;
  }
  return false;
}
}  // namespace

std::optional<bool> Input::FindButton(std::string_view name) {
  return ButtonQuery(name, [](int c) { return GetKey(c); });
}
std::optional<bool> Input::FindButtonDown(std::string_view name) {
  return ButtonQuery(name, [](int c) { return GetKeyDown(c); });
}
std::optional<bool> Input::FindButtonUp(std::string_view name) {
  // Tests each key by itself: letting go of one of two held keys reports a release although
  // FindButton is still true.
  return ButtonQuery(name, [](int c) { return GetKeyUp(c); });
}
float Input::GetAxis(std::string_view name) {
  if (auto v = FindAxis(name)) return *v;
  WarnUnknown("Input axis", name);
  return 0;
}
float Input::GetAxisRaw(std::string_view name) {
  if (auto v = FindAxisRaw(name)) return *v;
  WarnUnknown("Input axis", name);
  return 0;
}
bool Input::GetButton(std::string_view name) {
  if (auto v = FindButton(name)) return *v;
  WarnUnknown("Input button", name);
  return false;
}
bool Input::GetButtonDown(std::string_view name) {
  if (auto v = FindButtonDown(name)) return *v;
  WarnUnknown("Input button", name);
  return false;
}
bool Input::GetButtonUp(std::string_view name) {
  if (auto v = FindButtonUp(name)) return *v;
  WarnUnknown("Input button", name);
  return false;
}
bool Input::HasAxis(std::string_view name) {
  return InputSystem::current().axisIndexMap().count(std::string(name)) != 0;
}

int Input::touchCount() { return static_cast<int>(St().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = St().touches;
  // An index out of range gives a default Touch, so a loop with an outdated count reads no foreign
  // memory.
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[index];
}
// A reference to the live list, which the next BeginFrame changes; copy it to keep it longer.
const std::vector<Touch>& Input::touches() { return St().touches; }
bool Input::touchSupported() { return St().touchSupported; }
bool Input::simulateMouseWithTouches() { return St().simulateMouse; }
// The change shows at the next BeginFrame, which also releases a button the simulation still
// holds.
void Input::SetSimulateMouseWithTouches(bool on) { InputSystem::current().mutableState().simulateMouse = on; }
bool Input::multiTouchEnabled() { return true; }

std::vector<std::string> Input::GetJoystickNames() {
  const auto& s = St();
  int last = -1;
  // The list ends at the last connected pad, and gaps before it hold empty names, so index i is
  // pad i + 1. With pads 1 and 3 connected it has three entries, the second one empty.
  for (int i = 0; i < kMaxJoysticks; ++i) if (s.pads[i].connected) last = i;
  std::vector<std::string> names;
  for (int i = 0; i <= last; ++i) names.push_back(s.pads[i].connected ? s.pads[i].name : std::string());
  return names;
}
// Gives the stored deflection, with no dead zone, inversion or sensitivity; a pad or axis out of
// range, or an empty slot, reads 0.
float Input::GetGamepadAxis(int pad, int axis) {
  const auto& s = St();
  if (pad < 1 || pad > kMaxJoysticks || axis < 0 || axis >= InputSystem::State::kPadAxes) return 0;
  return s.pads[pad - 1].connected ? s.pads[pad - 1].axes[axis] : 0.0f;
}
void Input::RumbleGamepad(int pad, float low, float high, float seconds) {
  InputSystem::current().Rumble(pad, low, high, seconds);
}

// Events stand in the order they were applied and last until the next BeginFrame clears them.
const std::vector<InputEvent>& Input::frameEvents() { return St().events; }
int64_t Input::polledFrame() { return St().frame; }

}  // namespace eng
