// Loopback only: every socket binds 127.0.0.1 on a free port.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/NetManager.h"
#include "support/ConnectFlood.h"

namespace {

using namespace eng;

struct Recorder : NetListener {
  std::string acceptKey = "key-1";
  std::vector<NetPeerId> connected;
  std::vector<std::pair<NetPeerId, NetDisconnectReason>> disconnected;
  std::vector<std::pair<std::string, NetDelivery>> received;
  std::vector<std::pair<NetEndpoint, std::string>> unconnected;
  std::vector<std::string> requests;
  bool OnConnectionRequest(const NetEndpoint&, std::string_view key) override {
    requests.emplace_back(key);
    return key == acceptKey;
  }
  void OnPeerConnected(NetPeerId p) override { connected.push_back(p); }
  void OnPeerDisconnected(NetPeerId p, NetDisconnectReason r) override { disconnected.emplace_back(p, r); }
  void OnReceive(NetPeerId, std::span<const uint8_t> d, int, NetDelivery del) override {
    received.emplace_back(std::string(d.begin(), d.end()), del);
  }
  void OnUnconnectedMessage(const NetEndpoint& from, std::span<const uint8_t> d) override {
    unconnected.emplace_back(from, std::string(d.begin(), d.end()));
  }
  std::vector<std::string> errors;
  void OnNetworkError(const NetEndpoint&, const std::string& name) override { errors.push_back(name); }
};

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Polls every manager until the condition holds or two seconds pass.
bool PumpUntil(std::vector<NetManager*> ms, const std::function<bool()>& done, int ms_limit = 2000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms_limit);
  while (std::chrono::steady_clock::now() < until) {
    for (NetManager* m : ms) {
      m->PollEvents();
      m->Flush();
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

TEST(NetManager, AdmitsByKeyAndDeliversBothKinds) {
  Recorder hl, cl;
  NetManager host(hl), client(cl);
  std::string err;
  ASSERT_TRUE(host.Start(0, "127.0.0.1", &err)) << err;
  ASSERT_TRUE(client.Start(0, "127.0.0.1", &err)) << err;
  NetPeerId server = client.Connect("127.0.0.1", host.LocalPort(), "key-1", &err);
  ASSERT_NE(server, 0u) << err;
  // Nothing sent before admission reaches the host.
  EXPECT_FALSE(client.Send(server, Bytes("early"), 0, NetDelivery::ReliableOrdered));
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hl.connected.size() == 1 && cl.connected.size() == 1; }));
  EXPECT_EQ(hl.requests, std::vector<std::string>{"key-1"});
  EXPECT_TRUE(client.Send(server, Bytes("hello"), 0, NetDelivery::ReliableOrdered));
  EXPECT_TRUE(client.Send(server, Bytes("pose"), 0, NetDelivery::Unreliable));
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hl.received.size() == 2; }));
  EXPECT_EQ(hl.received[0].first, "hello");
  EXPECT_EQ(hl.received[0].second, NetDelivery::ReliableOrdered);
  EXPECT_EQ(hl.received[1].second, NetDelivery::Unreliable);
  EXPECT_GE(host.Ping(hl.connected[0]), 0);

  // The host closes the connection: each side learns it with its own reason.
  host.Disconnect(hl.connected[0]);
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !hl.disconnected.empty() && !cl.disconnected.empty(); }));
  EXPECT_EQ(hl.disconnected[0].second, NetDisconnectReason::DisconnectPeerCalled);
  EXPECT_EQ(cl.disconnected[0].second, NetDisconnectReason::RemoteConnectionClose);
}

TEST(NetManager, WrongKeyIsRejectedBeforeAnythingFlows) {
  Recorder hl, cl;
  NetManager host(hl), client(cl);
  ASSERT_TRUE(host.Start(0, "127.0.0.1"));
  ASSERT_TRUE(client.Start(0, "127.0.0.1"));
  client.Connect("127.0.0.1", host.LocalPort(), "other-key");
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !cl.disconnected.empty(); }));
  EXPECT_EQ(cl.disconnected[0].second, NetDisconnectReason::ConnectionRejected);
  EXPECT_TRUE(hl.connected.empty());
  EXPECT_TRUE(cl.connected.empty());
  EXPECT_TRUE(hl.disconnected.empty());  // the host never counted it
}

