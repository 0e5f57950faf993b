#pragma once
// A two-player session between two devices joined by a direct link: the two
// decide who hosts from their hellos, set the session state as a start would,
// start a run together from the menu and feed each other's poses and scene
// changes into the session runtime. A host that is also in a network session
// reports its direct guest there (the gateway messages). Lives on its own
// persistent object.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "multiplayer/session/local/ZQDirectLinkPlugin.h"

class ZQDirectMultiplayerV107 : public eng::Component {
 public:
  static constexpr const char* ObjectName = "ZQ Direct Multiplayer v10.7";
  static constexpr const char* DeviceIdKey = "zq.direct.v107.device";
  static constexpr uint8_t MsgHello = 1, MsgPose = 2, MsgExtensionRequest = 3, MsgExtension = 4,
                           MsgTargetExtension = 5, MsgProxyClientMessage = 6, MsgScene = 7, MsgBye = 8;
  static constexpr int32_t Protocol = 10700;
  static constexpr int MaxPollsPerFrame = 128;
  static constexpr int32_t MaxPoseBytes = 1048576;
  static constexpr int32_t MaxProxyBytes = 8388608;

  static ZQDirectMultiplayerV107* instance;

  static bool SessionActive();
  static bool OverrideRuntimeIdentity();
  static bool IsDirectHost();
  static bool IsNegotiating();
  static int32_t LocalPlayerId();
  static std::string PhysicalTransport();

  static int32_t SyntheticPlayerId(const std::string& deviceId);
  static std::string ReadOrMakeDeviceId();
  // RFC 3986 unreserved characters kept, every other UTF-8 byte as %XX.
  static std::string PercentEncode(const std::string& text);
  static void EnsureCreated();
  static void RegisterInstallers();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Handles one received Base64 frame (what each poll gives).
  void HandleBase64Frame(const std::string& base64);
  void EndSession(bool sendBye);
  void OnSceneChanged(const std::string& scene);

  std::string deviceId, peerDeviceId, peerName = "Player";
  bool peerPlaying = false, peerOnline = false;
  int32_t peerSeed = 0, peerNetworkId = -1;
  bool lastPhysical = false;
  std::string transportName;
  bool sessionActive = false, directHost = false, overrideRuntimeIdentity = false;
  bool gatewayOnline = false, gatewayClient = false;
  int32_t localId = -1, remoteId = -1, directGuestId = -1;
  std::string directGuestToken;
  bool gatewayGuestRegistered = false;
  float nextHello = 0, nextPose = 0, nextGatewayJoin = 0;
  bool startRunPending = false;
  float startRunAt = 0;
  std::unique_ptr<ZQDirectLinkPlugin> plugin;

 private:
  void HandleFrame(std::span<const uint8_t> frame);
  void DecideSession();
  void BeginSession(bool host);
  // A guest has the host's non-zero seed as its session seed.
  bool HasHostSeed() const;
  void SendHello();
  void SendPose();
  void SendGatewayJoin();
  bool SendFrame(const std::vector<uint8_t>& frame);
  void Inject(const std::string& text);
  void InjectFromPeer(const std::string& text);
  void StopPlugin();
  bool claimed_ = false, quitSeen_ = false;
  int sceneListener_ = -1;
};
