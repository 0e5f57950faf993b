#pragma once
// Renders the studio's whole timeline frame by frame into a Motion-JPEG AVI:
// each frame the timeline is set through the controller, the finished screen
// is captured, scaled to the target size and kept as JPEG bytes; the file is
// written once every frame exists.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng { struct Image; }

class ZQAnimatorAviExporter : public eng::Component {
 public:
  static constexpr int kJpegQuality = 82;

  // Frames for a clip: max(1, ceil(duration × max(1, fps))).
  static int FrameCount(float duration, int fps);
  // Stretches an RGBA image to width × height (bilinear); the same image when it fits.
  static eng::Image ScaleTo(const eng::Image& src, int width, int height);
  static std::vector<uint8_t> EncodeFrame(const eng::Image& frame, int width, int height);

  eng::Routine Export(std::string path, float duration, int fps, int width, int height,
                      std::function<void(const std::string&)> done, std::function<void(const std::string&)> failed);
  eng::Routine ExportCore(std::string path, float duration, int fps, int width, int height);

  int framesCaptured = 0;  // of the running or last export
  bool running = false;

  // An export cut short with its object gives the game its time scale back.
  void OnDestroy() override;

 private:
  float oldScale_ = 1;
};