TEST(NetManager, PortInUseFailsCleanly) {
  Recorder a, b;
  NetManager first(a), second(b);
  ASSERT_TRUE(first.Start(0, "127.0.0.1"));
  std::string err;
  EXPECT_FALSE(second.Start(first.LocalPort(), "127.0.0.1", &err));
  EXPECT_NE(err.find(std::to_string(first.LocalPort())), std::string::npos) << err;
  EXPECT_FALSE(second.IsRunning());
}

// The largest peer count the transport holds starts; one more is refused as too many, not as a bind failure.
TEST(NetManager, PeerCapsUpToTheTransportsLimitStartAndAboveItAreNamed) {
  ASSERT_GT(NetManager::MaxPeers(), 2000u);
  struct Case {
    size_t peers;
    bool starts;
  } cases[] = {{NetManager::MaxPeers(), true}, {NetManager::MaxPeers() + 1, false}, {4095, false}};
  for (const Case& c : cases) {
    Recorder r;
    NetConfig cfg;
    cfg.maxPeers = c.peers;
    NetManager m(r, cfg);
    std::string err;
    EXPECT_EQ(m.Start(0, "127.0.0.1", &err), c.starts) << c.peers << ": " << err;
    if (!c.starts) {
      EXPECT_EQ(err.find("bind"), std::string::npos) << err;
      EXPECT_NE(err.find(std::to_string(NetManager::MaxPeers())), std::string::npos) << err;
    }
  }
}

TEST(NetManager, UnconnectedDatagramsShareTheSocket) {
  Recorder al, bl;
  NetManager a(al), b(bl);
  ASSERT_TRUE(a.Start(0, "127.0.0.1"));
  ASSERT_TRUE(b.Start(0, "127.0.0.1"));
  ASSERT_TRUE(a.SendUnconnected({"127.0.0.1", b.LocalPort()}, Bytes("PROBE|1")));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !bl.unconnected.empty(); }));
  EXPECT_EQ(bl.unconnected[0].second, "PROBE|1");
  EXPECT_EQ(bl.unconnected[0].first.port, a.LocalPort());
  // Connections on the same socket still work beside them.
  a.Connect("127.0.0.1", b.LocalPort(), "key-1");
  bl.acceptKey = "key-1";
  EXPECT_TRUE(PumpUntil({&a, &b}, [&] { return al.connected.size() == 1; }));
}

TEST(NetManager, SilentPeerTimesOut) {
  Recorder hl, cl;
  NetConfig cfg;
  cfg.disconnectTimeoutMs = 300;
  NetManager host(hl, cfg);
  // A manager its own thread polls has no keeper, so not polling it silences it
  // as a frozen or vanished device would be.
  NetConfig silent = cfg;
  silent.frameFlush = false;
  auto client = std::make_unique<NetManager>(cl, silent);
  ASSERT_TRUE(host.Start(0, "127.0.0.1"));
  ASSERT_TRUE(client->Start(0, "127.0.0.1"));
  client->Connect("127.0.0.1", host.LocalPort(), "key-1");
  ASSERT_TRUE(PumpUntil({&host, client.get()}, [&] { return hl.connected.size() == 1 && cl.connected.size() == 1; }));
  // The client stops answering (no poll, no notice).
  ASSERT_TRUE(PumpUntil({&host}, [&] { return !hl.disconnected.empty(); }, 5000));
  EXPECT_EQ(hl.disconnected[0].second, NetDisconnectReason::Timeout);
}

