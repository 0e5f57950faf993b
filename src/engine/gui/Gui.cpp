/*
 * Immediate-mode controls: a call takes a rectangle and the caller's value, handles the one
 * current event and returns the resulting value, so callers pass what they got back into the next
 * call. Controls keep no objects of their own; presses, keyboard focus, caret and drag offsets
 * live in the active GuiSystem under a control id and must match from one event to the next. Input
 * events change that state, while Repaint draws and records the control. Groups, scroll views and
 * windows push a coordinate origin and a clip that later controls are placed in, so Begin and End
 * calls must pair up.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clipboard.h"
#include "engine/core/Component.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/RenderDraw.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

constexpr int kBackspace = 8, kTab = 9, kReturn = 13, kEscape = 27, kDelete = 127;
constexpr int kRight = 275, kLeft = 276, kHome = 278, kEnd = 279, kKeypadEnter = 271;
// Thickness that BeginScrollView takes away from the visible area for each bar it shows.
constexpr float kScrollbar = 14;
// Distance scrolled for one unit of wheel delta.
constexpr float kWheelStep = 20;

// Null unless a system is active and has an event in progress. Controls then hand back their input
// unchanged, so calling one outside event handling has no effect.
GuiSystem* Sys() {
  GuiSystem* g = GuiSystem::active();
  return g && g->ctx().event ? g : nullptr;
}

// Accepts null, because the overloads without a style pick one from the skin before the control
// itself has checked Sys().
GUISkin& SkinOf(GuiSystem* g) {
  return g && g->ctx().skin ? *g->ctx().skin : GUISkin::Default();
}

// Needs a system obtained from Sys(), which guarantees that the event pointer is set.
Event& Ev(GuiSystem* g) { return *g->ctx().event; }

// Inside the rectangle and inside every enclosing clip.
bool MouseIn(GuiSystem* g, const Rect& local) {
  Event& e = Ev(g);
  if (!local.Contains(e.mousePosition)) return false;
  // The rectangle is in the current group's coordinates but clips are stored in absolute ones,
  // hence the two forms of the mouse position.
  return g->ctx().groups.back().clip.Contains(g->MouseAbsolute());
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Disjoint rectangles give a zero size rather than a negative one: x spans 0..10 and 20..30 give
  // x0 = 20, x1 = 10 and width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Overwrites what an earlier control stored, so where controls overlap the last one called under
// the mouse supplies the tooltip.
void NoteTooltip(GuiSystem* g, const Rect& r, const GUIContent& c) {
  if (!c.tooltip.empty() && MouseIn(g, r)) g->ctx().tooltip = c.tooltip;
}

void DrawStyle(GuiSystem* g, const GUIStyle& s, const Rect& local, const GUIContent& c, bool hover,
               bool active, bool on, bool focus) {
  // Without a ready renderer nothing is drawn, but callers still go on to Record the control.
  if (!Draw::Ready()) return;
  s.Draw(g->LocalToAbsolute(local), c, hover, active, on, focus);
}

// Shared by Button and RepeatButton. A plain button returns true once, on a release over the
// rectangle where the press began; a repeat button returns true on the press and then during
// repaints while it is held under the mouse.
bool DoButton(const char* kind, const Rect& r, const GUIContent& c, const GUIStyle& s, bool repeat) {
  GuiSystem* g = Sys();
  if (!g) return false;
  // The id is taken before the switch, whatever the event is, because the hotControl tests on
  // later events rely on this call getting the same id again.
  int id = g->NewControlId(FocusType::Passive);
  Event& e = Ev(g);
  bool inside = MouseIn(g, r);
  bool en = g->ctx().enabled;
  NoteTooltip(g, r, c);
  switch (e.type) {
    case EventType::MouseDown:
      if (inside && en) {
        // Claims the mouse, so the following drag and release are recognised here even when they
        // happen outside the rectangle.
        g->hotControl = id;
        e.Use();
        if (repeat) {
          g->repeatFrameControl = id;
          g->repeatFrame = Time::frameCount();
          return true;
        }
      }
      return false;
    case EventType::MouseUp:
      if (g->hotControl == id) {
        g->hotControl = 0;
        e.Use();
        // Releasing outside the rectangle cancels the click, yet the capture has already been
        // dropped and the event used.
        if (!repeat && inside) {
          g->ctx().changed = true;
          return true;
        }
      }
      return false;
    case EventType::MouseDrag:
      if (g->hotControl == id) e.Use();
      return false;
    case EventType::Repaint: {
      bool active = g->hotControl == id;
      // While another control holds the mouse, this one shows no hover even if the pointer crosses
      // it.
      bool hover = inside && en && (g->hotControl == 0 || active);
      DrawStyle(g, s, r, c, hover, active, false, false);
      g->Record(kind, r, c.text, id, hover, active, false, false, 0, c.tooltip);
      if (!c.text.empty()) g->NoteTextWidth(s.CalcSize(c).x);
      // A held repeat button fires once per frame (not again on the press frame).
      if (repeat && active && inside &&
          !(g->repeatFrameControl == id && g->repeatFrame == Time::frameCount()))
        return true;
      return false;
    }
    default:
      return false;
  }
}

// Byte index of the previous / next code point boundary.
size_t PrevBoundary(const std::string& s, size_t i) {
  if (i == 0) return 0;
  // Steps back at least one byte, then over UTF-8 continuation bytes (10xxxxxx). For "aé", bytes
  // 61 C3 A9, index 3 goes to 2, which is a continuation byte, and ends at 1.
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}
size_t NextBoundary(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  // The mirror of PrevBoundary: in "aé" index 1 moves to 2, skips that continuation byte and ends
  // at 3, the size of the string.
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Maps the thumb's position along the track to a value between start and end. The range may run
// backwards, since both conversions divide or multiply by the signed difference end - start.
float DoSlider(const Rect& r, float value, float start, float end, const GUIStyle& slider,
               const GUIStyle& thumb, bool horizontal) {
  GuiSystem* g = Sys();
  if (!g) return value;
  int id = g->NewControlId(FocusType::Passive);
  Event& e = Ev(g);
  float length = horizontal ? r.width : r.height;
  // A thumb style without a fixed size along the track gets the track's thickness instead, which
  // makes it square.
  float thumbSize = horizontal ? (thumb.fixedWidth > 0 ? thumb.fixedWidth : r.height)
                               : (thumb.fixedHeight > 0 ? thumb.fixedHeight : r.width);
  thumbSize = std::min(thumbSize, length);
  // Kept at 1 or more so that fromMouse can divide by it even when the thumb fills the track.
  float travel = std::max(1.0f, length - thumbSize);
  auto fromMouse = [&] {
    float p = horizontal ? e.mousePosition.x - r.x : e.mousePosition.y - r.y;
    // Half the thumb is subtracted so that its centre follows the mouse. With a track of 110 and a
    // thumb of 10, travel is 100; a mouse at 55 gives t = 0.5, which is 5 on a range of 0..10.
    float t = mathf::Clamp01((p - thumbSize / 2) / travel);
    return start + (end - start) * t;
  };
  bool inside = MouseIn(g, r);
  switch (e.type) {
    case EventType::MouseDown:
      if (inside && g->ctx().enabled) {
        g->hotControl = id;
        float v = fromMouse();
        // A press that lands on the current value does not count as a change.
        if (v != value) g->ctx().changed = true;
        value = v;
        e.Use();
      }
      break;
    case EventType::MouseDrag:
      if (g->hotControl == id) {
        float v = fromMouse();
        if (v != value) g->ctx().changed = true;
        value = v;
        e.Use();
      }
      break;
    case EventType::MouseUp:
      if (g->hotControl == id) {
        g->hotControl = 0;
        e.Use();
      }
      break;
    case EventType::Repaint: {
      bool active = g->hotControl == id;
      bool hover = inside && g->ctx().enabled && (g->hotControl == 0 || active);
      // An empty range would divide by zero, so its thumb rests at the start of the track.
      float t = start == end ? 0 : mathf::Clamp01((value - start) / (end - start));
      // Across the track the thumb takes its fixed size, limited to the track and centred in it,
      // or else fills the full thickness.
      Rect tr = horizontal ? Rect{r.x + t * travel, r.y + (r.height - std::min(r.height, thumb.fixedHeight > 0 ? thumb.fixedHeight : r.height)) / 2,
                                  thumbSize, thumb.fixedHeight > 0 ? std::min(r.height, thumb.fixedHeight) : r.height}
                           : Rect{r.x + (r.width - (thumb.fixedWidth > 0 ? std::min(r.width, thumb.fixedWidth) : r.width)) / 2,
                                  r.y + t * travel, thumb.fixedWidth > 0 ? std::min(r.width, thumb.fixedWidth) : r.width, thumbSize};
      DrawStyle(g, slider, r, GUIContent::none(), hover, active, false, false);
      DrawStyle(g, thumb, tr, GUIContent::none(), hover, active, false, false);
      g->Record("slider", r, {}, id, hover, active, false, false, value);
      break;
    }
    default:
      break;
  }
  return value;
}

// Like a slider, but the thumb's length shows how much of start..end is visible. size is that
// visible part, in the same units as the value, and the value is the start of the visible part.
float DoScrollbar(const Rect& r, float value, float size, float start, float end, const GUIStyle& bar,
                  const GUIStyle& thumb, bool horizontal) {
  GuiSystem* g = Sys();
  if (!g) return value;
  int id = g->NewControlId(FocusType::Passive);
  Event& e = Ev(g);
  float range = end - start;
  float length = horizontal ? r.width : r.height;
  // A length of 100 showing 50 out of 200 gives a thumb of 25. The lower bound of 10 is itself
  // limited to the length, because std::clamp needs its low bound not to exceed the high one.
  float thumbLen = range > 0 ? std::clamp(length * size / range, std::min(10.0f, length), length) : length;
  float travel = length - thumbLen;
  // The value stops where the visible part reaches the end: 200 - 50 = 150. If everything fits,
  // this equals start and the bar cannot move.
  float maxValue = std::max(start, end - size);
  auto t = [&](float v) { return maxValue > start ? mathf::Clamp01((v - start) / (maxValue - start)) : 0.0f; };
  float thumbPos = (horizontal ? r.x : r.y) + t(value) * travel;
  float mouse = horizontal ? e.mousePosition.x : e.mousePosition.y;
  auto valueAt = [&](float thumbStart) {
    // A thumb as long as the track has nowhere to go, and dividing by travel would fail.
    if (travel <= 0) return start;
    float k = mathf::Clamp01((thumbStart - (horizontal ? r.x : r.y)) / travel);
    return start + k * (maxValue - start);
  };
  bool inside = MouseIn(g, r);
  switch (e.type) {
    case EventType::MouseDown:
      if (inside && g->ctx().enabled) {
        g->hotControl = id;
        if (mouse >= thumbPos && mouse < thumbPos + thumbLen) {
          // Remembers where the thumb was gripped, so dragging moves it without a jump and this
          // press leaves the value alone.
          g->dragOffset = mouse - thumbPos;
        } else {
          // A press beside the thumb centres it on the mouse and lets the drag continue from
          // there. With a track of 100 starting at 0, a thumb of 25 and values 0..150, a press at
          // 60 puts the thumb at 47.5 and the value at 95.
          g->dragOffset = thumbLen / 2;
          value = valueAt(mouse - g->dragOffset);
          g->ctx().changed = true;
        }
        e.Use();
      }
      break;
    case EventType::MouseDrag:
      if (g->hotControl == id) {
        value = valueAt(mouse - g->dragOffset);
        g->ctx().changed = true;
        e.Use();
      }
      break;
    case EventType::MouseUp:
      if (g->hotControl == id) {
        g->hotControl = 0;
        e.Use();
      }
      break;
    case EventType::Repaint: {
      bool active = g->hotControl == id;
      Rect tr = horizontal ? Rect{thumbPos, r.y, thumbLen, r.height} : Rect{r.x, thumbPos, r.width, thumbLen};
      DrawStyle(g, bar, r, GUIContent::none(), inside, active, false, false);
      DrawStyle(g, thumb, tr, GUIContent::none(), inside, active, false, false);
      g->Record("scrollbar", r, {}, id, inside, active, false, false, value);
      break;
    }
    default:
      break;
  }
  return value;
}

}  // namespace

// --- State ----------------------------------------------------------------------

Color GUI::color() { auto* g = Sys(); return g ? g->ctx().color : Color::white(); }
// The setters in this section do nothing when no event is being handled, and the getters then
// answer with neutral defaults such as white and enabled.
void GUI::SetColor(Color c) { if (auto* g = Sys()) g->ctx().color = c; }
Color GUI::backgroundColor() { auto* g = Sys(); return g ? g->ctx().backgroundColor : Color::white(); }
void GUI::SetBackgroundColor(Color c) { if (auto* g = Sys()) g->ctx().backgroundColor = c; }
Color GUI::contentColor() { auto* g = Sys(); return g ? g->ctx().contentColor : Color::white(); }
void GUI::SetContentColor(Color c) { if (auto* g = Sys()) g->ctx().contentColor = c; }
bool GUI::enabled() { auto* g = Sys(); return g ? g->ctx().enabled : true; }
void GUI::SetEnabled(bool on) { if (auto* g = Sys()) g->ctx().enabled = on; }
// Controls here raise this flag but do not lower it, so to test a single control call
// SetChanged(false) before it.
bool GUI::changed() { auto* g = Sys(); return g && g->ctx().changed; }
void GUI::SetChanged(bool on) { if (auto* g = Sys()) g->ctx().changed = on; }

// Depth belongs to the component whose GUI is running, not to the drawing state, and reads as 0
// when there is none.
int GUI::depth() {
  auto* g = Sys();
  return g && g->ctx().component ? g->DepthOf(g->ctx().component) : 0;
}
void GUI::SetDepth(int d) {
  auto* g = Sys();
  if (g && g->ctx().component) g->SetDepthOf(g->ctx().component, d);
}

const Affine2D& GUI::matrix() {
  // A static, so the returned reference stays valid when there is no context to refer to.
  static const Affine2D identity;
  auto* g = Sys();
  return g ? g->ctx().matrix : identity;
}
void GUI::SetMatrix(const Affine2D& m) {
  if (auto* g = Sys()) {
    g->ctx().matrix = m;
    // Storing the matrix is not enough; ApplyMatrix has to follow each change, which is why the
    // pivot helpers below go through SetMatrix.
    g->ApplyMatrix();
  }
}

// Does not return null: with no context or no skin set, the default skin is returned.
GUISkin* GUI::skin() {
  auto* g = Sys();
  return g && g->ctx().skin ? g->ctx().skin : &GUISkin::Default();
}
// Null is accepted and selects the default skin again.
void GUI::SetSkin(GUISkin* s) { if (auto* g = Sys()) g->ctx().skin = s; }

const std::string& GUI::tooltip() {
  static const std::string empty;
  auto* g = Sys();
  return g ? g->ctx().tooltip : empty;
}
void GUI::SetTooltip(std::string t) { if (auto* g = Sys()) g->ctx().tooltip = std::move(t); }

// --- Static controls --------------------------------------------------------------

void GUI::Box(const Rect& r, const GUIContent& c) { Box(r, c, SkinOf(Sys()).box); }
// Takes a control id although it reacts to no input, whereas Label takes none and records 0.
void GUI::Box(const Rect& r, const GUIContent& c, const GUIStyle& s) {
  GuiSystem* g = Sys();
  if (!g) return;
  int id = g->NewControlId(FocusType::Passive);
  // Done before the repaint check, so the tooltip is also noted while other events are handled.
  NoteTooltip(g, r, c);
  if (!g->Repainting()) return;
  bool hover = MouseIn(g, r);
  DrawStyle(g, s, r, c, hover, false, false, false);
  g->Record("box", r, c.text, id, hover, false, false, false, 0, c.tooltip);
}

void GUI::Label(const Rect& r, const GUIContent& c) { Label(r, c, SkinOf(Sys()).label); }
void GUI::Label(const Rect& r, const GUIContent& c, const GUIStyle& s) {
  GuiSystem* g = Sys();
  if (!g) return;
  NoteTooltip(g, r, c);
  if (!g->Repainting()) return;
  bool hover = MouseIn(g, r);
  DrawStyle(g, s, r, c, hover, false, false, false);
  g->Record("label", r, c.text, 0, hover, false, false, false, 0, c.tooltip);
  if (!c.text.empty()) {
    // Wrapped text has its width given, so its needed height is reported; unwrapped text reports
    // the width of its natural size.
    if (s.wordWrap) g->NoteTextHeight(s.CalcHeight(c, r.width));
    else g->NoteTextWidth(s.CalcSize(c).x);
  }
}

bool GUI::Button(const Rect& r, const GUIContent& c) { return Button(r, c, SkinOf(Sys()).button); }
bool GUI::Button(const Rect& r, const GUIContent& c, const GUIStyle& s) {
  return DoButton("button", r, c, s, false);
}
bool GUI::RepeatButton(const Rect& r, const GUIContent& c) { return RepeatButton(r, c, SkinOf(Sys()).button); }
bool GUI::RepeatButton(const Rect& r, const GUIContent& c, const GUIStyle& s) {
  return DoButton("repeatbutton", r, c, s, true);
}

bool GUI::Toggle(const Rect& r, bool value, const GUIContent& c) { return Toggle(r, value, c, SkinOf(Sys()).toggle); }
// Captures the mouse like DoButton and returns the flipped value on the event that completes the
// click. Other events return the value as given, so the caller must store the result.
bool GUI::Toggle(const Rect& r, bool value, const GUIContent& c, const GUIStyle& s) {
  GuiSystem* g = Sys();
  if (!g) return value;
  int id = g->NewControlId(FocusType::Passive);
  Event& e = Ev(g);
  bool inside = MouseIn(g, r);
  NoteTooltip(g, r, c);
  switch (e.type) {
    case EventType::MouseDown:
      if (inside && g->ctx().enabled) {
        g->hotControl = id;
        e.Use();
      }
      break;
    case EventType::MouseUp:
      if (g->hotControl == id) {
        g->hotControl = 0;
        e.Use();
        if (inside) {
          g->ctx().changed = true;
          return !value;
        }
      }
      break;
    case EventType::MouseDrag:
      if (g->hotControl == id) e.Use();
      break;
    case EventType::Repaint: {
      bool active = g->hotControl == id;
      bool hover = inside && g->ctx().enabled && (g->hotControl == 0 || active);
      // The value is passed as the style's on state, so the picture follows what the caller handed
      // in on this repaint.
      DrawStyle(g, s, r, c, hover, active, value, false);
      g->Record("toggle", r, c.text, id, hover, active, value, false, 0, c.tooltip);
      break;
    }
    default:
      break;
  }
  return value;
}

std::string GUI::TextField(const Rect& r, std::string_view text, int maxLength) {
  return TextField(r, text, maxLength, SkinOf(Sys()).textField);
}

// Single-line editor that returns the edited text. Caret, scroll and blink time are shared by the
// whole system and belong to the field named by editControl; the caret is a byte offset into UTF-8
// text, not a character count.
std::string GUI::TextField(const Rect& r, std::string_view textIn, int maxLength, const GUIStyle& s) {
  std::string text(textIn);
  GuiSystem* g = Sys();
  if (!g) return text;
  int id = g->NewControlId(FocusType::Keyboard);
  Event& e = Ev(g);
  bool inside = MouseIn(g, r);
  bool focused = g->keyboardControl == id;
  // Focus can arrive without a click, for example through FocusControl. The shared editing state
  // then still belongs to another field, so it is reset with the caret at the end.
  if (focused && g->editControl != id) {
    g->editControl = id;
    g->editScroll = 0;
    g->caret = text.size();
    g->caretBlinkStart = Time::unscaledTime();
  }
  // The caller may pass shorter text than last time, and an offset past the end would make the
  // substr and erase calls below throw.
  if (focused) g->caret = std::min(g->caret, text.size());
  auto caretFromMouse = [&] {
    TextStyle ts = s.MakeTextStyle(Color::white());
    ts.align = TextAlign::Left;
    auto lay = TextLayout::Layout(text, ts);
    Vector2 p = e.mousePosition - Vector2{r.x + s.padding.left, r.y + s.padding.top};
    // The shared scroll is added only when it belongs to this field.
    if (g->editControl == id) p.x += g->editScroll;
    int gi = TextLayout::GlyphAt(lay, p);
    // With no glyph under the mouse, the caret goes to the end of the text.
    if (gi < 0 || static_cast<size_t>(gi) >= lay.glyphs.size()) return text.size();
    const GlyphInfo& gl = lay.glyphs[static_cast<size_t>(gi)];
    size_t off = std::min(gl.sourceOffset, text.size());
    // The right half of a glyph puts the caret after it: for a glyph at 20 with advance 10, a
    // press at 26 passes the middle at 25.
    if (p.x > gl.x + gl.advance / 2) off = NextBoundary(text, off);
    return off;
  };
  switch (e.type) {
    case EventType::MouseDown:
      if (inside && g->ctx().enabled) {
        // Must come before editControl is set, since caretFromMouse adds editScroll once this
        // field owns it and would otherwise apply another field's scroll.
        if (g->editControl != id) g->editScroll = 0;
        g->keyboardControl = id;
        g->hotControl = id;
        g->editControl = id;
        g->caret = caretFromMouse();
        g->caretBlinkStart = Time::unscaledTime();
        e.Use();
      } else if (focused && !inside) {
        // A press elsewhere drops the focus but leaves the event unused, so whatever was pressed
        // can still handle it.
        g->keyboardControl = 0;
      }
      break;
    case EventType::MouseUp:
      if (g->hotControl == id) {
        g->hotControl = 0;
        e.Use();
      }
      break;
    case EventType::MouseDrag:
      if (g->hotControl == id) e.Use();
      break;
    case EventType::KeyDown: {
      if (!focused || !g->ctx().enabled) break;
      size_t& caret = g->caret;
      // Compared at the end, so changed is raised only when the text really differs, not for caret
      // moves or a backspace at the start.
      std::string before = text;
      bool handled = true;
      switch (e.keyCode) {
        case kBackspace:
          if (caret > 0) {
            // Removes a whole code point, so no partial UTF-8 sequence is left behind.
            size_t p = PrevBoundary(text, caret);
            text.erase(p, caret - p);
            caret = p;
          }
          break;
        case kDelete:
          if (caret < text.size()) text.erase(caret, NextBoundary(text, caret) - caret);
          break;
        case kLeft: caret = PrevBoundary(text, caret); break;
        case kRight: caret = NextBoundary(text, caret); break;
        case kHome: caret = 0; break;
        case kEnd: caret = text.size(); break;
        case kReturn:
        case kKeypadEnter:
        case kTab:
        case kEscape:
          // The event stays unused, which lets the caller react to these keys, and breaking here
          // keeps their characters out of the text.
          handled = false;
          break;
        case 'v':
        case 'c':
          // Without Control or Command these two keys fall through and are typed as ordinary
          // letters.
          if (e.control() || (e.modifiers & kModCommand)) {
            if (e.keyCode == 'c') {
              // There is no selection, so copying takes the whole text.
              Clipboard::SetText(text);
            } else {
              // One line: breaks and control characters of the pasted text are dropped.
              std::string add;
              std::string clip = Clipboard::GetText();
              size_t i = 0;
              while (i < clip.size()) {
                char32_t cp = NextCodePoint(clip, i);
                if (cp >= 32 && cp != 127) add += EncodeUtf8(cp);
              }
              std::string next = text.substr(0, caret) + add + text.substr(caret);
              // The limit counts UTF-16 units, not bytes or code points; a negative maxLength
              // means no limit.
              if (maxLength >= 0 && Utf16Length(next) > static_cast<size_t>(maxLength)) {
                // Keeps as much of the paste as fits: with a limit of 10 and 8 units present, 2
                // more go in. The inner min stops the unsigned subtraction from wrapping when the
                // text is already over the limit, leaving room for 0.
                size_t room = static_cast<size_t>(maxLength) - std::min(static_cast<size_t>(maxLength), Utf16Length(text));
                add = TruncateUtf16(add, room);
                next = text.substr(0, caret) + add + text.substr(caret);
              }
              text = std::move(next);
              caret += add.size();
            }
            break;
          }
          [[fallthrough]];
        default:
          handled = false;
          if (e.character >= 32 && e.character != 127 && !e.control()) {
            std::string add = EncodeUtf8(e.character);
            std::string next = text.substr(0, caret) + add + text.substr(caret);
            // A typed character is taken whole or not at all; one outside the basic plane needs
            // two units.
            if (maxLength < 0 || Utf16Length(next) <= static_cast<size_t>(maxLength)) {
              text = std::move(next);
              caret += add.size();
            }
            // The key counts as handled even if the limit rejected the character, so it is not
            // passed on.
            handled = true;
          }
      }
      if (handled) {
        g->caretBlinkStart = Time::unscaledTime();
        e.Use();
      }
      if (text != before) g->ctx().changed = true;
      break;
    }
    case EventType::Repaint: {
      bool active = g->hotControl == id;
      bool hover = inside && g->ctx().enabled;
      GUIContent c{text};
      TextStyle ts = s.MakeTextStyle(Color::white());
      float caretX = 0, scroll = 0;
      if (focused) {
        // Text wider than the field scrolls so that the caret stays in view.
        float innerW = std::max(1.0f, r.width - s.padding.horizontal());
        float textW = TextLayout::Measure(text, ts).x;
        caretX = TextLayout::Measure(std::string_view(text).substr(0, g->caret), ts).x;
        if (textW <= innerW) {
          g->editScroll = 0;
        } else {
          // Scrolls just far enough to show the caret, which is 1 wide. With an inner width of 100
          // and the caret at 150, the scroll becomes 51 and the caret is drawn at 99.
          if (caretX - g->editScroll > innerW - 1) g->editScroll = caretX - innerW + 1;
          if (caretX - g->editScroll < 0) g->editScroll = caretX;
          // Deleting text can leave the scroll past the new end; this pulls it back.
          g->editScroll = std::clamp(g->editScroll, 0.0f, textW - innerW + 1);
        }
        scroll = g->editScroll;
      }
      if (scroll > 0) {
        // A copy, so that the caller's style, often one in the shared skin, is not altered.
        GUIStyle shifted = s;
        shifted.contentOffset.x -= scroll;
        shifted.clipping = TextClipping::Clip;
        int a = static_cast<int>(s.alignment);
        // Relies on the anchors being numbered in rows of three with the left one first: 4 and 5
        // both become 3.
        shifted.alignment = static_cast<TextAnchor>(a - a % 3);  // scrolled text runs from the left
        DrawStyle(g, shifted, r, c, hover, active, false, focused);
      } else {
        DrawStyle(g, s, r, c, hover, active, false, focused);
      }
      // The caret shows for the first half of each second since caretBlinkStart. Focus and handled
      // keys reset that time, so it is visible right after them.
      if (focused && Draw::Ready() &&
          std::fmod(Time::unscaledTime() - g->caretBlinkStart, 1.0) < 0.5) {
        Rect inner = g->LocalToAbsolute(s.padding.Remove(r));
        float h = std::min(inner.height, s.lineHeight());
        float y = inner.y + (inner.height - h) / 2;
        Draw::FillRect({inner.x + caretX - scroll, y, 1, h}, GUI::color() * SkinOf(g).cursorColor);
      }
      g->Record("textfield", r, text, id, hover, active, false, focused);
      break;
    }
    default:
      break;
  }
  return text;
}

float GUI::HorizontalSlider(const Rect& r, float value, float l, float rt) {
  GUISkin& s = SkinOf(Sys());
  return HorizontalSlider(r, value, l, rt, s.horizontalSlider, s.horizontalSliderThumb);
}
float GUI::HorizontalSlider(const Rect& r, float value, float l, float rt, const GUIStyle& slider,
                            const GUIStyle& thumb) {
  return DoSlider(r, value, l, rt, slider, thumb, true);
}
float GUI::VerticalSlider(const Rect& r, float value, float top, float bottom) {
  GUISkin& s = SkinOf(Sys());
  return VerticalSlider(r, value, top, bottom, s.verticalSlider, s.verticalSliderThumb);
}
float GUI::VerticalSlider(const Rect& r, float value, float top, float bottom, const GUIStyle& slider,
                          const GUIStyle& thumb) {
  return DoSlider(r, value, top, bottom, slider, thumb, false);
}
// size is the visible part in the units of l and rt, so the returned value goes up to rt - size,
// not rt.
float GUI::HorizontalScrollbar(const Rect& r, float value, float size, float l, float rt) {
  GUISkin& s = SkinOf(Sys());
  return DoScrollbar(r, value, size, l, rt, s.horizontalScrollbar, s.horizontalScrollbarThumb, true);
}
float GUI::VerticalScrollbar(const Rect& r, float value, float size, float top, float bottom) {
  GUISkin& s = SkinOf(Sys());
  return DoScrollbar(r, value, size, top, bottom, s.verticalScrollbar, s.verticalScrollbarThumb, false);
}

// --- Textures ------------------------------------------------------------------

void GUI::DrawTexture(const Rect& r, const Texture* tex, ScaleMode mode, bool /*alphaBlend*/,
                      float imageAspect, Color tint) {
  GuiSystem* g = Sys();
  if (!g || !g->Repainting()) return;
  // Recorded before the texture check, so a call with a null texture still appears, under an empty
  // name.
  g->Record("texture", r, tex ? tex->name : std::string(), 0, MouseIn(g, r), false, false, false);
  if (!tex || !Draw::Ready()) return;
  Rect dst = g->LocalToAbsolute(r);
  Rect uv{0, 0, 1, 1};
  // A positive imageAspect overrides the texture's own proportions; the max guards against a
  // height of zero.
  float aspect = imageAspect > 0 ? imageAspect
                                 : static_cast<float>(tex->width()) / std::max(1, tex->height());
  float rectAspect = r.height > 0 ? r.width / r.height : aspect;
  if (mode == ScaleMode::ScaleToFit) {
    if (rectAspect > aspect) {
      // The rectangle is wider than the image, so the full height is used and the sides stay
      // empty. A square image in 200 x 100 is drawn 100 wide, moved right by 50.
      float w = dst.height * aspect;
      dst = {dst.x + (dst.width - w) / 2, dst.y, w, dst.height};
    } else {
      float h = dst.width / aspect;
      dst = {dst.x, dst.y + (dst.height - h) / 2, dst.width, h};
    }
  } else if (mode == ScaleMode::ScaleAndCrop) {
    if (rectAspect > aspect) {
      // Cropping keeps the rectangle and narrows the sampled area instead. The same square image
      // in 200 x 100 gives v = 0.5, so the middle half of its height, from 0.25 to 0.75, is shown.
      float v = aspect / rectAspect;
      uv = {0, (1 - v) / 2, 1, v};
    } else {
      float u = rectAspect / aspect;
      uv = {(1 - u) / 2, 0, u, 1};
    }
  }
  Color c = g->ctx().color * tint;
  // Disabled controls draw their textures at half opacity.
  if (!g->ctx().enabled) c.a *= 0.5f;
  Draw::TexturedQuad(*tex, dst, uv, c);
}

