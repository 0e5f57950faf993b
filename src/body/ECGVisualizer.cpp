/*
 * Draws a heartbeat as a bright line that sweeps across a small texture and wraps at the right
 * edge. Update saves up unscaled time and spends it in kStep portions, one StepColumn each. A
 * column takes its sample from the body, or keeps writeHeight when followBody is off, joins it to
 * the previous row, fades the grid and copies it to pixelBuffer, which Upload moves into the
 * texture.
 */
#include "body/ECGVisualizer.h"

#include <algorithm>

#include "body/Body.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"

void ECGVisualizer::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  width = std::max(1, textureSize[0]);
  height = std::max(1, textureSize[1]);
  tex = eng::Texture::Create(width, height);
  tex->filterMode = eng::FilterMode::Point;
  tex->name = "ECG";
  pixelGrid.assign(size_t(width * height), Pixel{0, 0, 0, 0});
  pixelBuffer.assign(size_t(width * height * 4), 0);
  img = eng::Sprite::Create(tex, {0, 0, float(width), float(height)}, {0.5f, 0.5f}, 16);
  Upload();
  lastY = height / 2;
}

void ECGVisualizer::Start() { SetUp(); }

int ECGVisualizer::RowFor(float h) const {
  // With 40 rows, -1 gives row 0, 1 gives 39, and 0 gives 19.5, which rounds to the even 20.
  return static_cast<int>(eng::RoundHalfEvenF((h + 1) * 0.5f * float(height - 1)));
}

void ECGVisualizer::Update() {
  if (!active) return;
  SetUp();
  timeToUpdate += eng::Time::unscaledDeltaTime();
  // The cap limits a long frame to three columns: 0.1, 0.072, 0.044, then 0.016 is left over.
  if (timeToUpdate > 0.1f) timeToUpdate = 0.1f;
  else if (!(timeToUpdate > kStep)) return;
  do StepColumn();
  while (timeToUpdate > kStep);
}

void ECGVisualizer::StepColumn() {
  SetUp();
  writeX = (writeX + 1) % width;
  float h = writeHeight;
  if (followBody) {
    Body* b = body ? body : (PlayerCamera::main ? PlayerCamera::main->body : nullptr);
    h = b ? b->GetECGHeight(timeToUpdate - kStep) : 0.0f;
    writeHeight = h;
  }
  // A sample outside the texture is drawn on its edge row.
  const int y = std::clamp(RowFor(h), 0, height - 1);
  auto glow = [this](int c, int r) {
    if (c < 0 || r < 0 || c >= width || r >= height) return;
    Pixel& p = Px(c, r);
    p = {255, 255, 255, std::max<uint8_t>(p[3], 50)};
  };
  // Filling every row between the two samples keeps a steep beat from breaking into dots.
  for (int i = std::min(lastY, y); i <= std::max(lastY, y); ++i) {
    Px(writeX, i) = {255, 255, 255, 255};
    glow(writeX, i + 1);
    glow(writeX, i - 1);
    glow(writeX + 1, i);
    glow(writeX - 1, i);
  }
  // Truncation takes at least 1 from any non-zero alpha, so old traces do reach 0.
  for (Pixel& p : pixelGrid) p[3] = static_cast<uint8_t>(float(p[3]) * 0.985f);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const Pixel& p = At(c, r);
      std::copy(p.begin(), p.end(), pixelBuffer.begin() + (r * width + c) * 4);
    }
  lastY = y;
  timeToUpdate -= kStep;
  // Within Update this holds just for the last column, so several columns cost one upload.
  if (timeToUpdate <= kStep) Upload();
}

void ECGVisualizer::Upload() {
  if (!tex) return;
  // The texture's row 0 is the top one.
  auto& px = tex->mutablePixels();
  for (int r = 0; r < height; ++r)
    std::copy_n(pixelBuffer.begin() + r * width * 4, width * 4, px.begin() + (height - 1 - r) * width * 4);
}