// A game frame that stalls longer than the time-out (a layer generated in one
// go, a slow device) keeps its connections: the keeper answers the transport,
// and what arrived meanwhile is delivered in order by the next poll.
TEST(NetManager, AnOwnerThatStopsPollingForAWhileKeepsItsConnection) {
  Recorder hl, cl;
  NetConfig cfg;
  cfg.disconnectTimeoutMs = 400;
  NetManager host(hl, cfg), client(cl, cfg);
  ASSERT_TRUE(host.Start(0, "127.0.0.1"));
  ASSERT_TRUE(client.Start(0, "127.0.0.1"));
  NetPeerId server = client.Connect("127.0.0.1", host.LocalPort(), "key-1");
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hl.connected.size() == 1 && cl.connected.size() == 1; }));
  // The client's owner is busy for three time-outs while the host keeps talking.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
  int sent = 0;
  while (std::chrono::steady_clock::now() < until) {
    host.Send(hl.connected[0], Bytes("m" + std::to_string(sent++)), 0, NetDelivery::ReliableOrdered);
    host.PollEvents();
    host.Flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(hl.disconnected.empty());
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return cl.received.size() == static_cast<size_t>(sent); }));
  for (int i = 0; i < sent; ++i) EXPECT_EQ(cl.received[i].first, "m" + std::to_string(i));
  EXPECT_TRUE(cl.disconnected.empty());
  EXPECT_TRUE(client.IsConnected(server));
  EXPECT_TRUE(hl.disconnected.empty());
}

// A joiner whose frame stalls right after it asked to connect (a game still
// starting on a loaded machine) is admitted: its key leaves as soon as the
// transport connects, not at its next poll, so the host's handshake time is not
// spent waiting for it.
TEST(NetManager, AJoinerThatStallsDuringTheHandshakeIsStillAdmitted) {
  Recorder hl, cl;
  NetConfig cfg;
  cfg.handshakeTimeoutMs = 300;
  NetManager host(hl, cfg), client(cl, cfg);
  ASSERT_TRUE(host.Start(0, "127.0.0.1"));
  ASSERT_TRUE(client.Start(0, "127.0.0.1"));
  NetPeerId server = client.Connect("127.0.0.1", host.LocalPort(), "key-1");
  client.Flush();
  // Four handshake times without a poll of the client's owner.
  PumpUntil({&host}, [] { return false; }, 1200);
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hl.connected.size() == 1 && cl.connected.size() == 1; }));
  EXPECT_TRUE(client.IsConnected(server));
  EXPECT_TRUE(hl.disconnected.empty());
  EXPECT_TRUE(cl.disconnected.empty());
  ASSERT_TRUE(client.Send(server, Bytes("after the stall"), 0, NetDelivery::ReliableOrdered));
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hl.received.size() == 1; }));
  EXPECT_EQ(hl.received[0].first, "after the stall");
}

// What is sent on admission leaves when the host's acceptance is read, while
// the owner does not poll; it comes ahead of what the owner sends afterwards.
// A plain Send before admission still fails.
TEST(NetManager, AMessageSentOnAdmissionDoesNotWaitForTheOwnersPoll) {
  Recorder hl, cl;
  NetManager host(hl), client(cl);
  ASSERT_TRUE(host.Start(0, "127.0.0.1"));
  ASSERT_TRUE(client.Start(0, "127.0.0.1"));
  NetPeerId server = client.Connect("127.0.0.1", host.LocalPort(), "key-1");
  EXPECT_FALSE(client.Send(server, Bytes("too early"), 0, NetDelivery::ReliableOrdered));
  ASSERT_TRUE(client.SendOnAdmission(server, Bytes("first"), 0, NetDelivery::ReliableOrdered));
  EXPECT_FALSE(client.SendOnAdmission(server, Bytes("x"), 5, NetDelivery::ReliableOrdered));
  const std::string oversized(70 * 1024, 'x');
  EXPECT_FALSE(client.SendOnAdmission(server, Bytes(oversized), 0, NetDelivery::ReliableOrdered));
  client.Flush();
  ASSERT_TRUE(PumpUntil({&host}, [&] { return hl.received.size() == 1; }));
  EXPECT_EQ(hl.received[0].first, "first");
  EXPECT_TRUE(cl.connected.empty());  // the owner has not heard of the admission yet
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return cl.connected.size() == 1; }));
  ASSERT_TRUE(client.SendOnAdmission(server, Bytes("second"), 0, NetDelivery::ReliableOrdered));
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hl.received.size() == 2; }));
  EXPECT_EQ(hl.received[1].first, "second");
}

