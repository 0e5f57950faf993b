// The exploration mode against the relay on loopback: the client's message
// table (bounds, partial downloads, tags it does not know), its death-drop
// spiral, the relay keeping each player's run on disk and handing it back on
// return (after a restart of the relay too), ids only their owner may use,
// hostile uploads that leave the stored run alone, uploads past the bounds
// refused with a reason, and the respawn wait; the game's runtime joins with
// the exploration Hello (id and owner key) through the menu's entry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/ConsoleScript.h"
#include "core/ZQPrefs.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/online/ZQExplorationConsoleGuard.h"
#include "multiplayer/online/ZQServerBridgeClient.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "relay/RelayServer.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
using Client = ZQExplorationClient;

class Exploration : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    cfg.port = FreePort();
    cfg.explorationLayer = 3;
    cfg.explorationRespawnSeconds = 30;
    cfg.dataFolder = (dataDir() / "relay").string();
    cfg.log = [this](const std::string& line) { relayLog.push_back(line); };
    StartRelay();
    X::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
  }
  // A relay of `cfg` in place of the one running (the same data folder: a restart).
  void StartRelay() {
    relay.reset();
    relay = std::make_unique<RelayServer>(cfg);
    ASSERT_TRUE(relay->Start());
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({relay->Port()});
  }
  void TearDown() override {
    if (rt) rt->Shutdown();
    relay.reset();
    test::EngineTest::TearDown();
  }
  bool Pump(const std::function<bool()>& done, std::vector<RawPeer*> peers = {}) {
    return RunFrames(engine(), [&] {
      relay->Poll(eng::Time::realtimeSinceStartup());
      for (RawPeer* p : peers) p->net.PollEvents();
      relay->Poll(eng::Time::realtimeSinceStartup());
      return done();
    });
  }
  // A raw client that says the exploration Hello with a player id and its owner key.
  bool Enter(RawPeer& p, const std::string& uuid, const std::string& owner = kAnnKey) {
    p.server = p.net.Connect("127.0.0.1", relay->Port(), S::ConnectionKey());
    if (!Pump([&] { return p.connected; }, {&p})) return false;
    ZQHelloFrame h = Hello("Raw", 3);
    h.explorationId = uuid;
    h.explorationMarker = ZQSessionFrames::ExplorationMarker;
    h.ownerKey = owner;
    p.Send(ZQSessionFrames::BuildHello(h));
    return Pump([&] { return p.Got(ZQMessageType::Welcome) || p.Got(ZQMessageType::Error); }, {&p});
  }
  static std::string ErrorText(const RawPeer& p) {
    for (const auto& f : p.frames) {
      std::string t;
      if (ZQSessionFrames::ReadError(f, t)) return t;
    }
    return {};
  }
  // The run the relay hands back after "EXPMETAREADY" ("<new>" for a new player).
  std::string Download(RawPeer& p) {
    p.frames.clear();
    p.SendText("EXPMETAREADY");
    if (!Pump([&] { return p.GotText("EXPLOADEND") || p.GotText("EXPNEW"); }, {&p})) return "<no answer>";
    if (p.GotText("EXPNEW")) return "<new>";
    std::string got;
    for (const std::string& t : p.Texts()) {
      auto f = X::Split(t);
      std::string part;
      if (f[0] == "EXPLOADCHUNK" && eng::Base64Decode(f[2], part)) got += part;
    }
    return got;
  }
  bool Has(const RawPeer& p, const std::string& prefix) const {
    for (const std::string& t : p.Texts())
      if (eng::StartsWith(t, prefix)) return true;
    return false;
  }
  std::string Upload(RawPeer& p, int rev, const std::string& blob) {
    const size_t chunks = (blob.size() + 2699) / 2700;
    p.SendText("EXPSAVEBEGIN|" + std::to_string(rev) + "|" + std::to_string(chunks) + "|4.5|-2");
    for (size_t i = 0; i < chunks; ++i) {
      const std::string part = blob.substr(i * 2700, 2700);
      p.SendText("EXPSAVECHUNK|" + std::to_string(rev) + "|" + std::to_string(i) + "|" +
                 eng::Base64Encode(reinterpret_cast<const uint8_t*>(part.data()), part.size()));
    }
    p.SendText("EXPSAVEEND|" + std::to_string(rev));
    return blob;
  }
  // The answer to an upload: "EXPSAVEREFUSED|..." or "" once the store holds `blob`.
  std::string UploadAnswer(RawPeer& p, const std::string& id, int rev, const std::string& blob) {
    p.frames.clear();
    Upload(p, rev, blob);
    std::string answer;
    Pump([&] {
      for (const std::string& t : p.Texts())
        if (eng::StartsWith(t, "EXPSAVEREFUSED|")) answer = t;
      return !answer.empty() || relay->ExplorationSave(id) == blob;
    }, {&p});
    return answer;
  }
  inline static const std::string kAnnKey = std::string(64, 'a'), kBobKey = std::string(64, 'b');
  RelayConfig cfg;
  std::vector<std::string> relayLog;
  std::unique_ptr<RelayServer> relay;
  ZQMultiplayerRuntime* rt = nullptr;
};

