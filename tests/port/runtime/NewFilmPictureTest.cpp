// The New mode's film look (the tuned main screen material on the New screen
// shader): what each tuned value does to the pass's pixels, and the drawn game
// frame as the graphics mode changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "body/Body.h"
#include "core/ZQPrefs.h"
#include "engine/core/Scene.h"
#include "engine/io/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "player/PlayerCamera.h"
#include "player/ScreenEffects.h"
#include "player/ScreenFilm.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "world/WorldFixture.h"

namespace {

// Checks the film look in two ways: ScreenFilm::Apply on a test card in memory, and frames
// captured from the renderer. Boot starts a small world in the given graphics mode and waits until
// the tuning has settled; Effects then finds the object whose mainPass holds the tuned values.
// Film() turns that material into parameters, and its result depends on the current shader as well
// as on the values. MeanLuma and MeanDiff reduce captured frames to single numbers, so the tests
// can use thresholds instead of exact pictures.
class NewFilmPictureTest : public test::WorldTest {
 protected:
  PlayerCamera* cam = nullptr;
  void Boot(int mode) {
    eng::RenderSettings s;
    s.width = 320;
    s.height = 180;
    ASSERT_NE(eng::RenderSystem::Install(engine(), s), nullptr);
    eng::Screen::SetSize(320, 180);
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    // The mode is stored before the installers and the boot, so start-up already finds the wanted
    // one.
    ZQPrefs::SetInt(ZQGraphicsModeConfig::ModeKey, mode);
    RegisterRuntimeInstallers();
    PlayerCamera::RegisterCharacterTemplates();
    eng::Engine::RegisterScene("SampleScene", [this](eng::Scene&) {
      MakeWorld(2, 2);
      world->biomeDepth = 3;
      // The camera is made while the scene loads, so `cam` stays null until the boot has run; the
      // assertions below catch a scene that failed to build.
      cam = PlayerCamera::CreateGameSceneCamera();
    });
    engine().Boot("SampleScene");
    step(200);  // past the tuning's repeats after the scene load
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->body, nullptr);
    // With the body switched off, its own updates cannot change the picture between two captures.
    cam->body->SetEnabled(false);
  }
  void TearDown() override {
    // Boot registered these templates globally, so they are taken out before the base class tears
    // the world down.
    PlayerCamera::UnregisterCharacterTemplates();
    test::WorldTest::TearDown();
  }
  ScreenEffects* Effects() { return eng::Engine::FindObjectOfType<ScreenEffects>(true); }
  int shots = 0;
  eng::Image Frame(const char* tag) {
    std::optional<eng::Image> img;
    // The request only leaves a callback; the image arrives while the following step draws. The
    // callback refers to the local `img`, so the step has to happen before this method returns. If
    // no capture comes, the caller gets an empty image of width 0.
    eng::RenderSystem::current()->RequestCapture([&](const eng::Image& i) { img = i; });
    step();
    // With the environment variable set, the frame is also saved as a PNG; the running number
    // keeps two shots with the same tag apart.
    if (img)
      if (const char* dir = std::getenv("VESSRIN_SHOT_DIR"))
        img->WritePng(std::string(dir) + "/new-film-" + tag + "-" + std::to_string(shots++) + ".png");
    return img ? *img : eng::Image{};
  }
};

double MeanLuma(const eng::Image& img) {
  double sum = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint32_t p = img.PixelRGBA(x, y);
      // Red sits in the top byte and alpha, in the lowest, is left out. The weights add up to 1,
      // so a white frame gives 255 and a pure green one about 150.
      sum += 0.3 * ((p >> 24) & 255) + 0.59 * ((p >> 16) & 255) + 0.11 * ((p >> 8) & 255);
    }
  return img.width > 0 ? sum / (img.width * img.height) : 0;
}

double MeanDiff(const eng::Image& a, const eng::Image& b) {
  // Frames that cannot be compared give -1, which no real difference can be, so the "greater than"
  // checks fail on them.
  if (a.width != b.width || a.height != b.height || a.width == 0) return -1;
  double sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint32_t p = a.PixelRGBA(x, y), q = b.PixelRGBA(x, y);
      // The bytes are made signed before subtracting, since 10 - 12 in uint32_t would wrap to a
      // huge number. A frame that is 30 off in red alone comes out as 10, because the sum is
      // shared over three channels.
      for (int sh : {24, 16, 8}) sum += std::abs(int((p >> sh) & 255) - int((q >> sh) & 255));
    }
  return sum / (a.width * a.height * 3.0);
}