TEST(NetManager, StopTellsPeers) {
  Recorder hl, cl;
  NetManager host(hl), client(cl);
  ASSERT_TRUE(host.Start(0, "127.0.0.1"));
  ASSERT_TRUE(client.Start(0, "127.0.0.1"));
  client.Connect("127.0.0.1", host.LocalPort(), "key-1");
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hl.connected.size() == 1 && cl.connected.size() == 1; }));
  client.Stop();
  EXPECT_FALSE(client.IsRunning());
  ASSERT_TRUE(PumpUntil({&host}, [&] { return !hl.disconnected.empty(); }));
  EXPECT_EQ(hl.disconnected[0].second, NetDisconnectReason::RemoteConnectionClose);
}

// Datagrams over the transport's 4,096-byte buffer, sent faster than a frame
// polls, while a client joins and talks: servicing goes on past each of them.
TEST(NetManager, OversizedDatagramFloodCannotKeepAClientOut) {
  Recorder hl, cl;
  NetManager host(hl), client(cl);
  ASSERT_TRUE(host.Start(0, "127.0.0.1"));
  ASSERT_TRUE(client.Start(0, "127.0.0.1"));
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(host.LocalPort());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::vector<char> junk(5000, 'x');
  auto flood = [&] {
    for (int i = 0; i < 10; ++i)
      ::sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  };
  flood();
  NetPeerId server = client.Connect("127.0.0.1", host.LocalPort(), "key-1");
  ASSERT_NE(server, 0u);
  auto pumpFlooded = [&](const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until && !done()) {
      flood();
      for (NetManager* m : {&host, &client}) {
        m->PollEvents();
        m->Flush();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  EXPECT_TRUE(pumpFlooded([&] { return hl.connected.size() == 1 && cl.connected.size() == 1; }));
  EXPECT_TRUE(client.Send(server, Bytes("hello"), 0, NetDelivery::ReliableOrdered));
  EXPECT_TRUE(pumpFlooded([&] { return hl.received.size() == 1; }));
  ::close(fd);
  EXPECT_TRUE(hl.errors.empty()) << hl.errors.size() << " network errors, first " << hl.errors.front();
  EXPECT_GT(host.FailedReceives(), 10u);
}

// Forged connect requests that never finish their handshake, from one
// address: a real client still joins within a second, and the half-open
// slots are freed after the handshake time.
TEST(NetManager, ForgedConnectFloodCannotKeepAClientOut) {
  Recorder hl, cl, later;
  NetConfig cfg;
  cfg.maxPeers = 8;
  cfg.handshakeTimeoutMs = 600;
  NetManager host(hl, cfg), client(cl);
  ASSERT_TRUE(host.Start(0, "127.0.0.1"));
  ASSERT_TRUE(client.Start(0, "127.0.0.1"));
  test::ConnectFlood flood("127.0.0.2");
  ASSERT_TRUE(flood.ok());
  flood.Send(host.LocalPort(), 64);
  PumpUntil({&host}, [] { return false; }, 100);
  auto start = std::chrono::steady_clock::now();
  client.Connect("127.0.0.1", host.LocalPort(), "key-1");
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hl.connected.size() == 1 && cl.connected.size() == 1; }, 1000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // Once the half-open slots of the flood are gone, its address may join too.
  NetManager fromFlooder(later);
  ASSERT_TRUE(fromFlooder.Start(0, "127.0.0.2"));
  PumpUntil({&host}, [] { return false; }, 700);
  fromFlooder.Connect("127.0.0.1", host.LocalPort(), "key-1");
  EXPECT_TRUE(PumpUntil({&host, &fromFlooder}, [&] { return later.connected.size() == 1; }, 1500));
}

// Forged connect requests from 64 addresses, two each (within the per-address
// share) every 300 ms, that never finish their handshake: with the key's tag
// (the game's default key is known) they fill the spare slots again and
// again; without it they take none. Either way a real client is admitted while
// the flood goes on (it runs up to six seconds; before the connect filter a
// client stayed out for all of it). The join time is printed.
TEST(NetManager, ForgedConnectsFromManyAddressesCannotKeepAClientOut) {
  for (bool knownKey : {true, false}) {
    SCOPED_TRACE(knownKey ? "forged with the key's tag" : "forged with another tag");
    Recorder hl, cl;
    NetConfig cfg;
    cfg.maxPeers = 8;  // 16 spare slots
    cfg.handshakeTimeoutMs = 10000;
    cfg.keyTags = {NetManager::KeyTag("key-1")};
    NetManager host(hl, cfg), client(cl);
    ASSERT_TRUE(host.Start(0, "127.0.0.1"));
    ASSERT_TRUE(client.Start(0, "127.0.0.1"));
    std::vector<std::unique_ptr<test::ConnectFlood>> floods;
    for (int i = 2; i < 66; ++i) {
      floods.push_back(std::make_unique<test::ConnectFlood>("127.0.0." + std::to_string(i)));
      ASSERT_TRUE(floods.back()->ok());
    }
    const uint32_t tag = knownKey ? NetManager::KeyTag("key-1") : 0x12345678u;
    auto round = [&] {
      for (auto& f : floods) f->Send(host.LocalPort(), 2, tag);
    };
    round();
    PumpUntil({&host}, [] { return false; }, 100);
    const auto start = std::chrono::steady_clock::now();
    auto nextRound = start;
    client.Connect("127.0.0.1", host.LocalPort(), "key-1");
    const bool joined = PumpUntil({&host, &client}, [&] {
      if (std::chrono::steady_clock::now() >= nextRound) {
        round();
        nextRound += std::chrono::milliseconds(300);
      }
      return hl.connected.size() == 1 && cl.connected.size() == 1;
    }, 6000);
    EXPECT_TRUE(joined);
    std::printf("join under the flood (%s): %.0f ms\n", knownKey ? "key's tag" : "other tag",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    EXPECT_EQ(hl.requests, std::vector<std::string>{"key-1"});
  }
}

// A host that drops every request (its slots held by a flood): the joiner
// makes its request again with a new connect id every 1.4 s instead of only
// resending the first ever further apart, and the attempt still ends as
// failed within its time. The requests carry the key's tag, never the key.
TEST(NetManager, AnUnansweredAttemptStartsOverWithinItsTime) {
  Recorder cl;
  NetConfig cfg;
  cfg.disconnectTimeoutMs = 4000;
  NetManager client(cl, cfg);
  ASSERT_TRUE(client.Start(0, "127.0.0.1"));
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
  socklen_t len = sizeof at;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len), 0);
  std::set<std::string> connectIds;
  size_t requests = 0;
  const auto start = std::chrono::steady_clock::now();
  NetPeerId server = client.Connect("127.0.0.1", ntohs(at.sin_port), "secret-key");
  ASSERT_NE(server, 0u);
  const bool ended = PumpUntil({&client}, [&] {
    uint8_t buf[2048];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) {
      std::span<const uint8_t> d(buf, static_cast<size_t>(n));
      EXPECT_EQ(NetManager::ConnectRequestTag(d), std::optional<uint32_t>(NetManager::KeyTag("secret-key")));
      if (n < 52) continue;
      EXPECT_EQ(std::string(d.begin(), d.end()).find("secret-key"), std::string::npos);
      ++requests;
      connectIds.insert(std::string(d.begin() + 44, d.begin() + 48));  // the connect id
    }
    return !cl.disconnected.empty();
  }, 6000);
  ::close(fd);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(ended);
  EXPECT_EQ(cl.disconnected, (std::vector<std::pair<NetPeerId, NetDisconnectReason>>{{server, NetDisconnectReason::ConnectionFailed}}));
  EXPECT_GE(connectIds.size(), 2u) << requests << " requests";
  EXPECT_LT(took, std::chrono::milliseconds(5500));
}