TEST_F(Exploration, TheClientsMessageTableKeepsItsBounds) {
  ASSERT_TRUE(Client::HandleClientExtension("EXPMETA|-4"));
  Client* c = Client::instance;
  ASSERT_TRUE(c) << "added to the runtime object on the first message";
  EXPECT_EQ(c->gameObject(), rt->gameObject());
  EXPECT_TRUE(Client::Active);
  EXPECT_EQ(c->targetBiomeDepth, 0);
  EXPECT_TRUE(c->worldMetaPending);
  ASSERT_TRUE(Client::HandleClientExtension("EXPLOADBEGIN|1|2|5000"));
  EXPECT_EQ(c->loadExpected, 2048);
  ASSERT_TRUE(Client::HandleClientExtension("EXPLOADBEGIN|1|2|-3"));
  EXPECT_EQ(c->loadExpected, 0);
  // A download end before all chunks leaves nothing pending; the one after them does.
  ASSERT_TRUE(Client::HandleClientExtension("EXPLOADBEGIN|7.5|-1|2|x|1900000000"));
  EXPECT_EQ(Client::RespawnAtUnix, 1900000000);
  EXPECT_FLOAT_EQ(c->loadPosition.x, 7.5f);
  EXPECT_TRUE(Client::HandleClientExtension("EXPLOADCHUNK|0|" + eng::Base64Encode((const uint8_t*)"ab", 2)));
  EXPECT_TRUE(Client::HandleClientExtension("EXPLOADCHUNK|1|not base64!"));  // dropped
  EXPECT_TRUE(Client::HandleClientExtension("EXPLOADCHUNK|2|" + eng::Base64Encode((const uint8_t*)"zz", 2)));
  EXPECT_TRUE(Client::HandleClientExtension("EXPLOADEND"));
  EXPECT_FALSE(c->loadPending);
  EXPECT_TRUE(Client::HandleClientExtension("EXPLOADCHUNK|1|" + eng::Base64Encode((const uint8_t*)"cd", 2)));
  EXPECT_TRUE(Client::HandleClientExtension("EXPLOADEND"));
  EXPECT_TRUE(c->loadPending);
  EXPECT_EQ(c->loadChunks.size(), 2u);
  // A new player at (0, 0) or without a position moves nothing.
  for (const char* p : {"EXPNEW", "EXPNEW|0|0", "EXPNEW|x|y"}) {
    EXPECT_TRUE(Client::HandleClientExtension(p));
    EXPECT_FALSE(c->newPlayerPositionPending) << p;
  }
  EXPECT_TRUE(Client::HandleClientExtension("EXPNEW|3|0"));
  EXPECT_TRUE(c->newPlayerPositionPending);
  // Tags it does not know, or known ones without their fields, go on through the router.
  for (const char* p : {"EXPMETA", "EXPFOO|1", "EXPRESPAWNAT", "EXPLOADBEGIN|1|2", "EXPRESPAWNOK|1", ""})
    EXPECT_FALSE(Client::HandleClientExtension(p)) << p;
  // A reset throws away pending work.
  EXPECT_TRUE(Client::HandleClientExtension("EXPRESET|4242|2"));
  EXPECT_EQ(S::SessionSeed, 4242);
  EXPECT_FALSE(c->loadPending || c->newPlayerPositionPending || c->worldMetaPending);
  EXPECT_TRUE(c->loadChunks.empty());
}

TEST_F(Exploration, DeathDropsLieOnASpiralOfAtMostTheMaximumRadius) {
  auto radius = [](int i) { return std::hypot(Client::DeathDropOffset(i).x, Client::DeathDropOffset(i).y); };
  EXPECT_NEAR(radius(0), 0.07f, 1e-5);
  EXPECT_NEAR(radius(1), 0.088f, 1e-5);
  EXPECT_NEAR(radius(17), 0.36f, 1e-5);
  EXPECT_NEAR(radius(19), 0.36f, 1e-5);
  EXPECT_GT(std::fabs(Client::DeathDropOffset(1).y), 0.05f) << "the next one turns by the golden angle";
  // A blob that is not a save is passed on unchanged.
  EXPECT_EQ(Client::PreparePlayerOnlySave(""), "");
  EXPECT_EQ(Client::PreparePlayerOnlySave("not a save"), "not a save");
}

