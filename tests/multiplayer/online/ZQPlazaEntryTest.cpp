// The way into the plaza from the menu, booted with the game's installers
// against the relay on loopback: the main menu's plaza button, the nickname
// dialog (normalised names, PLAY joining once), the join through the relay,
// and the speech guard of the plaza's game scene.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/online/ZQExplorationMenuEntry.h"
#include "multiplayer/online/ZQMainMenuMultiplayerStack.h"
#include "multiplayer/online/ZQPlazaController.h"
#include "multiplayer/online/ZQPlazaEntry.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "port/frontend/MenuFixture.h"
#include "relay/RelayServer.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using Dialog = ZQPlazaNicknameDialog;

// Boots the real game menu against a relay living in the same process. The relay advances solely
// inside Pump; a bare step() runs game frames without serving it, so any wait on a join has to go
// through Pump. Joins are counted from the relay's own log lines, which shows what reached the
// relay and not just what the client believes.
class PlazaEntry : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    // The provider reads the member on each call, so a test can still change the device name after
    // SetUp.
    S::SetDeviceNameProvider([this] { return device; });
    RelayConfig cfg;
    cfg.port = FreePort();
    cfg.log = [this](const std::string& line) { log.push_back(line); };
    relay = std::make_unique<RelayServer>(cfg);
    ASSERT_TRUE(relay->Start());
    // Hosts, ports and installers are in place before Boot, so the session code that starts with
    // the game already points at the loopback relay.
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({relay->Port()});
    ZQMultiplayerBootstrap::RegisterInstallers();
    Boot();
    PassWarning();
  }
  void TearDown() override {
    // The relay's log callback writes into `log`, which is declared after `relay` and would be
    // destroyed before it. Ending the relay here keeps the callback's target alive.
    relay.reset();
    MenuTest::TearDown();
  }
  // Each round steps the engine by 1/60 s, polls the relay on the engine's clock, then asks
  // `done`. At the time limit the condition is tried once more, and false means it never held.
  bool Pump(const std::function<bool()>& done, int ms = 8000) {
    return RunFrames(engine(), [&] {
      relay->Poll(eng::Time::realtimeSinceStartup());
      return done();
    }, ms);
  }
  size_t PlazaJoins() const {
    size_t n = 0;
    for (const std::string& l : log)
      if (l.find("joined plaza") != std::string::npos) ++n;
    return n;
  }
  ZQMainMenuMultiplayerStack* Stack() {
    return ZQMultiplayerRuntime::Instance->gameObject()->GetComponent<ZQMainMenuMultiplayerStack>();
  }
  std::string device = "Pocket";
  std::unique_ptr<RelayServer> relay;
  std::vector<std::string> log;
};

TEST_F(PlazaEntry, TheMenuButtonOpensTheDialogAndPlayJoinsThePlazaOnce) {
  ZQMainMenuMultiplayerStack* stack = Stack();
  ASSERT_TRUE(stack) << "the bootstrap attaches the plaza button";
  step(2);
  ASSERT_TRUE(ZQMainMenuMultiplayerStack::IsActiveOnMainMenu);
  EXPECT_EQ(stack->plazaLabel->text(), "PLAZA (0)");
  // Its size follows the screen's height: a 720-pixel screen gives the least (245 x 58, font 22).
  const eng::Rect r = ZQMainMenuMultiplayerStack::GetScreenRect();
  if (eng::Screen::height() == 720) {
    EXPECT_FLOAT_EQ(r.width, 245);
    EXPECT_FLOAT_EQ(r.height, 58);
    EXPECT_EQ(ZQMainMenuMultiplayerStack::FontSize(), 22);
  }
  // Holds at any screen height: the button is centred vertically, give or take a pixel of
  // rounding.
  EXPECT_NEAR(r.y + r.height / 2, eng::Screen::height() / 2.0f, 1.0f);

  // The press opens the dialog, which hides the button in the same frame.
  S::SetPlayerName(" Rook ");
  stack->plazaButton->Press();
  ASSERT_TRUE(Dialog::IsOpen());
  EXPECT_FALSE(ZQMainMenuMultiplayerStack::IsActiveOnMainMenu);
  EXPECT_EQ(Dialog::instance->nicknameDraft, "Rook");
  step(2);
  ASSERT_TRUE(gui->FindControl("label", "Nickname Settings"));
  Dialog::instance->nicknameDraft = "  Wanderer of the long dark tunnels  ";
  ASSERT_TRUE(Click("PLAY"));
  EXPECT_FALSE(Dialog::IsOpen());
  // Blanks are trimmed before the cut to 24 characters. Cutting first would spend two of the 24 on
  // the leading blanks and leave "Wanderer of the long d".
  EXPECT_EQ(S::PlayerName(), "Wanderer of the long dar");
  // A second PLAY within the re-enable time finds the dialog closed and joins nothing more.
  Dialog::instance->Play();
  ASSERT_TRUE(Pump([&] { return PlazaJoins() >= 1 && S::IsPlaza(); }));
  // The condition is true at once, so each Pump runs a single frame and the 50 ms is just a cap.
  // These 20 frames give a surplus join time to reach the log before the count.
  for (int i = 0; i < 20; ++i) Pump([] { return true; }, 50);
  EXPECT_EQ(PlazaJoins(), 1u);
  EXPECT_TRUE(ZQMultiplayerRuntime::Instance->IsDedicatedPlazaServer());
}

