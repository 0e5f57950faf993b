#pragma once
// A single-line text input: focused by a press, edited by typed characters
// and editing keys, with a character limit, content validation, a
// placeholder shown while empty, a blinking caret, and submit / end-edit
// events (Return submits, Escape restores the text it had when focused).
#include <string>
#include <string_view>

#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

class Text;

class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler, public IUiOverlay {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password, Pin };
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // UTF-16 units; 0: unlimited
  bool readOnly = false;
  Color caretColor{0.196f, 0.196f, 0.196f, 1};
  float caretWidth = 1;
  float caretBlinkRate = 0.85f;  // blinks per second
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  void SetText(std::string_view t) { Set(t, true); }
  void SetTextWithoutNotify(std::string_view t) { Set(t, false); }
  bool isFocused() const { return focused_; }
  // Caret position in characters (code points).
  int caretPosition() const;
  void SetCaretPosition(int chars);

  void ActivateInputField();
  void DeactivateInputField();

  void Start() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnUpdateSelected(BaseEventData& e) override;
  void DrawOverlay(const UiDrawContext& ctx) override;

  // Characters this field accepts at a position (content type rules).
  bool Accepts(char32_t c, size_t byteOffset) const;

 private:
  void Set(std::string_view t, bool notify);
  void Insert(char32_t c);
  void UpdateLabel();
  // Scrolls the label so that the caret stays inside the field.
  void KeepCaretInView();
  std::string text_;
  std::string original_;  // at activation, restored by Escape
  size_t caret_ = 0;      // byte offset
  bool focused_ = false;
  double blinkStart_ = 0;
};

}  // namespace eng::ui
