#pragma once
// The direct device link's transport: the seven operations the link module
// relies on (whole frames as Base64 text, in sending order). On the phone a
// platform plugin provides them; here `ZQLoopbackDirectLink` carries them
// between two games on this machine over loopback UDP.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/UdpSocket.h"

class ZQDirectLinkPlugin {
 public:
  virtual ~ZQDirectLinkPlugin() = default;
  virtual bool Initialize() = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsConnected() = 0;
  virtual std::string TransportName() = 0;
  // The next received frame, oldest first; empty when nothing is waiting.
  virtual std::string PollBase64() = 0;
  virtual bool SendBase64(const std::string& frame) = 0;
};

// Loopback UDP between two fixed ports. Each datagram carries a sequence
// number so a frame that arrives after a later one is dropped (frames stay in
// order); only datagrams from the configured peer port are taken. The link is
// up while the peer was heard within the last 1.5 s; each side sends a
// keep-alive every 0.25 s from its per-frame link check.
class ZQLoopbackDirectLink : public ZQDirectLinkPlugin {
 public:
  static constexpr const char* SettingVariable = "VESSRIN_DIRECT_LINK";  // "LOCALPORT:PEERPORT"
  static constexpr float KeepAliveSeconds = 0.25f;
  static constexpr float PeerSilenceSeconds = 1.5f;
  static constexpr size_t MaxDatagram = 60000;

  ZQLoopbackDirectLink(uint16_t localPort, uint16_t peerPort) : localPort_(localPort), peerPort_(peerPort) {}
  // From the setting; none when it is unset or malformed (the link then stays idle).
  static std::unique_ptr<ZQDirectLinkPlugin> FromSettings();

  bool Initialize() override;
  void Start() override { started_ = true; }
  void Stop() override;
  bool IsConnected() override;
  std::string TransportName() override { return "loopback"; }
  std::string PollBase64() override;
  bool SendBase64(const std::string& frame) override;

  uint16_t LocalPort() const { return socket_.IsOpen() ? socket_.LocalEndpoint().port : 0; }
  void SetPeerPort(uint16_t port) { peerPort_ = port; }
  // Stops answering and sending (a pulled cable, for tests and for `Stop`).
  void SetSilenced(bool v) { silenced_ = v; }

 private:
  void Receive();
  bool SendDatagram(char kind, const std::string& payload);
  eng::UdpSocket socket_;
  uint16_t localPort_, peerPort_;
  bool started_ = false, silenced_ = false;
  uint32_t sendSeq_ = 0, lastSeq_ = 0;
  bool haveSeq_ = false;
  double lastHeard_ = -1e9, nextKeepAlive_ = 0;
  std::vector<std::string> inbox_;
  size_t inboxHead_ = 0;
};
