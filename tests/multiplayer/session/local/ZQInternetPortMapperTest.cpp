// The UPnP port mapper against a fake gateway on loopback: discovery, the
// device description, the SOAP requests, their failures and time-outs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FakeGateway.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/local/ZQInternetPortMapper.h"
#include "multiplayer/session/SessionNet.h"
#include "support/EngineFixture.h"

namespace {

using M = ZQInternetPortMapper;
using Clock = std::chrono::steady_clock;

// The services sit in a device nested inside the root device, and the root has no service list of
// its own, so the mapper has to search below the top level to find them.
std::string Description(const std::string& services) {
  return "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\"><device><deviceList><device>"
         "<serviceList>" + services + "</serviceList></device></deviceList></device></root>";
}
// Both texts go in exactly as given, so a test can pass padded or relative values and see how the
// mapper cleans them up.
std::string Service(const std::string& type, const std::string& control) {
  return "<service><serviceType>" + type + "</serviceType><controlURL>" + control + "</controlURL></service>";
}
const std::string kIp = "urn:schemas-upnp-org:service:WANIPConnection:1";
const std::string kPpp = "urn:schemas-upnp-org:service:WANPPPConnection:1";

// Runs the real mapper module, created by the normal bootstrap, against a gateway owned by each
// test. The mapper works on its own threads, so a test waits for the worker or the removals before
// it checks what the gateway recorded.
class PortMapper : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerBootstrap::EnsureRuntimeAndModules();
    mapper = M::Instance;
    ASSERT_NE(mapper, nullptr);
    ASSERT_EQ(mapper->gameObject()->name(), ZQMultiplayerRuntime::ObjectName);
  }
  // Call it after the gateway's Start, when the search port is known, and before a mapping begins;
  // otherwise the search would not go to this gateway.
  void Aim(local_rig::FakeGateway& g) { M::Net() = {"127.0.0.1", g.SsdpPort(), "127.0.0.1"}; }
  // Sleeps in real time, without stepping the engine. False means the worker was still running at
  // the limit; the default leaves ample room for the search deadline of about 2 s.
  bool WaitWorker(int limitMs = 8000) {
    auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    while (mapper->WorkerRunning() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !mapper->WorkerRunning();
  }
  // Removals are counted apart from the worker, so WaitWorker says nothing about them.
  bool WaitRemovals() {
    auto until = Clock::now() + std::chrono::seconds(8);
    while (M::RemovalsInFlight() > 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return M::RemovalsInFlight() == 0;
  }
  M* mapper = nullptr;
};

TEST_F(PortMapper, MapsThePortThroughTheGatewayAndRemovesItAgain) {
  local_rig::FakeGateway g;
  // The first service is not a WAN connection and must be passed over. The spaces around the
  // second type and its control path must be trimmed, as the exact comparisons below expect.
  g.description = Description(Service("urn:schemas-upnp-org:service:Layer3Forwarding:1", "/l3f") +
                              Service(" " + kIp + " ", " /ctl/IPConn "));
  // An answer without a location is skipped; the next one is used.
  g.ssdpAnswers = {"HTTP/1.1 200 OK\r\nST: upnp:rootdevice\r\n\r\n",
                   "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\n location :  {LOCATION} \r\n\r\n"};
  g.Start();
  Aim(g);
  M::BeginMapping(7790);
  M::BeginMapping(7791);  // dropped: a worker runs
  ASSERT_TRUE(WaitWorker());

  auto searches = g.Searches();
  // One search in total also shows that the second BeginMapping was dropped and not queued.
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_EQ(searches[0],
            "M-SEARCH * HTTP/1.1\r\nHOST:239.255.255.250:1900\r\nMAN:\"ssdp:discover\"\r\nMX:2\r\n"
            "ST:urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n\r\n");
  M::Mapping m = mapper->CurrentMapping();
  EXPECT_EQ(m.port, 7790);
  EXPECT_EQ(m.serviceType, kIp);
  // The relative control path is resolved against the description's scheme, host and port.
  EXPECT_EQ(m.controlUrl, g.DescriptionUrl().substr(0, g.DescriptionUrl().rfind('/')) + "/ctl/IPConn");

  auto requests = g.Requests();
  // Exactly two requests: the description first, then the mapping, as the control path is known
  // only from the description.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/rootDesc.xml");
  const local_rig::HttpSeen& add = requests[1];
  EXPECT_EQ(add.method, "POST");
  EXPECT_EQ(add.path, "/ctl/IPConn");
  EXPECT_EQ(add.Header("SOAPACTION"), "\"" + kIp + "#AddPortMapping\"");
  EXPECT_EQ(add.Header("Content-Type"), "text/xml; charset=\"utf-8\"");
  // Compared with the body as received, so a length that counted wrongly would show here.
  EXPECT_EQ(add.Header("Content-Length"), std::to_string(add.body.size()));
  // The whole body is compared, so element order matters too. The same port is used outside and
  // inside, and the internal client is the loopback address that Aim set.
  EXPECT_EQ(add.body,
            "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:AddPortMapping xmlns:u=\"" +
                kIp +
                "\"><NewRemoteHost></NewRemoteHost><NewExternalPort>7790</NewExternalPort><NewProtocol>UDP"
                "</NewProtocol><NewInternalPort>7790</NewInternalPort><NewInternalClient>127.0.0.1"
                "</NewInternalClient><NewEnabled>1</NewEnabled><NewPortMappingDescription>Vessrin Drift ZQ v9.0"
                "</NewPortMappingDescription><NewLeaseDuration>0</NewLeaseDuration></u:AddPortMapping></s:Body>"
                "</s:Envelope>");

  // Ending clears the record at once and deletes the mapping on its own thread.
  M::EndMapping();
  // Checked before waiting for the removal: the record must be gone while the delete request may
  // still be on its way.
  EXPECT_EQ(mapper->CurrentMapping().port, 0);
  ASSERT_TRUE(WaitRemovals());
  requests = g.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // The delete has to name the same service type as the add, though the record was already cleared
  // by then.
  EXPECT_EQ(requests[2].Header("SOAPACTION"), "\"" + kIp + "#DeletePortMapping\"");
  EXPECT_NE(requests[2].body.find("<u:DeletePortMapping xmlns:u=\"" + kIp +
                                  "\"><NewRemoteHost></NewRemoteHost><NewExternalPort>7790</NewExternalPort>"
                                  "<NewProtocol>UDP</NewProtocol></u:DeletePortMapping>"),
            std::string::npos);
  M::EndMapping();  // nothing recorded: nothing sent
  ASSERT_TRUE(WaitRemovals());
  EXPECT_EQ(g.Requests().size(), 3u);
}

TEST_F(PortMapper, TheFirstWanServiceWinsAndAFaultLeavesNoMapping) {
  local_rig::FakeGateway g;
  // Both types would do, so document order decides. The PPP path has no leading slash, which tests
  // the other way of resolving a relative address.
  g.description = Description(Service(kPpp, "ppp/ctl") + Service(kIp, "/ip"));
  g.ssdpAnswers = {"HTTP/1.1 200 OK\r\nLOCATION: {LOCATION}\r\n\r\n"};
  // The gateway still serves the description with 200; just the SOAP request fails.
  g.soapStatus = 500;
  g.Start();
  Aim(g);
  M::BeginMapping(7790);
  ASSERT_TRUE(WaitWorker());
  auto requests = g.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].path, "/ppp/ctl");  // resolved beside the description
  EXPECT_EQ(requests[1].Header("SOAPACTION"), "\"" + kPpp + "#AddPortMapping\"");
  // A refused request must leave no record, or the EndMapping below would send a delete for a
  // mapping that was never made.
  EXPECT_EQ(mapper->CurrentMapping().port, 0);
  M::EndMapping();
  ASSERT_TRUE(WaitRemovals());
  // Still the GET and the failed add, with no delete after them.
  EXPECT_EQ(g.Requests().size(), 2u);
}

