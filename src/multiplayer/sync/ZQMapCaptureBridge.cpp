/*
 * Answers picture requests from the server with JPEG uploads. HandleServerPayload checks and
 * limits the request, then starts either one Single routine or the Cast loop; both take a picture
 * through RenderPicture and hand it to Upload, then wait until it has finished. The gameplay
 * camera is only borrowed for a render and gets its own state back. One render target is shared by
 * all pictures, and at most one cast runs at a time, described by the cast fields of the instance.
 */
#include "multiplayer/sync/ZQMapCaptureBridge.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <memory>

#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQRemotePlayerVisual.h"

using X = ZQMultiplayerExtensions;
using M = ZQMapCaptureBridge;

ZQMapCaptureBridge* ZQMapCaptureBridge::instance = nullptr;

namespace {

ZQMultiplayerRuntime* RunningRuntime() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->IsRunning() ? rt : nullptr;
}

bool Int(const std::string& s, int& out) {
  int32_t v = 0;
  if (!X::TryInt(s, v)) return false;
  out = v;
  return true;
}

// Merged world bounds of the local body's and the puppets' drawings.
bool PlayerBounds(eng::Vector2& min, eng::Vector2& max) {
  // The first rectangle is taken whole, so the caller's initial min and max never widen the
  // result. When nothing is drawn they stay unset and the return value is false.
  bool any = false;
  auto take = [&](eng::Vector2 a, eng::Vector2 b) {
    if (!any) {
      min = a;
      max = b;
      any = true;
      return;
    }
    min = {std::min(min.x, a.x), std::min(min.y, a.y)};
    max = {std::max(max.x, b.x), std::max(max.y, b.y)};
  };
  if (Body* body = X::GetLocalBody())
    for (eng::Renderer* r : body->gameObject()->GetComponentsInChildren<eng::Renderer>(false))
      if (r->enabled()) {
        const eng::Rect b = r->worldBounds();
        take({b.x, b.y}, {b.x + b.width, b.y + b.height});
      }
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance)
    for (int32_t id : rt->GetConnectedPlayerIds())
      if (ZQRemotePlayerVisual* p = rt->RemotePlayer(id)) {
        eng::Vector3 a, b;
        if (p->TryGetRenderBounds(a, b)) take({a.x, a.y}, {b.x, b.y});
      }
  return any;
}

}  // namespace

void ZQMapCaptureBridge::Awake() {
  if (!eng::ClaimSingleton(instance, this)) return;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
}

void ZQMapCaptureBridge::OnDestroy() {
  if (instance != this) return;
  ReleaseBuffers();
  instance = nullptr;
}

// Returns the static pointer, not the new component, because Awake is what claims it.
ZQMapCaptureBridge* ZQMapCaptureBridge::Ensure() {
  if (instance) return instance;
  eng::GameObject::Create(ObjectName)->AddComponent<ZQMapCaptureBridge>();
  return instance;
}

void ZQMapCaptureBridge::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::MapCapture, [](const std::string& t) { return HandleServerPayload(t); });
  X::services().sessionResets.push_back([] { ResetSession(); });
}

void ZQMapCaptureBridge::ResetSession() {
  if (!instance) return;
  instance->StopCast("");
  instance->ReleaseBuffers();
}

void ZQMapCaptureBridge::ReleaseBuffers() {
  renderTexture.reset();
  bufferWidth = bufferHeight = 0;
}