// The film values of the main pass, set to 0 (the untuned state).
constexpr const char* kFilmFloats[] = {"_WorldBrightness", "_LightBoost", "_GammaPop", "_ColorTemp", "_TempStrength",
                                       "_FilmStrength", "_FilmFog", "_GrainBase", "_GrainStrength", "_GrainFloor",
                                       "_GrainSpeed", "_OGGrainStrength", "_OGGrainScale", "_DitherAmount",
                                       "_DitherLevels", "_DitherScale", "_DitherRange"};

// A test card: a brightness ramp across, the hue changing down, a white and a black band.
std::vector<uint8_t> Card(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      // Runs from 0 in the first column to 255 in the last, so w has to be at least 2. In the
      // 96-wide card column 30 gives 30 * 255 / 95 = 80.
      const int v = x * 255 / (w - 1);
      // Each third of the height gives another channel the full ramp. For v = 80 the top third
      // holds (80, 40, 26), the middle (60, 80, 26) and the bottom (60, 40, 80).
      p[0] = uint8_t(y < h / 3 ? v : v * 3 / 4);
      p[1] = uint8_t(y >= h / 3 && y < 2 * h / 3 ? v : v / 2);
      p[2] = uint8_t(y >= 2 * h / 3 ? v : v / 3);
      if (y < 4) p[0] = p[1] = p[2] = 255;
      if (y >= h - 4) p[0] = p[1] = p[2] = 0;
      p[3] = 255;
    }
  return px;
}

std::vector<uint8_t> Filmed(const ScreenFilmParams& f) {
  // Apply works in place, so each call starts from a fresh card; the result then depends on `f`
  // alone and can be compared byte by byte.
  std::vector<uint8_t> px = Card(96, 48);
  ScreenFilm::Apply(px.data(), 96, 48, 96 * 4, f);
  return px;
}

TEST_F(NewFilmPictureTest, EachTunedFilmValueShowsInThePassAndNoneLeavesTheFrame) {
  Boot(1);
  ScreenEffects* fx = Effects();
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(fx->mainPass->shader()->name(), ScreenEffects::kNewMainShader) << "the New profile puts the main pass on its shader";
  ScreenFilmParams tuned = fx->Film();
  // A fixed time keeps the grain the same from run to run, and the copies made below carry it
  // along, so a difference from `full` comes from the moved value alone.
  tuned.time = 1.3f;
  ASSERT_TRUE(tuned.Active());
  const std::vector<uint8_t> card = Card(96, 48), full = Filmed(tuned);
  EXPECT_NE(full, card);
  // Every tuned value moved (to 0, or where the tuning writes the neutral 1, to 0.5) changes the picture.
  struct Move {
    const char* name;
    std::function<void(ScreenFilmParams&)> set;
  };
  const Move moves[] = {
      {"_WorldBrightness", [](auto& f) { f.worldBrightness = 0.5f; }}, {"_LightBoost", [](auto& f) { f.lightBoost = 0; }},
      {"_GammaPop", [](auto& f) { f.gammaPop = 0; }},               {"_ColorTemp", [](auto& f) { f.colorTemp = 0; }},
      {"_TempStrength", [](auto& f) { f.tempStrength = 0; }},       {"_FilmTint", [](auto& f) { f.filmTint = {}; }},
      {"_FilmStrength", [](auto& f) { f.filmStrength = 0; }},       {"_FilmFog", [](auto& f) { f.filmFog = 0; }},
      {"_GrainBase", [](auto& f) { f.grainBase = 0; }},             {"_GrainStrength", [](auto& f) { f.grainStrength = 0; }},
      {"_GrainFloor", [](auto& f) { f.grainFloor = 0; }},           {"_GrainSpeed", [](auto& f) { f.grainSpeed = 0; }},
      {"_OGGrainStrength", [](auto& f) { f.ogGrainStrength = 0; }}, {"_OGGrainScale", [](auto& f) { f.ogGrainScale = 0; }},
      {"_DitherAmount", [](auto& f) { f.ditherAmount = 0; }},       {"_DitherLevels", [](auto& f) { f.ditherLevels = 0; }},
      {"_DitherScale", [](auto& f) { f.ditherScale = 0; }},         {"_DitherRange", [](auto& f) { f.ditherRange = 0; }},
  };
  for (const Move& m : moves) {
    // Each move starts again from the tuned set, so changes do not add up and a failure names one
    // value.
    ScreenFilmParams f = tuned;
    m.set(f);
    EXPECT_NE(Filmed(f), full) << m.name;
  }
  // The light boost lifts the dark tones; the cool cast takes red and gives blue.
  ScreenFilmParams boostOnly;
  // With the other fields at their defaults only the boost acts. The probe at row 10, column 30
  // has a red of 80, dark enough to show a lift.
  boostOnly.lightBoost = tuned.lightBoost;
  const std::vector<uint8_t> boosted = Filmed(boostOnly);
  EXPECT_GT(boosted[(10 * 96 + 30) * 4 + 0], card[(10 * 96 + 30) * 4 + 0]);
  ScreenFilmParams cool;
  cool.colorTemp = tuned.colorTemp;
  cool.tempStrength = tuned.tempStrength;
  const std::vector<uint8_t> cooled = Filmed(cool);
  // Row 10, column 60 is (161, 80, 53) on the card: red has room to fall and blue to rise without
  // hitting 0 or 255.
  const size_t grey = (10 * 96 + 60) * 4;
  EXPECT_LT(cooled[grey + 0], card[grey + 0]);
  EXPECT_GT(cooled[grey + 2], card[grey + 2]);
  // With every value at 0 (the untuned material) the frame is left exactly as it was.
  for (const char* name : kFilmFloats) fx->mainPass->SetFloat(name, 0);
  // The tint is a colour and so is not in the float list; it has to be cleared on its own before
  // Film() can count as inactive.
  fx->mainPass->SetColor("_FilmTint", {0, 0, 0, 0});
  EXPECT_FALSE(fx->Film().Active());
  EXPECT_EQ(Filmed(fx->Film()), card);
}

