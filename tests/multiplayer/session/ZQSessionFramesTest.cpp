// Golden bytes below are written by hand from the frame field tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "multiplayer/session/ZQSessionFrames.h"
#include "multiplayer/session/ZQSessionWire.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Str(const std::string& s) {
  Bytes b(1 + s.size());
  b[0] = static_cast<uint8_t>(s.size());
  for (size_t i = 0; i < s.size(); ++i) b[1 + i] = static_cast<uint8_t>(s[i]);
  return b;
}
const Bytes kProto = {0x28, 0x23, 0x00, 0x00};  // 9000

ZQHelloFrame MakeHello(std::string name, uint8_t mode, std::string tag) {
  ZQHelloFrame f;
  f.protocol = 9000;
  f.playerName = std::move(name);
  f.gameMode = mode;
  f.platformTag = std::move(tag);
  return f;
}

ZQPlayerPose SamplePose() {
  ZQPlayerPose p;
  p.RootPosition = {1.0f, -2.0f};
  p.RootRotation = 90.0f;
  p.RootScale = {-1.0f, 1.0f};
  ZQPartPose part;
  part.Hash = 0x12345678;
  part.OffsetX = 35;
  part.OffsetY = -50;
  part.Rotation = -2000;
  part.ScaleX = 1000;
  part.ScaleY = 500;
  part.Flags = 5;
  part.SortingOrder = -3;
  p.Parts.push_back(part);
  return p;
}
const Bytes kSamplePose = {
    0x00, 0x00, 0x80, 0x3F,  // x 1.0
    0x00, 0x00, 0x00, 0xC0,  // y -2.0
    0x00, 0x00, 0xB4, 0x42,  // rotation 90.0
    0x00, 0x00, 0x80, 0xBF,  // scale x -1.0
    0x00, 0x00, 0x80, 0x3F,  // scale y 1.0
    0x01,                    // one part
    0x78, 0x56, 0x34, 0x12,  // hash
    0x23, 0x00, 0xCE, 0xFF,  // offsets 35, -50
    0x30, 0xF8,              // rotation -2000
    0xE8, 0x03, 0xF4, 0x01,  // scales 1000, 500
    0x05,                    // flip x, enabled
    0xFD, 0xFF,              // sorting order -3
};

TEST(SessionFrames, HelloGoldenBytesPerMode) {
  ZQHelloFrame plaza = MakeHello("Ann", 2, "PC");
  EXPECT_EQ(ZQSessionFrames::BuildHello(plaza), Cat({{0x01}, kProto, Str("Ann"), {0x02}, Str("PC")}));

  ZQHelloFrame adventure = MakeHello("Ann", 1, "PC");
  adventure.roomName = "Cave";
  Bytes adv = Cat({{0x01}, kProto, Str("Ann"), {0x01}, Str("PC"), Str("Cave"), Str("Cave")});
  EXPECT_EQ(ZQSessionFrames::BuildHello(adventure), adv);

  ZQHelloFrame expl = MakeHello("Ann", 3, "PC");
  expl.explorationId = "u1";
  Bytes ex = Cat({{0x01}, kProto, Str("Ann"), {0x03}, Str("PC"), Str("u1"), Str("EXP1")});
  EXPECT_EQ(ZQSessionFrames::BuildHello(expl), ex);

  ZQHelloFrame back;
  ASSERT_TRUE(ZQSessionFrames::ReadHello(adv, back));
  EXPECT_EQ(back.protocol, 9000);
  EXPECT_EQ(back.playerName, "Ann");
  EXPECT_EQ(back.gameMode, 1);
  EXPECT_EQ(back.platformTag, "PC");
  EXPECT_TRUE(back.hasTrailing);
  EXPECT_EQ(back.roomName, "Cave");
  EXPECT_EQ(back.roomName2, "Cave");
  ASSERT_TRUE(ZQSessionFrames::ReadHello(ex, back));
  EXPECT_EQ(back.explorationId, "u1");
  EXPECT_EQ(back.explorationMarker, "EXP1");
}

TEST(SessionFrames, HelloTrailingFieldsMissingOrOddReadTheSame) {
  Bytes head = Cat({{0x01}, kProto, Str("Ann"), {0x01}, Str("PC")});
  for (const Bytes& tail : {Bytes{}, Bytes{0xFF}, Bytes{0x05, 'a'}, Str("only one")}) {
    ZQHelloFrame f;
    std::string err;
    ASSERT_TRUE(ZQSessionFrames::ReadHello(Cat({head, tail}), f, &err)) << err;
    EXPECT_EQ(f.playerName, "Ann");
    EXPECT_EQ(f.gameMode, 1);
    EXPECT_EQ(f.platformTag, "PC");
  }
}

