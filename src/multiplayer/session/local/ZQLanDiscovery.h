#pragma once
// Finds the rooms hosted on the local network without typing an address:
// a host advertises its room by UDP broadcast, the menu scene probes and keeps
// the rooms heard in the last 4.5 s. One optional module on the runtime
// object; main thread only, on a non-blocking socket.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/UdpSocket.h"

struct ZQLanRoomInfo {
  std::string Address;  // dotted IPv4 of the advertisement's source
  int32_t Port = 0;     // the host's game port
  std::string RoomName, HostName, Platform, Version;
  int32_t Players = 0;
  float LastSeen = 0;   // unscaled seconds
  std::string Key() const { return Address + ":" + std::to_string(Port); }
};

class ZQLanDiscovery : public eng::Component {
 public:
  static constexpr int DiscoveryPort = 7791;
  static constexpr const char* Prefix = "ZQVD85";
  static constexpr float RoomTimeout = 4.5f;
  static constexpr float AdvertiseInterval = 0.85f, ProbeInterval = 1.15f, CleanupInterval = 1.0f;
  static constexpr int MaxDatagramsPerFrame = 32;
  static constexpr size_t MaxTextUnits = 40;

  // Where the module listens and broadcasts. Deployment defaults; tests
  // point every address at loopback and pick a free port.
  struct Network {
    int port = DiscoveryPort;
    std::string bindAddress = "0.0.0.0";
    std::string broadcastAddress = "255.255.255.255";
    bool subnetBroadcast = true;  // also the likely LAN address with its last octet 255
  };
  static Network& Net();
  static Network DefaultNetwork();

  static ZQLanDiscovery* Instance;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  std::vector<std::shared_ptr<ZQLanRoomInfo>> GetRoomsSnapshot();
  void RefreshNow();
  int RoomCount();
  void RequestJoinPunch(const std::string& hostAddress, int hostGamePort, int clientGamePort);

  // The datagrams (also read by tests).
  static std::string BuildAdvertisement();
  static std::string EncodeText(std::string_view text);
  static std::string DecodeText(std::string_view field, const std::string& fallback);
  void HandleDatagram(const std::string& text, const eng::NetEndpoint& from, float now);
  // The first private, non-loopback IPv4 address of the host-name resolution.
  static std::string LikelyLanAddress();

  bool SocketFailed() const { return socketFailed_; }
  bool HasSocket() const { return socket_.IsOpen(); }

 private:
  bool OpenSocket();
  void Broadcast(const std::string& datagram);
  void SendTo(const eng::NetEndpoint& to, const std::string& datagram);
  void DropExpired(float now);
  static bool HostingRunningSession();

  std::map<std::string, std::shared_ptr<ZQLanRoomInfo>> rooms_;  // keyed by the lower-case key
  std::vector<std::shared_ptr<ZQLanRoomInfo>> scratch_;
  eng::UdpSocket socket_;
  bool socketFailed_ = false;
  bool claimed_ = false;
  float nextAdvertise_ = 0, nextProbe_ = 0, nextCleanup_ = 0;
};