TEST_F(Exploration, TheRelayKeepsEachPlayersRunAndHandsItBack) {
  RawPeer anon;
  ASSERT_TRUE(Enter(anon, ""));
  EXPECT_TRUE(anon.Got(ZQMessageType::Error)) << "an exploration Hello needs a player id";
  // Ids that could name another path, and Hellos without a usable owner key, are refused.
  const std::vector<std::pair<std::string, std::string>> badHellos = {
      {"../../etc/passwd", kAnnKey}, {"a/b", kAnnKey},         {"..", kAnnKey},
      {"x y", kAnnKey},              {std::string(65, 'a'), kAnnKey}, {"aaaa2222", ""},
      {"aaaa2222", "short"},         {"aaaa2222", std::string(40, '/')}};
  for (const auto& [id, key] : badHellos) {
    RawPeer bad;
    ASSERT_TRUE(Enter(bad, id, key));
    EXPECT_TRUE(bad.Got(ZQMessageType::Error)) << id << " / " << key;
    EXPECT_FALSE(bad.Got(ZQMessageType::Welcome)) << id;
  }
  EXPECT_TRUE(relay->Rooms().empty());
  RawPeer a;
  ASSERT_TRUE(Enter(a, "aaaa1111"));
  ASSERT_TRUE(Pump([&] { return a.GotText("EXPMETA|3"); }, {&a}));
  a.SendText("EXPMETAREADY");
  ASSERT_TRUE(Pump([&] { return a.GotText("EXPNEW"); }, {&a})) << "a new player";
  std::string blob(3000, '\0');
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<char>(i * 7);
  Upload(a, 1, blob);
  ASSERT_TRUE(Pump([&] { return relay->ExplorationSave("aaaa1111") == blob; }, {&a}));
  // Hostile uploads: a broken chunk, a chunk outside the count, too many chunks, an end
  // before the chunks. None replaces the stored run.
  a.SendText("EXPSAVEBEGIN|2|1|0|0");
  a.SendText("EXPSAVECHUNK|2|0|%%%");
  a.SendText("EXPSAVEEND|2");
  a.SendText("EXPSAVEBEGIN|3|1|0|0");
  a.SendText("EXPSAVECHUNK|3|5|" + eng::Base64Encode((const uint8_t*)"x", 1));
  a.SendText("EXPSAVEEND|3");
  a.SendText("EXPSAVEBEGIN|4|5000|0|0");
  a.SendText("EXPSAVECHUNK|4|0|" + eng::Base64Encode((const uint8_t*)"x", 1));
  a.SendText("EXPSAVEEND|4");
  a.SendText("EXPSAVEBEGIN|5|2|nan|0");
  a.SendText("EXPSAVEEND|5");
  const auto refused = relay->stats().refusedFrames;
  ASSERT_TRUE(Pump([&] { return relay->stats().refusedFrames >= refused + 4; }, {&a}));
  EXPECT_EQ(relay->ExplorationSave("aaaa1111"), blob);
  // A death starts the respawn wait; asking early only repeats the time.
  a.SendText("PDEAD|1");
  ASSERT_TRUE(Pump([&] { return Has(a, "EXPRESPAWNAT|"); }, {&a}));
  a.frames.clear();
  a.SendText("EXPRESPAWN");
  ASSERT_TRUE(Pump([&] { return Has(a, "EXPRESPAWNAT|"); }, {&a}));
  EXPECT_FALSE(Has(a, "EXPRESET")) << "no respawn before the time";
  // The same player id returns: the run comes back in chunks at its position.
  a.net.Disconnect(a.server);
  ASSERT_TRUE(Pump([&] { return relay->Rooms().empty(); }, {&a}));
  RawPeer back;
  ASSERT_TRUE(Enter(back, "aaaa1111"));
  ASSERT_TRUE(back.Got(ZQMessageType::Welcome)) << ErrorText(back);
  back.SendText("EXPMETAREADY");
  ASSERT_TRUE(Pump([&] { return back.GotText("EXPLOADEND"); }, {&back}));
  std::string got;
  bool begun = false;
  for (const std::string& t : back.Texts()) {
    auto f = X::Split(t);
    if (f[0] == "EXPLOADBEGIN") {
      begun = true;
      EXPECT_EQ(f[1], "4.5");
      EXPECT_EQ(f[2], "-2");
      EXPECT_EQ(f[3], "2");
    } else if (f[0] == "EXPLOADCHUNK") {
      std::string part;
      ASSERT_TRUE(eng::Base64Decode(f[2], part));
      got += part;
    }
  }
  EXPECT_TRUE(begun);
  EXPECT_EQ(got, blob);
}

