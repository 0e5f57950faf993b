/*
 * Runs a small state machine, stepped once a frame by Update, over a link to one peer. Update
 * polls Base64 frames into HandleFrame, a hello fills the peer fields, and DecideSession compares
 * them with this device's own state to choose host or guest. BeginSession then writes that choice
 * into S, which the runtime and the scene code share. Once a session is active, poses and
 * extension texts go into the local runtime, and an online host also passes its guest's traffic on
 * to the server. Frames other than hellos are dropped until then, and EndSession sets the ids back
 * to -1.
 */
#include "multiplayer/session/local/ZQDirectMultiplayerV107.h"

#include <random>

#include "core/ZQPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/session/ZQSessionFrames.h"
#include "multiplayer/session/ZQSessionWire.h"
#include "run/PreRunScript.h"

using D = ZQDirectMultiplayerV107;
using S = ZQMultiplayerState;

D* D::instance = nullptr;

namespace {

constexpr size_t kTextMax = 1u << 20;  // strings of the link are not cut
constexpr const char* kMenu = "PreGen";

// Gives an empty name when there is no engine or no active scene. An empty name is not the menu,
// so such a moment counts as playing in InMenu and in the hello.
std::string ActiveSceneName() {
  eng::Engine* e = eng::Engine::currentOrNull();
  return e && e->activeScene() ? e->activeScene()->name() : std::string();
}

bool InMenu(const std::string& scene) { return eng::EqualsIgnoreCase(scene, kMenu); }

ZQMultiplayerRuntime* Runtime() { return ZQMultiplayerRuntime::Instance; }
bool Online() { return Runtime() && Runtime()->IsRunning(); }

// A name of spaces only counts as empty, but a name that is kept is returned untrimmed.
std::string NameOr(const std::string& name) { return eng::Trim(name).empty() ? std::string("Player") : name; }

std::string SendName() {
  std::string n = S::PlayerName();
  return eng::Trim(n).empty() ? S::DefaultDeviceName() : n;
}

std::string B64(std::string_view s) {
  return eng::Base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// UTF-16 code units of a UTF-8 text (invalid sequences repaired first).
std::u16string Utf16(const std::string& utf8) {
  std::string s = ZQRepairUtf8(utf8);
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    // The lead byte alone gives the length, which relies on the repair above: a stray continuation
    // byte would be taken for a two-byte lead. Example: E2 82 AC has length 3, starts with 0x02,
    // becomes 0x82 after the second byte and 0x20AC after the third.
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    // Code points above 0xFFFF need a surrogate pair. Example: 0x1F600 less 0x10000 is 0xF600,
    // whose upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Tags only the dedicated server may send: a peer's text carrying one is not acted upon.
bool ServerOnlyTag(const std::string& text) {
  // Without a '|' find gives npos and substr keeps the whole text, so a bare "DCMD" is caught as
  // well.
  std::string tag = text.substr(0, text.find('|'));
  return tag == "DAUTH" || tag == "DCMD" || tag == "DSREQ" || tag == "DSJOIN" || tag == "DSROSTER" ||
         tag == "DSLEFT";
}

// The count goes first because the MsgPose reader checks it against the bytes left before it
// touches the data.
void WriteBytes(ZQByteWriter& w, const std::vector<uint8_t>& bytes) {
  w.WriteInt32(static_cast<int32_t>(bytes.size()));
  for (uint8_t b : bytes) w.WriteByte(b);
}

}  // namespace

// --- Queries -----------------------------------------------------------------------

bool D::SessionActive() { return instance && instance->sessionActive; }
bool D::OverrideRuntimeIdentity() { return instance && instance->sessionActive && instance->overrideRuntimeIdentity; }
bool D::IsDirectHost() { return instance && instance->sessionActive && instance->directHost; }
// Also true while both devices are in runs of their own: the link is up, but DecideSession begins
// nothing.
bool D::IsNegotiating() { return instance && instance->lastPhysical && !instance->sessionActive; }
int32_t D::LocalPlayerId() { return instance ? instance->localId : -1; }
std::string D::PhysicalTransport() { return instance ? instance->transportName : std::string(); }

// An FNV-1a hash over UTF-16 units, folded into 1500000000 to 1899999999 so that it fits an int32.
// Host and guest each work it out from the guest's device id and reach the same number without
// sending it. Example: an empty id leaves the start value 2166136261, whose remainder 166136261
// gives 1666136261.
int32_t D::SyntheticPlayerId(const std::string& id) {
  uint32_t h = 2166136261u;
  for (char16_t u : Utf16(id)) {
    h ^= static_cast<uint32_t>(u);
    h *= 16777619u;
  }
  return static_cast<int32_t>(1500000000u + h % 400000000u);
}

// Makes 32 random hex digits on first use and saves them at once, so the id is the same at the
// next start. The id matters beyond naming: it decides who hosts when both are in the menu and
// feeds SyntheticPlayerId.
std::string D::ReadOrMakeDeviceId() {
  std::string id = ZQPrefs::GetString(DeviceIdKey, "");
  if (!id.empty()) return id;
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) id.push_back(hex[rd() & 15u]);
  ZQPrefs::SetString(DeviceIdKey, id);
  ZQPrefs::Save();
  return id;
}

std::string D::PercentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes from 0x80 up non-negative, which isalnum and the index c >> 4
  // both need. Example: the bytes C3 A9 become %C3%A9. A '|' becomes %7C, so a name cannot add a
  // field to the DSJOIN text.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

// --- Lifecycle -------------------------------------------------------------------------

void D::EnsureCreated() {
  // The search finds a component that exists while instance is still null, so no second object is
  // made.
  if (instance || !eng::Engine::FindObjectsOfType<D>(true).empty()) return;
  eng::GameObject* go = eng::GameObject::Create(ObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<D>();
}

void D::RegisterInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQDirectMultiplayerV107.EnsureCreated",
                            [] { EnsureCreated(); });
}