void GUI::DrawTextureWithTexCoords(const Rect& r, const Texture* tex, const Rect& tc, bool) {
  GuiSystem* g = Sys();
  if (!g || !g->Repainting()) return;
  g->Record("texture", r, tex ? tex->name : std::string(), 0, MouseIn(g, r), false, false, false);
  if (!tex || !Draw::Ready()) return;
  // Turns coordinates measured from the bottom into ones measured from the top: y = 0 with height
  // 0.25 becomes y = 0.75.
  Rect uv{tc.x, 1 - (tc.y + tc.height), tc.width, tc.height};
  Color c = g->ctx().color;
  if (!g->ctx().enabled) c.a *= 0.5f;
  Draw::TexturedQuad(*tex, g->LocalToAbsolute(r), uv, c);
}

// --- Groups and scroll views ---------------------------------------------------------

void GUI::BeginGroup(const Rect& r) {
  GuiSystem* g = Sys();
  if (!g) return;
  auto& k = g->ctx();
  // The rectangle is in the enclosing group's coordinates, so it must be converted before the new
  // group is pushed.
  Rect abs = g->LocalToAbsolute(r);
  // Cutting by the parent's clip means a nested group cannot draw or take the mouse outside its
  // parents.
  Rect clip = Intersect(abs, k.groups.back().clip);
  k.groups.push_back({abs, {abs.x, abs.y}, clip});
  g->PushClip(clip);
  // The event's mouse position is relative to the current group, so it has to be worked out again
  // after each push or pop.
  g->RefreshMousePosition();
}

