#pragma once
// The one look of the port's small immediate-mode overlays: four block
// textures for nine-slicing and three styles derived from the current skin.
// Callers copy a style and change the copy; the shared ones never change.
#include "engine/gui/GuiStyle.h"
#include "engine/sprite/Texture.h"

class ZQRecoveredUiTheme {
 public:
  static void Ensure();
  static const eng::GUIStyle& BoxStyle();
  static const eng::GUIStyle& ButtonStyle();
  static const eng::GUIStyle& TextFieldStyle();
  static eng::TexturePtr UiBlock();
  static eng::TexturePtr UiBlockSmall();
  static eng::TexturePtr UiBlockNano();
  static eng::TexturePtr UiOutline();

  // A block picture of `size` pixels: a frame of `frame` pixels around a dark fill.
  static eng::TexturePtr MakeBlock(int size, int frame, bool outlineOnly, const char* name);
};
