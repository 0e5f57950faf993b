// Imported pictures and audio, the effect presets and the viewport's input.
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "animator/ZQAnimatorMedia.h"
#include "animator/ZQAnimatorParticleLibrary.h"
#include "animator/ZQAnimatorViewportInput.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/io/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Feeds ZQAnimatorMedia with pictures and sounds that the fixture writes into the test's data
// folder, so imports run through real files and real decoding. Each test gets a fresh component on
// its own game object, and an imported picture lands on either its background or its front sprite
// object. Audio loading is a routine that answers through one of two callbacks, so that test has
// to step the engine before it looks at a result. The particle presets and a viewport without a
// controller are checked last.
class AnimatorMediaTest : public test::EngineTest {
 protected:
  ZQAnimatorMedia* media = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    media = eng::GameObject::Create("ZQ Animator Mode")->AddComponent<ZQAnimatorMedia>();
  }
  std::string Picture(const std::string& name, int w, int h, bool jpeg) {
    eng::Image img;
    img.width = w;
    img.height = h;
    // All four channels, alpha too, are 200: the picture is flat, as the tests look only at size
    // and at whether it decodes.
    img.rgba.assign(size_t(w) * h * 4, 200);
    const auto path = (dataDir() / name).string();
    EXPECT_TRUE(jpeg ? img.WriteJpeg(path, 85) : img.WritePng(path));
    return path;
  }
  std::string Wav(const std::string& name, int frames) {
    const auto path = (dataDir() / name).string();
    std::ofstream f(path, std::ios::binary);
    // Numbers go out in the host's byte order, which fits the WAV layout only on a little-endian
    // machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The size after RIFF is the 36 header bytes that follow it plus two bytes per sample. The
    // format is uncompressed mono with 16-bit samples at 22050 a second, hence 22050 * 2 = 44100
    // bytes a second.
    u32(36 + frames * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(frames * 2);
    // A sawtooth that peaks at 49 * 400 = 19600, inside the range of a signed 16-bit sample. The
    // stream closes on return, so the caller finds the file complete.
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 50) * 400));
    return path;
  }
};

TEST_F(AnimatorMediaTest, PicturesOfBothFormatsAreShownAtTheirSpan) {
  std::string error;
  ASSERT_TRUE(media->ImportImage(Picture("wide.png", 1920, 1080, false), true, error)) << error;
  eng::SpriteRenderer* bg = media->background.get();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->gameObject()->name(), "Animator Background Image");
  EXPECT_EQ(bg->sortingOrder, -300);
  EXPECT_FLOAT_EQ(bg->transform().position().z, 10);
  // At 100 pixels to a unit the picture is 19.2 units wide and is scaled to 18, a factor of
  // 0.9375. The front picture below is 200 pixels or 2 units high, and its factor of 2 makes it 4
  // units high.
  EXPECT_FLOAT_EQ(bg->transform().localScale().x, 18 / 19.2f);
  ASSERT_TRUE(media->ImportImage(Picture("tall.jpg", 50, 200, true), false, error)) << error;
  eng::SpriteRenderer* front = media->imageObject.get();
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->sortingOrder, 20);
  EXPECT_FLOAT_EQ(front->transform().localScale().y, 2);
  ASSERT_NE(front->sprite, nullptr);
  // A second background replaces the first on the same object; the front picture stays.
  ASSERT_TRUE(media->ImportImage(Picture("small.jpg", 90, 40, true), true, error)) << error;
  EXPECT_EQ(media->background.get(), bg);
  EXPECT_FLOAT_EQ(bg->transform().localScale().x, 18 / 0.9f);
  EXPECT_FLOAT_EQ(front->transform().localScale().y, 2);
}

