// The chat overlay in an Internet room on the loopback relay: typed lines
// routed to the host as commands or to the chat, bubbles from received lines,
// the panel opened and closed by keys, and the touches it keeps from the game.
#include <gtest/gtest.h>

#include "core/ConsoleScript.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "player/PauseHandler.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "multiplayer/online/ZQCommandChatOverlay.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "relay/RelayServer.h"
#include "app/LayoutCheck.h"
#include "engine/render/Camera.h"
#include "multiplayer/session/SessionRig.h"
#include "multiplayer/sync/ZQRemotePlayerVisual.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
using Chat = ZQCommandChatOverlay;

class ChatOverlay : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    gui = engine().AddOwnedSystem<eng::GuiSystem>();
    gui->SetScreenSizeOverride({1920, 1080});
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    RelayConfig cfg;
    cfg.port = FreePort();
    relay = std::make_unique<RelayServer>(cfg);
    ASSERT_TRUE(relay->Start());
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({relay->Port()});
    X::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
    chat = Chat::instance;
    ASSERT_NE(chat, nullptr);
    // Ann simulates the room; this device joins it as Bob.
    ann.server = ann.net.Connect("127.0.0.1", relay->Port(), S::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return ann.connected; }));
    ann.Send(ZQSessionFrames::BuildHello(Hello("Ann", 1, 9000, "Cave")));
    ASSERT_TRUE(Pump([&] { return ann.Got(ZQMessageType::Welcome); }));
    ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Bob"));
    ASSERT_TRUE(Pump([&] { return rt->clientWelcomed && ann.GotText("DSJOIN|3|Bob"); })) << S::Status;
  }
  void TearDown() override {
    relay.reset();
    test::EngineTest::TearDown();
  }
  bool Pump(const std::function<bool()>& done) {
    return RunFrames(engine(), [&] {
      relay->Poll(eng::Time::realtimeSinceStartup());
      ann.net.PollEvents();
      return done();
    });
  }
  // What Ann, the authority, hears of Bob's requests.
  bool AnnHears(const std::string& payload) {
    return Pump([&] { return ann.GotText("DSREQ|3|" + payload); });
  }
  void Type(const std::string& line) {
    chat->input = line;
    chat->Submit();
  }
  std::unique_ptr<RelayServer> relay;
  eng::GuiSystem* gui = nullptr;
  ZQMultiplayerRuntime* rt = nullptr;
  Chat* chat = nullptr;
  RawPeer ann;
};

