#include "animator/ZQAnimatorMedia.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/io/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"

void ZQAnimatorMedia::Awake() {
  eng::ClaimSingleton(Instance, this, false);
  preview = gameObject()->AddComponent<eng::AudioSource>();
  preview->loop = false;
  preview->playOnAwake = false;
}

void ZQAnimatorMedia::OnDestroy() { eng::ReleaseSingleton(Instance, this); }

eng::Routine ZQAnimatorMedia::LoadAudio(std::string path, std::function<void(std::shared_ptr<eng::AudioClip>)> done,
                                        std::function<void(const std::string&)> fail) {
  // The decoder tells WAV, Ogg Vorbis and MP3 apart by their content, so the
  // extension decides nothing; the load finishes on the next frame.
  co_await eng::NextFrame();
  std::shared_ptr<eng::AudioClip> clip;
  std::string error;
  try {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      error = "Cannot find the audio file: " + path;
    } else {
      clip = eng::AudioClip::DecodeFile(path, std::filesystem::path(path).filename().string());
      if (!clip) error = "Cannot decode the audio file: " + path;
    }
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Animator] audio import: ") + e.what());
    co_return;
  }
  if (clip) {
    if (done) done(clip);
  } else if (fail) {
    fail(error);
  }
}

void ZQAnimatorMedia::Preview(std::shared_ptr<eng::AudioClip> clip) {
  if (!clip || !preview) return;
  preview->Stop();
  preview->clip = std::move(clip);
  preview->loop = false;
  preview->Play();
}

void ZQAnimatorMedia::StopPreview() {
  if (preview) preview->Stop();
}

bool ZQAnimatorMedia::ImportImage(const std::string& path, bool asBackground, std::string& error) {
  error.clear();
  try {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      error = "Could not find file \"" + path + "\"";
      return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxImageBytes) {
      error = ec ? "Could not read file \"" + path + "\"" : "The image file is too large";
      return false;
    }
    auto bytes = eng::Files::ReadText(path, kMaxImageBytes);
    if (!bytes) {
      error = "Could not read file \"" + path + "\"";
      return false;
    }
    std::string why;
    auto img = eng::Image::Decode(bytes->data(), bytes->size(), &why);
    if (!img || !img->valid()) {
      error = kDecodeError;
      return false;
    }
    auto tex = eng::Texture::Create(img->width, img->height);
    tex->mutablePixels() = std::move(img->rgba);
    auto sprite = eng::Sprite::FromTexture(tex, 100);
    eng::Handle<eng::SpriteRenderer>& slot = asBackground ? background : imageObject;
    eng::SpriteRenderer* r = slot.get();
    if (!r) {
      auto* go = eng::GameObject::Create(asBackground ? "Animator Background Image" : "Animator Image Object");
      r = go->AddComponent<eng::SpriteRenderer>();
      slot = r;
    }
    r->sortingOrder = asBackground ? -300 : 20;
    r->transform().SetPosition({0, 0, asBackground ? 10.0f : 0.0f});
    r->sprite = sprite;
    const float span = std::max(img->width, img->height) / 100.0f;
    const float k = (asBackground ? kBackgroundSpan : kPictureSpan) / std::max(span, 0.01f);
    r->transform().SetLocalScale({k, k, k});
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}