TEST_F(PortMapper, NoGatewayEndsTheWorkerAfterTheSearchDeadline) {
  local_rig::FakeGateway g;  // hears the search, never answers
  g.Start();
  Aim(g);
  auto start = Clock::now();
  M::BeginMapping(7790);
  ASSERT_TRUE(WaitWorker());
  double waited = std::chrono::duration<double>(Clock::now() - start).count();
  // The lower bound proves the worker keeps listening for the full 2 s after its search; the upper
  // one proves it gives up soon after, well inside WaitWorker's 8 s.
  EXPECT_GE(waited, 2.0);
  EXPECT_LT(waited, 5.0);
  // The search is sent once and not repeated during the wait.
  EXPECT_EQ(g.Searches().size(), 1u);
  EXPECT_TRUE(g.Requests().empty());
  EXPECT_EQ(mapper->CurrentMapping().port, 0);
}

TEST_F(PortMapper, HostingAsksForTheSessionPortAndShutdownRemovesIt) {
  local_rig::FakeGateway g;
  g.description = Description(Service(kIp, "/ip"));
  g.ssdpAnswers = {"HTTP/1.1 200 OK\r\nLOCATION: {LOCATION}\r\n\r\n"};
  g.Start();
  Aim(g);
  ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  uint16_t port = net_rig::FreePort();
  // No BeginMapping here: starting the host must itself set the worker going, with the session's
  // port.
  ASSERT_TRUE(rt->StartHost(port, "Host"));
  ASSERT_TRUE(WaitWorker());
  EXPECT_EQ(mapper->CurrentMapping().port, port);
  rt->Shutdown();
  // Shutdown clears the record before it returns, as EndMapping does, while the delete runs on.
  EXPECT_EQ(mapper->CurrentMapping().port, 0);
  ASSERT_TRUE(WaitRemovals());
  auto requests = g.Requests();
  // Description, add and delete, in that order, so the last one is the removal.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[2].body.find("DeletePortMapping"), std::string::npos);
}

}  // namespace