TEST_F(Exploration, ARelayRestartKeepsTheRunAndOnlyItsOwnerMayTouchIt) {
  RawPeer a;
  ASSERT_TRUE(Enter(a, "aaaa1111"));
  ASSERT_EQ(Download(a), "<new>");
  std::string blob(6000, '\0');
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<char>(i * 13 + 1);
  ASSERT_EQ(UploadAnswer(a, "aaaa1111", 1, blob), "");
  // The relay stops and starts again on its data folder.
  StartRelay();
  EXPECT_EQ(relay->ExplorationSave("aaaa1111"), blob);
  RawPeer back;
  ASSERT_TRUE(Enter(back, "aaaa1111"));
  ASSERT_TRUE(back.Got(ZQMessageType::Welcome)) << ErrorText(back);
  EXPECT_EQ(Download(back), blob);
  // Another player's key cannot take the id up (in any case of its letters), so it can
  // neither overwrite nor end the run.
  for (const char* id : {"aaaa1111", "AAAA1111"}) {
    RawPeer thief;
    ASSERT_TRUE(Enter(thief, id, kBobKey));
    EXPECT_FALSE(thief.Got(ZQMessageType::Welcome)) << id;
    EXPECT_EQ(ErrorText(thief), "This exploration id belongs to another player.") << id;
    thief.SendText("EXPRESPAWN");
    Upload(thief, 9, "overwritten");
    Pump([&] { return thief.disconnected; }, {&thief});
  }
  EXPECT_EQ(relay->ExplorationSave("aaaa1111"), blob);
  // The owner's own respawn ends the run; the id stays the owner's.
  back.SendText("PDEAD|1");
  ASSERT_TRUE(Pump([&] { return Has(back, "EXPRESPAWNAT|"); }, {&back}));
  cfg.explorationRespawnSeconds = 0;
  StartRelay();
  RawPeer again;
  ASSERT_TRUE(Enter(again, "aaaa1111"));
  again.SendText("PDEAD|1");
  again.SendText("EXPRESPAWN");
  ASSERT_TRUE(Pump([&] { return Has(again, "EXPRESET|"); }, {&again}));
  EXPECT_EQ(relay->ExplorationSave("aaaa1111"), "");
  RawPeer thief;
  ASSERT_TRUE(Enter(thief, "aaaa1111", kBobKey));
  EXPECT_FALSE(thief.Got(ZQMessageType::Welcome)) << "a cleared run's id is still its owner's";
}

TEST_F(Exploration, UploadsPastTheBoundsAreRefusedWithAReason) {
  cfg.maxExplorationSaveBytes = 6000;
  cfg.maxExplorationRunsPerPlayer = 1;
  cfg.maxExplorationRuns = 2;
  StartRelay();
  RawPeer ann, ann2, bob, cid;
  ASSERT_TRUE(Enter(ann, "ann"));
  ASSERT_TRUE(Enter(ann2, "ann2"));
  ASSERT_TRUE(Enter(bob, "bob", kBobKey));
  ASSERT_TRUE(Enter(cid, "cid", std::string(64, 'c')));
  const std::string run(5000, 'r');
  ASSERT_EQ(UploadAnswer(ann, "ann", 1, run), "");
  EXPECT_EQ(UploadAnswer(ann, "ann", 2, std::string(6001, 'x')), "EXPSAVEREFUSED|2|size");
  EXPECT_EQ(UploadAnswer(ann2, "ann2", 1, "x"), "EXPSAVEREFUSED|1|player") << "one run per player";
  ASSERT_EQ(UploadAnswer(bob, "bob", 1, "b"), "");
  EXPECT_EQ(UploadAnswer(cid, "cid", 1, "c"), "EXPSAVEREFUSED|1|full") << "two runs in all";
  EXPECT_EQ(relay->ExplorationSave("ann"), run);
  EXPECT_EQ(relay->stats().refusedUploads, 3u);
  // The rest of a refused upload is let pass; the next upload is judged anew.
  const auto refused = relay->stats().refusedFrames;
  EXPECT_EQ(UploadAnswer(ann, "ann", 3, "smaller"), "");
  EXPECT_EQ(relay->stats().refusedFrames, refused);
  // The total bytes: a relay holding little refuses a run that would pass it.
  cfg.maxExplorationStoreBytes = 3000;
  StartRelay();
  RawPeer dan;
  ASSERT_TRUE(Enter(dan, "dan", std::string(64, 'd')));
  EXPECT_EQ(UploadAnswer(dan, "dan", 1, "d"), "EXPSAVEREFUSED|1|full");
  // The relay says why, without the ids or keys.
  bool told = false;
  for (const std::string& line : relayLog) {
    told = told || line.find("refused an exploration upload") != std::string::npos;
    EXPECT_EQ(line.find(kAnnKey), std::string::npos) << line;
    EXPECT_EQ(line.find("aaaa"), std::string::npos) << line;
  }
  EXPECT_TRUE(told);
}

