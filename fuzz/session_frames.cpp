// Feeds arbitrary bytes to every session frame reader and checks that what a
// reader accepts encodes again to a frame the same reader accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "multiplayer/session/ZQSessionFrames.h"

namespace {

// Checks that an accepted value, once rebuilt, is accepted again by its own reader; the fields of
// the two values are not compared. The value is taken by reference, so the body sees it after the
// read in the same argument list has filled it.
template <class T, class Build>
void Roundtrip(bool ok, const T& value, Build build, bool (*read)(std::span<const uint8_t>, T&, std::string*)) {
  // A refused frame is a valid outcome and leaves nothing to rebuild.
  if (!ok) return;
  std::vector<uint8_t> again = build(value);
  T back;
  std::string err;
  if (!read(again, back, &err)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> frame(data, size);
  std::string err;
  // The verdict is ignored: here Validate only has to get through any input without crashing.
  ZQSessionFrames::Validate(frame, &err);

  ZQHelloFrame hello;
  Roundtrip<ZQHelloFrame>(ZQSessionFrames::ReadHello(frame, hello, &err), hello, ZQSessionFrames::BuildHello,
                          ZQSessionFrames::ReadHello);
  ZQWelcomeFrame welcome;
  if (ZQSessionFrames::ReadWelcome(frame, welcome, &err)) {
    ZQWelcomeFrame back;
    // BuildWelcome takes separate fields instead of the frame, so this check cannot go through
    // Roundtrip. The scene name is compared as well.
    if (!ZQSessionFrames::ReadWelcome(ZQSessionFrames::BuildWelcome(welcome.playerId, welcome.sessionSeed,
                                                                     welcome.gameMode, welcome.sceneName),
                                      back, &err) ||
        back.sceneName != welcome.sceneName)
      std::abort();
  }
  ZQPlayerPose pose;
  if (ZQSessionFrames::ReadPlayerState(frame, pose, &err)) {
    ZQPlayerPose back;
    // The pose is compared whole, so any field that operator== covers has to survive encoding
    // unchanged.
    if (!ZQSessionFrames::ReadPlayerState(ZQSessionFrames::BuildPlayerState(pose), back, &err) || !(back == pose))
      std::abort();
  }
  ZQStateRelayFrame relay;
  if (ZQSessionFrames::ReadStateRelay(frame, relay, &err)) {
    ZQStateRelayFrame back;
    if (!ZQSessionFrames::ReadStateRelay(ZQSessionFrames::BuildStateRelay(relay.playerId, relay.playerName, relay.pose),
                                         back, &err) ||
        back.playerName != relay.playerName)
      std::abort();
  }
  ZQSceneChangeFrame scene;
  // Read only, with no rebuild; the error and player-left readers below are treated the same way.
  ZQSessionFrames::ReadSceneChange(frame, scene, &err);
  std::string text;
  if (ZQSessionFrames::ReadExtension(frame, text, &err)) {
    std::string back;
    // The text must come back byte for byte, whatever bytes the reader let through.
    if (!ZQSessionFrames::ReadExtension(ZQSessionFrames::BuildExtension(text), back, &err) || back != text)
      std::abort();
  }
  ZQSessionFrames::ReadError(frame, text, &err);
  int32_t id;
  ZQSessionFrames::ReadPlayerLeft(frame, id, &err);
  ZQRoomListFrame rooms;
  Roundtrip<ZQRoomListFrame>(ZQSessionFrames::ReadRoomListResponse(frame, rooms, &err), rooms,
                             ZQSessionFrames::BuildRoomListResponse, ZQSessionFrames::ReadRoomListResponse);
  return 0;
}