void GUI::BeginGroup(const Rect& r, const GUIContent& c, const GUIStyle& s) {
  GuiSystem* g = Sys();
  if (!g) return;
  if (g->Repainting()) {
    // The background is drawn before the push, while r still means the outer coordinates.
    DrawStyle(g, s, r, c, MouseIn(g, r), false, false, false);
    g->Record("group", r, c.text, 0, false, false, false, false);
  }
  BeginGroup(r);
}

void GUI::EndGroup() {
  GuiSystem* g = Sys();
  if (!g) return;
  auto& k = g->ctx();
  // The bottom group has to remain, because MouseIn and the conversions read groups.back() without
  // checking. A surplus EndGroup is therefore ignored.
  if (k.groups.size() <= 1) return;
  k.groups.pop_back();
  g->PopClip();
  g->RefreshMousePosition();
}

// Returns the scroll to pass in next time, after applying wheel movement, limits and the bars.
// Until EndScrollView, controls are placed in the coordinates of view.
Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scroll, const Rect& view, bool alwaysH, bool alwaysV) {
  GuiSystem* g = Sys();
  if (!g) return scroll;
  int id = g->NewControlId(FocusType::Passive);
  // EndScrollView returns nothing, so the wheel movement it computes waits here under the view's
  // id and is picked up by the next call.
  if (auto it = g->pendingScrolls.find(id); it != g->pendingScrolls.end()) {
    // A value stored in frame 10 is used in frame 10 or 11 and dropped from 12 on, so a view that
    // was hidden for a while does not jump.
    if (it->second.frame >= Time::frameCount() - 1) scroll = it->second.value;
    g->pendingScrolls.erase(it);
  }
  bool needV = alwaysV || view.height > position.height;
  bool needH = alwaysH || view.width > position.width - (needV ? kScrollbar : 0);
  // One bar can force the other. With a 100 x 100 area and a 120 x 90 view, the horizontal bar
  // leaves a height of 86, which is less than 90, so the vertical bar is needed too.
  if (needH && !needV) needV = view.height > position.height - kScrollbar;
  Rect clip{position.x, position.y, position.width - (needV ? kScrollbar : 0),
            position.height - (needH ? kScrollbar : 0)};
  clip.width = std::max(0.0f, clip.width);
  clip.height = std::max(0.0f, clip.height);
  // Content smaller than the visible area has an upper limit of 0 and does not scroll.
  scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, view.width - clip.width));
  scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, view.height - clip.height));
  GUISkin& skin = SkinOf(g);
  if (g->Repainting()) {
    DrawStyle(g, skin.scrollView, position, GUIContent::none(), false, false, false, false);
    g->Record("scrollview", position, {}, id, MouseIn(g, position), false, false, false, scroll.y);
  }
  // The bars lie in the outer coordinates and may change scroll, so they run before the content
  // group is pushed. Passing the visible width as size gives them the same upper limit as the
  // clamp above.
  if (needH) scroll.x = HorizontalScrollbar({clip.x, clip.yMax(), clip.width, kScrollbar}, scroll.x, clip.width, 0, view.width);
  if (needV) scroll.y = VerticalScrollbar({clip.xMax(), clip.y, kScrollbar, clip.height}, scroll.y, clip.height, 0, view.height);
  auto& k = g->ctx();
  k.scrolls.push_back({id, g->LocalToAbsolute(position), g->LocalToAbsolute(clip), view, scroll});
  Rect absClip = g->LocalToAbsolute(clip);
  Rect inter = Intersect(absClip, k.groups.back().clip);
  // Shifts the origin so that the content point view + scroll lands on the clip's corner. With the
  // clip at x = 10, view.x = 0 and scroll.x = 30, the origin is -20, and content at 30 appears at
  // 10.
  k.groups.push_back({absClip, {absClip.x - scroll.x - view.x, absClip.y - scroll.y - view.y}, inter});
  g->PushClip(inter);
  g->RefreshMousePosition();
  return scroll;
}