void D::Awake() {
  // A component that loses the claim leaves here with claimed_ false and no plugin, so its Update
  // does nothing and its OnDestroy does not release the winner's claim.
  if (!eng::ClaimSingleton(instance, this, true)) return;
  claimed_ = true;
  // If the prefs throw, deviceId stays empty and the rest of Awake still runs. DecideSession on
  // the other side begins nothing for an empty id.
  try {
    deviceId = ReadOrMakeDeviceId();
  } catch (...) {
  }
  // The callback holds a raw this, so OnDestroy has to remove it before the component is gone.
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener(
      [this](const std::string& name, eng::LoadSceneMode) { OnSceneChanged(name); });
  try {
    plugin = ZQLoopbackDirectLink::FromSettings();
    if (plugin) {
      if (plugin->Initialize()) plugin->Start();
      else plugin.reset();  // no link here: the module stays idle
    }
  } catch (...) {
    plugin.reset();
  }
}

void D::OnDestroy() {
  // The engine may already be gone at shutdown, hence the check before current(). An index of -1
  // means no listener was added.
  if (sceneListener_ >= 0 && eng::Engine::currentOrNull()) eng::Engine::current().RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = -1;
  StopPlugin();
  if (claimed_) eng::ReleaseSingleton(instance, this);
  claimed_ = false;
}

// Stops the link but keeps the object, so later plugin checks still find it. Stop can run twice on
// one plugin, at quit from Update and again from OnDestroy.
void D::StopPlugin() {
  if (!plugin) return;
  try {
    plugin->Stop();
  } catch (...) {
  }
}

