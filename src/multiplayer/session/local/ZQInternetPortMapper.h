#pragma once
// Asks the local network's Internet gateway over UPnP (SSDP discovery, the
// device description over HTTP, SOAP control requests) to forward the game's
// UDP port to this device while it hosts, and removes the forward when the
// session ends. The network work runs on background threads; nothing here
// blocks the main thread or is shown to the user.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"

class ZQInternetPortMapper : public eng::Component {
 public:
  static constexpr const char* WorkerThreadName = "ZQ Internet UPnP";
  static constexpr int SsdpReceiveTimeoutMs = 2200, SsdpDeadlineMs = 2300;
  static constexpr int DescriptionTimeoutMs = 3500, SoapTimeoutMs = 4000;
  static constexpr const char* SsdpGroup = "239.255.255.250";
  static constexpr int SsdpPort = 1900;
  static constexpr const char* MappingDescription = "Vessrin Drift ZQ v9.0";

  // Where the worker sends its search and which route it probes. Deployment
  // defaults; tests point both at loopback.
  struct Network {
    std::string ssdpAddress = SsdpGroup;
    int ssdpPort = SsdpPort;
    std::string routeProbeAddress = "1.1.1.1";  // only selects a route; nothing is sent to it
  };
  static Network& Net();
  static Network DefaultNetwork();

  struct Mapping {
    std::string controlUrl, serviceType;
    int port = 0;
  };

  static ZQInternetPortMapper* Instance;

  void Awake() override;
  void OnDestroy() override;

  static void BeginMapping(int port);
  static void EndMapping();

  // Read by tests and the module itself.
  Mapping CurrentMapping() const;
  bool WorkerRunning() const;
  // Removals started and not yet finished (only the tests wait on them).
  static int RemovalsInFlight();

  // The pieces of the worker.
  static std::string LocalIPv4Address();
  static std::string SsdpSearchText();
  static std::string FindLocation(const std::string& response);
  static std::string DiscoverDescriptionUrl();
  struct Service {
    std::string controlUrl, serviceType;
  };
  static bool FindWanService(const std::string& descriptionXml, const std::string& descriptionUrl, Service& out);
  static std::string SoapBody(const std::string& serviceType, const std::string& action, const std::string& args);
  static bool SendSoap(const std::string& controlUrl, const std::string& serviceType, const std::string& action,
                       const std::string& args);
  static std::string AddArgs(int port, const std::string& localAddress);
  static std::string DeleteArgs(int port);

  struct Shared {
    mutable std::mutex lock;
    Mapping mapping;
    std::atomic<bool> workerRunning{false};
  };

 private:
  static void RunWorker(std::shared_ptr<Shared> shared, int port);
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  bool claimed_ = false;
};