// The relay's resume fields follow whatever the mode writes, behind their own
// marker; a frame without them, or with other bytes there, reads as before.
TEST(SessionFrames, ResumeFieldsFollowTheModeFieldsAndAreOptional) {
  const Bytes resume = Cat({Str("RSM1"), Str("tok"), {0x07, 0, 0, 0}});
  struct Case { uint8_t mode; Bytes modeFields; };
  for (const Case& c : {Case{2, {}}, Case{1, Cat({Str("Cave"), Str("Cave")})}, Case{3, Cat({Str("u1"), Str("EXP1")})}}) {
    ZQHelloFrame h = MakeHello("Ann", c.mode, "PC");
    h.roomName = "Cave";
    h.explorationId = "u1";
    h.resumable = true;
    h.resumeToken = "tok";
    h.resumeReceived = 7;
    const Bytes head = Cat({{0x01}, kProto, Str("Ann"), {c.mode}, Str("PC"), c.modeFields});
    EXPECT_EQ(ZQSessionFrames::BuildHello(h), Cat({head, resume})) << int(c.mode);
    ZQHelloFrame back;
    ASSERT_TRUE(ZQSessionFrames::ReadHello(Cat({head, resume}), back));
    EXPECT_TRUE(back.resumable);
    EXPECT_EQ(back.resumeToken, "tok");
    EXPECT_EQ(back.resumeReceived, 7u);
    for (const Bytes& tail : {Bytes{}, Bytes{0xFF}, Str("RSM2"), Cat({Str("RSM1"), Str("tok")})}) {
      ASSERT_TRUE(ZQSessionFrames::ReadHello(Cat({head, tail}), back));
      EXPECT_FALSE(back.resumable) << int(c.mode);
      EXPECT_EQ(back.playerName, "Ann");
    }
  }

  ZQWelcomeFrame w;
  w.playerId = 2;
  w.sessionSeed = 123456;
  w.gameMode = 1;
  w.sceneName = "SampleScene";
  w.resumable = w.resumed = true;
  w.resumeToken = "tok";
  w.resumeReceived = 300;
  const Bytes plain = ZQSessionFrames::BuildWelcome(2, 123456, 1, "SampleScene");
  const Bytes full = Cat({plain, Str("RSM1"), {0x01}, Str("tok"), {0x2C, 0x01, 0, 0}});
  EXPECT_EQ(ZQSessionFrames::BuildWelcome(w), full);
  ZQWelcomeFrame back;
  ASSERT_TRUE(ZQSessionFrames::ReadWelcome(full, back));
  EXPECT_TRUE(back.resumable && back.resumed);
  EXPECT_EQ(back.resumeToken, "tok");
  EXPECT_EQ(back.resumeReceived, 300u);
  ASSERT_TRUE(ZQSessionFrames::ReadWelcome(plain, back));
  EXPECT_FALSE(back.resumable || back.resumed);

  const Bytes ack = {0x0C, 0x2C, 0x01, 0, 0};
  EXPECT_EQ(ZQSessionFrames::BuildAck(300), ack);
  uint32_t n = 0;
  ASSERT_TRUE(ZQSessionFrames::ReadAck(ack, n));
  EXPECT_EQ(n, 300u);
  EXPECT_TRUE(ZQSessionFrames::Validate(ack));
}

// The exploration owner key comes last, behind its own marker, after the resume
// fields or in their place: a reader that knows only the resume fields still
// finds them, and a key cut short or missing reads as none.
TEST(SessionFrames, TheOwnerKeyFollowsEverythingElseInAnExplorationHello) {
  const Bytes head = Cat({{0x01}, kProto, Str("Ann"), {0x03}, Str("PC"), Str("u1"), Str("EXP1")});
  const Bytes resume = Cat({Str("RSM1"), Str("tok"), {0x07, 0, 0, 0}});
  const Bytes owner = Cat({Str("OWN1"), Str("secret")});
  for (bool resumable : {false, true}) {
    ZQHelloFrame h = MakeHello("Ann", 3, "PC");
    h.explorationId = "u1";
    h.ownerKey = "secret";
    h.resumable = resumable;
    h.resumeToken = "tok";
    h.resumeReceived = 7;
    const Bytes whole = resumable ? Cat({head, resume, owner}) : Cat({head, owner});
    EXPECT_EQ(ZQSessionFrames::BuildHello(h), whole) << resumable;
    ZQHelloFrame back;
    ASSERT_TRUE(ZQSessionFrames::ReadHello(whole, back));
    EXPECT_EQ(back.ownerKey, "secret") << resumable;
    EXPECT_EQ(back.resumable, resumable);
    EXPECT_EQ(back.explorationId, "u1");
    const Bytes before = resumable ? Cat({head, resume}) : head;
    for (const Bytes& tail : {Bytes{}, Str("OWN2"), Str("OWN1"), Cat({Str("OWN1"), {0x09, 's'}})}) {
      ASSERT_TRUE(ZQSessionFrames::ReadHello(Cat({before, tail}), back));
      EXPECT_EQ(back.ownerKey, "") << resumable;
      EXPECT_EQ(back.resumable, resumable);
    }
  }
  // Only an exploration Hello carries one.
  ZQHelloFrame plaza = MakeHello("Ann", 2, "PC");
  plaza.ownerKey = "secret";
  EXPECT_EQ(ZQSessionFrames::BuildHello(plaza), Cat({{0x01}, kProto, Str("Ann"), {0x02}, Str("PC")}));
}