void D::Update() {
  if (!claimed_) return;
  if (eng::Application::quitRequested() && !quitSeen_) {
    quitSeen_ = true;
    StopPlugin();
  }
  bool link = false;
  try {
    link = plugin && plugin->IsConnected();
  } catch (...) {
    link = false;
  }
  // lastPhysical holds the state of the frame before, so EndSession runs once, on the frame the
  // link drops. It gets false because a bye could no longer be sent.
  if (link != lastPhysical) {
    lastPhysical = link;
    if (!link) {
      EndSession(false);
      return;
    }
  } else if (!link) {
    return;
  }
  try {
    std::string name = plugin->TransportName();
    if (!name.empty()) transportName = name;
  } catch (...) {
  }
  // At most 128 frames are handled per Update, so a fast sender cannot hold the game frame for
  // good. An empty string or a throw from the poll ends the loop early.
  for (int i = 0; i < MaxPollsPerFrame; ++i) {
    std::string frame;
    try {
      frame = plugin->PollBase64();
    } catch (...) {
      break;
    }
    if (frame.empty()) break;
    // A throw while handling costs only that frame; the loop goes on with the next one.
    try {
      HandleBase64Frame(frame);
    } catch (...) {
    }
  }
  float now = eng::Time::unscaledTime();
  // Hellos go on during a session too, because a later one can bring a new seed or network id.
  // nextHello starts at 0, so the first goes out on the first connected frame.
  if (now >= nextHello) {
    nextHello = now + 0.7f;
    SendHello();
  }
  // Comes after the polling, so a hello received in this frame can begin the session in the same
  // frame.
  DecideSession();
  if (!sessionActive) return;
  if (now >= nextPose) {
    nextPose = now + (gatewayOnline ? 0.12f : 0.1f);
    SendPose();
  }
  // The first join goes out at once and is then repeated every 3 seconds. The flag says only that
  // a join was tried, not that the server took it; EndSession uses it to decide whether a
  // DPEERLEFT is due.
  if (directHost && gatewayOnline && (!gatewayGuestRegistered || now >= nextGatewayJoin)) {
    gatewayGuestRegistered = true;
    nextGatewayJoin = now + 3.0f;
    SendGatewayJoin();
  }
  // A guest starts its run only with the host's seed, so both make the same layer.
  if (startRunPending && now >= startRunAt && InMenu(ActiveSceneName()) && (directHost || HasHostSeed())) {
    // Cleared before the call, so a StartRun that throws is not tried again each frame.
    startRunPending = false;
    try {
      if (auto* menu = eng::Engine::FindObjectOfType<PreRunScript>(false)) menu->StartRun();
    } catch (...) {
    }
  }
}

// --- Sending ---------------------------------------------------------------------------

bool D::SendFrame(const std::vector<uint8_t>& frame) {
  if (!plugin) return false;
  try {
    if (!plugin->IsConnected()) return false;
    return plugin->SendBase64(eng::Base64Encode(frame.data(), frame.size()));
  } catch (...) {
    return false;
  }
}

void D::SendHello() {
  // The order of the writes must match the reads in HandleFrame. The protocol number comes right
  // after the type, so a peer with another layout is turned away before its strings are read.
  ZQByteWriter w;
  w.WriteByte(MsgHello);
  w.WriteInt32(Protocol);
  w.WriteSafeString(deviceId, kTextMax);
  w.WriteSafeString(SendName(), kTextMax);
  std::string scene = ActiveSceneName();
  w.WriteByte(InMenu(scene) ? 0 : 1);
  w.WriteByte(Online() ? 1 : 0);
  w.WriteInt32(S::SessionSeed);
  w.WriteInt32(S::LocalPlayerId);
  w.WriteSafeString(scene, kTextMax);
  SendFrame(w.Take());
}

void D::SendPose() {
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt) return;
  eng::GameObject* body = rt->localBody.get();
  // No pose leaves until the runtime has a body with parts.
  if (!body || rt->LocalParts().empty()) return;
  ZQByteWriter pw;
  ZQPlayerPose::Capture(body->transform(), rt->LocalParts()).Write(pw);
  ZQByteWriter w;
  w.WriteByte(MsgPose);
  // The receiver reads past this id and files the pose under the id it holds for its peer.
  w.WriteInt32(localId);
  w.WriteSafeString(SendName(), kTextMax);
  WriteBytes(w, pw.bytes());
  SendFrame(w.Take());
}

