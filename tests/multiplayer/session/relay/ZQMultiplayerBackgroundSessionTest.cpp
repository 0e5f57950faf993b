// Background suspension: freezing and the notices to the server, the session
// token and platform tag, and the server's notices about other players.
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/relay/ZQMultiplayerBackgroundSession.h"
#include "multiplayer/sync/SyncRig.h"

namespace {

using B = ZQMultiplayerBackgroundSession;
using sync_rig::RawHost;
using sync_rig::TextsWith;

class BackgroundSession : public sync_rig::SessionTest {
 protected:
  void SetUp() override {
    sync_rig::SessionTest::SetUp();
    B::EnsureCreated();
    ASSERT_NE(B::instance, nullptr);
    ASSERT_EQ(B::instance->gameObject()->name(), B::ObjectName);
  }
};

TEST_F(BackgroundSession, TheTokenIsKeptWhenLongEnoughAndMadeAnewOtherwise) {
  ZQPrefs::SetString(B::SessionTokenKey, "short-token!");  // 12 characters
  std::string made = B::SessionToken();
  EXPECT_EQ(made.size(), 16u);
  EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(B::SessionToken(), made);
  ZQPrefs::SetString(B::SessionTokenKey, "twenty-characters-xy");
  EXPECT_EQ(B::SessionToken(), "twenty-characters-xy");
  ZQPrefs::SetString(B::SessionTokenKey, "0123456789abcdef");
  EXPECT_EQ(B::PlatformTag().size() <= 32, true);
  EXPECT_TRUE(B::PlatformTag().ends_with("|S:0123456789abcdef")) << B::PlatformTag();
}

TEST_F(BackgroundSession, PausingWithoutASessionChangesNothing) {
  eng::Time::SetTimeScale(0.5f);
  engine().SetApplicationPaused(true);
  EXPECT_FALSE(B::LocalSuspended());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
  EXPECT_FALSE(eng::AudioListener::pause());
  engine().SetApplicationPaused(false);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
}

TEST_F(BackgroundSession, TheBackgroundFreezesTheGameAndTellsTheServerOnce) {
  RawHost host;
  JoinRawHost(host);
  const std::string token = B::SessionToken();
  eng::Time::SetTimeScale(0.75f);
  engine().SetApplicationPaused(true);
  engine().SetApplicationPaused(true);
  EXPECT_TRUE(B::LocalSuspended());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(eng::AudioListener::pause());
  ASSERT_TRUE(Pump([&] { return host.GotText("APPSUSPEND|" + token); }, {&host}));
  Settle({&host});
  EXPECT_EQ(TextsWith(host, "APPSUSPEND|").size(), 1u);
  engine().SetApplicationPaused(false);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.75f);
  EXPECT_FALSE(eng::AudioListener::pause());
  ASSERT_TRUE(Pump([&] { return host.GotText("APPRESUME|" + token); }, {&host}));

  // Ending the session while suspended restores the game first, then says goodbye
  // (what the shutdown does before it stops the transport).
  engine().SetApplicationPaused(true);
  ASSERT_TRUE(B::LocalSuspended());
  B::NotifyIntentionalQuit();
  EXPECT_FALSE(B::LocalSuspended());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.75f);
  EXPECT_FALSE(eng::AudioListener::pause());
  ASSERT_TRUE(Pump([&] { return host.GotText("APPQUIT|" + token); }, {&host}));
  // The application's quit says goodbye once; later pauses are ignored.
  eng::Application::Quit();
  step(1);
  eng::Application::ClearQuit();
  EXPECT_TRUE(B::instance->quitting);
  engine().SetApplicationPaused(true);
  EXPECT_FALSE(B::LocalSuspended());
  ASSERT_TRUE(Pump([&] { return TextsWith(host, "APPQUIT|").size() == 2; }, {&host}));
}

TEST_F(BackgroundSession, TheServersNoticesMarkOtherPlayers) {
  EXPECT_TRUE(B::HandleServerExtension("APPSUSPEND|4"));
  EXPECT_TRUE(B::IsRemoteSuspended(4));
  EXPECT_TRUE(B::HandleServerExtension("APPSUSPEND|0"));
  EXPECT_TRUE(B::HandleServerExtension("APPSUSPEND|x"));
  EXPECT_FALSE(B::HandleServerExtension("APPSUSPEND"));
  EXPECT_TRUE(B::HandleServerExtension("APPRESUMED"));
  EXPECT_FALSE(B::IsRemoteSuspended(0));
  EXPECT_EQ(B::remoteSuspended.size(), 1u);
  EXPECT_TRUE(B::HandleServerExtension("APPRESUME|4"));
  EXPECT_FALSE(B::IsRemoteSuspended(4));
  B::HandleServerExtension("APPSUSPEND|5");
  B::ClearRemoteState();
  EXPECT_FALSE(B::IsRemoteSuspended(5));
  EXPECT_FALSE(B::HandleServerExtension("CHAT|hello"));
}

}  // namespace