void GUI::EndScrollView(bool handleScrollWheel) {
  GuiSystem* g = Sys();
  if (!g) return;
  auto& k = g->ctx();
  if (k.scrolls.empty()) return;
  // The content group goes first, so the clip tested below is the one around the scroll view.
  EndGroup();
  GuiSystem::ScrollState s = k.scrolls.back();
  k.scrolls.pop_back();
  Event& e = Ev(g);
  // Checked after the contents have run, which gives an inner scroll view the first chance at the
  // wheel.
  if (handleScrollWheel && e.type == EventType::ScrollWheel && s.position.Contains(g->MouseAbsolute()) &&
      k.groups.back().clip.Contains(g->MouseAbsolute())) {
    Vector2 next = s.scroll + e.delta * kWheelStep;
    next.x = std::clamp(next.x, 0.0f, std::max(0.0f, s.view.width - s.clip.width));
    next.y = std::clamp(next.y, 0.0f, std::max(0.0f, s.view.height - s.clip.height));
    // A view already at its limit leaves the event unused, so an enclosing scroll view can take
    // it.
    if (!(next == s.scroll)) {
      g->pendingScrolls[s.id] = {next, Time::frameCount()};
      e.Use();
    }
  }
}

// --- Windows ---------------------------------------------------------------------