// The connect filter reads what the transport would: a table of datagrams.
TEST(NetManager, ConnectRequestTagReadsOnlyWellFormedRequests) {
  std::vector<uint8_t> good;
  auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  };
  good = {0x8F, 0xFF, 0, 0, 0x82, 0xFF, 0, 1, 0, 0, 0xFF, 0xFF};
  for (uint32_t v : {1400u, 32768u, 3u, 0u, 0u, 5000u, 2u, 2u, 77u, 0xCAFEF00Du}) put32(good, v);
  ASSERT_EQ(good.size(), 52u);
  EXPECT_EQ(NetManager::ConnectRequestTag(good), 0xCAFEF00Du);
  struct Case { const char* what; std::function<void(std::vector<uint8_t>&)> change; };
  const Case bad[] = {
      {"empty", [](auto& d) { d.clear(); }},
      {"cut short", [](auto& d) { d.resize(51); }},
      {"names a peer", [](auto& d) { d[1] = 0x01; }},
      {"compressed", [](auto& d) { d[0] |= 0x40; }},
      {"another command", [](auto& d) { d[4] = 0x86; }},
      {"no channels", [](auto& d) { d[23] = 0; }},
      {"too many channels", [](auto& d) { d[20] = 1; }},
  };
  for (const Case& c : bad) {
    std::vector<uint8_t> d = good;
    c.change(d);
    EXPECT_FALSE(NetManager::ConnectRequestTag(d).has_value()) << c.what;
  }
}

