/*
 * Builds and parses the frames of the session protocol, each a type byte followed by fields in a
 * fixed order. Builders start with Begin and hand over the writer's bytes; readers go through
 * Open, read the fields in the builder's order, check the reader, and only then assign the
 * caller's output, so a rejected frame leaves that output untouched. Hello and Welcome may carry
 * optional blocks after their fixed fields, and a malformed block there does not reject the frame.
 * Validate runs the matching reader just for its verdict. A change to a field or its length limit
 * has to be made in both the builder and the reader.
 */
#include "multiplayer/session/ZQSessionFrames.h"

#include "multiplayer/session/ZQSessionWire.h"

namespace {

using Frame = std::span<const uint8_t>;

// Returns false so that a reader can reject a frame and give the reason in one return statement;
// `error` may be null when the caller does not want the text.
bool Report(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// A byte cast to the enum may match no case, so the fallback after the switch is reachable.
const char* TypeName(ZQMessageType t) {
  switch (t) {
    case ZQMessageType::Hello: return "Hello";
    case ZQMessageType::Welcome: return "Welcome";
    case ZQMessageType::PlayerState: return "PlayerState";
    case ZQMessageType::PlayerStateRelay: return "PlayerStateRelay";
    case ZQMessageType::PlayerLeft: return "PlayerLeft";
    case ZQMessageType::SceneChange: return "SceneChange";
    case ZQMessageType::Chat: return "Chat";
    case ZQMessageType::Error: return "Error";
    case ZQMessageType::Extension: return "Extension";
    case ZQMessageType::RoomListRequest: return "RoomListRequest";
    case ZQMessageType::RoomListResponse: return "RoomListResponse";
    case ZQMessageType::Ack: return "Ack";
  }
  return "unknown";
}

// Checks size and type byte; leaves the reader after the type byte.
bool Open(Frame frame, ZQMessageType want, ZQByteReader& r, std::string* error) {
  // The size checks come before the first read, and the type is compared as a raw byte so the
  // message can give the number that actually arrived.
  if (frame.empty()) return Report(error, "empty frame");
  if (frame.size() > ZQMaxFrameBytes)
    return Report(error, "frame of " + std::to_string(frame.size()) + " bytes exceeds the limit");
  uint8_t t = r.ReadByte("type");
  if (t != static_cast<uint8_t>(want))
    return Report(error, std::string("expected a ") + TypeName(want) + " frame, got type " + std::to_string(t));
  return true;
}

// After the last field: a reader failure rejects the frame. Bytes left over
// are ignored, since newer peers may append fields.
bool Close(ZQByteReader& r, ZQMessageType t, std::string* error) {
  // The reader collects failures while fields are read, so one check after the last field covers
  // them all.
  if (!r.ok()) return Report(error, std::string(TypeName(t)) + ": " + r.error());
  return true;
}

// The type must be the first byte, because PeekType looks at frame[0] and Open reads it before any
// field.
ZQByteWriter Begin(ZQMessageType t) {
  ZQByteWriter w;
  w.WriteByte(static_cast<uint8_t>(t));
  return w;
}

// The resume fields open with this marker, so that other bytes a peer may have
// appended are never taken for them.
constexpr const char* kResumeMarker = "RSM1";
// The exploration owner key follows the resume fields (or takes their place) behind its own marker.
constexpr const char* kOwnerMarker = "OWN1";

// The optional resume fields at `r`; false (and nothing set) when absent or malformed.
bool ReadResumeTail(ZQByteReader& r, bool* resumed, std::string& token, uint32_t& received) {
  // An absent block, a different marker and a cut-off marker all end here. The reader may have
  // moved by then, so a caller that wants to try something else at this place needs a fresh
  // reader.
  if (r.remaining() == 0 || r.ReadSafeString("resume marker", 8) != kResumeMarker || !r.ok()) return false;
  // The resumed byte exists only in Welcome. Hello passes null, and the short circuit then leaves
  // the byte unread; reading it there would shift the token and the count.
  bool again = resumed && r.ReadByte("resumed") != 0;
  std::string t = r.ReadSafeString("resume token", ZQFieldMax::ResumeToken);
  uint32_t n = r.ReadU32("resume count");
  if (!r.ok()) return false;
  // Outputs are set only after the whole block has been read, so a token without its count is
  // never passed on.
  if (resumed) *resumed = again;
  token = std::move(t);
  received = n;
  return true;
}

}  // namespace

// Writes the fixed fields, then the block of the game mode, then the resume block, then the owner
// key. ReadHello finds each block by where the previous one ended, so this order is part of the
// format.
std::vector<uint8_t> ZQSessionFrames::BuildHello(const ZQHelloFrame& f) {
  ZQByteWriter w = Begin(ZQMessageType::Hello);
  w.WriteInt32(f.protocol);
  w.WriteSafeString(f.playerName, ZQFieldMax::PlayerName);
  w.WriteByte(f.gameMode);
  w.WriteSafeString(f.platformTag, ZQFieldMax::PlatformTag);
  // Modes other than 1 and 3 add nothing here, so their resume block follows the platform tag
  // directly.
  if (f.gameMode == 1) {
    w.WriteSafeString(f.roomName, ZQFieldMax::RoomName);
    // The name goes out twice because the reader expects two strings in this mode; it returns them
    // as roomName and roomName2 without comparing them.
    w.WriteSafeString(f.roomName, ZQFieldMax::RoomName);
  } else if (f.gameMode == 3) {
    w.WriteSafeString(f.explorationId, ZQFieldMax::ExplorationId);
    w.WriteSafeString(ExplorationMarker, ZQFieldMax::ExplorationMarker);
  }
  if (f.resumable) {
    w.WriteSafeString(kResumeMarker, 8);
    // No resumed byte is written here, unlike in Welcome, which is why ReadHello passes null for
    // it.
    w.WriteSafeString(f.resumeToken, ZQFieldMax::ResumeToken);
    w.WriteU32(f.resumeReceived);
  }
  // An empty key writes no marker either, so the reader's ownerKey stays as it was by default.
  if (f.gameMode == 3 && !f.ownerKey.empty()) {
    w.WriteSafeString(kOwnerMarker, 8);
    w.WriteSafeString(f.ownerKey, ZQFieldMax::ExplorationOwnerKey);
  }
  return w.Take();
}

std::vector<uint8_t> ZQSessionFrames::BuildWelcome(int32_t playerId, int32_t seed, uint8_t gameMode,
                                                   const std::string& sceneName) {
  // Fields not given as parameters, the resume fields among them, keep the struct's defaults.
  ZQWelcomeFrame f;
  f.playerId = playerId;
  f.sessionSeed = seed;
  f.gameMode = gameMode;
  f.sceneName = sceneName;
  return BuildWelcome(f);
}

std::vector<uint8_t> ZQSessionFrames::BuildWelcome(const ZQWelcomeFrame& f) {
  ZQByteWriter w = Begin(ZQMessageType::Welcome);
  // The constant is sent, not f.protocol, so a value set in that field by the caller has no
  // effect.
  w.WriteInt32(Protocol);
  w.WriteInt32(f.playerId);
  w.WriteInt32(f.sessionSeed);
  w.WriteByte(f.gameMode);
  w.WriteSafeString(f.sceneName, ZQFieldMax::SceneName);
  // This block comes after all the fixed fields, so a peer that does not know it can treat it as
  // leftover bytes.
  if (f.resumable) {
    w.WriteSafeString(kResumeMarker, 8);
    w.WriteByte(f.resumed ? 1 : 0);
    w.WriteSafeString(f.resumeToken, ZQFieldMax::ResumeToken);
    w.WriteU32(f.resumeReceived);
  }
  return w.Take();
}

// The count is a running total, as ZQResendLog::received() gives it, so a later Ack makes up for a
// lost one.
std::vector<uint8_t> ZQSessionFrames::BuildAck(uint32_t received) {
  ZQByteWriter w = Begin(ZQMessageType::Ack);
  w.WriteU32(received);
  return w.Take();
}

std::vector<uint8_t> ZQSessionFrames::BuildPlayerState(const ZQPlayerPose& pose) {
  ZQByteWriter w = Begin(ZQMessageType::PlayerState);
  pose.Write(w);
  return w.Take();
}

// The pose has the same layout as in PlayerState; the id and name in front of it tell the receiver
// whose pose it is.
std::vector<uint8_t> ZQSessionFrames::BuildStateRelay(int32_t playerId, const std::string& name,
                                                      const ZQPlayerPose& pose) {
  ZQByteWriter w = Begin(ZQMessageType::PlayerStateRelay);
  w.WriteInt32(playerId);
  w.WriteSafeString(name, ZQFieldMax::PlayerName);
  pose.Write(w);
  return w.Take();
}

std::vector<uint8_t> ZQSessionFrames::BuildPlayerLeft(int32_t playerId) {
  ZQByteWriter w = Begin(ZQMessageType::PlayerLeft);
  w.WriteInt32(playerId);
  return w.Take();
}

std::vector<uint8_t> ZQSessionFrames::BuildSceneChange(int32_t seed, const std::string& sceneName) {
  ZQByteWriter w = Begin(ZQMessageType::SceneChange);
  w.WriteInt32(seed);
  w.WriteSafeString(sceneName, ZQFieldMax::SceneName);
  return w.Take();
}

std::vector<uint8_t> ZQSessionFrames::BuildError(const std::string& text) {
  ZQByteWriter w = Begin(ZQMessageType::Error);
  w.WriteSafeString(text, ZQFieldMax::ErrorText);
  return w.Take();
}

std::vector<uint8_t> ZQSessionFrames::BuildExtension(const std::string& payload) {
  ZQByteWriter w = Begin(ZQMessageType::Extension);
  w.WriteSafeString(payload, ZQFieldMax::ExtensionPayload);
  return w.Take();
}

// Carries the protocol number, which ReadRoomListRequest returns without judging it.
std::vector<uint8_t> ZQSessionFrames::BuildRoomListRequest() {
  ZQByteWriter w = Begin(ZQMessageType::RoomListRequest);
  w.WriteInt32(Protocol);
  return w.Take();
}

std::vector<uint8_t> ZQSessionFrames::BuildRoomListResponse(const ZQRoomListFrame& f) {
  ZQByteWriter w = Begin(ZQMessageType::RoomListResponse);
  w.WriteInt32(f.protocol);
  // The reader relies on this count to know where the entries end and the optional totals begin.
  w.WriteInt32(static_cast<int32_t>(f.rooms.size()));
  for (const ZQRoomEntry& e : f.rooms) {
    w.WriteSafeString(e.Name, ZQFieldMax::RoomEntryName);
    w.WriteInt32(e.Players);
    w.WriteSafeString(e.Scene, ZQFieldMax::RoomEntryScene);
  }
  // The totals have no markers and are told apart by position alone. When only the exploration
  // total is set, the plaza total still goes first, or the reader would take the exploration
  // number for it.
  if (f.hasPlazaPlayers || f.hasExplorationPlayers) w.WriteInt32(f.plazaPlayers);
  if (f.hasExplorationPlayers) w.WriteInt32(f.explorationPlayers);
  return w.Take();
}

// Checks the size and returns the raw type byte without asking whether the type is known, so
// callers can dispatch on it themselves.
bool ZQSessionFrames::PeekType(Frame frame, uint8_t& type, std::string* error) {
  if (frame.empty()) return Report(error, "empty frame");
  if (frame.size() > ZQMaxFrameBytes)
    return Report(error, "frame of " + std::to_string(frame.size()) + " bytes exceeds the limit");
  type = frame[0];
  return true;
}

// The fixed fields decide whether the frame is accepted. Each optional block is then read with a
// reader of its own, so a failure there only leaves that block's fields at their defaults.
bool ZQSessionFrames::ReadHello(Frame frame, ZQHelloFrame& out, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::Hello, r, error)) return false;
  ZQHelloFrame f;
  f.protocol = r.ReadInt32("protocol");
  f.playerName = r.ReadSafeString("player name", ZQFieldMax::PlayerName);
  f.gameMode = r.ReadByte("game mode");
  f.platformTag = r.ReadSafeString("platform tag", ZQFieldMax::PlatformTag);
  if (!r.ok()) return Report(error, std::string("Hello: ") + r.error());
  // The trailing fields are for dedicated servers; a malformed tail is not an error.
  size_t resumeAt = r.position();
  // Only modes 1 and 3 have a block of their own; for the others resumeAt stays just behind the
  // platform tag.
  if (r.remaining() > 0 && (f.gameMode == 1 || f.gameMode == 3)) {
    // The positions of this reader count from the start of the tail, so they are added to resumeAt
    // below to get an offset in the frame.
    ZQByteReader tail(frame.subspan(r.position()));
    if (f.gameMode == 1) {
      std::string a = tail.ReadSafeString("room name", ZQFieldMax::RoomName);
      std::string b = tail.ReadSafeString("room name", ZQFieldMax::RoomName);
      // Both strings must decode before either is stored, so hasTrailing means the pair is
      // complete.
      if (tail.ok()) { f.roomName = std::move(a); f.roomName2 = std::move(b); f.hasTrailing = true; }
    } else {
      std::string a = tail.ReadSafeString("exploration id", ZQFieldMax::ExplorationId);
      std::string b = tail.ReadSafeString("exploration marker", ZQFieldMax::ExplorationMarker);
      // The marker is returned as read; comparing it with ExplorationMarker is left to the caller.
      if (tail.ok()) { f.explorationId = std::move(a); f.explorationMarker = std::move(b); f.hasTrailing = true; }
    }
    // When the mode block cannot be read, its end is unknown. Moving to the end of the frame
    // leaves the resume reader with no bytes, so nothing is taken from a guessed position.
    resumeAt = f.hasTrailing ? resumeAt + tail.position() : frame.size();
  }
  ZQByteReader resume(frame.subspan(resumeAt));
  f.resumable = ReadResumeTail(resume, nullptr, f.resumeToken, f.resumeReceived);
  // The owner key is tried only when the exploration fields were read, since its position depends
  // on where they ended.
  if (f.gameMode == 3 && f.hasTrailing) {
    // Starts behind a resume block that was read, else at the place where one would have stood. If
    // a resume block is there but malformed, its marker does not match kOwnerMarker and no key is
    // taken.
    ZQByteReader owner(frame.subspan(f.resumable ? resumeAt + resume.position() : resumeAt));
    if (owner.remaining() > 0 && owner.ReadSafeString("owner marker", 8) == kOwnerMarker && owner.ok()) {
      std::string key = owner.ReadSafeString("owner key", ZQFieldMax::ExplorationOwnerKey);
      if (owner.ok()) f.ownerKey = std::move(key);
    }
  }
  out = std::move(f);
  return true;
}

