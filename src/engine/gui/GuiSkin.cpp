/*
 * Builds the default GUI skin and looks styles up by name. CreateDefault draws a handful of small
 * panel textures and shares them between the control styles, so a skin holds few textures however
 * many styles use them. Default keeps one such skin for the whole process and drops it at a
 * statics reset. GetStyle sits on top of FindStyle and turns a miss into a warning plus the shared
 * empty style, so its callers get a usable reference either way.
 */
#include "engine/gui/GuiSkin.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace eng {

namespace {

// A small rounded panel: solid fill with a 1-pixel rim, sliced with border 3.
TexturePtr Panel(Color fill, Color rim) {
  // The fill covers the whole texture first; the rim loop then overwrites the outermost pixels on
  // all four sides.
  auto t = Texture::Create(8, 8, fill);
  for (int i = 0; i < 8; ++i) {
    t->SetPixel(i, 0, rim);
    t->SetPixel(i, 7, rim);
    t->SetPixel(0, i, rim);
    t->SetPixel(7, i, rim);
  }
  // Clearing the corners has to follow the rim loop, which paints them too. The four transparent
  // pixels give the rounded look.
  for (int c : {0, 7})
    for (int r : {0, 7}) t->SetPixel(c, r, Color::clear());
  t->name = "gui-panel";
  return t;
}

// Spreads three textures over the eight states. Keyboard focus looks like hover, and a switched-on
// control rests in the active texture. Pressing a switched-on control shows the hover texture
// instead, so the press is still visible.
void States(GUIStyle& s, TexturePtr normal, TexturePtr hover, TexturePtr active, Color text) {
  s.normal = {normal, text};
  s.hover = {hover, text};
  s.active = {active, text};
  s.focused = {hover, text};
  s.onNormal = {active, text};
  s.onHover = {active, text};
  s.onActive = {hover, text};
  s.onFocused = {active, text};
}

// Owned through a raw pointer: Default() creates it on first use and the reset callback deletes
// it.
GUISkin* gDefault = nullptr;

}  // namespace