TEST(NetManager, SlowHandlersDoNotStopTheAcknowledgementsOfAPeerThatKeepsSending) {
  // The host's owner handles each message slowly (a busy authority applying a
  // joiner's requests) while the client sends faster than that. One poll then
  // runs its handlers for longer than the connection's time-out; the socket
  // must still be read and answered meanwhile, or the client takes the host
  // for dead and what it sent is lost with the connection.
  struct Slow : Recorder {
    void OnReceive(NetPeerId p, std::span<const uint8_t> d, int c, NetDelivery del) override {
      Recorder::OnReceive(p, d, c, del);
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
  } hl;
  Recorder cl;
  NetConfig cfg;
  cfg.disconnectTimeoutMs = 1500;
  NetManager host(hl, cfg), client(cl, cfg);
  ASSERT_TRUE(host.Start(0, "127.0.0.1"));
  ASSERT_TRUE(client.Start(0, "127.0.0.1"));
  NetPeerId server = client.Connect("127.0.0.1", host.LocalPort(), "key-1");
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hl.connected.size() == 1 && cl.connected.size() == 1; }));
  // The client's own thread sends three messages every 8 ms for two seconds.
  std::atomic<int> sent{0};
  std::atomic<bool> sending{true};
  std::thread sender([&] {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    while (std::chrono::steady_clock::now() < until && cl.disconnected.empty()) {
      for (int k = 0; k < 3; ++k) client.Send(server, Bytes("m" + std::to_string(sent++)), 0, NetDelivery::ReliableOrdered);
      client.PollEvents();
      client.Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    sending = false;
  });
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < limit && (sending || hl.received.size() < static_cast<size_t>(sent.load())) &&
         hl.disconnected.empty()) {
    host.PollEvents();
    host.Flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  sender.join();
  EXPECT_TRUE(cl.disconnected.empty()) << "the client gave the host up";
  EXPECT_TRUE(hl.disconnected.empty());
  ASSERT_EQ(hl.received.size(), static_cast<size_t>(sent.load()));
  for (int i = 0; i < sent; ++i) ASSERT_EQ(hl.received[i].first, "m" + std::to_string(i));
}

}  // namespace