// Stops after the protocol number, so the number can be read even from a Welcome whose later
// fields are laid out differently.
bool ZQSessionFrames::ReadWelcomeProtocol(Frame frame, int32_t& protocol, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::Welcome, r, error)) return false;
  int32_t p = r.ReadInt32("protocol");
  if (!r.ok()) return Report(error, std::string("Welcome: ") + r.error());
  protocol = p;
  return true;
}

bool ZQSessionFrames::ReadWelcome(Frame frame, ZQWelcomeFrame& out, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::Welcome, r, error)) return false;
  ZQWelcomeFrame f;
  f.protocol = r.ReadInt32("protocol");
  f.playerId = r.ReadInt32("player id");
  f.sessionSeed = r.ReadInt32("session seed");
  f.gameMode = r.ReadByte("game mode");
  f.sceneName = r.ReadSafeString("scene name", ZQFieldMax::SceneName);
  if (!Close(r, ZQMessageType::Welcome, error)) return false;
  // Runs after Close on purpose: a failure in this optional block would otherwise reject a Welcome
  // whose fixed fields are good.
  f.resumable = ReadResumeTail(r, &f.resumed, f.resumeToken, f.resumeReceived);
  out = std::move(f);
  return true;
}

bool ZQSessionFrames::ReadPlayerState(Frame frame, ZQPlayerPose& out, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::PlayerState, r, error)) return false;
  // A bad pose marks the reader as failed and comes back empty; Close then rejects the frame, so
  // the empty pose does not reach the caller.
  ZQPlayerPose p = ZQPlayerPose::Read(r);
  if (!Close(r, ZQMessageType::PlayerState, error)) return false;
  out = std::move(p);
  return true;
}

