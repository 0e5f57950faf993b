// Unconnected marker datagrams that open NAT and firewall mappings on the way
// to the other side, the probe burst before a direct Internet join, and the
// two functions that turn a typed endpoint into an address and a port.
#include <algorithm>
#include <charconv>

#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/net/UdpSocket.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "port/frontend/ZQPortLocaleV106.h"

using S = ZQMultiplayerState;

namespace {

// from_chars accepts a minus but not a plus, so a leading plus is removed first. The whole text
// must be a number: "80a" returns false, although `out` may already hold 80, so callers must go by
// the result.
bool ParseInt32(std::string_view t, int32_t& out) {
  std::string s = eng::Trim(t);
  std::string_view v = s;
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && end == v.data() + v.size();
}

// Removes `prefix` from the start of `s` once, ignoring case.
void StripPrefix(std::string& s, std::string_view prefix) {
  if (s.size() >= prefix.size() && eng::EqualsIgnoreCase(std::string_view(s).substr(0, prefix.size()), prefix))
    s.erase(0, prefix.size());
}

// "host:port" with exactly one colon after the first character and a number after it.
bool SplitSinglePort(const std::string& s, std::string& host, int32_t& port) {
  size_t colon = s.find(':');
  // A second colon means the text is not host and port, so an IPv6 literal is left whole instead
  // of being cut at its first colon.
  if (colon == std::string::npos || colon == 0 || s.find(':', colon + 1) != std::string::npos) return false;
  if (!ParseInt32(std::string_view(s).substr(colon + 1), port)) return false;
  host = s.substr(0, colon);
  return true;
}

// The protocol version follows the word, so with version 7 the text would be "ZQ-LAN-PUNCH|7".
std::string Marker(const char* word) { return std::string(word) + "|" + std::to_string(S::ProtocolVersion); }

}  // namespace

std::string ZQMultiplayerRuntime::NormalizeLanAddress(const std::string& address) {
  std::string s = eng::Trim(address);
  if (s.empty()) return S::LoopbackAddress;
  for (const char* p : {"internet://", "udp://", "http://", "https://"}) StripPrefix(s, p);
  if (size_t slash = s.find('/'); slash != std::string::npos) s.erase(slash);
  std::string host;
  int32_t port = 0;
  if (SplitSinglePort(s, host, port)) s = host;
  // The wildcard address is for binding, not for sending to, so it is replaced by loopback.
  if (s == "0.0.0.0") s = S::LoopbackAddress;
  return s;
}

void ZQMultiplayerRuntime::ParseEndpointInput(std::string& address, int& port) {
  if (eng::Trim(address).empty()) return;
  std::string s = eng::Trim(address);
  for (const char* p : {"internet://", "udp://"}) StripPrefix(s, p);
  if (size_t slash = s.find('/'); slash != std::string::npos) s.erase(slash);
  std::string host;
  int32_t p = 0;
  if (SplitSinglePort(s, host, p)) {
    port = std::clamp(p, 1, 65535);
    s = host;
  }
  address = s;
}

bool ZQMultiplayerRuntime::TrySendUnconnectedMarker(const std::string& marker, const std::string& address, int port) {
  const std::string datagram = Marker(marker.c_str());
  std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(datagram.data()), datagram.size()};
  // A running session sends from its own socket, because a NAT mapping belongs to the local port
  // that sent the datagram. If that fails, control falls through to the temporary socket below.
  if (IsRunning()) {
    if (port > 0 && port <= 65535 && !eng::Trim(address).empty()) {
      std::string ip = eng::UdpSocket::ResolveIPv4(NormalizeLanAddress(address));
      if (!ip.empty() && manager->SendUnconnected({ip, static_cast<uint16_t>(port)}, bytes)) return true;
    }
  } else if (marker == "ZQ-NAT-KEEPALIVE" && port > 0 && port <= 65535 && !eng::Trim(address).empty()) {
    // The next client start probes this endpoint from its own socket.
    pendingInternetPunchAddress = address;
    pendingInternetPunchPort = port;
  }
  // No session socket: one datagram from a temporary one.
  if (port < 1 || port > 65535 || eng::Trim(address).empty()) return false;
  std::string ip = eng::UdpSocket::ResolveIPv4(NormalizeLanAddress(address));
  if (ip.empty()) return false;
  eng::UdpSocket temp;
  if (!temp.Open() || !temp.SetBroadcast(true)) return false;
  // True means the datagram was handed over for sending; UDP gives no sign that it arrived.
  return temp.SendTo({ip, static_cast<uint16_t>(port)}, bytes);
}

bool ZQMultiplayerRuntime::SendInternetNatKeepAlive(const std::string& address, int port) {
  // Sessions through the dedicated plaza relay, and the plaza server itself, send no keep-alives.
  if (dedicatedPlazaRelayIntent || dedicatedPlazaServer) return false;
  return TrySendUnconnectedMarker("ZQ-NAT-KEEPALIVE", address, port);
}

bool ZQMultiplayerRuntime::SendLanFirewallPunch(const std::string& address, int port) {
  return TrySendUnconnectedMarker("ZQ-LAN-PUNCH", address, port);
}

void ZQMultiplayerRuntime::FlushPendingInternetPunch() {
  // While the session is not running, the stored endpoint is kept for a later call.
  if (!IsRunning() || pendingInternetPunchAddress.empty() || pendingInternetPunchPort <= 0) return;
  // Taking the values out and clearing the fields in one step makes each stored endpoint start one
  // burst only.
  std::string address = std::exchange(pendingInternetPunchAddress, std::string());
  int port = std::exchange(pendingInternetPunchPort, 0);
  SendInternetProbeBurst(address, port);
}

void ZQMultiplayerRuntime::SendInternetProbeBurst(const std::string& address, int port) {
  internetProbeAcknowledged = false;
  // An older burst is stopped so that two never overlap and its late verdict cannot overwrite the
  // status of the new one.
  if (probeBurstRoutine) StopRoutine(probeBurstRoutine);
  probeBurstRoutine = StartRoutine(ProbeBurstRoutine(address, port));
}

// The address is taken by value because the coroutine outlives the caller's string, which in
// FlushPendingInternetPunch is a local.
eng::Routine ZQMultiplayerRuntime::ProbeBurstRoutine(std::string address, int port) {
  for (int sent = 0; sent < ProbeCount && IsRunning(); ++sent) {
    TrySendUnconnectedMarker("ZQ-INET-PROBE", address, port);
    co_await eng::WaitRealSeconds(ProbeSpacingSeconds);
  }
  // Leaves time for an answer to the last probe before the result is judged.
  co_await eng::WaitRealSeconds(ProbeAnswerSeconds);
  // Cleared before the routine ends, so that a later burst does not try to stop one that has
  // finished.
  probeBurstRoutine = {};
  // Either a probe answer or a welcome counts as contact. The role check keeps the message away
  // from a session that is no longer a client.
  if (!internetProbeAcknowledged && S::Role == ZQMultiplayerRole::Client && !clientWelcomed)
    S::Status = ZQPortLocaleV106::L("온라인 서버에 연결할 수 없습니다.", "Could not connect to the online server.");
}
