/*
 * Paints the minigame sprites pixel by pixel in code instead of loading image files. A picture
 * function makes a Canvas of fixed size, lays shapes over each other from back to front, and Done
 * turns the texture into the sprite it returns. Nothing is cached, so calling a function twice
 * gives two textures, and a caller that wants to share one must keep the sprite. Sizes are in
 * picture pixels; the screens stretch them to window units, so a spot that must line up with the
 * game is converted by hand from one scale to the other.
 */
#include "minigames/MinigameDevicePictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/sprite/Texture.h"

namespace minigame_pictures {
namespace {

using eng::Color;

// A small drawing surface, y growing upwards like the interface.
struct Canvas {
  eng::TexturePtr tex;
  int w, h;
  Canvas(int width, int height, const char* name) : tex(eng::Texture::Create(width, height)), w(width), h(height) {
    tex->name = name;
    tex->filterMode = eng::FilterMode::Point;
  }
  // Pixels off the surface are dropped, so shapes may overhang the edges. In a 34-row picture y 0
  // goes to texture row 33 and y 33 to row 0.
  void Px(int x, int y, Color c) {
    if (x >= 0 && y >= 0 && x < w && y < h) tex->SetPixel(x, h - 1 - y, c);  // the texture's rows run downwards
  }
  // Both corners are included: 0..3 by 0..3 paints 16 pixels. A far corner below the near one
  // paints nothing.
  void Rect(int x0, int y0, int x1, int y1, Color c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Px(x, y, c);
  }
  // A filled box with a one-pixel outline.
  void Box(int x0, int y0, int x1, int y1, Color fill, Color edge) {
    Rect(x0, y0, x1, y1, edge);
    Rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill);
  }
  // Measures to pixel centres, hence the 0.5, while whole values of cx and cy are grid lines
  // between pixels. A whole-number centre therefore lies in the middle of a 2 x 2 block: radius
  // 1.5 takes those four pixels (0.71 away) and leaves the next ones out (1.58).
  void Disc(float cx, float cy, float r, Color c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= r) Px(x, y, c);
  }
  void Line(float x0, float y0, float x1, float y1, Color c) {
    // One step more than the longer side, so that steps stay under a pixel and leave no gaps; 28
    // to 36 takes 9 steps of 0.89. The extra one also keeps n at 1 for a line of no length, where
    // t would otherwise divide by zero.
    int n = int(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i) {
      float t = float(i) / float(n);
      Px(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), c);
    }
  }
  eng::SpritePtr Done(const char* name) {
    auto s = eng::Sprite::FromTexture(tex, 16);
    s->name = name;
    return s;
  }
};

const Color kEdge{0.16f, 0.1f, 0.08f, 1};
const Color kSkin{0.93f, 0.74f, 0.6f, 1};
const Color kSkinShade{0.78f, 0.56f, 0.45f, 1};
const Color kBlood{0.62f, 0.04f, 0.05f, 1};
const Color kBloodDark{0.38f, 0.02f, 0.03f, 1};
const Color kSteel{0.72f, 0.75f, 0.8f, 1};
const Color kSteelDark{0.42f, 0.45f, 0.5f, 1};
const Color kPlastic{0.22f, 0.24f, 0.27f, 1};
const Color kPlasticLight{0.35f, 0.38f, 0.42f, 1};
const Color kGreen{0.3f, 0.95f, 0.45f, 1};
const Color kWhite{0.95f, 0.95f, 0.92f, 1};

// Each screen draws its pictures anew: they are small, and no texture outlives its scene.
eng::SpritePtr Draw(const std::function<eng::SpritePtr()>& make) { return make(); }

}  // namespace