bool ZQSessionFrames::ReadStateRelay(Frame frame, ZQStateRelayFrame& out, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::PlayerStateRelay, r, error)) return false;
  ZQStateRelayFrame f;
  f.playerId = r.ReadInt32("player id");
  f.playerName = r.ReadSafeString("player name", ZQFieldMax::PlayerName);
  // The pose is read only once the id and name have decoded. Its failures are reported through the
  // same reader, so Close covers both parts.
  if (r.ok()) f.pose = ZQPlayerPose::Read(r);
  if (!Close(r, ZQMessageType::PlayerStateRelay, error)) return false;
  out = std::move(f);
  return true;
}

bool ZQSessionFrames::ReadPlayerLeft(Frame frame, int32_t& id, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::PlayerLeft, r, error)) return false;
  int32_t v = r.ReadInt32("player id");
  if (!Close(r, ZQMessageType::PlayerLeft, error)) return false;
  id = v;
  return true;
}

bool ZQSessionFrames::ReadSceneChange(Frame frame, ZQSceneChangeFrame& out, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::SceneChange, r, error)) return false;
  ZQSceneChangeFrame f;
  f.sessionSeed = r.ReadInt32("session seed");
  f.sceneName = r.ReadSafeString("scene name", ZQFieldMax::SceneName);
  if (!Close(r, ZQMessageType::SceneChange, error)) return false;
  out = std::move(f);
  return true;
}