TEST_F(ChatOverlay, TypedLinesReachTheHostAsCommandsOrChat) {
  struct Case {
    const char* line;
    const char* request;
  } cases[] = {
      {"/heal", "CMD|heal"},
      {"heal me please", "CMD|heal%20me%20please"},  // a command word without the slash
      {"/  kill #2", "CMD|kill%20%232"},
      {"/wave at all", "CMD|wave%20at%20all"},      // unknown, but it began with "/"
      {"hello there", "CHAT|hello%20there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Type(c.line);
    EXPECT_TRUE(chat->input.empty());
    EXPECT_TRUE(AnnHears(c.request));
  }
  // "/" alone sends an empty command, which is dropped; admin tools stay silent for others.
  const size_t before = ann.Texts().size();
  Type("/");
  Type("/fly");
  Type("   ");
  for (int i = 0; i < 20; ++i) Pump([] { return true; });
  EXPECT_EQ(ann.Texts().size(), before);
  EXPECT_TRUE(chat->focusInput);
}

TEST_F(ChatOverlay, ReceivedLinesShowOneBubblePerPlayerAndKind) {
  ann.SendText("DHOSTBCAST|CHAT|2|Ann|" + X::E("first"));
  ASSERT_TRUE(Pump([&] { return chat->bubbles.count(2 * 2) == 1; }));
  const float firstExpiry = chat->bubbles.at(4).ExpireAt;
  step(60);
  ann.SendText("DHOSTBCAST|CHAT|2|Ann|" + X::E("second"));
  ASSERT_TRUE(Pump([&] { return chat->bubbles.at(4).Text == "second"; }));
  EXPECT_EQ(chat->bubbles.size(), 1u);
  EXPECT_GT(chat->bubbles.at(4).ExpireAt, firstExpiry + 0.9f);
  ann.SendText("DHOSTBCAST|SPEECH|2|" + X::E("ouch"));
  ASSERT_TRUE(Pump([&] { return chat->bubbles.count(2 * 2 + 1) == 1; }));
  EXPECT_TRUE(chat->bubbles.at(5).CharacterSpeech);
  EXPECT_EQ(X::ChatLines().back(), "Ann: second");  // speech leaves no log line
  // Each expires on its own: speech after 4.2 s, chat after 5 s.
  step(static_cast<int>(4.3f * 60));
  EXPECT_EQ(chat->bubbles.count(5), 0u);
  step(60);
  EXPECT_TRUE(chat->bubbles.empty());
  Chat::ShowBubble(0, "nobody", false);
  Chat::ShowBubble(2, "   ", false);
  EXPECT_TRUE(chat->bubbles.empty());
}

TEST_F(ChatOverlay, KeysOpenThePanelAndItKeepsTouchesFromTheGame) {
  const eng::Rect tab = Chat::TabRect();
  const float H = static_cast<float>(eng::Screen::height());
  const eng::Vector2 onTab{tab.x + 5, H - (tab.y + 5)};  // y upward
  const eng::Vector2 farAway{tab.x + 400, H - (tab.y + 5)};
  EXPECT_TRUE(Chat::ShouldBlockScreenPoint(onTab));
  EXPECT_FALSE(Chat::ShouldBlockScreenPoint(farAway));
  EXPECT_TRUE(ZQGameplayUiInputGuard::ShouldBlockScreenPoint(onTab));  // the guard asks the overlay

  eng::InputSystem::current().PressKey(eng::KeyCode::Return);
  step();
  eng::InputSystem::current().ReleaseKey(eng::KeyCode::Return);
  EXPECT_TRUE(chat->open);
  EXPECT_TRUE(Chat::PopupOpen());
  EXPECT_TRUE(Chat::ShouldBlockScreenPoint(farAway));  // while open every touch is the panel's
  step(30);
  EXPECT_FLOAT_EQ(chat->panelProgress, 1.0f);
  EXPECT_EQ(gui->FindControl("label", "MULTIPLAYER CHAT") != nullptr, true);
  EXPECT_NE(gui->FindControl("button", "CHAT ◀"), nullptr);

  eng::InputSystem::current().PressKey(eng::KeyCode::Escape);
  step();
  eng::InputSystem::current().ReleaseKey(eng::KeyCode::Escape);
  EXPECT_FALSE(chat->open);
  step(30);
  EXPECT_FALSE(Chat::PopupOpen());
  EXPECT_FALSE(Chat::ShouldBlockScreenPoint(farAway));

  // Leaving multiplayer closes the panel and drops the bubbles.
  chat->open = true;
  Chat::ShowBubble(2, "bye", false);
  rt->Shutdown();
  step();
  EXPECT_FALSE(chat->open);
  EXPECT_TRUE(chat->bubbles.empty());
  EXPECT_FALSE(Chat::ShouldBlockScreenPoint(onTab));
}

// Escape closes the open chat and only that: the same press does not pause the
// game too; the next one, with the chat closed, does.
TEST_F(ChatOverlay, EscapeClosesTheChatWithoutPausingTheGame) {
  // The room's scene is loaded by now; the handler lives in it.
  ASSERT_TRUE(Pump([&] { return engine().activeScene() && engine().activeScene()->name() == "SampleScene"; }));
  eng::GameObject::Create("Pause")->AddComponent<PauseHandler>();
  step();
  ASSERT_NE(PauseHandler::main, nullptr);
  auto press = [&](eng::KeyCode key) {
    eng::InputSystem::current().PressKey(key);
    step();
    eng::InputSystem::current().ReleaseKey(key);
    step();
  };
  press(eng::KeyCode::Return);
  step(30);
  ASSERT_TRUE(chat->open);
  press(eng::KeyCode::Escape);
  EXPECT_FALSE(chat->open);
  EXPECT_FALSE(PauseHandler::paused());
  step(30);
  press(eng::KeyCode::Escape);
  EXPECT_TRUE(PauseHandler::paused());
  PauseHandler::TogglePause();
}

// While the developer console is open its line and its Return are its own: the chat
// neither opens on them nor stays open beside it (a command typed there ran twice).
TEST_F(ChatOverlay, TheOpenDeveloperConsoleKeepsTheKeyboardFromTheChat) {
  auto* console = eng::GameObject::Create("Console")->AddComponent<ConsoleScript>();
  ASSERT_EQ(ConsoleScript::instance, console);
  step();  // the console starts closed
  auto press = [&](eng::KeyCode k) {
    eng::InputSystem::current().PressKey(k);
    step();
    eng::InputSystem::current().ReleaseKey(k);
  };
  console->active = true;
  press(eng::KeyCode::Return);
  EXPECT_FALSE(chat->open);
  console->active = false;
  press(eng::KeyCode::Return);
  EXPECT_TRUE(chat->open);
  console->active = true;  // the console opened over the chat
  step();
  EXPECT_FALSE(chat->open);
  console->active = false;
}


// Eight players standing together, each with a name tag and a chat line (two also
// speaking): every text is drawn, none covers another, and each keeps its players' column.
TEST_F(ChatOverlay, TagsAndBubblesOfPlayersStandingTogetherDoNotOverlap) {
  ASSERT_TRUE(Pump([&] { return engine().activeScene() && engine().activeScene()->name() == "SampleScene"; }));
  eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform().SetPosition({0, 2.5f, -10});
  camGo->AddComponent<eng::Camera>();
  rig::MakeBody(0);
  ZQPlayerPose pose;
  pose.RootPosition = {1, 0};
  const std::vector<std::string> names{"Ann", "Wilhelmina", "Jo", "Xiang", "Ada", "Bartholomew", "Eve", "Kai"};
  for (size_t i = 0; i < names.size(); ++i) rt->ApplyRemotePose(static_cast<int32_t>(10 + i), names[i], pose);
  ASSERT_TRUE(Pump([&] { return rt->RemotePlayerCount() == 8; }));  // once the body search finds the body  // once the body search finds the body
  for (size_t i = 0; i < names.size(); ++i) {
    Chat::ShowBubble(static_cast<int32_t>(10 + i), "hello from " + names[i], false);
    if (i % 4 == 0) Chat::ShowBubble(static_cast<int32_t>(10 + i), "ouch " + names[i], true);
  }
  step();
  std::vector<eng::GuiControlRecord> over;
  for (const auto& r : gui->drawnControls())
    if (r.kind == "label" && (std::find(names.begin(), names.end(), r.text) != names.end() ||
                              r.text.rfind("hello from ", 0) == 0 || r.text.rfind("ouch ", 0) == 0))
      over.push_back(r);
  ASSERT_EQ(over.size(), 8u + 2 * (8u + 2u));  // bubbles come with their shadows
  EXPECT_EQ(apptest::Join(apptest::CheckLayout(over, {1920, 1080})), "");
  // Stricter than the check, which lets a box lying wholly inside another pass: tags piled
  // on one spot would. Only a bubble's own shadow may touch it.
  for (size_t i = 0; i < over.size(); ++i)
    for (size_t j = i + 1; j < over.size(); ++j)
      if (over[i].text != over[j].text)
        EXPECT_LT(apptest::OverlapArea(over[i].screenRect, over[j].screenRect), 1) << over[i].text << " / " << over[j].text;
  const eng::Vector3 at = eng::Camera::main()->WorldToScreenPoint({1, 0, 0});
  for (const auto& r : over) EXPECT_NEAR(r.screenRect.center().x, at.x, 3) << r.text;
}

}  // namespace
