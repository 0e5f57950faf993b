#pragma once
// What the user brings into the studio: an audio file played once as a
// preview, and a picture shown in the scene as a large background behind
// everything or as a smaller picture in front. Pictures are decoded by the
// engine's checked PNG/JPEG decoders.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class AudioClip;
class AudioSource;
class SpriteRenderer;
}

class ZQAnimatorMedia : public eng::Component {
 public:
  static inline ZQAnimatorMedia* Instance = nullptr;
  static constexpr float kBackgroundSpan = 18, kPictureSpan = 4;
  static constexpr const char* kDecodeError = "Could not decode image";
  static constexpr uint64_t kMaxImageBytes = 64u << 20;

  eng::AudioSource* preview = nullptr;
  eng::Handle<eng::SpriteRenderer> imageObject;
  eng::Handle<eng::SpriteRenderer> background;

  void Awake() override;
  void OnDestroy() override;

  eng::Routine LoadAudio(std::string path, std::function<void(std::shared_ptr<eng::AudioClip>)> done,
                         std::function<void(const std::string&)> fail);
  void Preview(std::shared_ptr<eng::AudioClip> clip);
  void StopPreview();
  bool ImportImage(const std::string& path, bool asBackground, std::string& error);
};