// The UTF-8 check must come first, since the decoding below reads continuation bytes without
// testing the length. The limits of 8 and 64 count characters, not bytes. A '|' is refused, so an
// id cannot shift the fields of the upload messages.
bool ZQMapCaptureBridge::ValidId(const std::string& id) {
  if (!eng::IsValidUtf8(id)) return false;
  size_t count = 0;
  for (size_t i = 0; i < id.size(); ++count) {
    const unsigned char c = static_cast<unsigned char>(id[i]);
    if (c < 0x80) {
      if (!std::isalnum(c) && c != '_' && c != '-') return false;
      ++i;
      continue;
    }
    const int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // The mask keeps the payload bits of the lead byte. For the bytes C3 A9, n is 2, C3 & 1F gives
    // 3, and 3 * 64 + 0x29 makes 0xE9, which is accepted.
    char32_t cp = c & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(id[i + k]) & 0x3F);
    i += static_cast<size_t>(n);
    // Letters and digits of other scripts; the Latin-1 signs, general punctuation,
    // CJK symbols and full-width signs are not.
    if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7 || (cp >= 0x2000 && cp <= 0x2BFF) || (cp >= 0x3000 && cp <= 0x303F) ||
        (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF0F) || (cp >= 0xFF1A && cp <= 0xFF20))
      return false;
  }
  return count >= 8 && count <= 64;
}

// Returns true for both prefixes even when the fields are bad, so false only means that the
// message belongs to somebody else. Ensure runs after the checks, and a malformed request
// therefore creates no component.
bool ZQMapCaptureBridge::HandleServerPayload(const std::string& payload) {
  const bool cap = eng::StartsWith(payload, "MAPCAP|"), cast = eng::StartsWith(payload, "MAPCAST|");
  if (!cap && !cast) return false;
  std::vector<std::string> f = X::Split(payload);
  if (cap) {
    int w = 0, h = 0, q = 0;
    if (f.size() >= 5 && ValidId(f[1]) && Int(f[2], w) && Int(f[3], h) && Int(f[4], q))
      Ensure()->StartSingleCapture(f[1], std::clamp(w, 640, 1920), std::clamp(h, 360, 1080), std::clamp(q, 35, 85));
    return true;
  }
  if (f.size() < 3) return true;
  if (eng::EqualsIgnoreCase(f[1], "STOP")) {
    if (ValidId(f[2])) Ensure()->StopCast(f[2]);
  } else if (eng::EqualsIgnoreCase(f[1], "START")) {
    int w = 0, h = 0, fps = 0, q = 0;
    if (f.size() >= 7 && ValidId(f[2]) && Int(f[3], w) && Int(f[4], h) && Int(f[5], fps) && Int(f[6], q))
      Ensure()->StartCast(f[2], std::clamp(w, 640, 1280), std::clamp(h, 360, 720), std::clamp(fps, 2, 10),
                          std::clamp(q, 35, 80));
  }
  return true;
}

// The chunk count is rounded up: 4000 bytes give chunks of 1800, 1800 and 400, hence five messages
// with header and end. The header announces size and count before any data follows.
std::vector<std::string> ZQMapCaptureBridge::UploadMessages(const std::string& kind, const std::string& id,
                                                            int sequence, const std::vector<uint8_t>& jpeg) {
  const std::string head = kind + "|" + id + "|" + std::to_string(sequence);
  const size_t count = (jpeg.size() + NetworkRawChunkBytes - 1) / NetworkRawChunkBytes;
  std::vector<std::string> out;
  out.push_back("MAPIMG_BEGIN|" + head + "|jpg|" + std::to_string(jpeg.size()) + "|" + std::to_string(count));
  for (size_t i = 0; i < count; ++i) {
    const size_t at = i * NetworkRawChunkBytes, n = std::min(NetworkRawChunkBytes, jpeg.size() - at);
    out.push_back("MAPIMG_CHUNK|" + head + "|" + std::to_string(i) + "|" + eng::Base64Encode(jpeg.data() + at, n));
  }
  out.push_back("MAPIMG_END|" + head);
  return out;
}