// The look is ours: dark translucent panels, light text, a blue accent.
std::unique_ptr<GUISkin> GUISkin::CreateDefault() {
  // Each call draws new textures, so editing the returned skin leaves the shared default
  // untouched.
  auto skin = std::make_unique<GUISkin>();
  const Color text{0.9f, 0.9f, 0.9f, 1};
  auto boxTex = Panel({0.1f, 0.1f, 0.12f, 0.8f}, {0.3f, 0.3f, 0.34f, 0.9f});
  auto btn = Panel({0.22f, 0.22f, 0.26f, 1}, {0.38f, 0.38f, 0.44f, 1});
  auto btnHover = Panel({0.3f, 0.3f, 0.36f, 1}, {0.5f, 0.5f, 0.58f, 1});
  auto btnActive = Panel({0.16f, 0.28f, 0.5f, 1}, {0.3f, 0.45f, 0.75f, 1});
  auto field = Panel({0.05f, 0.05f, 0.06f, 1}, {0.35f, 0.35f, 0.4f, 1});
  auto fieldFocus = Panel({0.05f, 0.05f, 0.06f, 1}, {0.3f, 0.45f, 0.75f, 1});
  auto track = Panel({0.06f, 0.06f, 0.07f, 1}, {0.25f, 0.25f, 0.3f, 1});
  const RectOffset border3{3, 3, 3, 3};

  GUIStyle& box = skin->box;
  box.normal = {boxTex, text};
  box.border = border3;
  box.padding = {4, 4, 4, 4};
  box.margin = {4, 4, 4, 4};
  box.alignment = TextAnchor::UpperCenter;

  // Labels get text colours but no background, so StateFor resolves to their normal state unless a
  // caller adds textures.
  GUIStyle& label = skin->label;
  label.normal.textColor = text;
  label.hover.textColor = label.active.textColor = label.focused.textColor = text;
  label.onNormal.textColor = label.onHover.textColor = label.onActive.textColor = text;
  label.padding = {2, 2, 2, 2};
  label.margin = {4, 4, 2, 2};
  label.wordWrap = true;

  GUIStyle& button = skin->button;
  States(button, btn, btnHover, btnActive, text);
  button.border = border3;
  button.padding = {6, 6, 3, 3};
  button.margin = {4, 4, 2, 2};
  button.alignment = TextAnchor::MiddleCenter;

  GUIStyle& toggle = skin->toggle;
  States(toggle, btn, btnHover, btnActive, text);
  toggle.border = border3;
  toggle.padding = {6, 6, 3, 3};
  toggle.margin = {4, 4, 2, 2};
  toggle.alignment = TextAnchor::MiddleLeft;

  GUIStyle& tf = skin->textField;
  // Hover keeps the resting texture; only the rim colour of fieldFocus marks a field that is being
  // edited.
  tf.normal = {field, text};
  tf.hover = {field, text};
  tf.active = {fieldFocus, text};
  tf.focused = {fieldFocus, text};
  tf.border = border3;
  tf.padding = {4, 4, 3, 3};
  tf.margin = {4, 4, 2, 2};
  tf.alignment = TextAnchor::MiddleLeft;
  tf.clipping = TextClipping::Clip;
  // Copied once the text field is fully set up, so the text area inherits its textures, border,
  // padding and margin. The copy also brings the name along, which must be put back for FindStyle
  // to tell the two apart.
  skin->textArea = tf;
  skin->textArea.name = "textarea";
  skin->textArea.wordWrap = true;
  skin->textArea.alignment = TextAnchor::UpperLeft;

  GUIStyle& win = skin->window;
  win.normal = {boxTex, text};
  win.onNormal = {boxTex, text};
  win.border = {3, 3, 20, 3};
  win.padding = {8, 8, 22, 8};
  win.alignment = TextAnchor::UpperCenter;

  for (GUIStyle* s : {&skin->horizontalSlider, &skin->verticalSlider, &skin->horizontalScrollbar,
                      &skin->verticalScrollbar}) {
    s->normal = {track, text};
    s->border = border3;
    s->margin = {4, 4, 4, 4};
  }
  // Only the thickness is fixed; the length stays 0, which leaves it to the layout.
  skin->horizontalSlider.fixedHeight = 12;
  skin->verticalSlider.fixedWidth = 12;
  skin->horizontalScrollbar.fixedHeight = 14;
  skin->verticalScrollbar.fixedWidth = 14;
  for (GUIStyle* s : {&skin->horizontalSliderThumb, &skin->verticalSliderThumb,
                      &skin->horizontalScrollbarThumb, &skin->verticalScrollbarThumb}) {
    // Thumbs rest in the lighter hover texture to stand out from the dark track, so hovering alone
    // does not change them.
    States(*s, btnHover, btnHover, btnActive, text);
    s->border = border3;
  }
  skin->horizontalSliderThumb.fixedWidth = 12;
  skin->horizontalSliderThumb.fixedHeight = 12;
  skin->verticalSliderThumb.fixedWidth = 12;
  skin->verticalSliderThumb.fixedHeight = 12;
  skin->scrollView.stretchHeight = true;
  return skin;
}

GUISkin& GUISkin::Default() {
  // Created on first use, and again on the first use after a reset. References to the skin or its
  // styles are valid only until that reset.
  if (!gDefault) {
    gDefault = CreateDefault().release();
    Statics::RegisterReset("GUISkin::Default", [] {
      delete gDefault;
      gDefault = nullptr;
    });
  }
  return *gDefault;
}

// Built-in styles are searched first, so a custom style named "Button" is hidden by the built-in
// one. A pointer into customStyles is valid only until that vector reallocates.
GUIStyle* GUISkin::FindStyle(std::string_view name) {
  for (GUIStyle* s : {&box, &label, &button, &toggle, &textField, &textArea, &window, &horizontalSlider,
                      &horizontalSliderThumb, &verticalSlider, &verticalSliderThumb, &horizontalScrollbar,
                      &horizontalScrollbarThumb, &verticalScrollbar, &verticalScrollbarThumb, &scrollView})
    if (EqualsIgnoreCase(s->name, name)) return s;
  for (auto& s : customStyles)
    if (EqualsIgnoreCase(s.name, name)) return &s;
  return nullptr;
}

GUIStyle& GUISkin::GetStyle(std::string_view name) {
  if (GUIStyle* s = FindStyle(name)) return *s;
  // Keeps missing names for the life of the process, so a lookup repeated every frame logs once.
  // The exact spelling counts here: "Foo" and "foo" warn separately although the lookup ignores
  // case.
  static std::set<std::string> warned;
  if (warned.insert(std::string(name)).second)
    Log::Warning("[GUI] Unable to find style '" + std::string(name) + "' in skin");
  return GUIStyle::none();
}

}  // namespace eng
