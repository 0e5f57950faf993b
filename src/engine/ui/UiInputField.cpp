/*
 * Edits one line of UTF-8 text while focused and shows it in a separate label. A press or
 * selection starts the focus; Return, Escape, deselection or disabling ends it through
 * DeactivateInputField, which reports the end of the edit. In between, OnUpdateSelected applies
 * the frame's keys, and typed or pasted characters pass through Insert and Accepts. caret_ is a
 * byte offset into text_, but a masked label has one '*' per character, so positions are converted
 * by character count. Changes to text_ refresh the label before listeners run.
 */
#include "engine/ui/UiInputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clipboard.h"
#include "engine/text/Font.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDraw.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"

namespace eng::ui {

namespace {
constexpr int kBackspace = 8, kReturn = 13, kEscape = 27, kDelete = 127;
constexpr int kRight = 275, kLeft = 276, kHome = 278, kEnd = 279, kKeypadEnter = 271;

// Skips UTF-8 continuation bytes, so the caret stays on a character boundary: from offset 2, just
// after a leading "é", the result is 0.
size_t Prev(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}
size_t Next(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

void InputField::Start() { UpdateLabel(); }

int InputField::caretPosition() const {
  return static_cast<int>(DecodeUtf8(std::string_view(text_).substr(0, caret_)).size());
}

// A negative count gives the start, and a count past the end stops at the end.
void InputField::SetCaretPosition(int chars) {
  size_t i = 0;
  for (int n = 0; n < chars && i < text_.size(); ++n) i = Next(text_, i);
  caret_ = i;
}

bool InputField::Accepts(char32_t c, size_t at) const {
  // Control characters are refused for every content type, so newlines and tabs in pasted text are
  // dropped.
  if (c < 32 || c == 127) return false;
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && at == 0 && text_.find('-') == std::string::npos);
    case ContentType::DecimalNumber:
      if (IsDigit(c)) return true;
      if (c == '-') return at == 0 && text_.find('-') == std::string::npos;
      if (c == '.') return text_.find('.') == std::string::npos;
      return false;
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsLetter(c);
    case ContentType::Name:
      return IsLetter(c) || c == ' ' || c == '\'' || c == '-' || c >= 0x80;
  }
  return true;
}

// Applies the length limit but not the content type rules; invalid UTF-8 becomes a single
// replacement character. Setting equal text refreshes the label but sends no event.
void InputField::Set(std::string_view t, bool notify) {
  std::string next(t);
  if (!IsValidUtf8(next)) next = EncodeUtf8(0xFFFD);
  if (characterLimit > 0) next = TruncateUtf16(next, static_cast<size_t>(characterLimit));
  bool changed = next != text_;
  text_ = std::move(next);
  caret_ = std::min(caret_, text_.size());
  UpdateLabel();
  if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (textComponent) {
    textComponent->richText = false;
    if (contentType == ContentType::Password || contentType == ContentType::Pin)
      textComponent->SetText(std::string(DecodeUtf8(text_).size(), '*'));
    else
      textComponent->SetText(text_);
  }
  if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::Insert(char32_t c) {
  if (!Accepts(c, caret_)) return;
  std::string add = EncodeUtf8(c);
  std::string next = text_.substr(0, caret_) + add + text_.substr(caret_);
  // The limit counts UTF-16 units, so an emoji outside the basic plane needs two: with a limit of
  // 5 and 4 units used it is refused whole.
  if (characterLimit > 0 && Utf16Length(next) > static_cast<size_t>(characterLimit)) return;
  text_ = std::move(next);
  caret_ += add.size();
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable() || focused_) return;
  // Set before Select(), so that if selecting leads back here through OnSelect, the check above
  // ends the second call.
  focused_ = true;
  original_ = text_;
  caret_ = text_.size();
  blinkStart_ = Time::unscaledTime();
  if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject()) Select();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again returns at once; it
  // also makes KeepCaretInView put the scroll back to 0.
  focused_ = false;
  KeepCaretInView();
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  bool wasFocused = focused_;
  ActivateInputField();
  if (textComponent && focused_ && (wasFocused || !text_.empty())) {
    Vector2 local = textComponent->rectTransform()->WorldToLocal(e.position);
    // The label may show masked characters; map by character count.
    size_t shown = textComponent->OffsetAtLocal(local);
    // For a masked "é1" the label is "**": a press after the first star counts 1 character, which
    // SetCaretPosition turns into byte offset 2.
    int chars = static_cast<int>(DecodeUtf8(std::string_view(textComponent->text()).substr(0, shown)).size());
    SetCaretPosition(chars);
  }
  blinkStart_ = Time::unscaledTime();
}