TEST_F(PlazaEntry, NicknamesAreNormalisedAndEscapeCloses) {
  // With neither a device name nor a saved name to draw on, the draft has to fall back to
  // "Player".
  device = "";
  S::SetPlayerName("");
  EXPECT_EQ(Dialog::NormalizeNickname("   "), "Player");
  EXPECT_EQ(Dialog::NormalizeNickname(" Ann "), "Ann");
  EXPECT_EQ(Dialog::NormalizeNickname(std::string(30, 'n')), std::string(24, 'n'));
  Stack()->JoinPlaza();
  ASSERT_TRUE(Dialog::IsOpen());
  EXPECT_EQ(Dialog::instance->nicknameDraft, "Player");
  eng::InputSystem::current().PressKey(eng::KeyCode::Escape);
  // The key must be down during a frame for the dialog to see it, so the step sits between press
  // and release.
  step();
  eng::InputSystem::current().ReleaseKey(eng::KeyCode::Escape);
  EXPECT_FALSE(Dialog::IsOpen());
  step(2);
  EXPECT_TRUE(ZQMainMenuMultiplayerStack::IsActiveOnMainMenu) << "the button is back once the dialog closed";
}

TEST_F(PlazaEntry, TheExplorationButtonSitsUnderThePlazasAndPlayJoinsOnce) {
  using Entry = ZQExplorationMenuEntry;
  ASSERT_TRUE(Entry::instance) << "installed after the first scene";
  step(2);
  const eng::Rect plaza = ZQMainMenuMultiplayerStack::GetScreenRect(), r = Entry::ButtonRect();
  EXPECT_FLOAT_EQ(r.x, plaza.x);
  EXPECT_FLOAT_EQ(r.width, plaza.width);
  EXPECT_GT(r.y, plaza.y + plaza.height);
  ASSERT_TRUE(Click("EXPLORATION (0)"));
  ASSERT_TRUE(Entry::IsNicknameDialogOpen);
  step(2);
  EXPECT_FALSE(ZQMainMenuMultiplayerStack::IsActiveOnMainMenu) << "the plaza button hides under the dialog";
  ASSERT_TRUE(gui->FindControl("label", "Nickname Settings"));
  Entry::instance->nicknameDraft = " Scout ";
  ASSERT_TRUE(Click("PLAY"));
  EXPECT_FALSE(Entry::IsNicknameDialogOpen);
  EXPECT_EQ(S::PlayerName(), "Scout");
  // Already true before the relay has been polled: it marks a started attempt, not a completed
  // join.
  EXPECT_TRUE(ZQExplorationClient::Active);
  // A second PLAY within 3 s starts nothing more.
  Entry::instance->PlayExploration();
  // Counts exploration joins as PlazaJoins does plaza ones, from the same log.
  auto joins = [&] {
    size_t n = 0;
    for (const std::string& l : log)
      if (l.find("joined exploration") != std::string::npos) ++n;
    return n;
  };
  ASSERT_TRUE(Pump([&] { return joins() >= 1; }));
  for (int i = 0; i < 20; ++i) Pump([] { return true; }, 50);
  EXPECT_EQ(joins(), 1u);
  EXPECT_FALSE(Entry::ShouldShowBase()) << "hidden while the exploration session runs";
}

TEST_F(PlazaEntry, CharactersStaySilentUntilTheArenaStands) {
  EXPECT_FALSE(ZQPlazaEntrySpeechGuard::ShouldSuppress()) << "outside the plaza nobody is held back";
  // Selecting the plaza changes the session state but loads no scene, so the guard still sees the
  // menu.
  S::SelectPlaza();
  EXPECT_FALSE(ZQPlazaEntrySpeechGuard::ShouldSuppress()) << "the menu scene is not the plaza's";
  engine().LoadScene("SampleScene");
  step(1);
  // Without a session the controller has returned the game to single player; the plaza again:
  S::SelectPlaza();
  ASSERT_TRUE(ZQPlazaController::instance);
  // The flag is set by hand and no frame runs from here to the end, so the controller's own
  // updates cannot change it between the two checks.
  ZQPlazaController::instance->arenaPrepared = false;
  EXPECT_TRUE(ZQPlazaEntrySpeechGuard::ShouldSuppress());
  ZQPlazaController::instance->arenaPrepared = true;
  EXPECT_FALSE(ZQPlazaEntrySpeechGuard::ShouldSuppress());
}

}  // namespace