void D::SendGatewayJoin() {
  if (!Online()) return;
  // The fields are split by '|'. The name goes as Base64, whose alphabet has no '|'.
  Runtime()->SendExtensionToServer("DPEERJOIN|" + directGuestToken + "|" + std::to_string(directGuestId) + "|" +
                                   B64(NameOr(peerName)));
}

// --- Receiving -------------------------------------------------------------------------

void D::HandleBase64Frame(const std::string& base64) {
  std::string raw;
  if (!eng::Base64Decode(base64, raw) || raw.empty()) return;
  HandleFrame({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()});
}

// Wraps the text in an extension frame and hands it to the runtime's client message handler, the
// same entry that proxied messages use. It does not check the tag, so texts that come from the
// peer go through InjectFromPeer instead.
void D::Inject(const std::string& text) {
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt) return;
  std::vector<uint8_t> frame = ZQSessionFrames::BuildExtension(text);
  rt->HandleClientMessage(frame);
}

void D::InjectFromPeer(const std::string& text) {
  if (ServerOnlyTag(text)) return;
  Inject(text);
}

void D::HandleFrame(std::span<const uint8_t> frame) {
  ZQByteReader r(frame);
  uint8_t type = r.ReadByte("type");
  if (type == MsgHello) {
    int32_t protocol = r.ReadInt32("protocol");
    if (!r.ok() || protocol != Protocol) return;
    std::string id = r.ReadSafeString("device id", kTextMax);
    std::string name = r.ReadSafeString("name", kTextMax);
    bool playing = r.ReadByte("playing") != 0;
    bool online = r.ReadByte("online") != 0;
    int32_t seed = r.ReadInt32("seed");
    int32_t playerId = r.ReadInt32("player id");
    r.ReadSafeString("scene", kTextMax);
    // Everything is read before any peer field is written, so a cut-off hello changes nothing.
    if (!r.ok()) return;
    peerDeviceId = id;
    peerName = name;
    peerPlaying = playing;
    peerOnline = online;
    peerSeed = seed;
    peerNetworkId = playerId;
    // The host's network id may still have been missing when the session began, so remoteId
    // follows later hellos. Ids below 1 are not taken.
    if (sessionActive && gatewayClient && playerId >= 1) remoteId = playerId;
    // A guest still in the menu takes the host's seed from any hello: the host may
    // have picked it only when it began the session, after the hello the guest
    // began with. The guest's layer is made from it, and the link has no grid sync.
    if (sessionActive && !directHost && seed != 0 && InMenu(ActiveSceneName())) S::SessionSeed = seed;
    return;
  }
  // The range test relies on MsgPose and MsgBye being the lowest and highest types after the
  // hello.
  if (!sessionActive || type < MsgPose || type > MsgBye) return;
  ZQMultiplayerRuntime* rt = Runtime();
  switch (type) {
    case MsgPose: {
      r.ReadInt32("sender");
      std::string name = r.ReadSafeString("name", kTextMax);
      int32_t count = r.ReadInt32("count");
      // The sign is tested before the cast, which would turn -1 into a huge size. The test against
      // remaining keeps subspan in bounds: a count of 100 with 40 bytes left is refused.
      if (!r.ok() || count < 0 || count > MaxPoseBytes || static_cast<size_t>(count) > r.remaining()) return;
      std::span<const uint8_t> bytes = frame.subspan(r.position(), static_cast<size_t>(count));
      ZQByteReader pr(bytes);
      ZQPlayerPose pose = ZQPlayerPose::Read(pr);
      if (!pr.ok() || !rt) return;
      // An online host shows the guest under its synthetic id and sends the pose bytes on as they
      // came, without encoding them again.
      if (directHost && gatewayOnline) {
        rt->ApplyRemotePose(directGuestId, NameOr(name), pose);
        if (Online())
          rt->SendExtensionToServer("DPEERPOSE|" + directGuestToken + "|" + std::to_string(directGuestId) + "|" +
                                    B64(NameOr(name)) + "|" +
                                    eng::Base64Encode(bytes.data(), bytes.size()));
      } else {
        rt->ApplyRemotePose(remoteId, NameOr(name), pose);
      }
      return;
    }
    case MsgExtensionRequest: {
      std::string text = r.ReadSafeString("request", kTextMax);
      if (!r.ok() || !directHost) return;
      if (gatewayOnline) {
        if (Online())
          rt->SendExtensionToServer("DPEEREXT|" + directGuestToken + "|" + std::to_string(directGuestId) + "|" +
                                    B64(text));
      } else {
        // Offline, the host answers for the server: a request from guest 2 becomes "DSREQ|2|" plus
        // the text. It uses Inject because InjectFromPeer refuses this tag.
        Inject("DSREQ|" + std::to_string(remoteId) + "|" + text);
      }
      return;
    }
    case MsgExtension: {
      std::string text = r.ReadSafeString("extension", kTextMax);
      if (r.ok()) InjectFromPeer(text);
      return;
    }
    case MsgTargetExtension: {
      int32_t target = r.ReadInt32("target");
      std::string text = r.ReadSafeString("extension", kTextMax);
      if (r.ok() && target == localId) InjectFromPeer(text);
      return;
    }
    case MsgProxyClientMessage: {
      uint8_t messageType = r.ReadByte("message type");
      int32_t count = r.ReadInt32("count");
      if (!r.ok() || count < 0 || count > MaxProxyBytes || static_cast<size_t>(count) > r.remaining()) return;
      std::vector<uint8_t> message;
      // The extra byte is for the message type, which travels ahead of the count and has to lead
      // the rebuilt message.
      message.reserve(static_cast<size_t>(count) + 1);
      message.push_back(messageType);
      auto body = frame.subspan(r.position(), static_cast<size_t>(count));
      message.insert(message.end(), body.begin(), body.end());
      // An extension inside a proxied message gets the same tag check as a direct one; otherwise
      // this path would let server tags through. One that cannot be read is dropped.
      if (messageType == static_cast<uint8_t>(ZQMessageType::Extension)) {
        std::string payload;
        if (!ZQSessionFrames::ReadExtension(message, payload) || ServerOnlyTag(payload)) return;
      }
      if (rt) rt->HandleClientMessage(message);
      return;
    }
    case MsgScene: {
      std::string scene = r.ReadSafeString("scene", kTextMax);
      if (!r.ok() || directHost || scene.empty() || scene == kMenu) return;
      // Only scenes this game has: the name comes from the other device.
      if (scene != ActiveSceneName() && eng::Engine::HasScene(scene)) eng::Engine::current().LoadScene(scene);
      return;
    }
    case MsgBye:
      EndSession(false);
      return;
  }
}