// The press has already done the work; implementing the handler makes GetEventHandler stop at this
// object for clicks instead of going on to a parent.
void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnUpdateSelected(BaseEventData& e) {
  if (!focused_) return;
  for (const KeyInput& k : e.keys) {
    // Return, Escape or a listener may have ended the edit; the frame's remaining keys are then
    // ignored.
    if (!focused_) break;
    bool ctrl = (k.modifiers & 2) || (k.modifiers & 8);
    switch (k.keyCode) {
      case kBackspace:
        if (!readOnly && caret_ > 0) {
          size_t p = Prev(text_, caret_);
          text_.erase(p, caret_ - p);
          caret_ = p;
          UpdateLabel();
          onValueChanged.Invoke(text_);
        }
        break;
      case kDelete:
        if (!readOnly && caret_ < text_.size()) {
          text_.erase(caret_, Next(text_, caret_) - caret_);
          UpdateLabel();
          onValueChanged.Invoke(text_);
        }
        break;
      case kLeft: caret_ = Prev(text_, caret_); break;
      case kRight: caret_ = Next(text_, caret_); break;
      case kHome: caret_ = 0; break;
      case kEnd: caret_ = text_.size(); break;
      case kReturn:
      case kKeypadEnter:
        onSubmit.Invoke(text_);
        DeactivateInputField();
        break;
      case kEscape:
        // The old text is put back before deactivating, so onEndEdit reports it and not the
        // abandoned edit.
        if (text_ != original_) {
          text_ = original_;
          caret_ = std::min(caret_, text_.size());
          UpdateLabel();
          onValueChanged.Invoke(text_);
        }
        DeactivateInputField();
        break;
      case 'v':
        if (ctrl) {
          // Characters go in one by one: "1a2" pasted into an empty integer field gives "12", and
          // onValueChanged runs for each accepted character.
          if (!readOnly) {
            std::string clip = Clipboard::GetText();
            size_t i = 0;
            // Each character checked and limited; a full field reads no further,
            // so pasting a megabyte costs no more than the limit.
            const size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : 0;
            while (i < clip.size() && (!limit || Utf16Length(text_) < limit)) Insert(NextCodePoint(clip, i));
          }
          break;
        }
        // A plain v is ordinary typing: it falls through the copy case, whose key check fails, and
        // reaches Insert.
        [[fallthrough]];
      case 'c':
        if (ctrl && k.keyCode == 'c') {
          if (contentType != ContentType::Password && contentType != ContentType::Pin) Clipboard::SetText(text_);
          break;
        }
        [[fallthrough]];
      default:
        if (k.character && !ctrl && !readOnly) Insert(k.character);
    }
    blinkStart_ = Time::unscaledTime();
  }
  KeepCaretInView();
  e.Use();
}

void InputField::KeepCaretInView() {
  if (!textComponent) return;
  Text& t = *textComponent;
  if (t.enableWordWrapping || !focused_) {
    t.scrollOffset = 0;
    return;
  }
  float width = t.rectTransform()->rect().width;
  size_t shown = caret_;
  if (contentType == ContentType::Password || contentType == ContentType::Pin)
    shown = static_cast<size_t>(caretPosition());
  // Caret and text end measured without scrolling.
  float scroll = t.scrollOffset;
  t.scrollOffset = 0;
  Vector2 top;
  float h = 0;
  t.CaretLocal(shown, top, h);
  float left = t.rectTransform()->rect().x;
  float x = top.x - left;
  t.CaretLocal(t.text().size(), top, h);
  float end = top.x - left;
  if (end <= width) scroll = 0;
  else {
    // The extra unit leaves room for the caret at the right edge. With width 100 and both caret
    // and text end at 150, scroll becomes 51; if the caret then moves to 20, it becomes 20.
    if (x - scroll > width - 1) scroll = x - width + 1;
    if (x - scroll < 0) scroll = x;
    // Pulls the scroll back when the text gets shorter, so no wider gap opens after its end.
    scroll = std::clamp(scroll, 0.0f, std::max(0.0f, end - width + 1));
  }
  t.scrollOffset = scroll;
}

void InputField::DrawOverlay(const UiDrawContext& ctx) {
  KeepCaretInView();
  if (!focused_ || !textComponent || !Draw::Ready()) return;
  double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
  // The caret shows in the first half of each period, about 0.59 of 1.18 seconds at the default
  // rate. Keys and presses restart the period, so it is visible while typing; a rate of 0 keeps it
  // steady.
  if (period > 0 && std::fmod(Time::unscaledTime() - blinkStart_, period) > period / 2) return;
  // The label's caret offset: masked labels have one '*' per character.
  size_t shown = caret_;
  if (contentType == ContentType::Password || contentType == ContentType::Pin)
    shown = static_cast<size_t>(caretPosition());
  Vector2 top;
  float h = 0;
  textComponent->CaretLocal(shown, top, h);
  RectTransform* rt = textComponent->rectTransform();
  Affine2D m = rt->gameObject()->transform().localToWorld();
  // Both ends go through the label's transform, so the caret follows its rotation and scale.
  Vector2 a = m.Apply(Vector3{top.x, top.y, 0});
  Vector2 b = m.Apply(Vector3{top.x, top.y - h, 0});
  Color c = caretColor;
  c.a *= ctx.alpha;
  Draw::Line({a.x, ctx.targetHeight - a.y}, {b.x, ctx.targetHeight - b.y}, c, caretWidth);
}

}  // namespace eng::ui
