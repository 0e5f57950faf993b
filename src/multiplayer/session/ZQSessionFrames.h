#pragma once
// The session frames: a type byte, then the fields of that type, little-endian,
// strings as a LEB128 byte count and UTF-8 cut to a per-field maximum of UTF-16
// units. Builders never fail; readers reject a frame with a reason and never
// read past its end.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "multiplayer/session/ZQPlayerPose.h"

enum class ZQMessageType : uint8_t {
  Hello = 1,
  Welcome = 2,
  PlayerState = 3,
  PlayerStateRelay = 4,
  PlayerLeft = 5,
  SceneChange = 6,
  Chat = 7,
  Error = 8,
  Extension = 9,
  RoomListRequest = 10,
  RoomListResponse = 11,
  // A resumable relay connection's count of reliable frames taken so far (sent unreliably).
  Ack = 12,
};

// Per-field maxima, in UTF-16 units.
namespace ZQFieldMax {
inline constexpr size_t PlayerName = 24;
inline constexpr size_t PlatformTag = 32;
inline constexpr size_t SceneName = 80;
inline constexpr size_t RoomName = 80;
inline constexpr size_t ExplorationId = 80;
inline constexpr size_t ExplorationMarker = 80;
inline constexpr size_t ErrorText = 200;
inline constexpr size_t ExtensionPayload = 4096;
inline constexpr size_t RoomEntryName = 40;
inline constexpr size_t RoomEntryScene = 80;
inline constexpr size_t ResumeToken = 64;
inline constexpr size_t ExplorationOwnerKey = 64;
// The relay's wrapper of a client's request: "DSREQ|" and the sender's id.
inline std::string RelayRequestWrapper(int32_t sender) { return "DSREQ|" + std::to_string(sender) + "|"; }
}  // namespace ZQFieldMax

// Largest frame a reader accepts; a pose relay or a full extension text fit well inside.
inline constexpr size_t ZQMaxFrameBytes = 64 * 1024;
inline constexpr int ZQMaxRoomEntries = 256;

struct ZQHelloFrame {
  int32_t protocol = 0;
  std::string playerName;
  uint8_t gameMode = 0;  // 1 adventure, 2 plaza, 3 exploration
  std::string platformTag;
  // Mode 1: the room name twice. Mode 3: exploration player id and marker.
  std::string roomName, roomName2;
  std::string explorationId, explorationMarker;
  bool hasTrailing = false;  // mode-specific fields were present and read
  // After the mode-specific fields, for the relay only: the sender keeps what it
  // sends until acknowledged. The token is empty on a first join and the relay's
  // token of the session on a reconnect; `received` counts the reliable frames
  // taken from the relay in that session.
  bool resumable = false;
  std::string resumeToken;
  uint32_t resumeReceived = 0;
  // Last, for the relay only, in an exploration Hello: the secret that proves the
  // player id is this player's (the relay keeps only its hash). Peers that do not
  // know the field ignore it.
  std::string ownerKey;
};

struct ZQWelcomeFrame {
  int32_t protocol = 0;
  int32_t playerId = 0;
  int32_t sessionSeed = 0;
  uint8_t gameMode = 0;
  std::string sceneName;
  // The relay's answer to a resumable Hello: the session's token, whether the
  // Hello's session goes on (same player id) and how many of the player's
  // reliable frames the relay has taken in it.
  bool resumable = false, resumed = false;
  std::string resumeToken;
  uint32_t resumeReceived = 0;
};

struct ZQStateRelayFrame {
  int32_t playerId = 0;
  std::string playerName;
  ZQPlayerPose pose;
};

struct ZQSceneChangeFrame {
  int32_t sessionSeed = 0;
  std::string sceneName;
};

struct ZQRoomEntry {
  std::string Name;
  int32_t Players = 0;
  std::string Scene;
};