eng::SpritePtr LimbSide() {
  return Draw([] {
    Canvas c(64, 34, "minigamelimbside");
    // Edge and skin both span the full width, so the outline shows just along the top and bottom
    // (rows 32 and 1) and the limb seems to run on past the sides.
    c.Rect(0, 1, 63, 32, kEdge);
    c.Rect(0, 2, 63, 31, kSkin);
    c.Rect(0, 2, 63, 7, kSkinShade);
    for (int x = 3; x < 64; x += 9) c.Px(x, 24 + (x % 3), kSkinShade);
    return c.Done("minigamelimbside");
  });
}

eng::SpritePtr CutBlood() {
  return Draw([] {
    Canvas c(6, 34, "minigamecutblood");
    c.Rect(1, 0, 4, 33, kBlood);
    c.Rect(2, 0, 3, 33, kBloodDark);
    return c.Done("minigamecutblood");
  });
}

eng::SpritePtr Prosthesis() {
  return Draw([] {
    Canvas c(64, 48, "minigameprosthesis");
    c.Box(0, 0, 63, 47, kSteel, kEdge);
    c.Rect(1, 1, 62, 6, kSteelDark);
    for (int x = 6; x < 60; x += 12) c.Disc(float(x), 42, 1.5f, kSteelDark);
    return c.Done("minigameprosthesis");
  });
}

eng::SpritePtr ProsthesisBreak() {
  return Draw([] {
    Canvas c(64, 48, "minigameprosthesisbreak");
    // A jagged crack along the middle, from the right edge inwards.
    for (int x = 0; x < 64; ++x) {
      // Three columns centred on row 25, then three on row 23. The bands, 24..26 and 22..24, share
      // row 24, which keeps the crack unbroken.
      int y = 24 + ((x / 3) % 2 == 0 ? 1 : -1);
      c.Rect(x, y - 1, x, y + 1, kEdge);
    }
    return c.Done("minigameprosthesisbreak");
  });
}

eng::SpritePtr RepairPatch() {
  return Draw([] {
    Canvas c(12, 12, "minigamepatch");
    c.Box(0, 0, 11, 11, kSteel, kEdge);
    c.Px(2, 9, kSteelDark), c.Px(9, 9, kSteelDark), c.Px(2, 2, kSteelDark), c.Px(9, 2, kSteelDark);
    return c.Done("minigamepatch");
  });
}

eng::SpritePtr RepairHole() {
  return Draw([] {
    Canvas c(12, 12, "minigamehole");
    c.Disc(6, 6, 5.5f, kEdge);
    c.Disc(5, 7, 3.5f, {0.05f, 0.04f, 0.04f, 1});
    c.Px(10, 10, kEdge), c.Px(1, 3, kEdge);
    return c.Done("minigamehole");
  });
}

eng::SpritePtr Forearm() {
  return Draw([] {
    Canvas c(40, 70, "minigameforearm");
    c.Rect(6, 0, 33, 69, kEdge);
    c.Rect(7, 0, 32, 69, kSkin);
    c.Rect(7, 0, 11, 69, kSkinShade);
    // The veins of the inner arm.
    c.Line(20, 5, 22, 64, {0.55f, 0.55f, 0.8f, 1});
    c.Line(26, 10, 24, 58, {0.6f, 0.6f, 0.82f, 1});
    return c.Done("minigameforearm");
  });
}

eng::SpritePtr CutLine() {
  return Draw([] {
    Canvas c(24, 4, "minigamecut");
    c.Rect(0, 1, 23, 2, kBlood);
    c.Rect(2, 0, 20, 0, kBloodDark);
    return c.Done("minigamecut");
  });
}

eng::SpritePtr Flash() {
  return Draw([] {
    Canvas c(4, 4, "minigameflash");
    c.Rect(0, 0, 3, 3, {0.9f, 0.1f, 0.1f, 0.45f});
    return c.Done("minigameflash");
  });
}

