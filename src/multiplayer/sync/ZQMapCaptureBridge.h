#pragma once
// The dedicated server can ask a client for pictures of the game world: one
// picture ("MAPCAP") or a running cast of a few pictures a second that follows
// the players ("MAPCAST"). The gameplay camera renders into an off-screen
// target, the picture is encoded as JPEG and uploaded in Base64 chunks over the
// extension channel ("MAPIMG_BEGIN", "MAPIMG_CHUNK", "MAPIMG_END").
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderTexture.h"

namespace eng { class Camera; }

class ZQMapCaptureBridge : public eng::Component {
 public:
  static ZQMapCaptureBridge* instance;
  static constexpr const char* ObjectName = "ZQMapCaptureBridge";
  static constexpr size_t NetworkRawChunkBytes = 1800;

  eng::RenderTexturePtr renderTexture;
  int bufferWidth = 0, bufferHeight = 0;
  bool castRunning = false;
  eng::RoutineHandle castRoutine{};
  std::string castId;
  int castWidth = 0, castHeight = 0, castFps = 0, castQuality = 0, castSequence = 0;
  bool castFramingReady = false;
  eng::Vector2 castCenter{};
  float castOrthoSize = 0, lastCastSampleTime = 0;

  static bool HandleServerPayload(const std::string& payload);
  static ZQMapCaptureBridge* Ensure();
  static void ResetSession();
  static void RegisterWithRouters();
  static bool ValidId(const std::string& id);
  // The upload messages of one picture.
  static std::vector<std::string> UploadMessages(const std::string& kind, const std::string& id, int sequence,
                                                 const std::vector<uint8_t>& jpeg);
  static eng::Camera* FindGameplayCamera();

  void StartSingleCapture(const std::string& id, int width, int height, int quality);
  void StartCast(const std::string& id, int width, int height, int fps, int quality);
  void StopCast(const std::string& requestedId);
  void ReleaseBuffers();
  // A picture of the camera (empty when none could be made).
  std::vector<uint8_t> RenderPicture(eng::Camera* cam, int width, int height, int quality, bool framing);

  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Routine Single(std::string id, int width, int height, int quality);
  eng::Routine Cast();
  eng::Routine Upload(std::string kind, std::string id, int sequence, std::vector<uint8_t> jpeg, bool* done);
  void ApplyFraming(eng::Camera& cam, float aspect);
};
