#include "animator/ZQAnimatorAviExporter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "animator/ZQAnimatorAviWriter.h"
#include "animator/ZQAnimatorModeController.h"
#include "engine/core/Time.h"
#include "engine/io/Image.h"
#include "engine/render/RenderSystem.h"

int ZQAnimatorAviExporter::FrameCount(float duration, int fps) {
  const int f = std::max(1, fps);
  const float product = duration * static_cast<float>(f);
  if (!std::isfinite(product)) return 1;
  return std::max(1, static_cast<int>(std::ceil(product)));
}

eng::Image ZQAnimatorAviExporter::ScaleTo(const eng::Image& src, int width, int height) {
  if (src.width == width && src.height == height) return src;
  eng::Image out;
  out.width = width;
  out.height = height;
  out.rgba.resize(size_t(width) * size_t(height) * 4);
  const float sx = static_cast<float>(src.width) / width, sy = static_cast<float>(src.height) / height;
  for (int y = 0; y < height; ++y) {
    const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, float(src.height - 1));
    const int y0 = int(fy), y1 = std::min(y0 + 1, src.height - 1);
    const float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, float(src.width - 1));
      const int x0 = int(fx), x1 = std::min(x0 + 1, src.width - 1);
      const float tx = fx - x0;
      const uint8_t* a = &src.rgba[(size_t(y0) * src.width + x0) * 4];
      const uint8_t* b = &src.rgba[(size_t(y0) * src.width + x1) * 4];
      const uint8_t* c = &src.rgba[(size_t(y1) * src.width + x0) * 4];
      const uint8_t* d = &src.rgba[(size_t(y1) * src.width + x1) * 4];
      uint8_t* o = &out.rgba[(size_t(y) * width + x) * 4];
      for (int k = 0; k < 4; ++k) {
        const float top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
        o[k] = static_cast<uint8_t>(std::lround(top + (bottom - top) * ty));
      }
    }
  }
  return out;
}

std::vector<uint8_t> ZQAnimatorAviExporter::EncodeFrame(const eng::Image& frame, int width, int height) {
  if (!frame.valid()) throw std::runtime_error("The screen capture is empty");
  std::vector<uint8_t> jpg =
      frame.width == width && frame.height == height ? frame.EncodeJpeg(kJpegQuality)
                                                      : ScaleTo(frame, width, height).EncodeJpeg(kJpegQuality);
  if (jpg.empty()) throw std::runtime_error("JPEG encoding failed");
  return jpg;
}

eng::Routine ZQAnimatorAviExporter::Export(std::string path, float duration, int fps, int width, int height,
                                           std::function<void(const std::string&)> done,
                                           std::function<void(const std::string&)> failed) {
  std::string error;
  try {
    co_await ExportCore(path, duration, fps, width, height);
  } catch (const std::exception& e) {
    error = e.what();
    if (error.empty()) error = "Export failed";
  }
  if (!error.empty()) {
    if (failed) failed(error);
    co_return;
  }
  if (done) done(path);
}

eng::Routine ZQAnimatorAviExporter::ExportCore(std::string path, float duration, int fps, int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) throw std::runtime_error("Bad export size");
  const int f = std::max(1, fps);
  const int n = FrameCount(duration, fps);
  std::vector<std::vector<uint8_t>> jpgs;
  jpgs.reserve(size_t(n));
  const float oldScale = eng::Time::timeScale();
  oldScale_ = oldScale;
  running = true;
  eng::Time::SetTimeScale(0);
  framesCaptured = 0;
  auto shot = std::make_shared<std::optional<eng::Image>>();
  std::string error;
  try {
    for (int frame = 0; frame < n; ++frame) {
      if (ZQAnimatorModeController* c = ZQAnimatorModeController::Instance)
        c->SetTimelineTime(static_cast<float>(frame) / static_cast<float>(f));
      eng::RenderSystem* rs = eng::RenderSystem::current();
      if (!rs) throw std::runtime_error("There is no screen to capture");
      shot->reset();
      rs->RequestCapture([shot](const eng::Image& img) { *shot = img; });
      // The capture is taken at the end of a frame that drew after the request.
      for (int wait = 0; wait < 3 && !*shot; ++wait) co_await eng::NextFrame();
      if (!*shot) throw std::runtime_error("The screen could not be captured");
      jpgs.push_back(EncodeFrame(**shot, width, height));
      shot->reset();
      ++framesCaptured;
      if (frame % 2 == 1) co_await eng::NextFrame();
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  eng::Time::SetTimeScale(oldScale);
  running = false;
  if (!error.empty()) throw std::runtime_error(error);
  ZQAnimatorAvi::WriteAvi(path, jpgs, fps, width, height);
}

void ZQAnimatorAviExporter::OnDestroy() {
  if (running) eng::Time::SetTimeScale(oldScale_);
  running = false;
}