eng::SpritePtr Eye() {
  return Draw([] {
    Canvas c(40, 24, "minigameeye");
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 40; ++x) {
        // Offsets from the centre as parts of the half width and half height, so d is 1 on the
        // ellipse's border whatever its proportions. d is a square: the rim from 0.8 starts at
        // 0.89 of the way out, about two pixels at the sides.
        float dx = (x + 0.5f - 20) / 20, dy = (y + 0.5f - 12) / 12;
        float d = dx * dx + dy * dy;
        if (d <= 1) c.Px(x, y, d > 0.8f ? kEdge : kWhite);
      }
    return c.Done("minigameeye");
  });
}

eng::SpritePtr EyeGone() {
  return Draw([] {
    Canvas c(40, 24, "minigameeyegone");
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 40; ++x) {
        float dx = (x + 0.5f - 20) / 20, dy = (y + 0.5f - 12) / 12;
        float d = dx * dx + dy * dy;
        if (d <= 1) c.Px(x, y, d > 0.8f ? kEdge : (d < 0.35f ? kBloodDark : kBlood));
      }
    return c.Done("minigameeyegone");
  });
}

eng::SpritePtr Pupil() {
  return Draw([] {
    Canvas c(12, 12, "minigamepupil");
    c.Disc(6, 6, 5.8f, {0.3f, 0.5f, 0.35f, 1});
    c.Disc(6, 6, 2.8f, {0.03f, 0.03f, 0.03f, 1});
    c.Px(4, 8, kWhite);
    return c.Done("minigamepupil");
  });
}

eng::SpritePtr Torso() {
  return Draw([] {
    // 64 x 64 over the 1000-unit screen: the pads' spots at (-296, 153) and (273, -141).
    Canvas c(64, 64, "minigametorso");
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float dx = (x + 0.5f - 32) / 30, dy = (y + 0.5f - 32) / 31;
        float d = dx * dx * 0.9f + dy * dy;
        if (d <= 1) c.Px(x, y, d > 0.93f ? kEdge : (dx < -0.6f ? kSkinShade : kSkin));
      }
    auto spot = [&](float wx, float wy) {
      // Window units from the centre become pixels at 64 to 1000: (-296, 153) gives (13.06,
      // 41.79), cut to pixel (13, 41). This holds while the torso is shown 1000 units wide and
      // high.
      float cx = 32 + wx * 64 / 1000, cy = 32 + wy * 64 / 1000;
      for (int i = -4; i <= 4; ++i) {
        c.Px(int(cx) + i, int(cy) - 4, kEdge), c.Px(int(cx) + i, int(cy) + 4, kEdge);
        c.Px(int(cx) - 4, int(cy) + i, kEdge), c.Px(int(cx) + 4, int(cy) + i, kEdge);
      }
    };
    spot(-296, 153);
    spot(273, -141);
    c.Line(28, 46, 36, 46, kSkinShade);
    return c.Done("minigametorso");
  });
}

eng::SpritePtr Pad() {
  return Draw([] {
    Canvas c(14, 14, "minigamepad");
    c.Box(0, 0, 13, 13, kWhite, kEdge);
    c.Disc(7, 7, 3.5f, {0.7f, 0.72f, 0.75f, 1});
    c.Line(7, 11, 13, 13, {0.8f, 0.2f, 0.2f, 1});
    return c.Done("minigamepad");
  });
}

eng::SpritePtr Button(bool red) {
  return Draw([red] {
    Canvas c(16, 16, red ? "minigamebuttonred" : "minigamebuttonamber");
    Color face = red ? Color{0.85f, 0.15f, 0.12f, 1} : Color{0.95f, 0.65f, 0.15f, 1};
    c.Disc(8, 8, 7.8f, kEdge);
    c.Disc(8, 8, 6.5f, face);
    c.Disc(6, 10, 1.5f, {1, 1, 1, 0.5f});
    return c.Done(red ? "minigamebuttonred" : "minigamebuttonamber");
  });
}

eng::SpritePtr Monitor() {
  return Draw([] {
    Canvas c(64, 64, "minigamemonitor");
    c.Box(0, 0, 63, 63, kPlastic, kEdge);
    // The dark screen takes the upper half, rows 30 to 59, and leaves the casing below it free for
    // readouts.
    c.Box(4, 30, 59, 59, {0.04f, 0.08f, 0.05f, 1}, kPlasticLight);
    return c.Done("minigamemonitor");
  });
}

