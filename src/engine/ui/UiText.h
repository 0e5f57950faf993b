#pragma once
// A text element: rich text laid out in its rectangle with alignment, word
// wrapping, auto-size between two sizes and an overflow mode; offers its
// preferred size to layouts.
#include <string>
#include <string_view>

#include <memory>
#include <vector>

#include "engine/text/Font.h"
#include "engine/sprite/Sprite.h"
#include "engine/gui/GuiStyle.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiGraphic.h"

namespace eng::ui {

class Text : public Graphic {
 public:
  enum class Overflow { Overflow, Ellipsis, Truncate, Masking };

  FontPtr font;  // nullptr: the default font
  float fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool enableWordWrapping = true;
  bool enableAutoSizing = false;
  float fontSizeMin = 10, fontSizeMax = 40;
  Overflow overflowMode = Overflow::Overflow;
  float lineSpacing = 1;
  int maxVisibleCharacters = -1;  // < 0: all
  // Shifts the text left by this many canvas units (input fields scroll long text).
  float scrollOffset = 0;
  // Sprites for <sprite index=N> tags.
  std::shared_ptr<const std::vector<SpritePtr>> sprites;

  const std::string& text() const { return text_; }
  void SetText(std::string_view t) { text_ = std::string(t); }

  // The size used after auto-sizing (canvas units).
  float fontSizeUsed() const;
  // Layout in canvas units inside the current rectangle.
  TextLayoutResult Layout() const;
  // Lines shown with the current overflow mode (all for Overflow).
  bool IsTruncated() const;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  void DrawGraphic(const UiDrawContext& ctx) override;

  TextStyle MakeStyle(float size) const;
  // The largest size between the limits at which the text fits `r`.
  float FitSize(const Rect& r) const;
  // Top of the caret before byte `offset` of the text and its height, in the
  // rectangle's local space (y up).
  void CaretLocal(size_t offset, Vector2& top, float& height) const;
  // Byte offset of the text nearest a local point (for placing a caret).
  size_t OffsetAtLocal(Vector2 local) const;

 private:
  std::string text_;
  // Auto-size result for the inputs it was found with.
  struct SizeCache {
    std::string text;
    Vector2 box;
    float min = 0, max = 0, lineSpacing = 0;
    const Font* font = nullptr;
    FontStyle style = FontStyle::Normal;
    bool wrap = false, rich = false;
    float size = -1;
  };
  mutable SizeCache sizeCache_;
};

}  // namespace eng::ui
