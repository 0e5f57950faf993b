/*
 * Carries frames between two games as loopback UDP datagrams: a kind byte, a four-byte
 * little-endian sequence number, then the payload. Kind 'F' brings a frame, while 'K' only shows
 * that the peer is alive. Initialize must open the socket and Start must be called before anything
 * flows. No thread runs here: IsConnected sends keep-alives and drains the socket, and PollBase64
 * drains it again before handing out the oldest frame.
 */
#include "multiplayer/session/local/ZQDirectLinkPlugin.h"

#include <cstdlib>

#include "engine/core/Time.h"
#include "multiplayer/session/local/ZQLanText.h"

namespace {
constexpr const char* kLoopback = "127.0.0.1";
}

std::unique_ptr<ZQDirectLinkPlugin> ZQLoopbackDirectLink::FromSettings() {
  const char* v = std::getenv(SettingVariable);
  if (!v) return nullptr;
  std::string s = v;
  size_t colon = s.find(':');
  if (colon == std::string::npos) return nullptr;
  int32_t local = 0, peer = 0;
  // Local port 0 is accepted; binding to it lets the system pick a free port.
  if (!zqlan::ParseInt(s.substr(0, colon), local) || local < 0 || local > 65535) return nullptr;
  if (!zqlan::ParsePort(s.substr(colon + 1), peer)) return nullptr;
  return std::make_unique<ZQLoopbackDirectLink>(static_cast<uint16_t>(local), static_cast<uint16_t>(peer));
}

bool ZQLoopbackDirectLink::Initialize() {
  if (socket_.IsOpen()) return true;
  if (!socket_.Open() || !socket_.Bind(kLoopback, localPort_, false) || !socket_.SetNonBlocking(true)) {
    // Closing matters because the IsOpen test above would otherwise take a half-prepared socket as
    // ready on the next call.
    socket_.Close();
    return false;
  }
  return true;
}

void ZQLoopbackDirectLink::Stop() {
  started_ = false;
  socket_.Close();
}

bool ZQLoopbackDirectLink::SendDatagram(char kind, const std::string& payload) {
  if (!started_ || silenced_ || !socket_.IsOpen() || peerPort_ == 0) return false;
  std::vector<uint8_t> d;
  d.reserve(5 + payload.size());
  d.push_back(static_cast<uint8_t>(kind));
  // Only frames use up numbers, starting at 1; keep-alives carry 0.
  uint32_t seq = kind == 'F' ? ++sendSeq_ : 0;
  for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(seq >> (8 * i)));
  d.insert(d.end(), payload.begin(), payload.end());
  return socket_.SendTo(eng::NetEndpoint{kLoopback, peerPort_}, d);
}

void ZQLoopbackDirectLink::Receive() {
  if (!started_ || !socket_.IsOpen()) return;
  std::vector<uint8_t> d;
  eng::NetEndpoint from;
  // Bounded so a flood cannot hold the frame.
  for (int n = 0; n < 512 && socket_.ReceiveFrom(d, from); ++n) {
    if (silenced_ || from.address != kLoopback || from.port != peerPort_ || d.size() < 5) continue;
    // Set before the kind and order checks, so keep-alives and late frames also count as hearing
    // the peer.
    lastHeard_ = eng::Time::unscaledTime();
    if (d[0] != 'F') continue;
    uint32_t seq = 0;
    for (int i = 0; i < 4; ++i) seq |= static_cast<uint32_t>(d[1 + i]) << (8 * i);
    // The signed difference survives wraparound: after 0xFFFFFFFF, number 0 gives 1 and is taken.
    if (haveSeq_ && static_cast<int32_t>(seq - lastSeq_) <= 0) continue;  // late or repeated
    haveSeq_ = true;
    lastSeq_ = seq;
    // lastSeq_ has already advanced, so a frame dropped here is lost for good.
    if (inbox_.size() - inboxHead_ >= 1024) continue;  // the reader fell far behind
    inbox_.emplace_back(d.begin() + 5, d.end());
  }
}

bool ZQLoopbackDirectLink::IsConnected() {
  if (!started_ || !socket_.IsOpen()) return false;
  double now = eng::Time::unscaledTime();
  if (now >= nextKeepAlive_) {
    nextKeepAlive_ = now + KeepAliveSeconds;
    SendDatagram('K', {});
  }
  Receive();
  return !silenced_ && now - lastHeard_ <= PeerSilenceSeconds;
}

std::string ZQLoopbackDirectLink::PollBase64() {
  Receive();
  // Reading advances an index instead of erasing from the front; the vector is emptied once all
  // its frames are taken.
  if (inboxHead_ >= inbox_.size()) {
    inbox_.clear();
    inboxHead_ = 0;
    return {};
  }
  return std::move(inbox_[inboxHead_++]);
}

bool ZQLoopbackDirectLink::SendBase64(const std::string& frame) {
  // The limit covers the text alone; SendDatagram adds five header bytes.
  if (frame.size() > MaxDatagram) return false;
  return SendDatagram('F', frame);
}