bool ZQSessionFrames::ReadError(Frame frame, std::string& text, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::Error, r, error)) return false;
  std::string t = r.ReadSafeString("error text", ZQFieldMax::ErrorText);
  if (!Close(r, ZQMessageType::Error, error)) return false;
  text = std::move(t);
  return true;
}

bool ZQSessionFrames::ReadExtension(Frame frame, std::string& payload, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::Extension, r, error)) return false;
  std::string p = r.ReadSafeString("extension payload", ZQFieldMax::ExtensionPayload);
  if (!Close(r, ZQMessageType::Extension, error)) return false;
  payload = std::move(p);
  return true;
}

bool ZQSessionFrames::ReadAck(Frame frame, uint32_t& received, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::Ack, r, error)) return false;
  uint32_t n = r.ReadU32("received");
  if (!Close(r, ZQMessageType::Ack, error)) return false;
  received = n;
  return true;
}

bool ZQSessionFrames::ReadRoomListRequest(Frame frame, int32_t& protocol, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::RoomListRequest, r, error)) return false;
  int32_t p = r.ReadInt32("protocol");
  if (!Close(r, ZQMessageType::RoomListRequest, error)) return false;
  protocol = p;
  return true;
}

bool ZQSessionFrames::ReadRoomListResponse(Frame frame, ZQRoomListFrame& out, std::string* error) {
  ZQByteReader r(frame);
  if (!Open(frame, ZQMessageType::RoomListResponse, r, error)) return false;
  ZQRoomListFrame f;
  f.protocol = r.ReadInt32("protocol");
  int32_t count = r.ReadInt32("room count");
  // Failing the reader here also skips the size test below, where a negative count would turn into
  // a huge unsigned number.
  if (r.ok() && count < 0) r.Fail("negative room count");
  // Every entry takes at least six bytes, so a count the frame cannot hold fails
  // before anything is reserved.
  if (r.ok() && static_cast<size_t>(count) > r.remaining() / 6) r.Fail("room count exceeds the frame");
  for (int32_t i = 0; i < count && r.ok(); ++i) {
    ZQRoomEntry e;
    e.Name = r.ReadSafeString("room name", ZQFieldMax::RoomEntryName);
    e.Players = r.ReadInt32("room players");
    e.Scene = r.ReadSafeString("room scene", ZQFieldMax::RoomEntryScene);
    // Entries beyond ZQMaxRoomEntries are still read but not kept; leaving the loop early would
    // make the totals below start in the middle of an entry.
    if (r.ok() && static_cast<int>(f.rooms.size()) < ZQMaxRoomEntries) f.rooms.push_back(std::move(e));
  }
  // Both totals are optional: no bytes left means neither was sent, four mean only the plaza
  // total, eight mean both. One to three stray bytes are ignored.
  if (r.ok() && r.remaining() >= 4) {
    f.hasPlazaPlayers = true;
    f.plazaPlayers = r.ReadInt32("plaza players");
  }
  if (r.ok() && r.remaining() >= 4) {
    f.hasExplorationPlayers = true;
    f.explorationPlayers = r.ReadInt32("exploration players");
  }
  if (!Close(r, ZQMessageType::RoomListResponse, error)) return false;
  out = std::move(f);
  return true;
}