TEST_F(Exploration, TheGamesRuntimeJoinsWithTheExplorationHello) {
  S::SetPlayerName("Ann");
  Client::BeginExploration();
  EXPECT_TRUE(Client::Active);
  ASSERT_TRUE(Pump([&] { return relay->Rooms().count("exploration") == 1; })) << S::Status;
  EXPECT_TRUE(rt->IsDedicatedExplorationServer());
  // The layer the server names reaches the client through the server bridge.
  ASSERT_TRUE(Pump([&] { return Client::instance && Client::instance->targetBiomeDepth == 3; })) << S::Status;
  EXPECT_FALSE(ZQPrefs::GetString(Client::UuidPref, "").empty()) << "the player id is kept";
  EXPECT_EQ(ZQPrefs::GetString(Client::UuidPref, "").size(), 32u);
  // The owner key is kept in the data folder, apart from the prefs, and only its hash reaches the relay's disk.
  const std::string key = Client::OwnerKey();
  EXPECT_EQ(key.size(), 64u);
  std::ifstream keyFile(dataDir() / Client::OwnerKeyFile);
  std::string kept;
  keyFile >> kept;
  EXPECT_EQ(kept, key);
  std::ifstream prefs(dataDir() / "prefs.json");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(prefs)), {}).find(key), std::string::npos);
  // An upload the relay will not keep comes back with its reason, to be told once the layer is up
  // (tests/app/ExplorationRunTest.cpp reads it on screen).
  rt->SendExtensionToServer("EXPSAVEBEGIN|1|2048|0|0");
  ASSERT_TRUE(Pump([&] { return !Client::instance->lastRefusal.empty(); }));
  EXPECT_EQ(Client::instance->lastRefusal, "size");
  EXPECT_EQ(Client::instance->refusalToTell, "size") << "no layer yet: it waits";
  rt->SendExtensionToServer("EXPSAVEBEGIN|2|2048|0|0");
  ASSERT_TRUE(Pump([&] { return relay->stats().refusedUploads == 2; }));
  EXPECT_EQ(Client::instance->refusalsTold.size(), 1u) << "one reason is told once";
  for (const auto& e : std::filesystem::recursive_directory_iterator(cfg.dataFolder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}).find(key), std::string::npos) << e.path();
  }
  // Leaving ends the exploration session.
  rt->Shutdown();
  EXPECT_FALSE(Client::Active);
}

TEST_F(Exploration, TheConsoleStaysClosedAfterASceneChangeOnlyInExploration) {
  eng::Engine::RegisterScene("OtherScene", [](eng::Scene&) {});
  eng::GameObject* go = eng::GameObject::Create(ZQExplorationConsoleGuard::ObjectName);
  engine().DontDestroyOnLoad(go);
  go->AddComponent<ZQExplorationConsoleGuard>();
  auto console = [] {
    ConsoleScript::CheckForConsole();
    return ConsoleScript::instance;
  };
  ASSERT_TRUE(console());
  // Without exploration the console stays as the player leaves it.
  engine().LoadScene("OtherScene");
  step(2);
  console()->active = true;
  step(2);
  EXPECT_TRUE(console()->active);
  Client::Active = true;
  engine().LoadScene("SampleScene");
  step(2);
  console()->active = true;  // opened within the window: closed again the next frame
  step(2);
  EXPECT_FALSE(console()->active);
  EXPECT_GT(ZQExplorationConsoleGuard::suppressUntil, eng::Time::unscaledTime() + 40);
  Client::Active = false;
}

}  // namespace