TEST_F(NewFilmPictureTest, TheGraphicsModeSwitchesTheDrawnFilmLook) {
  Boot(1);
  ScreenEffects* fx = Effects();
  ASSERT_NE(fx, nullptr);
  const eng::Image filmed = Frame("new");
  // Also proves that a capture arrived at all, since a missed one has width 0.
  ASSERT_EQ(filmed.width, 320);
  step(10);  // a few grain frames on
  const eng::Image filmedAgain = Frame("new");
  // The same scene with the film values taken off the material.
  std::vector<float> kept;
  // All values are read before the next loop clears them, and in list order, so the restore
  // further down can pair them by index.
  for (const char* name : kFilmFloats) kept.push_back(fx->mainPass->GetFloat(name));
  for (const char* name : kFilmFloats) fx->mainPass->SetFloat(name, 0);
  const eng::Image plain = Frame("new-plain");
  step(10);
  const eng::Image plainAgain = Frame("new-plain");
  // The scene's own movement without film is the baseline for the grain: if it were 0.4, the two
  // filmed frames would have to differ by more than 1.4.
  const double still = MeanDiff(plain, plainAgain);
  EXPECT_LT(still, 1.0) << "a still scene draws nearly the same frame";
  EXPECT_GT(MeanDiff(filmed, plain), 2.0) << "the film look is drawn";
  EXPECT_GT(MeanDiff(filmed, filmedAgain), still + 1.0) << "the grain moves";
  EXPECT_GT(MeanLuma(filmed), MeanLuma(plain)) << "the light boost and the haze lift the dark scene";
  for (size_t i = 0; i < kept.size(); ++i) fx->mainPass->SetFloat(kFilmFloats[i], kept[i]);

  // The settings window's ZQ button (the mode setter) puts the main pass back on its own shader: no film.
  ZQGraphicsModeConfig::SetMode(2);
  // At 60 steps a second this is about 1.2 s, enough for a once-a-second sync to notice the new
  // mode.
  step(70);
  EXPECT_EQ(fx->mainPass->shader()->name(), ScreenEffects::kMainShader);
  EXPECT_FALSE(fx->Film().Active()) << "the tuned values stay on the material, but only the New shader draws them";
  ZQGraphicsModeConfig::SetMode(1);
  step(70);
  EXPECT_TRUE(fx->Film().Active());
  // The old plain frame can still serve as reference, because the still scene was shown above to
  // change by less than 1.0.
  EXPECT_GT(MeanDiff(Frame("new-back"), plain), 2.0);
}

}  // namespace