TEST(SessionFrames, OtherFramesGoldenBytesRoundTrip) {
  Bytes welcome = Cat({{0x02}, kProto, {0x02, 0, 0, 0}, {0x40, 0xE2, 0x01, 0x00}, {0x01}, Str("SampleScene")});
  EXPECT_EQ(ZQSessionFrames::BuildWelcome(2, 123456, 1, "SampleScene"), welcome);
  ZQWelcomeFrame w;
  ASSERT_TRUE(ZQSessionFrames::ReadWelcome(welcome, w));
  EXPECT_EQ(w.protocol, 9000);
  EXPECT_EQ(w.playerId, 2);
  EXPECT_EQ(w.sessionSeed, 123456);
  EXPECT_EQ(w.gameMode, 1);
  EXPECT_EQ(w.sceneName, "SampleScene");

  Bytes state = Cat({{0x03}, kSamplePose});
  EXPECT_EQ(ZQSessionFrames::BuildPlayerState(SamplePose()), state);
  ZQPlayerPose pose;
  ASSERT_TRUE(ZQSessionFrames::ReadPlayerState(state, pose));
  EXPECT_EQ(pose, SamplePose());

  Bytes relay = Cat({{0x04}, {0x03, 0, 0, 0}, Str("Bo"), kSamplePose});
  EXPECT_EQ(ZQSessionFrames::BuildStateRelay(3, "Bo", SamplePose()), relay);
  ZQStateRelayFrame r;
  ASSERT_TRUE(ZQSessionFrames::ReadStateRelay(relay, r));
  EXPECT_EQ(r.playerId, 3);
  EXPECT_EQ(r.playerName, "Bo");
  EXPECT_EQ(r.pose, SamplePose());

  Bytes left = {0x05, 0x04, 0, 0, 0};
  EXPECT_EQ(ZQSessionFrames::BuildPlayerLeft(4), left);
  int32_t id = 0;
  ASSERT_TRUE(ZQSessionFrames::ReadPlayerLeft(left, id));
  EXPECT_EQ(id, 4);

  Bytes scene = Cat({{0x06, 0xFF, 0xFF, 0xFF, 0xFF}, Str("PreGen")});
  EXPECT_EQ(ZQSessionFrames::BuildSceneChange(-1, "PreGen"), scene);
  ZQSceneChangeFrame sc;
  ASSERT_TRUE(ZQSessionFrames::ReadSceneChange(scene, sc));
  EXPECT_EQ(sc.sessionSeed, -1);
  EXPECT_EQ(sc.sceneName, "PreGen");

  Bytes error = Cat({{0x08}, Str("bad")});
  EXPECT_EQ(ZQSessionFrames::BuildError("bad"), error);
  std::string text;
  ASSERT_TRUE(ZQSessionFrames::ReadError(error, text));
  EXPECT_EQ(text, "bad");

  Bytes ext = {0x09, 0x00};  // an absent payload is the empty string
  EXPECT_EQ(ZQSessionFrames::BuildExtension(""), ext);
  ASSERT_TRUE(ZQSessionFrames::ReadExtension(ext, text));
  EXPECT_EQ(text, "");

  Bytes req = Cat({{0x0A}, kProto});
  EXPECT_EQ(ZQSessionFrames::BuildRoomListRequest(), req);
  int32_t proto = 0;
  ASSERT_TRUE(ZQSessionFrames::ReadRoomListRequest(req, proto));
  EXPECT_EQ(proto, 9000);

  Bytes rooms = Cat({{0x0B}, kProto, {0x01, 0, 0, 0}, Str("R"), {0x05, 0, 0, 0}, Str("S"), {0x07, 0, 0, 0}});
  ZQRoomListFrame rl;
  rl.protocol = 9000;
  rl.rooms.push_back({"R", 5, "S"});
  rl.hasPlazaPlayers = true;
  rl.plazaPlayers = 7;
  EXPECT_EQ(ZQSessionFrames::BuildRoomListResponse(rl), rooms);
  ZQRoomListFrame back;
  ASSERT_TRUE(ZQSessionFrames::ReadRoomListResponse(rooms, back));
  ASSERT_EQ(back.rooms.size(), 1u);
  EXPECT_EQ(back.rooms[0].Name, "R");
  EXPECT_EQ(back.rooms[0].Players, 5);
  EXPECT_TRUE(back.hasPlazaPlayers);
  EXPECT_EQ(back.plazaPlayers, 7);
  EXPECT_FALSE(back.hasExplorationPlayers);
}

