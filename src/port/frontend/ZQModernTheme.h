#pragma once
// The front-end's accent colour and its menu icons. An icon shipped under
// "ZQModernMenu/VDX/" wins; the pause and settings icons are otherwise drawn
// here as our own pixel art.
#include <string>

#include "engine/core/Math.h"
#include "engine/sprite/Texture.h"

class ZQModernTheme {
 public:
  static constexpr const char* kIconPath = "ZQModernMenu/VDX/";
  static eng::Color Accent;
  // Cached; none (retried on the next call) when neither a resource nor our picture exists.
  static eng::TexturePtr MenuIcon(const std::string& name);
  // Our own picture for an icon name ("control_backBtn", "control_settingsBtn", "control_menuBtn").
  static eng::TexturePtr DrawnIcon(const std::string& name);
};
