/*
 * Plays the launch intro over a black full-screen canvas and holds the game still until it ends.
 * Install creates one persistent object and initializes it on the spot, which records the time
 * scale and listener pause before changing them. Play then runs as a routine and picks each
 * picture from the real-time clock, while Update renews the freeze and refits the picture. Finish
 * puts the recorded values back and destroys the object; OnDestroy does the same restoring when
 * the object goes away before Finish ran.
 */
#include "port/frontend/ZQPostSplashIntro.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/sprite/SpriteLibrary.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"

bool ZQPostSplashIntro::IsPlaying = false;
bool ZQPostSplashIntro::playedThisLaunch = false;

namespace {
// Puts both static flags back to false on a statics reset, so that a later Install plays the intro
// again.
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQPostSplashIntro", [] {
    ZQPostSplashIntro::IsPlaying = false;
    ZQPostSplashIntro::playedThisLaunch = false;
  });
  return true;
}();

// Real time, because scaled time stands still while the intro holds the time scale at 0.
float Now() { return eng::Time::realtimeSinceStartup(); }

std::string LocalPath(const std::string& url) {
  constexpr const char* kFile = "file://";
  return url.rfind(kFile, 0) == 0 ? url.substr(std::char_traits<char>::length(kFile)) : url;
}
}  // namespace

void ZQPostSplashIntro::Install() {
  (void)kReset;
  if (playedThisLaunch) return;
  // Set before the object exists, so a second call in the same launch returns above whatever state
  // the intro is in.
  playedThisLaunch = true;
  eng::GameObject* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  // Initialized here and not in Start, so the game is already frozen and IsPlaying is true when
  // Install returns.
  go->AddComponent<ZQPostSplashIntro>()->InitializeImmediately();
}

std::string ZQPostSplashIntro::StreamingUrl(const std::string& relative) {
  std::string joined = (eng::Files::AssetsDir() / "StreamingAssets" / relative).generic_string();
  std::replace(joined.begin(), joined.end(), '\\', '/');
  if (joined.find("://") != std::string::npos) return joined;
  // With the error code, absolute reports failure without throwing; the joined path is then used
  // as it is.
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(joined, ec);
  return "file://" + (ec ? joined : abs.generic_string());
}

void ZQPostSplashIntro::InitializeImmediately() {
  if (initialized) return;
  initialized = true;
  IsPlaying = true;
  // Both values must be read before the freeze below, or Finish would restore a scale of 0 and a
  // paused listener.
  previousTimeScale = eng::Time::timeScale();
  previousAudioPause = eng::AudioListener::pause();
  BuildOverlay();
  eng::Time::SetTimeScale(0);
  eng::AudioListener::SetPause(true);
}

void ZQPostSplashIntro::BuildOverlay() {
  auto* go = eng::GameObject::Create("ZQ Intro Canvas", gameObject());
  go->AddComponent<eng::ui::RectTransform>();
  canvas = go->AddComponent<eng::ui::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  go->AddComponent<eng::ui::CanvasScaler>();
  go->AddComponent<eng::ui::GraphicRaycaster>();
  // Makes a black child that fills the canvas. "Black" is created before "Video", so the picture
  // is drawn over it and the bars around a fitted picture stay black.
  auto stretched = [&](const char* name) {
    auto* g = eng::GameObject::Create(name, go);
    g->AddComponent<eng::ui::RectTransform>()->Stretch();
    auto* img = g->AddComponent<eng::ui::Image>();
    img->color = eng::Color(0, 0, 0, 1);
    img->raycastTarget = true;  // catches every pointer
    return img;
  };
  stretched("Black");
  videoImage = stretched("Video");
  FitPicture();
  audioSource = gameObject()->AddComponent<eng::AudioSource>();
  audioSource->playOnAwake = false;
  audioSource->loop = false;
  // The listener is paused for the whole intro; without this the sound track would be silent too.
  audioSource->ignoreListenerPause = true;
  audioSource->volume = 1;
}

// The picture keeps its proportions inside the screen.
void ZQPostSplashIntro::FitPicture() {
  if (!videoImage) return;
  const float w = static_cast<float>(std::max(1, eng::Screen::width()));
  const float h = static_cast<float>(std::max(1, eng::Screen::height()));
  // A missing or negative proportion falls back to 16:9. The width is the smaller of the screen's
  // width and what its height allows: on 1000 x 1000 at 16:9 that is min(1000, 1777.8) = 1000,
  // with a height of 562.5.
  const float a = aspect > 0 ? aspect : 16.0f / 9.0f;
  const float fw = std::min(w, h * a), fh = fw / a;
  auto* rt = videoImage->rectTransform();
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({fw, fh});
}

