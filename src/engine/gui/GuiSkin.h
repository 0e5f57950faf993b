#pragma once
// A set of GUI styles: one per built-in control plus named custom styles.
// The default skin is drawn from small procedural textures.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/GuiStyle.h"

namespace eng {

class GUISkin {
 public:
  GUISkin() = default;

  FontPtr font;  // nullptr: Font::Default()
  GUIStyle box{"box"}, label{"label"}, button{"button"}, toggle{"toggle"}, textField{"textfield"},
      textArea{"textarea"}, window{"window"}, horizontalSlider{"horizontalslider"},
      horizontalSliderThumb{"horizontalsliderthumb"}, verticalSlider{"verticalslider"},
      verticalSliderThumb{"verticalsliderthumb"}, horizontalScrollbar{"horizontalscrollbar"},
      horizontalScrollbarThumb{"horizontalscrollbarthumb"}, verticalScrollbar{"verticalscrollbar"},
      verticalScrollbarThumb{"verticalscrollbarthumb"}, scrollView{"scrollview"};
  std::vector<GUIStyle> customStyles;
  // Caret and selection colours of text fields.
  Color cursorColor = Color::white();
  Color selectionColor{0.24f, 0.49f, 0.91f, 0.5f};

  // A built-in or custom style by name (case-insensitive); the shared empty
  // style (and a warning once per name) when there is none.
  GUIStyle& GetStyle(std::string_view name);
  GUIStyle* FindStyle(std::string_view name);

  // Our default look (shared; reset between tests).
  static GUISkin& Default();
  // A fresh copy of the default look to customise.
  static std::unique_ptr<GUISkin> CreateDefault();
};

}  // namespace eng