Rect GUI::Window(int id, const Rect& r, const WindowFunction& func, const GUIContent& title) {
  return Window(id, r, func, title, SkinOf(Sys()).window);
}

// Runs func inside a group at r and returns the rectangle, moved if DragWindow was called in func.
// Drawing and hit tests in this call use the old r; the move shows once the caller passes the
// result back.
Rect GUI::Window(int id, const Rect& r, const WindowFunction& func, const GUIContent& title, const GUIStyle& s) {
  GuiSystem* g = Sys();
  if (!g) return r;
  Rect result = r;
  int cid = g->NewControlId(FocusType::Passive);
  if (g->Repainting()) {
    DrawStyle(g, s, r, title, MouseIn(g, r), false, false, false);
    g->Record("window", r, title.text, cid, MouseIn(g, r), false, false, false);
  }
  // Points at the local result, so the entry is valid only until the pop below.
  g->ctx().windows.push_back({id, &result});
  BeginGroup(r);
  // func must close each group it opens, because the EndGroup that follows removes just one.
  if (func) func(id);
  EndGroup();
  g->ctx().windows.pop_back();
  // A press anywhere on the window is the window's, not the controls' beneath it.
  Event& e = Ev(g);
  if (e.type == EventType::MouseDown && MouseIn(g, r)) e.Use();
  return result;
}

