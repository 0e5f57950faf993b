#pragma once
// Once per launch, before the first scene is shown, the port's own short intro
// plays full screen: still frames at 15 a second (with the sound track when
// one ships), else the intro video. The game is frozen meanwhile (time scale
// 0, listener paused), the main menu draws nothing, and every way out ends in
// Finish, so the freeze never outlives the intro.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class AudioSource;
class AudioClip;
namespace ui {
class Canvas;
class Image;
}  // namespace ui
}  // namespace eng

class ZQPostSplashIntro : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Post Splash Intro";
  static constexpr const char* kFramesFolder = "ZQIntroFrames";
  static constexpr const char* kSoundTrack = "ZQIntro/intro.mp3";
  static constexpr const char* kSoundTrackWav = "ZQIntro/intro.wav";  // what tools/gen_intro.py writes
  static constexpr const char* kVideo = "ZQIntro/intro.mp4";
  static constexpr float kFramesPerSecond = 15;
  static constexpr int kSortingOrder = 32767;

  static bool IsPlaying;
  static bool playedThisLaunch;

  bool initialized = false;
  bool finished = false;
  float previousTimeScale = 1;
  bool previousAudioPause = false;
  eng::ui::Canvas* canvas = nullptr;
  eng::ui::Image* videoImage = nullptr;
  float aspect = 16.0f / 9.0f;  // the picture's proportions, fitted inside the screen
  eng::AudioSource* audioSource = nullptr;
  bool videoFinished = false, videoError = false;
  int shownFrame = -1;

  static void Install();
  // The streaming-assets folder (the shipped data folder's "StreamingAssets") joined
  // with the path, as a URL: unchanged when it has a scheme, else a file URI.
  static std::string StreamingUrl(const std::string& relative);
  void OnVideoFinished() { videoFinished = true; }
  void OnVideoError() {
    videoFinished = true;
    videoError = true;
  }

  void InitializeImmediately();
  void Finish();
  void HoldFreeze();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Routine Play();
  void BuildOverlay();
  void FitPicture();
  std::shared_ptr<eng::AudioClip> LoadSoundTrack() const;
};