// --- Session ---------------------------------------------------------------------------

void D::DecideSession() {
  // An empty peer id means no hello has come yet.
  if (sessionActive || peerDeviceId.empty()) return;
  bool inMenu = InMenu(ActiveSceneName());
  if (!inMenu && peerPlaying) return;  // both playing: each keeps its own run
  if (inMenu && !peerPlaying) {
    // Both sides make the same comparison with the operands swapped, so different ids give one
    // host. Example: "1f..." against "a0..." hosts on the first device and gives false on the
    // second.
    BeginSession(Utf16(deviceId) < Utf16(peerDeviceId));  // equal ids: both guests
    return;
  }
  // Just one of the two is playing here, and that one hosts; the one in the menu joins it.
  BeginSession(!inMenu);
}

void D::BeginSession(bool host) {
  bool online = Online();
  ZQMultiplayerRuntime* rt = Runtime();
  sessionActive = true;
  directHost = host;
  // Fixed for the whole session. Sends to the server still ask Online() each time, since the
  // connection can drop later.
  gatewayOnline = host && online;
  gatewayClient = false;
  if (host && !online) {
    localId = 1;
    remoteId = 2;
    overrideRuntimeIdentity = true;
    S::Enabled = true;
    S::Role = ZQMultiplayerRole::Host;
    S::LocalPlayerId = 1;
    // Zero stands for no seed, so a seed already set is kept.
    if (S::SessionSeed == 0) S::SessionSeed = eng::Random::Range(100000, 2147483647);
    if (rt) rt->RegisterDedicatedPlayerName(2, NameOr(peerName));
    Inject("DAUTH|1");
    Inject("DSJOIN|2|" + PercentEncode(NameOr(peerName)));
    SendHello();  // the seed just picked reaches the guest before this device's scene frame
  } else if (host) {
    // An online host keeps its network id and leaves S alone. The guest gets the hashed id, with
    // its device id as token in the gateway messages.
    localId = S::LocalPlayerId;
    remoteId = directGuestId = SyntheticPlayerId(peerDeviceId);
    directGuestToken = peerDeviceId;
    gatewayGuestRegistered = false;
    overrideRuntimeIdentity = false;
  } else {
    if (peerOnline) {
      // The same id that the online host works out for this guest as directGuestId.
      localId = SyntheticPlayerId(deviceId);
      remoteId = peerNetworkId;
      gatewayClient = true;
    } else {
      localId = 2;
      remoteId = 1;
    }
    overrideRuntimeIdentity = !online;
    S::Enabled = true;
    S::Role = ZQMultiplayerRole::Client;
    S::LocalPlayerId = localId;
    if (peerSeed != 0) S::SessionSeed = peerSeed;
  }
  // A device that is already playing skips this; only one in the menu has a run to start.
  if (InMenu(ActiveSceneName())) {
    startRunPending = true;
    startRunAt = eng::Time::unscaledTime() + 0.2f;
  }
}

