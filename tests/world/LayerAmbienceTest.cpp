// Every layer's arrival starts that layer's cave ambience loop, and it reaches the mix;
// layer 9 arrives with its song and layer 10 with the ascent's stems.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "run/MusicManager.h"
#include "world/GameSceneFixture.h"

namespace {

class LayerAmbienceTest : public worldtest::GameSceneTest {
 protected:
  // The loudest unpaused voice of the clip, 0 when none sounds.
  static float VoiceGain(const std::string& clip) {
    float g = 0;
    for (const auto& v : eng::AudioSystem::current().voices())
      if (v.clip == clip && !v.paused) g = std::max(g, v.gain);
    return g;
  }
};

TEST_F(LayerAmbienceTest, EachLayerPlaysItsCaveDroneAfterArrival) {
  Boot();
  WorldGeneration& w = world();
  WorldGeneration::runSettings["layermodifierchance"] = 0.0f;  // no modifier changes what a layer plays
  ASSERT_EQ(w.amountOfLayers, 12);
  for (int layer = 0; layer < 12; ++layer) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    if (layer > 0) {
      w.biomeDepth = layer - 1;
      w.StartRoutine(w.RegenerateWorld(false));
      ASSERT_TRUE(WaitForLayer(layer));
    }
    step(120);  // the arrival is over and the music player has moved the ambience's volume
    ASSERT_NE(w.caveAudio, nullptr);
    const std::string clip = "cave" + std::to_string(layer);
    ASSERT_NE(w.caveAudio->clip, nullptr);
    EXPECT_EQ(w.caveAudio->clip->name(), clip);
    EXPECT_TRUE(w.caveAudio->isPlaying());
    EXPECT_TRUE(w.caveAudio->loop);
    EXPECT_GT(VoiceGain(clip), 0.01f) << "the drone is not in the mix";
    for (int other = 0; other < 12; ++other)
      if (other != layer) {
        EXPECT_EQ(VoiceGain("cave" + std::to_string(other)), 0) << "cave" << other << " still sounds";
      }
    ASSERT_NE(MusicManager::main, nullptr);
    if (layer == 9) {
      EXPECT_TRUE(MusicManager::main->source->isPlaying()) << "layer 9 arrives with its song";
    }
    if (layer == 10) {
      int stems = 0;
      for (const auto& v : eng::AudioSystem::current().voices())
        if (v.loop && v.clip.rfind("ascent", 0) == 0) ++stems;
      EXPECT_GE(stems, 1) << "the ascent's stems play";
    }
  }
}

}  // namespace
