#pragma once
// A second, simpler LAN advertisement on its own UDP port: a hosting device
// answers queries and broadcasts a short advertisement, a device in the menu
// queries; only the last host heard is remembered, and it counts as current
// for 5 s. One of the runtime object's modules; main thread, non-blocking socket.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/UdpSocket.h"

class ZQLanCrossplayBridge : public eng::Component {
 public:
  static constexpr int BridgeDiscoveryPort = 7797;
  static constexpr const char* Prefix = "ZQLAN87";
  static constexpr float RecentHostSeconds = 5, AdvertiseInterval = 0.75f, QueryInterval = 1, RetryOpenSeconds = 2;

  struct Network {
    int port = BridgeDiscoveryPort;
    std::string bindAddress = "0.0.0.0";
    std::string broadcastAddress = "255.255.255.255";
    bool interfaceBroadcasts = true;  // every up, non-loopback interface's directed broadcast too
  };
  static Network& Net();
  static Network DefaultNetwork();

  // The last host heard, shared by every bridge of the process.
  static std::string LastHostAddress;
  static int32_t LastHostPort;
  static std::string LastRoomName;
  static float LastSeenRealtime;

  static bool HasRecentHost();
  static bool TryGetRecentHost(std::string& address, int& port);
  static void ForceRefresh();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static std::string BuildAdvertisement();
  static std::string BuildQuery();
  void HandleDatagram(const std::string& text, const eng::NetEndpoint& from);
  // The broadcast targets of one broadcast, each address once.
  static std::vector<eng::NetEndpoint> BroadcastTargets();
  bool HasSocket() const { return socket_.IsOpen(); }

 private:
  static void Forget();
  bool OpenSocket(float now);
  void CloseSocket() { socket_.Close(); }
  void Receive();
  void Broadcast(const std::string& datagram);
  static bool HostingRunningSession();

  eng::UdpSocket socket_;
  float nextAdvertise_ = 0, nextQuery_ = 0;
};