struct ZQRoomListFrame {
  int32_t protocol = 0;
  std::vector<ZQRoomEntry> rooms;  // at most 256
  bool hasPlazaPlayers = false;
  int32_t plazaPlayers = 0;
  bool hasExplorationPlayers = false;
  int32_t explorationPlayers = 0;
};

class ZQSessionFrames {
 public:
  static constexpr int32_t Protocol = 9000;
  static constexpr const char* ExplorationMarker = "EXP1";

  static std::vector<uint8_t> BuildHello(const ZQHelloFrame& f);
  static std::vector<uint8_t> BuildWelcome(int32_t playerId, int32_t seed, uint8_t gameMode,
                                           const std::string& sceneName);
  // A Welcome with the resume fields of `f` (all of `f` is written).
  static std::vector<uint8_t> BuildWelcome(const ZQWelcomeFrame& f);
  static std::vector<uint8_t> BuildAck(uint32_t received);
  static std::vector<uint8_t> BuildPlayerState(const ZQPlayerPose& pose);
  static std::vector<uint8_t> BuildStateRelay(int32_t playerId, const std::string& name,
                                              const ZQPlayerPose& pose);
  static std::vector<uint8_t> BuildPlayerLeft(int32_t playerId);
  static std::vector<uint8_t> BuildSceneChange(int32_t seed, const std::string& sceneName);
  static std::vector<uint8_t> BuildError(const std::string& text);
  static std::vector<uint8_t> BuildExtension(const std::string& payload);
  static std::vector<uint8_t> BuildRoomListRequest();
  static std::vector<uint8_t> BuildRoomListResponse(const ZQRoomListFrame& f);

  // Each reader takes the whole frame, type byte included. On failure it returns
  // false and, when given, a reason naming the field. Bytes after the last
  // field are ignored (newer peers may append fields).
  // Hello: the first four fields are required; the mode-specific ones are read
  // when present, and whatever follows them is ignored (hosts rely on only four).
  static bool ReadHello(std::span<const uint8_t> frame, ZQHelloFrame& out, std::string* error = nullptr);
  static bool ReadWelcome(std::span<const uint8_t> frame, ZQWelcomeFrame& out, std::string* error = nullptr);
  // Only the protocol of a Welcome: it is tested before anything else is read,
  // so a Welcome of another protocol is told apart from a damaged one.
  static bool ReadWelcomeProtocol(std::span<const uint8_t> frame, int32_t& protocol, std::string* error = nullptr);
  static bool ReadPlayerState(std::span<const uint8_t> frame, ZQPlayerPose& out, std::string* error = nullptr);
  static bool ReadStateRelay(std::span<const uint8_t> frame, ZQStateRelayFrame& out, std::string* error = nullptr);
  static bool ReadPlayerLeft(std::span<const uint8_t> frame, int32_t& id, std::string* error = nullptr);
  static bool ReadSceneChange(std::span<const uint8_t> frame, ZQSceneChangeFrame& out, std::string* error = nullptr);
  static bool ReadError(std::span<const uint8_t> frame, std::string& text, std::string* error = nullptr);
  static bool ReadExtension(std::span<const uint8_t> frame, std::string& payload, std::string* error = nullptr);
  static bool ReadAck(std::span<const uint8_t> frame, uint32_t& received, std::string* error = nullptr);
  static bool ReadRoomListRequest(std::span<const uint8_t> frame, int32_t& protocol, std::string* error = nullptr);
  static bool ReadRoomListResponse(std::span<const uint8_t> frame, ZQRoomListFrame& out, std::string* error = nullptr);

  // The frame's type byte after the size check; false for an empty or oversize frame.
  static bool PeekType(std::span<const uint8_t> frame, uint8_t& type, std::string* error = nullptr);
  // Decodes any known frame (for diagnostics and the fuzz target): false with a reason
  // for a malformed frame or an unknown type.
  static bool Validate(std::span<const uint8_t> frame, std::string* error = nullptr);
};