// Without a usable main camera the active one with the greatest depth is taken, the first found on
// a tie. The result is null when no camera is active.
eng::Camera* ZQMapCaptureBridge::FindGameplayCamera() {
  eng::Camera* main = eng::Camera::main();
  if (main && main->enabled() && main->gameObject()->activeInHierarchy()) return main;
  eng::Camera* best = nullptr;
  for (eng::Camera* c : eng::Camera::allCameras())
    if (c->enabled() && c->gameObject()->activeInHierarchy() && (!best || c->depth > best->depth)) best = c;
  return best;
}

// With no player in sight the camera keeps the game's view, and the next framing jumps to its
// target instead of gliding there from an old position.
void ZQMapCaptureBridge::ApplyFraming(eng::Camera& cam, float aspect) {
  eng::Vector2 min, max;
  if (!PlayerBounds(min, max)) {
    castFramingReady = false;
    return;
  }
  const eng::Vector2 centre{(min.x + max.x) / 2, (min.y + max.y) / 2 + 0.15f};
  const float ex = (max.x - min.x) / 2, ey = (max.y - min.y) / 2;
  // The width is converted to a half height through the aspect, and the larger need wins. With ex
  // 10, ey 2 and an aspect of 1.6 that is max(4.2, 12.6 / 1.6) = 7.875; a lone small figure gets
  // the minimum of 5.5.
  const float half = std::clamp(std::max(ey + 2.2f, (ex + 2.6f) / std::max(aspect, 0.25f)), 5.5f, 120.0f);
  const float now = eng::Time::unscaledTime();
  const float dt = std::clamp(now - lastCastSampleTime, 0.01f, 0.5f);
  lastCastSampleTime = now;
  if (!castFramingReady) {
    castCenter = centre;
    castOrthoSize = half;
    castFramingReady = true;
  } else {
    // The exponential makes the glide depend on elapsed time, not on the picture rate. At 0.2
    // seconds between samples the centre covers about 67 percent of the remaining way and the size
    // about 55 percent.
    const float kc = std::clamp(1 - std::exp(-5.5f * dt), 0.0f, 1.0f), ks = std::clamp(1 - std::exp(-4 * dt), 0.0f, 1.0f);
    castCenter = castCenter + (centre - castCenter) * kc;
    castOrthoSize += (half - castOrthoSize) * ks;
  }
  const float z = cam.transform().position().z;
  cam.transform().SetPosition({castCenter.x, castCenter.y, z});
  cam.orthographicSize = castOrthoSize;
}

std::vector<uint8_t> ZQMapCaptureBridge::RenderPicture(eng::Camera* cam, int width, int height, int quality,
                                                       bool framing) {
  if (!cam) return {};
  // The target is kept between pictures and only rebuilt when the size changes, so a cast does not
  // allocate one per picture.
  if (!renderTexture || bufferWidth != width || bufferHeight != height) {
    ReleaseBuffers();
    renderTexture = eng::RenderTexture::Create(width, height);
    bufferWidth = width;
    bufferHeight = height;
  }
  eng::Transform& t = cam->transform();
  const eng::RenderTexturePtr target = cam->targetTexture;
  const eng::Vector3 pos = t.position();
  const float rot = t.rotation(), size = cam->orthographicSize;
  std::vector<uint8_t> jpeg;
  // An exception must not skip the lines after the block, or the game's camera would go on drawing
  // into the off-screen target. A failed picture is reported as empty data.
  try {
    cam->targetTexture = renderTexture;
    if (framing && cam->orthographic) ApplyFraming(*cam, static_cast<float>(width) / std::max(height, 1));
    cam->Render();
    if (std::optional<eng::Image> img = renderTexture->ReadBack(); img && img->valid()) jpeg = img->EncodeJpeg(quality);
  } catch (const std::exception&) {
    jpeg.clear();
  }
  cam->targetTexture = target;
  t.SetPosition(pos);
  t.SetRotation(rot);
  cam->orthographicSize = size;
  return jpeg;
}

void ZQMapCaptureBridge::StartSingleCapture(const std::string& id, int width, int height, int quality) {
  StartRoutine(Single(id, width, height, quality));
}