// Has an effect only inside a window function, and moves the innermost window. The press goes to
// whichever control is called first, so a drag area covering other controls belongs after them.
void GUI::DragWindow(const Rect& r) {
  GuiSystem* g = Sys();
  if (!g || g->ctx().windows.empty()) return;
  int id = g->NewControlId(FocusType::Passive);
  Event& e = Ev(g);
  Rect* win = g->ctx().windows.back().rect;
  switch (e.type) {
    case EventType::MouseDown:
      if (MouseIn(g, r) && g->ctx().enabled) {
        g->hotControl = id;
        g->windowDragLast = g->MouseAbsolute();
        e.Use();
      }
      break;
    case EventType::MouseDrag:
      if (g->hotControl == id) {
        // Measured in absolute coordinates, because local ones shift along with the window. Going
        // from (100, 50) to (108, 53) adds 8 and 3 to the window's position.
        Vector2 m = g->MouseAbsolute();
        win->x += m.x - g->windowDragLast.x;
        win->y += m.y - g->windowDragLast.y;
        g->windowDragLast = m;
        e.Use();
      }
      break;
    case EventType::MouseUp:
      if (g->hotControl == id) {
        g->hotControl = 0;
        e.Use();
      }
      break;
    default:
      break;
  }
}

// --- Focus -------------------------------------------------------------------------

