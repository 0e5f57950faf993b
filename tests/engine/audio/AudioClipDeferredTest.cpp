#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class AudioClipDeferredTest : public test::EngineTest {};

bool SameBytes(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The length a synthesized entry reports before its samples exist is the length they
// come out with, at the edges of each kind's folding, and the samples are the same bytes
// whichever thread makes them.
TEST_F(AudioClipDeferredTest, LengthKnownAheadAndSamplesAlike) {
  const char* entries[] = {
      R"({"synth": "tone", "seconds": 0.123457, "frequency": 300, "toFrequency": 900, "wave": "saw"})",
      R"({"synth": "noise", "seconds": 0.0004})",
      R"({"synth": "drone", "seconds": 1, "partials": [1, 2]})",  // too short to fold
      R"({"synth": "drone", "seconds": 2.5, "pulse": 60, "tremolo": 3, "noise": 0.3})",
      R"({"synth": "music", "seconds": 4, "parts": ["pad", "bells", "wind"]})",
      R"({"synth": "music", "seconds": 4.5, "loop": true, "parts": ["bass", "arp", "pulse"]})",
  };
  for (const char* text : entries) {
    SCOPED_TRACE(text);
    const json e = ParseJson(text);
    auto made = SynthesizeClip("probe", e);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(SynthesizedFrames(e), made->samples());
    auto deferred = AudioClip::Deferred("probe", kSynthRate, 1, SynthesizedFrames(e),
                                        [e] { return SynthesizeSamples("probe", e); });
    EXPECT_EQ(deferred->samples(), made->samples());
    EXPECT_TRUE(SameBytes(deferred->data(), made->data()));
  }
  EXPECT_EQ(SynthesizedFrames(ParseJson(R"({"synth": "chime"})")), -1);
}

// A clip of the sound table played in the frame it is loaded sounds from its first
// sample: the mix waits for (or makes) the samples rather than playing silence.
TEST_F(AudioClipDeferredTest, FirstPlayInTheLoadingFrameIsHeard) {
  AudioSystem& audio = AudioSystem::current();
  audio.StartCapture();
  auto* src = GameObject::Create("loop")->AddComponent<AudioSource>();
  src->clip = AudioClip::Load("Sounds/warningLoop");
  ASSERT_NE(src->clip, nullptr);
  EXPECT_NEAR(src->clip->length(), 4.0f, 1e-3);
  src->spatialBlend = 0;
  src->Play();
  step(1, 1.0f / 60);
  step(1, 1.0f / 60);
  const std::vector<float>& cap = audio.captured();
  ASSERT_GE(cap.size(), 2u * 1400);
  const std::vector<float>& want = src->clip->data();
  float peak = 0;
  for (size_t i = 0; i < 1400; ++i) {
    ASSERT_EQ(cap[2 * i], want[i]) << "frame " << i;
    peak = std::max(peak, std::fabs(cap[2 * i]));
  }
  EXPECT_GT(peak, 0.01f);
}

// Clips dropped before the worker reaches them, and many at once, leave nothing broken:
// each clip still has its samples when asked.
TEST_F(AudioClipDeferredTest, ManyAtOnceAndDroppedOnesAreSafe) {
  const json e = ParseJson(R"({"synth": "noise", "seconds": 0.05})");
  std::vector<std::shared_ptr<AudioClip>> kept;
  for (int i = 0; i < 64; ++i) {
    auto c = AudioClip::Deferred("n" + std::to_string(i), kSynthRate, 1, SynthesizedFrames(e),
                                 [e, i] { return SynthesizeSamples("n" + std::to_string(i), e); });
    if (i % 2) kept.push_back(std::move(c));
  }
  for (auto& c : kept) {
    ASSERT_EQ(c->data().size(), static_cast<size_t>(c->samples()));
    EXPECT_TRUE(c->ready());
    EXPECT_TRUE(SameBytes(c->data(), SynthesizeClip(c->name(), e)->data()));
  }
}

}  // namespace