// Returns null when neither file is there; Play then leaves the source without a clip and shows
// the frames in silence.
std::shared_ptr<eng::AudioClip> ZQPostSplashIntro::LoadSoundTrack() const {
  // The shipped track is a WAV (our tools write no MP3); an MP3 put in its place is taken first.
  for (const char* name : {kSoundTrack, kSoundTrackWav}) {
    const std::string path = LocalPath(StreamingUrl(name));
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return eng::AudioClip::DecodeFile(path, "intro");
  }
  return nullptr;
}

void ZQPostSplashIntro::Start() { StartRoutine(Play()); }

void ZQPostSplashIntro::Update() {
  HoldFreeze();
  FitPicture();
}

// Runs from each Update. If the intro began at scale 0.5 and other code then sets 1, the 1 is
// recorded and 0 is set again, so Finish restores 1. After Finish the early return keeps it from
// freezing the game anew.
void ZQPostSplashIntro::HoldFreeze() {
  // The menu's start-up sets the time scale back to 1 under the intro: keep the game frozen and
  // give the menu the scale it asked for when the intro ends.
  if (finished || !IsPlaying || eng::Time::timeScale() == 0) return;
  previousTimeScale = eng::Time::timeScale();
  eng::Time::SetTimeScale(0);
}

eng::Routine ZQPostSplashIntro::Play() {
  std::vector<eng::SpritePtr> frames = eng::SpriteLibrary::LoadAll(kFramesFolder);
  frames.erase(std::remove(frames.begin(), frames.end(), nullptr), frames.end());
  // Names are compared as plain text, so numbers in them need leading zeros: "f10" sorts before
  // "f2", but "f02" before "f10".
  std::stable_sort(frames.begin(), frames.end(),
                   [](const eng::SpritePtr& a, const eng::SpritePtr& b) { return a->name < b->name; });
  if (!frames.empty()) {
    if (auto clip = LoadSoundTrack()) audioSource->clip = clip;
    videoImage->sprite = frames[0];
    videoImage->color = eng::Color::white();
    // The first frame decides the proportions for the whole sequence; a zero height keeps the
    // default and avoids a division by zero.
    if (frames[0]->rect.height > 0) aspect = frames[0]->rect.width / frames[0]->rect.height;
    FitPicture();
    if (audioSource->clip) audioSource->Play();
    const float start = Now();
    const float duration = static_cast<float>(frames.size()) / kFramesPerSecond;
    const int last = static_cast<int>(frames.size()) - 1;
    while (Now() - start < duration) {
      // The index follows the clock and not a count of drawn frames, so a slow machine skips
      // pictures and the intro keeps its length. With 45 frames the duration is 3 s, and at 1.5 s
      // floor(22.5) shows frame 22. The clamp keeps the index inside the list if the clock moves
      // on past the loop's test.
      const int i = std::clamp(static_cast<int>(std::floor((Now() - start) * kFramesPerSecond)), 0, last);
      shownFrame = i;
      videoImage->sprite = frames[static_cast<size_t>(i)];
      co_await eng::NextFrame();
    }
    Finish();
    co_return;
  }
  // No frames: the video. A packaged (jar:) file would first be copied out of the
  // package, but this build decodes no video format: a video that is there is
  // reported as an error like a missing one, and the intro ends without a picture.
  const std::string url = StreamingUrl(kVideo);
  std::error_code ec;
  const bool packaged = url.size() >= 4 && eng::EqualsIgnoreCase(std::string_view(url).substr(0, 4), "jar:");
  if (!packaged && std::filesystem::is_regular_file(LocalPath(url), ec))
    eng::Log::Warning("The intro video " + url + " cannot be played by this build");
  OnVideoError();
  Finish();
}

// Safe to call twice. The flag is set before Destroy, so OnDestroy finds it true and does not
// restore the scale and the pause a second time.
void ZQPostSplashIntro::Finish() {
  if (finished) return;
  finished = true;
  IsPlaying = false;
  eng::AudioListener::SetPause(previousAudioPause);
  eng::Time::SetTimeScale(previousTimeScale);
  eng::Engine::Destroy(gameObject());
}

void ZQPostSplashIntro::OnDestroy() {
  if (audioSource) audioSource->Stop();
  if (!finished) {
    // Destroyed from outside: the freeze still ends here.
    finished = true;
    IsPlaying = false;
    eng::AudioListener::SetPause(previousAudioPause);
    eng::Time::SetTimeScale(previousTimeScale);
  }
}