TEST(SessionFrames, StringsAreCutInUtf16UnitsWithoutSplittingPairs) {
  std::string thirty(30, 'n');
  Bytes hello = ZQSessionFrames::BuildHello(MakeHello(thirty, 2, "PC"));
  EXPECT_EQ(hello[5], 24);  // written cut to 24
  // A peer that sends a 30-unit name has it cut to 24 when read.
  Bytes sent = Cat({{0x01}, kProto, Str(thirty), {0x02}, Str("PC")});
  ZQHelloFrame f;
  ASSERT_TRUE(ZQSessionFrames::ReadHello(sent, f));
  EXPECT_EQ(f.playerName, std::string(24, 'n'));

  // 23 units then a pair: the pair would be split at 24, so it is dropped whole.
  std::string withPair = std::string(23, 'a') + "\xF0\x9F\x98\x80";
  Bytes h2 = ZQSessionFrames::BuildHello(MakeHello(withPair, 2, ""));
  ASSERT_TRUE(ZQSessionFrames::ReadHello(h2, f));
  EXPECT_EQ(f.playerName, std::string(23, 'a'));
  // Hangul is one unit per syllable.
  std::string korean;
  for (int i = 0; i < 30; ++i) korean += "가";
  ASSERT_TRUE(ZQSessionFrames::ReadHello(ZQSessionFrames::BuildHello(MakeHello(korean, 2, "")), f));
  EXPECT_EQ(f.playerName.size(), 24u * 3);

  // Empty string is one zero byte; 128 bytes take a two-byte prefix.
  EXPECT_EQ(ZQSessionFrames::BuildError(""), (Bytes{0x08, 0x00}));
  Bytes e128 = ZQSessionFrames::BuildError(std::string(128, 'x'));
  EXPECT_EQ(e128[1], 0x80);
  EXPECT_EQ(e128[2], 0x01);
  EXPECT_EQ(e128.size(), 3u + 128);

  // A 5000-character extension arrives as its first 4096.
  std::string payload;
  ASSERT_TRUE(ZQSessionFrames::ReadExtension(ZQSessionFrames::BuildExtension(std::string(5000, 'p')), payload));
  EXPECT_EQ(payload.size(), 4096u);
  // Invalid UTF-8 handed to the writer is repaired, so the frame stays readable.
  ASSERT_TRUE(ZQSessionFrames::ReadError(ZQSessionFrames::BuildError("a\xFF" "b"), payload));
  EXPECT_EQ(payload, "a\xEF\xBF\xBD" "b");
}