// Accepts exactly what the reader of that type accepts, so a Hello with a malformed optional block
// passes. The decoded values are dropped.
bool ZQSessionFrames::Validate(Frame frame, std::string* error) {
  uint8_t type = 0;
  if (!PeekType(frame, type, error)) return false;
  switch (static_cast<ZQMessageType>(type)) {
    case ZQMessageType::Hello: { ZQHelloFrame f; return ReadHello(frame, f, error); }
    case ZQMessageType::Welcome: { ZQWelcomeFrame f; return ReadWelcome(frame, f, error); }
    case ZQMessageType::PlayerState: { ZQPlayerPose p; return ReadPlayerState(frame, p, error); }
    case ZQMessageType::PlayerStateRelay: { ZQStateRelayFrame f; return ReadStateRelay(frame, f, error); }
    case ZQMessageType::PlayerLeft: { int32_t id; return ReadPlayerLeft(frame, id, error); }
    case ZQMessageType::SceneChange: { ZQSceneChangeFrame f; return ReadSceneChange(frame, f, error); }
    case ZQMessageType::Error: { std::string t; return ReadError(frame, t, error); }
    case ZQMessageType::Extension: { std::string p; return ReadExtension(frame, p, error); }
    case ZQMessageType::RoomListRequest: { int32_t p; return ReadRoomListRequest(frame, p, error); }
    case ZQMessageType::RoomListResponse: { ZQRoomListFrame f; return ReadRoomListResponse(frame, f, error); }
    case ZQMessageType::Ack: { uint32_t n; return ReadAck(frame, n, error); }
    // Chat has a type number but no reader here, so it is refused with the same message as a
    // number outside the enum.
    case ZQMessageType::Chat: break;
  }
  return Report(error, "unknown frame type " + std::to_string(type));
}
