#pragma once
// Scene content may still carry the frames of the menu's older layouts; the
// front-end draws the menu, so they are removed after the first scene loads.
class ZQMobileMenuLayout {
 public:
  static constexpr const char* kLegacyFrames[] = {"ZQ PC Menu Frame", "ZQ Compact Menu UI Frame"};
  static void RemoveLegacyFrames();
};