void GUI::SetNextControlName(std::string name) {
  if (auto* g = Sys()) g->ctx().nextControlName = std::move(name);
}

std::string GUI::GetNameOfFocusedControl() {
  // Focus functions use the active system directly instead of Sys(), so they also work between
  // events.
  GuiSystem* g = GuiSystem::active();
  // An id of 0 stands for no focused control.
  if (!g || g->keyboardControl == 0) return {};
  auto it = g->controlNames.find(g->keyboardControl);
  return it == g->controlNames.end() ? std::string() : it->second;
}

void GUI::FocusControl(std::string_view name) {
  GuiSystem* g = GuiSystem::active();
  if (!g) return;
  // An empty name clears the focus.
  if (name.empty()) {
    g->keyboardControl = 0;
    return;
  }
  auto it = g->namedControls.find(std::string(name));
  if (it != g->namedControls.end()) g->keyboardControl = it->second;
  else g->focusRequest = std::string(name);  // taken when that control is next drawn
}

// --- GUIUtility ----------------------------------------------------------------------

int GUIUtility::GetControlID(FocusType focus) {
  GuiSystem* g = Sys();
  // Returns 0 outside event handling, the same value that means no control in hotControl and
  // keyboardControl.
  return g ? g->NewControlId(focus) : 0;
}
int GUIUtility::hotControl() { auto* g = GuiSystem::active(); return g ? g->hotControl : 0; }
void GUIUtility::SetHotControl(int id) { if (auto* g = GuiSystem::active()) g->hotControl = id; }
int GUIUtility::keyboardControl() { auto* g = GuiSystem::active(); return g ? g->keyboardControl : 0; }
void GUIUtility::SetKeyboardControl(int id) { if (auto* g = GuiSystem::active()) g->keyboardControl = id; }

