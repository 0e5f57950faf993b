/*
 * Checks how the static ZQMultiplayerState cleans and stores names, ports, rooms and addresses,
 * how choosing a mode changes the session fields, and how status text is translated. It also
 * covers the reflection helpers for hashes, object paths, seeds and the local body. Settings live
 * in ZQPrefs, so tests write keys directly to bypass the setters and read them directly to see
 * what was really stored. The default-value checks need those keys to be unset at the start.
 */
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/core/Random.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQStatusTranslator.h"
#include "support/EngineFixture.h"

namespace {

using S = ZQMultiplayerState;

class MultiplayerState : public test::EngineTest {};

TEST_F(MultiplayerState, PlayerNameNormalization) {
  // Blank names become "Player", invisible characters vanish and accents are composed. The limit
  // is 24: in the last case the emoji needs two UTF-16 units, and 23 + 2 = 25 is too long, so it
  // is dropped whole.
  struct Case { std::string in, want; };
  for (const Case& c : std::vector<Case>{
           {"   ", "Player"},
           {"", "Player"},
           {std::string(30, 'x'), std::string(24, 'x')},
           {"  Ann  ", "Ann"},
           {"A\u200Bn\u200Cn\u200D\uFEFF", "Ann"},
           {"e\u0301", "\u00E9"},                 // composed
           {"\u1100\u1161\u11A8", "\uAC01"},      // jamo to a syllable
           {std::string(23, 'a') + "\U0001F600", std::string(23, 'a')},
       }) {
    EXPECT_EQ(S::NormalizePlayerName(c.in), c.want) << c.in;
  }
  // The setter stores the normalized name, not the blanks it was given.
  S::SetPlayerName("   ");
  EXPECT_EQ(ZQPrefs::GetString(S::NameKey), "Player");
}

TEST_F(MultiplayerState, DefaultNamesPortsAndRooms) {
  // With no name stored, the device name is used, trimmed like a typed one. A device name of only
  // invisible characters falls back to "Player".
  S::SetDeviceNameProvider([] { return "  Pixel 9  "; });
  EXPECT_EQ(S::PlayerName(), "Pixel 9");
  S::SetDeviceNameProvider([] { return "\u200B"; });
  EXPECT_EQ(S::DefaultDeviceName(), "Player");
  ZQPrefs::SetString(S::NameKey, "");
  EXPECT_EQ(S::PlayerName(), "");  // an existing empty value is kept

  EXPECT_EQ(S::Port(), 7790);
  // Written past the setter, so this tests the clamp on reading: 0 becomes 1 and 70000 becomes
  // 65535. SetPort clamps on writing as well, so -5 is stored as 1.
  ZQPrefs::SetInt(S::PortKey, 0);
  EXPECT_EQ(S::Port(), 1);
  ZQPrefs::SetInt(S::PortKey, 70000);
  EXPECT_EQ(S::Port(), 65535);
  S::SetPort(-5);
  EXPECT_EQ(ZQPrefs::GetInt(S::PortKey), 1);

  EXPECT_EQ(S::RoomName(), "ZQ Room");
  // Room names are cut at 40 characters, not at the 24 of player names.
  S::SetRoomName(std::string(50, 'r'));
  EXPECT_EQ(S::RoomName(), std::string(40, 'r'));
  S::SetRoomName("  ");
  EXPECT_EQ(ZQPrefs::GetString(S::RoomNameKey), "ZQ Room");

  EXPECT_EQ(S::Address(), "127.0.0.1");
  S::SetAddress(" 10.0.0.9 ");
  EXPECT_EQ(S::Address(), "10.0.0.9");
  S::SetAddress("");
  EXPECT_EQ(S::Address(), "127.0.0.1");
}

TEST_F(MultiplayerState, SelectionAndRequestedMode) {
  EXPECT_EQ(S::ConsumeRequestedStartMode(), ZQMultiplayerGameMode::Adventure);
  // Values that differ from the defaults, so that a reset by SelectPlaza would be noticed. It may
  // only change the mode and clear LastError.
  S::Role = ZQMultiplayerRole::Client;
  S::Status = "x";
  S::LocalPlayerId = 3;
  S::SessionSeed = 99;
  S::LastError = "old";
  S::SelectPlaza();
  EXPECT_TRUE(S::IsPlaza());
  EXPECT_EQ(S::Role, ZQMultiplayerRole::Client);
  EXPECT_EQ(S::Status, "x");
  EXPECT_EQ(S::LocalPlayerId, 3);
  EXPECT_EQ(S::SessionSeed, 99);
  EXPECT_EQ(S::LastError, "");
  // The request is used up by reading it: the second call is back to Adventure.
  EXPECT_EQ(S::ConsumeRequestedStartMode(), ZQMultiplayerGameMode::Plaza);
  EXPECT_EQ(S::ConsumeRequestedStartMode(), ZQMultiplayerGameMode::Adventure);

  int stops = 0, resets = 0;
  // Installed after SelectPlaza, so only the two selections that follow are counted, which makes
  // two stops and two resets.
  S::SetSelectionHooks([&] { ++stops; }, [&] { ++resets; });
  S::SelectMultiplayer();
  EXPECT_EQ(S::GameMode, ZQMultiplayerGameMode::Adventure);
  EXPECT_FALSE(S::IsPlaza());
  S::SelectSingleplayer();
  EXPECT_FALSE(S::Enabled);
  EXPECT_EQ(S::Role, ZQMultiplayerRole::None);
  EXPECT_EQ(S::Status, "싱글플레이어");
  EXPECT_EQ(S::LocalPlayerId, 0);
  EXPECT_EQ(S::SessionSeed, 0);
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(resets, 2);
}

TEST_F(MultiplayerState, DisplayStatusFollowsInterfaceLanguage) {
  S::Status = "서버에 접속 중…";
  EXPECT_EQ(S::DisplayStatus(), "Connecting to server…");
  S::Status = "호스트 실행 중 · UDP 7790";
  EXPECT_EQ(S::DisplayStatus(), "Hosting · UDP 7790");
  // The failures and the count of players read in the player's language, not in Korean.
  S::Status = "패킷 처리 실패: frame ends";
  // Only the known opening is translated; the detail after the colon passes through unchanged.
  EXPECT_EQ(S::DisplayStatus(), "Packet handling failed: frame ends");
  S::Status = "호스트 시작 실패: port taken";
  EXPECT_EQ(S::DisplayStatus(), "Host failed to start: port taken");
  S::Status = "플레이어 접속 · 3";
  EXPECT_EQ(S::DisplayStatus(), "Players connected · 3");
  // From here the direction turns round: English status text becomes Korean, and text that is
  // already Korean stays as it is.
  ZQPrefs::SetString("zq.locale.selected", "ko");
  S::Status = "Connected · Player 2";
  EXPECT_EQ(S::DisplayStatus(), "접속 완료 · Player 2");
  S::Status = "complete";
  EXPECT_EQ(S::DisplayStatus(), "완료");
  S::Status = "패킷 처리 실패: frame ends";
  EXPECT_EQ(S::DisplayStatus(), S::Status);
  EXPECT_TRUE(ZQStatusTranslator::IsKoreanCode("Korean (KR)"));
  EXPECT_FALSE(ZQStatusTranslator::IsKoreanCode("EN"));
}

TEST(MultiplayerReflection, StableHashMatchesHandValues) {
  // An empty input returns the 32-bit FNV-1a starting value. For "a" that value is combined with
  // 97 by exclusive or and multiplied by the FNV prime 16777619.
  EXPECT_EQ(ZQMultiplayerReflection::StableHash(""), 2166136261u);
  EXPECT_EQ(ZQMultiplayerReflection::StableHash("a"), 3826002220u);
  EXPECT_EQ(ZQMultiplayerReflection::StableHash("\u00E9"), 1812687940u);  // one UTF-16 unit, not two bytes
}

class Reflection : public test::EngineTest {};

TEST_F(Reflection, PathsTellSameNamedSiblingsApart) {
  eng::GameObject* root = eng::GameObject::Create("Player");
  eng::GameObject* body = eng::GameObject::Create("Body", root);
  eng::GameObject::Create("Leg", body);
  eng::GameObject::Create("Leg", body);
  eng::GameObject* arm = eng::GameObject::Create("ArmF", body);
  // The number is the position among all siblings, not among those of the same name: ArmF is the
  // only one so named but the third child, hence #2.
  EXPECT_EQ(ZQMultiplayerReflection::GetPath(root, arm), "Body#0/ArmF#2");
  EXPECT_EQ(ZQMultiplayerReflection::GetPath(root, root), ".");
  std::string a = ZQMultiplayerReflection::GetPath(root, body->children()[0].get());
  std::string b = ZQMultiplayerReflection::GetPath(root, body->children()[1].get());
  EXPECT_EQ(a, "Body#0/Leg#0");
  EXPECT_NE(ZQMultiplayerReflection::StableHash(a), ZQMultiplayerReflection::StableHash(b));
}

TEST_F(Reflection, SessionSeedZeroLeavesGeneratorAlone) {
  eng::Random::InitState(42);
  auto before = eng::Random::global().state();
  // Seed 0 counts as no seed, so the generator must not move. Any change here would disturb a
  // sequence already in use.
  ZQMultiplayerReflection::ApplySessionSeed(0);
  auto after = eng::Random::global().state();
  EXPECT_EQ(before.s0, after.s0);
  EXPECT_EQ(before.s3, after.s3);
  ZQMultiplayerReflection::ApplySessionSeed(123456);
  float a = eng::Random::value();
  ZQMultiplayerReflection::ApplySessionSeed(123456);
  EXPECT_EQ(a, eng::Random::value());
}

TEST_F(Reflection, TaggedPlayerIsTheLastFallback) {
  EXPECT_EQ(ZQMultiplayerReflection::FindLocalBodyRoot(), nullptr);
  eng::GameObject* p = eng::GameObject::Create("Someone");
  p->SetTag("Player");
  EXPECT_EQ(ZQMultiplayerReflection::FindLocalBodyRoot(), p);
  // Deactivating the object is enough to hide it from the search, even though it keeps its tag.
  p->SetActive(false);
  EXPECT_EQ(ZQMultiplayerReflection::FindLocalBodyRoot(), nullptr);
}

}  // namespace
