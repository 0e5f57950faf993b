#pragma once
// A scrolling heart trace in a small pixel texture: one column per 0.028 s of
// heartbeat written as a bright line, every pixel fading a little each step.
// The unconscious screen and the defibrillator's monitor show it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"

class Body;

class ECGVisualizer : public eng::Component {
 public:
  static constexpr float kStep = 0.028f;  // seconds of heartbeat per column
  using Pixel = std::array<uint8_t, 4>;

  eng::TexturePtr tex;
  std::vector<Pixel> pixelGrid;      // [column * height + row], row 0 at the bottom
  std::vector<uint8_t> pixelBuffer;  // RGBA, index (row * width + column) * 4
  std::array<int, 2> textureSize{96, 40};
  int writeX = 0;
  int lastY = 0;
  float writeHeight = 0;  // -1..1
  eng::SpritePtr img;     // shows tex
  float timeToUpdate = 0;
  int width = 0, height = 0;
  bool active = true;
  bool followBody = true;
  // The body sampled while following; the player's body when none is set.
  Body* body = nullptr;

  // Creates the texture once; Start calls it, callers may call it earlier.
  void SetUp();
  // One column of the trace.
  void StepColumn();
  const Pixel& At(int column, int row) const { return pixelGrid[size_t(column * height + row)]; }
  // The row a sample height is drawn on.
  int RowFor(float h) const;

  void Start() override;
  void Update() override;

 private:
  Pixel& Px(int column, int row) { return pixelGrid[size_t(column * height + row)]; }
  void Upload();
  bool setUp_ = false;
};