eng::SpritePtr Dial() {
  return Draw([] {
    Canvas c(24, 24, "minigamedial");
    c.Disc(12, 12, 11.8f, kEdge);
    c.Disc(12, 12, 10.5f, kPlasticLight);
    // Columns 11 and 12 lie either side of the centre at 12, so the pointer stays centred when the
    // picture is turned.
    c.Rect(11, 13, 12, 22, kWhite);  // the pointer, straight up at rest
    return c.Done("minigamedial");
  });
}

eng::SpritePtr Gauge() {
  return Draw([] {
    Canvas c(20, 6, "minigamegauge");
    c.Rect(0, 0, 19, 5, kGreen);
    return c.Done("minigamegauge");
  });
}

eng::SpritePtr Keypad() {
  return Draw([] {
    Canvas c(48, 64, "minigamekeypad");
    c.Box(0, 0, 47, 63, kSteelDark, kEdge);
    c.Rect(2, 2, 45, 3, kPlastic);
    return c.Done("minigamekeypad");
  });
}

eng::SpritePtr Key() {
  return Draw([] {
    Canvas c(12, 10, "minigamekey");
    c.Box(0, 0, 11, 9, kPlasticLight, kEdge);
    c.Rect(1, 1, 10, 2, kPlastic);
    return c.Done("minigamekey");
  });
}

eng::SpritePtr Display() {
  return Draw([] {
    Canvas c(40, 8, "minigamedisplay");
    c.Box(0, 0, 39, 7, {0.05f, 0.12f, 0.07f, 1}, kEdge);
    return c.Done("minigamedisplay");
  });
}

eng::SpritePtr Lock() {
  return Draw([] {
    // The plug of a lock: the band where the pick goes lies at 195..247 of 500 units.
    Canvas c(64, 64, "minigamelock");
    c.Disc(32, 32, 31.8f, kEdge);
    c.Disc(32, 32, 30.5f, {0.7f, 0.58f, 0.25f, 1});
    // At 500 units to 64 pixels, radius 25 comes to 195 units, the band's inner end. The smaller
    // disc painted next leaves just a thin light ring here.
    c.Disc(32, 32, 25, {0.82f, 0.7f, 0.32f, 1});
    c.Disc(32, 32, 23.8f, {0.62f, 0.5f, 0.2f, 1});
    c.Rect(30, 14, 33, 40, kEdge);  // the keyway
    c.Disc(32, 40, 4, kEdge);
    return c.Done("minigamelock");
  });
}

eng::SpritePtr CrankBase() {
  return Draw([] {
    Canvas c(64, 64, "minigamecrankbase");
    c.Disc(32, 32, 31.8f, kEdge);
    c.Disc(32, 32, 30.5f, kPlastic);
    c.Disc(32, 32, 27, kPlasticLight);
    c.Disc(32, 32, 5, kSteelDark);
    return c.Done("minigamecrankbase");
  });
}

eng::SpritePtr CrankArm() {
  return Draw([] {
    Canvas c(8, 52, "minigamecrankarm");
    c.Box(1, 0, 6, 51, kSteel, kEdge);
    return c.Done("minigamecrankarm");
  });
}

eng::SpritePtr CrankHandle() {
  return Draw([] {
    // Serves as the crank's hub as well as its grip, shown at two sizes.
    Canvas c(14, 14, "minigamecrankhandle");
    c.Disc(7, 7, 6.8f, kEdge);
    c.Disc(7, 7, 5.5f, {0.75f, 0.2f, 0.15f, 1});
    c.Disc(5, 9, 1.5f, {1, 1, 1, 0.4f});
    return c.Done("minigamecrankhandle");
  });
}

}  // namespace minigame_pictures
