// Item actions on loopback: a host relays two raw players' pick-ups, drops and
// throws to the other player, shows proxies of them and streams the loose
// ones; hostile actions are refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/physics/Rigidbody2D.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"

namespace {

using namespace net_rig;
using Sync = ZQMultiplayerItemActionSync;
using sync_rig::TextsWith;

std::string B64(const std::string& s) { return eng::Base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

class ItemActions : public sync_rig::SessionTest {
 protected:
  void Join(RawPeer& p, uint16_t port, const char* name) {
    p.server = p.net.Connect("127.0.0.1", port, ZQMultiplayerState::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return p.connected; }, {&p}));
    p.Send(ZQSessionFrames::BuildHello(net_rig::Hello(name)));
    ASSERT_TRUE(Pump([&] { return p.Got(ZQMessageType::Welcome); }, {&p}));
  }
};

TEST_F(ItemActions, TheHostRelaysEachActionOnceAndRefusesTheRest) {
  const uint16_t port = net_rig::FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host"));
  RawPeer a, b;
  Join(a, port, "Ann");  // player 2
  Join(b, port, "Bo");   // player 3
  ASSERT_NE(Sync::instance, nullptr);
  const std::string rock = B64("rock");

  // A pick-up reaches the other player once, never the one who did it.
  a.SendText("IPICK|2-00000001|" + rock + "|12");
  ASSERT_TRUE(Pump([&] { return b.GotText("IACTR|2|IPICK|2-00000001|" + rock + "|12"); }, {&a, &b}));
  ASSERT_EQ(Sync::remote.count("2-00000001"), 1u);
  EXPECT_EQ(Sync::remote["2-00000001"].slot, 8);
  EXPECT_TRUE(TextsWith(a, "IACTR").empty());

  // A throw makes the proxy loose where it was thrown, and the host streams it to the others.
  a.SendText("IDROP|2-00000001|" + rock + "|4|5|0|0|0");
  a.SendText("ITHROW|2-00000001|" + rock + "|4|5|10|3|2|90");
  ASSERT_TRUE(Pump([&] { return !TextsWith(b, "IASTATE|2|2-00000001|").empty(); }, {&a, &b}));
  EXPECT_EQ(TextsWith(b, "IACTR|2|IDROP|").size(), 1u);
  EXPECT_EQ(TextsWith(b, "IACTR|2|ITHROW|").size(), 1u);
  EXPECT_TRUE(Sync::remote["2-00000001"].body->simulated());
  // The owner hears it too: its real item follows the authority's place for it.
  ASSERT_TRUE(Pump([&] { return !TextsWith(a, "IASTATE|2|2-00000001|").empty(); }, {&a, &b}));

  // Hostile: another player's item, wrong field counts, non-finite numbers, bad ids.
  b.frames.clear();
  for (const std::string& bad :
       {"IDROP|3-00000001|" + rock + "|4|5|0|0|0", "IDROP|2-00000002|" + rock + "|4|5|0|0|0|1",
        "ITHROW|2-00000002|" + rock + "|4|5|0|0|0", "IDROP|2-00000003|" + rock + "|nan|5|0|0|0",
        "IDROP|2-00000004|" + rock + "|inf|5|0|0|0", std::string("IPICK|2-000|bad!|1"), "IPICK|2-0$0|" + rock + "|1",
        "IPICK|2-00000005|" + B64(std::string(81, 'x')) + "|1", std::string("IPICK|2")})
    a.SendText(bad);
  a.SendText("CHAT|ok");
  ASSERT_TRUE(Pump([&] { return b.GotText("CHAT|2|Ann|ok"); }, {&a, &b}));
  EXPECT_TRUE(TextsWith(b, "IACTR").empty());
  EXPECT_EQ(Sync::remote.size(), 1u);

  // A state for an item not seen yet makes a loose proxy at once; far states snap, near ones glide.
  ASSERT_TRUE(Sync::HandleClient("IASTATE|3|3-00000009|" + rock + "|20|0|0|0|0|0|0"));
  ASSERT_EQ(Sync::remote.count("3-00000009"), 1u);
  eng::GameObject* p = Sync::remote["3-00000009"].gameObject.get();
  EXPECT_FLOAT_EQ(p->transform().position().x, 20);
  EXPECT_TRUE(Sync::HandleClient("IASTATE|3|3-00000009|" + rock + "|21|0|0|0|0|0|0"));
  EXPECT_FLOAT_EQ(p->transform().position().x, 20);

  // The session's end removes every proxy.
  Sync::ResetSession();
  EXPECT_TRUE(Sync::remote.empty());
  EXPECT_EQ(Sync::sequence, 0);
}

}  // namespace
