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
#include "player/PauseHandler.h"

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
  // Bilinear in 8-bit fixed point: source columns and weights found once per column.
  struct Tap {
    int a, b, w;  // byte offsets of the two source pixels, weight of b in 0..256
  };
  auto taps = [](int dst, int srcSize) {
    std::vector<Tap> t(static_cast<size_t>(dst));
    const float scale = static_cast<float>(srcSize) / dst;
    for (int i = 0; i < dst; ++i) {
      const float f = std::clamp((i + 0.5f) * scale - 0.5f, 0.0f, float(srcSize - 1));
      const int i0 = int(f);
      t[size_t(i)] = {i0, std::min(i0 + 1, srcSize - 1), int((f - i0) * 256 + 0.5f)};
    }
    return t;
  };
  const std::vector<Tap> xs = taps(width, src.width), ys = taps(height, src.height);
  const size_t stride = size_t(src.width) * 4;
  for (int y = 0; y < height; ++y) {
    const Tap ty = ys[size_t(y)];
    const uint8_t* r0 = &src.rgba[size_t(ty.a) * stride];
    const uint8_t* r1 = &src.rgba[size_t(ty.b) * stride];
    uint8_t* o = &out.rgba[size_t(y) * width * 4];
    for (int x = 0; x < width; ++x, o += 4) {
      const Tap tx = xs[size_t(x)];
      const uint8_t *a = r0 + tx.a * 4, *b = r0 + tx.b * 4, *c = r1 + tx.a * 4, *d = r1 + tx.b * 4;
      for (int k = 0; k < 4; ++k) {
        const int top = a[k] * (256 - tx.w) + b[k] * tx.w;
        const int bottom = c[k] * (256 - tx.w) + d[k] * tx.w;
        o[k] = static_cast<uint8_t>((top * (256 - ty.w) + bottom * ty.w + (1 << 15)) >> 16);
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
  PauseHandler::timeHeldByCapture = true;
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
  PauseHandler::timeHeldByCapture = false;
  eng::Time::SetTimeScale(oldScale);
  running = false;
  if (!error.empty()) throw std::runtime_error(error);
  ZQAnimatorAvi::WriteAvi(path, jpgs, fps, width, height);
}

void ZQAnimatorAviExporter::OnDestroy() {
  if (running) {
    PauseHandler::timeHeldByCapture = false;
    eng::Time::SetTimeScale(oldScale_);
  }
  running = false;
}