TEST_F(AnimatorMediaTest, FilesThatAreNotPicturesAreRefusedAndChangeNothing) {
  std::string error;
  const auto text = (dataDir() / "notes.png").string();
  // The name ends in .png, so the refusal has to come from the content. The temporary stream
  // closes at the end of the statement, before the import reads the file.
  std::ofstream(text) << "not a picture at all";
  EXPECT_FALSE(media->ImportImage(text, false, error));
  EXPECT_EQ(error, "Could not decode image");
  // A PNG signature over garbage.
  const auto fake = (dataDir() / "fake.png").string();
  std::ofstream(fake, std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(64, '\x7f');
  EXPECT_FALSE(media->ImportImage(fake, true, error));
  EXPECT_EQ(error, "Could not decode image");
  EXPECT_FALSE(media->ImportImage((dataDir() / "gone.jpg").string(), false, error));
  EXPECT_NE(error.find("gone.jpg"), std::string::npos);
  EXPECT_FALSE(media->imageObject);
  EXPECT_FALSE(media->background);
}

TEST_F(AnimatorMediaTest, AudioIsLoadedAndPreviewedOnce) {
  std::shared_ptr<eng::AudioClip> got;
  std::string failed;
  // The callbacks write to locals by reference, so the routine has to finish, here within three
  // steps, before the test returns.
  media->StartRoutine(media->LoadAudio(Wav("beep.wav", 22050), [&](auto c) { got = c; },
                                       [&](const std::string& m) { failed = m; }));
  step(3);
  ASSERT_NE(got, nullptr) << failed;
  EXPECT_NEAR(got->length(), 1, 0.01f);
  media->Preview(got);
  EXPECT_TRUE(media->preview->isPlaying());
  EXPECT_FALSE(media->preview->loop);
  media->StopPreview();
  EXPECT_FALSE(media->preview->isPlaying());
  // Cleared so that the first clip cannot pass for a result of the second load.
  got = nullptr;
  media->StartRoutine(media->LoadAudio((dataDir() / "missing.ogg").string(), [&](auto c) { got = c; },
                                       [&](const std::string& m) { failed = m; }));
  step(3);
  EXPECT_EQ(got, nullptr);
  EXPECT_NE(failed.find("missing.ogg"), std::string::npos);
}

TEST_F(AnimatorMediaTest, EffectPresetsDifferInColourAndSettings) {
  ASSERT_EQ(ZQAnimatorParticleLibrary::Presets().size(), 10u);
  const struct {
    const char* name;
    eng::Color colour;
    float size, speed;
  } cases[] = {
      {"Sparks", {1, 0.75f, 0.2f, 1}, 0.12f, 1.2f}, {"Smoke", {0.45f, 0.45f, 0.48f, 0.7f}, 0.3f, 1.2f},
      {"Rain", {0.65f, 0.8f, 1, 1}, 0.12f, 4},      {"Snow", {1, 1, 1, 1}, 0.12f, 0.35f},
      {"smoke", {1, 0.75f, 0.2f, 1}, 0.12f, 1.2f},  {"", {1, 0.75f, 0.2f, 1}, 0.12f, 1.2f},
  };
  for (const auto& c : cases) {
    // Names match by exact case: "smoke" and the empty name get the same values as Sparks, yet the
    // object still carries the name that was asked for.
    eng::GameObject* go = ZQAnimatorParticleLibrary::Spawn(c.name, {1, 2, 0});
    EXPECT_EQ(go->name(), std::string("Animator FX - ") + c.name);
    auto* ps = go->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->startColor.r, c.colour.r) << c.name;
    EXPECT_EQ(ps->startColor.a, c.colour.a) << c.name;
    EXPECT_FLOAT_EQ(ps->startSize.constant(), c.size) << c.name;
    EXPECT_FLOAT_EQ(ps->startSpeed.constant(), c.speed) << c.name;
    EXPECT_EQ(ps->maxParticles, 180);
    EXPECT_TRUE(ps->loop);
    EXPECT_TRUE(ps->isPlaying());
  }
  step(30);
  EXPECT_GT(eng::GameObject::Find("Animator FX - Smoke")->GetComponent<eng::ParticleSystem>()->particleCount(), 0);
  // A viewport that no controller has taken yet ignores drags and the wheel.
  auto* vp = eng::GameObject::Create("Viewport")->AddComponent<ZQAnimatorViewportInput>();
  eng::ui::PointerEventData e;
  e.delta = {50, 20};
  e.scrollDelta = {0, 3};
  // These two calls only have to return; nothing of the viewport is read afterwards.
  vp->OnDrag(e);
  vp->OnScroll(e);
}

}  // namespace