bool D::HasHostSeed() const { return peerSeed != 0 && S::SessionSeed == peerSeed; }

void D::OnSceneChanged(const std::string& scene) {
  if (!sessionActive) return;
  if (directHost && !InMenu(scene)) {
    ZQByteWriter w;
    w.WriteByte(MsgScene);
    w.WriteSafeString(scene, kTextMax);
    SendFrame(w.Take());
  }
  // Back in the menu, a session with its own identity ends without a bye. The peer's last hello is
  // kept, so DecideSession can begin a new one from it.
  if (InMenu(scene) && overrideRuntimeIdentity) {
    if (remoteId >= 0 && Runtime()) Runtime()->RemoveRemotePlayer(remoteId);
    sessionActive = directHost = overrideRuntimeIdentity = false;
    localId = remoteId = -1;
  }
}

void D::EndSession(bool sendBye) {
  if (!sessionActive) return;
  if (sendBye) {
    ZQByteWriter w;
    w.WriteByte(MsgBye);
    SendFrame(w.Take());
  }
  // Has to come before the resets below, which clear the flags it tests. The copy of
  // overrideRuntimeIdentity is taken early for the same reason.
  if (directHost && gatewayOnline && gatewayGuestRegistered && Online())
    Runtime()->SendExtensionToServer("DPEERLEFT|" + directGuestToken + "|" + std::to_string(directGuestId));
  if (remoteId >= 0 && Runtime()) Runtime()->RemoveRemotePlayer(remoteId);
  bool overridden = overrideRuntimeIdentity;
  gatewayGuestRegistered = startRunPending = gatewayClient = sessionActive = directHost = false;
  overrideRuntimeIdentity = gatewayOnline = false;
  localId = remoteId = -1;
  // Role and id are cleared only where this session supplied them; otherwise they belong to the
  // network session.
  if (overridden) {
    S::Role = ZQMultiplayerRole::None;
    S::LocalPlayerId = -1;
  }
}
