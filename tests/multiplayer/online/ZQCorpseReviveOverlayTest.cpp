// The revive buttons over dead team-mates, on a hosted session with a raw
// client: shown within 4.6 units, hidden while the local player is dead, a
// press revives the player through the authority, and touches on a button are
// kept from the game.
#include <gtest/gtest.h>

#include "core/ZQGameplayUiInputGuard.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "multiplayer/online/ZQCorpseReviveOverlay.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/SessionRig.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
using Overlay = ZQCorpseReviveOverlay;

class Revive : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    X::Install();
    eng::GameObject* go = ZQMultiplayerBootstrap::EnsureRuntimeAndModules();
    rt = go->GetComponent<ZQMultiplayerRuntime>();
    overlay = go->GetComponent<Overlay>();
    engine().LoadScene("SampleScene");
    step(1);
    eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 0, -10});
    camGo->AddComponent<eng::Camera>();
    rig::MakeBody(0);
    const uint16_t port = FreePort();
    ASSERT_TRUE(rt->StartHost(port, "Host"));
    p2.server = p2.net.Connect("127.0.0.1", port, S::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return p2.connected; }));
    p2.Send(ZQSessionFrames::BuildHello(Hello("Bea")));
    ASSERT_TRUE(Pump([&] { return p2.Got(ZQMessageType::Welcome) && rt->HasLocalBody(); }));
  }
  bool Pump(const std::function<bool()>& done) {
    return RunFrames(engine(), [&] {
      p2.net.PollEvents();
      return done();
    });
  }
  void StandAt(float x) {
    ZQPlayerPose pose;
    pose.RootPosition = {x, 0};
    p2.Send(ZQSessionFrames::BuildPlayerState(pose), eng::NetDelivery::ReliableOrdered);
    ASSERT_TRUE(Pump([&] {
      eng::Vector3 p;
      return rt->TryGetPlayerWorldPosition(2, p) && std::abs(p.x - x) < 0.01f;
    }));
  }
  eng::GameObject* Button2() {
    auto it = overlay->entries.find(2);
    return it == overlay->entries.end() ? nullptr : it->second.root.get();
  }
  bool Shown() {
    eng::GameObject* b = Button2();
    return b && b->activeInHierarchy();
  }
  ZQMultiplayerRuntime* rt = nullptr;
  Overlay* overlay = nullptr;
  RawPeer p2;
};

TEST_F(Revive, AButtonShowsOverANearbyDeadPlayerAndRevivesThem) {
  ASSERT_TRUE(overlay) << "the bootstrap attaches the revive overlay";
  StandAt(4.7f);
  p2.SendText("PDEAD|1");
  ASSERT_TRUE(Pump([&] { return Button2() != nullptr; }));
  EXPECT_EQ(Button2()->name(), "ZQ Revive Button #2");
  for (int i = 0; i < 5; ++i) step();
  EXPECT_FALSE(Shown()) << "4.7 units away is too far";

  StandAt(4.5f);
  ASSERT_TRUE(Pump([&] { return Shown(); }));
  EXPECT_EQ(overlay->entries[2].label->text(), "REVIVE");
  // A touch on the button is the overlay's; one elsewhere is the game's.
  eng::Vector3 c[4];
  Button2()->GetComponent<eng::ui::RectTransform>()->GetWorldCorners(c);
  const eng::Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  EXPECT_TRUE(ZQGameplayUiInputGuard::overlays.reviveButtons(centre));
  EXPECT_FALSE(ZQGameplayUiInputGuard::overlays.reviveButtons({centre.x + 400, centre.y + 300}));

  // The local player's death hides every button; they come back once alive.
  // (the runtime takes the death state from the body each frame: set and looked at in one frame)
  rt->SetLocalPlayerDead(true);
  overlay->Update();
  EXPECT_FALSE(Shown());
  rt->SetLocalPlayerDead(false);
  ASSERT_TRUE(Pump([&] { return Shown(); }));

  // A press asks the authority (here the host itself), which revives Bea.
  overlay->entries[2].button->Press();
  ASSERT_TRUE(Pump([&] { return p2.GotText("ACTION|2|REVIVE||1") && p2.GotText("PDEAD|2|0"); }));
  EXPECT_FALSE(X::IsPlayerDead(2));
  ASSERT_TRUE(Pump([&] { return Button2() == nullptr; })) << "the entry goes at the next refresh";
}

}  // namespace
