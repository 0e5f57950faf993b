#pragma once
// Our own layered picture behind the main menu: a cave mouth at dusk with the
// mountains beyond, the life capsule, a sleeping bag, a radio, an MP3 player
// and the chosen character sitting by them. Each layer is a full frame of
// kWidth x kHeight pixels (16:9) so that all of them line up; layers move
// against each other by their parallax factors.
#include <array>
#include <cstdint>
#include <vector>

namespace menu_art {

constexpr int kWidth = 512, kHeight = 288;

struct Layer {
  std::vector<uint8_t> rgba;  // kWidth x kHeight, rows top-down
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds of the pixels that are not clear
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

struct Set {
  // In draw order: sky, sun, clouds back and front, three mountain ranges,
  // cave, floor, capsule, shadows, sleeping bag, radio, MP3 player.
  std::array<Layer, 14> scenery;
  std::array<std::array<Layer, 3>, 3> character;  // [character][open, half closed, closed]
  std::array<Layer, 3> shine;                     // a rim of light per character
  Layer glow;                                     // the evening light through the mouth
  Layer overlay;                                  // vignette over the whole picture
};

// Parallax factor of each scenery layer, the character frame, glow and shine.
constexpr std::array<float, 14> kSceneryFactor = {0,    0.0033f, 0.0099f, 0.025f, 0.0198f, 0.0396f, 0.066f,
                                                  0.12f, 0.2f,    0.2f,    0.19f,  0.19f,   0.2f,    0.18f};
constexpr float kCharacterFactor = 0.22f, kGlowFactor = 0.025f, kShineFactor = 0.24f;

// Built once per process.
const Set& Get();

}  // namespace menu_art