Vector2 GUIUtility::GUIToScreenPoint(Vector2 p) {
  GuiSystem* g = Sys();
  if (!g) return p;
  Vector2 a = g->LocalToAbsolute(p);
  // The matrix acts on absolute coordinates, so the group's origin is added first.
  return g->ctx().matrix.Apply(Vector3{a.x, a.y, 0});
}

Vector2 GUIUtility::ScreenToGUIPoint(Vector2 p) {
  GuiSystem* g = Sys();
  if (!g) return p;
  // Undoes GUIToScreenPoint in reverse order. With a scale of 2 and a group origin at 10, screen
  // 100 becomes 50 and then 40.
  Vector2 a = g->ctx().matrix.Inverse().Apply(Vector3{p.x, p.y, 0});
  return a - g->ctx().groups.back().origin;
}

Rect GUIUtility::GUIToScreenRect(const Rect& r) {
  GuiSystem* g = Sys();
  if (!g) return r;
  return g->ToScreen(g->LocalToAbsolute(r));
}

void GUIUtility::RotateAroundPivot(float angle, Vector2 pivot) {
  GuiSystem* g = Sys();
  if (!g) return;
  Vector2 p = g->LocalToAbsolute(pivot);
  // Read from right to left: move the pivot to the origin, rotate, move it back, so the pivot
  // itself stays in place.
  Affine2D m = Affine2D::TRS({p.x, p.y, 0}, angle, {1, 1}) * Affine2D::TRS({-p.x, -p.y, 0}, 0, {1, 1});
  // Combined with the current matrix, so repeated calls add up; save the matrix beforehand to
  // restore it later.
  GUI::SetMatrix(m * g->ctx().matrix);
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
  GuiSystem* g = Sys();
  if (!g) return;
  Vector2 p = g->LocalToAbsolute(pivot);
  // Scaling by 2 around a pivot at 50 takes 60 to 10, then 20, then 70, while 50 stays at 50.
  Affine2D m = Affine2D::TRS({p.x, p.y, 0}, 0, scale) * Affine2D::TRS({-p.x, -p.y, 0}, 0, {1, 1});
  GUI::SetMatrix(m * g->ctx().matrix);
}

}  // namespace eng