// The id is taken by value because the routine outlives the call that started it, and the caller's
// string may be gone after the first wait.
eng::Routine ZQMapCaptureBridge::Single(std::string id, int width, int height, int quality) {
  co_await eng::EndOfFrame();
  std::vector<uint8_t> jpeg = RenderPicture(FindGameplayCamera(), width, height, quality, false);
  if (jpeg.empty()) co_return;
  auto done = std::make_shared<bool>(false);
  StartRoutine(Upload("map", id, 0, std::move(jpeg), done.get()));
  co_await eng::WaitUntil([done] { return *done; });
}

// The flag is set even when the session has ended or the picture is empty, since the calling
// routine waits for it. The runtime is looked up again for each message because the session can
// end during a pause. For 20 chunks the pauses follow messages 8 and 16.
eng::Routine ZQMapCaptureBridge::Upload(std::string kind, std::string id, int sequence, std::vector<uint8_t> jpeg,
                                        bool* done) {
  ZQMultiplayerRuntime* rt = RunningRuntime();
  if (rt && !jpeg.empty()) {
    std::vector<std::string> messages = UploadMessages(kind, id, sequence, jpeg);
    for (size_t i = 0; i < messages.size(); ++i) {
      if (!(rt = RunningRuntime())) break;
      rt->SendExtensionToServer(messages[i]);
      // After every eighth chunk (messages[0] is the header) a frame passes.
      if (i >= 1 && i + 1 < messages.size() && (i - 1) % 8 == 7) co_await eng::NextFrame();
    }
  }
  *done = true;
}

// Repeating the running id only changes the settings, which Cast reads anew for each picture;
// numbering and framing carry on. Another id ends the old cast first.
void ZQMapCaptureBridge::StartCast(const std::string& id, int width, int height, int fps, int quality) {
  if (castRunning && castId == id) {
    castWidth = width;
    castHeight = height;
    castFps = fps;
    castQuality = quality;
    return;
  }
  StopCast("");
  castId = id;
  castWidth = width;
  castHeight = height;
  castFps = fps;
  castQuality = quality;
  castSequence = 0;
  castFramingReady = false;
  lastCastSampleTime = eng::Time::unscaledTime();
  castRunning = true;
  castRoutine = StartRoutine(Cast());
}

// An empty id stops whatever is running. Any other id must match, so a late stop for an earlier
// cast leaves the current one alone.
void ZQMapCaptureBridge::StopCast(const std::string& requestedId) {
  if (!requestedId.empty() && requestedId != castId) return;
  if (castRunning) StopRoutine(castRoutine);
  castRunning = false;
  castFramingReady = false;
  castId.clear();
}

eng::Routine ZQMapCaptureBridge::Cast() {
  while (!castId.empty()) {
    const float start = eng::Time::unscaledTime();
    co_await eng::EndOfFrame();
    if (!RunningRuntime()) {
      co_await eng::WaitRealSeconds(0.25f);
      continue;
    }
    std::vector<uint8_t> jpeg = RenderPicture(FindGameplayCamera(), castWidth, castHeight, castQuality, true);
    if (!jpeg.empty()) {
      // Counted only for a picture that was made, so failures leave no gap; the first one carries
      // number 1.
      ++castSequence;
      auto done = std::make_shared<bool>(false);
      StartRoutine(Upload("cast", castId, castSequence, std::move(jpeg), done.get()));
      co_await eng::WaitUntil([done] { return *done; });
    }
    // Rendering and upload count towards the interval. At 5 pictures a second, 0.13 seconds of
    // work leave a wait of 0.07; if the work takes longer than 0.2, the next round starts without
    // a wait.
    const float left = 1.0f / static_cast<float>(std::max(castFps, 1)) - (eng::Time::unscaledTime() - start);
    if (left > 0) co_await eng::WaitRealSeconds(left);
  }
}