TEST(SessionFrames, MalformedFramesAreRejectedWithAReason) {
  Bytes welcome = ZQSessionFrames::BuildWelcome(2, 5, 1, "SampleScene");
  struct Case { const char* what; Bytes frame; const char* reasonPart; };
  std::vector<Case> cases = {
      {"empty", {}, "empty"},
      {"truncated int", {0x02, 0x28, 0x23}, "protocol"},
      {"truncated before scene", Bytes(welcome.begin(), welcome.begin() + 14), "scene name"},
      {"length past end", Cat({{0x08, 0x10}, {'a', 'b'}}), "past the end"},
      {"malformed length prefix", {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, "malformed"},
      {"length over 2^31", {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "malformed"},
      {"invalid utf-8", {0x08, 0x02, 0xC3, 0x28}, "UTF-8"},
      {"unknown type", {0x0D, 0x00}, "unknown frame type 13"},
      {"cut acknowledgement", {0x0C, 0x00}, "Ack: "},
      {"chat is never a frame", {0x07}, "unknown frame type 7"},
      {"oversize", Bytes(ZQMaxFrameBytes + 1, 0x09), "exceeds"},
      {"negative room count", Cat({{0x0B}, kProto, {0xFF, 0xFF, 0xFF, 0xFF}}), "negative"},
      {"room count beyond frame", Cat({{0x0B}, kProto, {0x00, 0x00, 0x01, 0x00}}), "exceeds the frame"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(ZQSessionFrames::Validate(c.frame, &err)) << c.what;
    EXPECT_NE(err.find(c.reasonPart), std::string::npos) << c.what << ": " << err;
  }
  std::string err;
  ZQWelcomeFrame w;
  EXPECT_FALSE(ZQSessionFrames::ReadWelcome(ZQSessionFrames::BuildPlayerLeft(2), w, &err));
  EXPECT_NE(err.find("expected a Welcome"), std::string::npos) << err;
}

// Newer peers may append fields: whatever follows the last field is ignored.
TEST(SessionFrames, BytesAfterTheLastFieldAreIgnored) {
  const Bytes tail = {0xAA, 0xBB, 0x00};
  int32_t id = 0;
  EXPECT_TRUE(ZQSessionFrames::ReadPlayerLeft(Cat({{0x05, 7, 0, 0, 0}, tail}), id));
  EXPECT_EQ(id, 7);
  ZQWelcomeFrame w;
  ASSERT_TRUE(ZQSessionFrames::ReadWelcome(Cat({ZQSessionFrames::BuildWelcome(2, 5, 1, "SampleScene"), tail}), w));
  EXPECT_EQ(w.sceneName, "SampleScene");
  std::string text;
  ASSERT_TRUE(ZQSessionFrames::ReadError(Cat({ZQSessionFrames::BuildError("stop"), tail}), text));
  EXPECT_EQ(text, "stop");
  ZQPlayerPose pose;
  EXPECT_TRUE(ZQSessionFrames::ReadPlayerState(Cat({ZQSessionFrames::BuildPlayerState(ZQPlayerPose{}), tail}), pose));
  int32_t protocol = 0;
  ASSERT_TRUE(ZQSessionFrames::ReadWelcomeProtocol(Bytes{0x02, 0x29, 0x23, 0x00, 0x00}, protocol));
  EXPECT_EQ(protocol, 9001);
  EXPECT_FALSE(ZQSessionFrames::ReadWelcomeProtocol(Bytes{0x02, 0x29}, protocol));
}

TEST(SessionFrames, PoseCountByteAndNonFiniteRoot) {
  // A count byte of 200 with 32 parts present reads 32 parts.
  ZQPlayerPose big;
  for (int i = 0; i < 40; ++i) big.Parts.push_back({static_cast<uint32_t>(i), 1, 2, 3, 4, 5, 4, 6});
  Bytes frame = ZQSessionFrames::BuildPlayerState(big);
  EXPECT_EQ(frame.size(), 1 + ZQPlayerPose::MaxBytes);  // the writer keeps 32
  EXPECT_EQ(frame[21], 32);
  frame[21] = 200;
  ZQPlayerPose back;
  std::string err;
  ASSERT_TRUE(ZQSessionFrames::ReadPlayerState(frame, back, &err)) << err;
  ASSERT_EQ(back.Parts.size(), 32u);
  EXPECT_EQ(back.Parts[31].Hash, 31u);
  // Fewer parts than the count byte claims: the frame is truncated.
  frame[21] = 20;
  frame.resize(1 + 21 + 17 * 10);
  EXPECT_FALSE(ZQSessionFrames::ReadPlayerState(frame, back, &err));

  ZQPlayerPose nan;
  nan.RootPosition.x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(ZQSessionFrames::ReadPlayerState(ZQSessionFrames::BuildPlayerState(nan), back, &err));
  EXPECT_NE(err.find("finite"), std::string::npos);
  ZQPlayerPose inf;
  inf.RootScale.y = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(ZQSessionFrames::ReadPlayerState(ZQSessionFrames::BuildPlayerState(inf), back, &err));
}

TEST(SessionFrames, RoomListKeepsAtMost256Entries) {
  ZQRoomListFrame many;
  many.protocol = 9000;
  for (int i = 0; i < 300; ++i) many.rooms.push_back({"r" + std::to_string(i), i, "S"});
  many.hasExplorationPlayers = true;
  many.plazaPlayers = 3;
  many.explorationPlayers = 4;
  ZQRoomListFrame back;
  ASSERT_TRUE(ZQSessionFrames::ReadRoomListResponse(ZQSessionFrames::BuildRoomListResponse(many), back));
  EXPECT_EQ(back.rooms.size(), 256u);
  EXPECT_EQ(back.plazaPlayers, 3);
  EXPECT_EQ(back.explorationPlayers, 4);
}

}  // namespace
