/*
 * Asks the router to forward a UDP port from a detached thread that finds the local address,
 * searches for the gateway, reads its description and sends AddPortMapping, in that order. A step
 * that fails ends the worker quietly and stores nothing. The outcome lives in a Shared block held
 * by shared_ptr, so the worker can outlast the component. EndMapping takes the mapping out of that
 * block and sends the removal from a thread of its own.
 */
#include "multiplayer/session/local/ZQInternetPortMapper.h"

#include <pthread.h>

#include <chrono>
#include <thread>

#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/io/Xml.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UdpSocket.h"
#include "multiplayer/session/local/ZQLanText.h"

ZQInternetPortMapper* ZQInternetPortMapper::Instance = nullptr;

namespace {

// Kept outside Shared because a removal works on a copy of the mapping and needs no component.
std::atomic<int> gRemovals{0};

// Linux keeps 15 characters of a thread name.
void NameThisThread(const char* name) {
  std::string n(name);
  // pthread_setname_np fails on a longer name and sets nothing. WorkerThreadName has 16
  // characters, so it shows as "ZQ Internet UPn".
  if (n.size() > 15) n.resize(15);
  pthread_setname_np(pthread_self(), n.c_str());
}

bool ContainsIgnoreCase(const std::string& text, const std::string& part) {
  return eng::ToLower(text).find(eng::ToLower(part)) != std::string::npos;
}

// A gateway's text that could end a header line or the attribute it is put in is refused.
bool SafeServiceType(const std::string& t) {
  // With a signed char, bytes from 0x80 up would be negative and fall under the 0x20 test.
  for (unsigned char c : t)
    if (c < 0x20 || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '&') return false;
  return true;
}

}  // namespace

ZQInternetPortMapper::Network ZQInternetPortMapper::DefaultNetwork() {
  Network n;
  // On loopback only: no search leaves (port 0 cannot be sent to), so the worker ends at once.
  if (zqlan::LoopbackOnlyNetwork()) n = {"127.0.0.1", 0, "127.0.0.1"};
  return n;
}

ZQInternetPortMapper::Network& ZQInternetPortMapper::Net() {
  static Network n = DefaultNetwork();
  static bool registered = false;
  if (!registered) {
    // Set before the registration, so the reset is registered once. The reset assigns into the
    // same object, so references handed out earlier stay valid.
    registered = true;
    eng::Statics::RegisterReset("ZQInternetPortMapper.Net", [] { Net() = DefaultNetwork(); });
  }
  return n;
}

void ZQInternetPortMapper::Awake() {
  // The first mapper is the one; a later one does not replace it.
  if (Instance) return;
  eng::ClaimSingleton(Instance, this, false);
  // Only the winner of the claim may release it in OnDestroy.
  claimed_ = Instance == this;
}

void ZQInternetPortMapper::OnDestroy() {
  if (claimed_) eng::ReleaseSingleton(Instance, this);
  claimed_ = false;
}

ZQInternetPortMapper::Mapping ZQInternetPortMapper::CurrentMapping() const {
  // The worker writes the mapping from its own thread, so the copy is made under the lock.
  std::lock_guard<std::mutex> g(shared_->lock);
  return shared_->mapping;
}

bool ZQInternetPortMapper::WorkerRunning() const { return shared_->workerRunning.load(); }
int ZQInternetPortMapper::RemovalsInFlight() { return gRemovals.load(); }

void ZQInternetPortMapper::BeginMapping(int port) {
  ZQInternetPortMapper* m = Instance;
  if (port <= 0 || !m) return;
  // The thread holds the shared block, not the component, which may be destroyed while the worker
  // waits on the network.
  std::shared_ptr<Shared> shared = m->shared_;
  bool expected = false;
  // A request while a worker runs is dropped, not queued.
  if (!shared->workerRunning.compare_exchange_strong(expected, true)) return;
  try {
    std::thread([shared, port] {
      NameThisThread(WorkerThreadName);
      RunWorker(shared, port);
      // RunWorker swallows its exceptions, so the flag is also cleared after a failed attempt.
      shared->workerRunning.store(false);
    }).detach();
  } catch (...) {
    // std::thread throws when no thread can be started; without this, every later request would be
    // dropped.
    shared->workerRunning.store(false);
  }
}

void ZQInternetPortMapper::EndMapping() {
  ZQInternetPortMapper* m = Instance;
  if (!m) return;
  Mapping copy;
  {
    std::lock_guard<std::mutex> g(m->shared_->lock);
    // Taken and cleared under one lock, so a second EndMapping finds an empty mapping and sends
    // nothing.
    copy = std::exchange(m->shared_->mapping, Mapping{});
  }
  if (copy.controlUrl.empty() || copy.serviceType.empty() || copy.port <= 0) return;
  // Counted before the thread exists, so RemovalsInFlight never misses one about to start. If the
  // start fails, the catch takes the count back.
  ++gRemovals;
  try {
    std::thread([copy] {
      try {
        SendSoap(copy.controlUrl, copy.serviceType, "DeletePortMapping", DeleteArgs(copy.port));
      } catch (...) {
      }
      --gRemovals;
    }).detach();
  } catch (...) {
    --gRemovals;
  }
}

void ZQInternetPortMapper::RunWorker(std::shared_ptr<Shared> shared, int port) {
  try {
    const std::string local = LocalIPv4Address();
    if (local.empty()) return;
    const std::string location = DiscoverDescriptionUrl();
    if (location.empty()) return;
    eng::HttpRequest get;
    get.url = location;
    get.timeoutMs = DescriptionTimeoutMs;
    eng::HttpResponse description = eng::SendHttp(get);
    if (!description.ok()) return;
    Service service;
    if (!FindWanService(description.body, location, service)) return;
    if (!SendSoap(service.controlUrl, service.serviceType, "AddPortMapping", AddArgs(port, local))) return;
    // Stored only after the gateway accepted, so EndMapping removes only what was granted. The
    // lock is taken after the slow requests, so CurrentMapping and EndMapping do not wait on the
    // network.
    std::lock_guard<std::mutex> g(shared->lock);
    shared->mapping = {service.controlUrl, service.serviceType, port};
  } catch (...) {
  }
}

std::string ZQInternetPortMapper::LocalIPv4Address() {
  {
    // Connecting a UDP socket only picks a route and sends no packet. Its local endpoint is then
    // the address of the interface that traffic would leave by.
    eng::UdpSocket probe;
    if (probe.Open() && probe.ConnectRoute(Net().routeProbeAddress, 53)) {
      eng::NetEndpoint e = probe.LocalEndpoint();
      if (!e.address.empty() && e.address != "0.0.0.0") return e.address;
    }
  }
  // With no usable route, the first own address outside 127.x is taken. An empty result ends the
  // worker.
  for (const std::string& a : eng::UdpSocket::ResolveOwnHostIPv4())
    if (a.rfind("127.", 0) != 0) return a;
  return {};
}

std::string ZQInternetPortMapper::SsdpSearchText() {
  // The empty line at the end closes the request. MX:2 asks devices to answer within 2 seconds,
  // which fits inside the 2200 ms receive time-out.
  return std::string("M-SEARCH * HTTP/1.1\r\n") + "HOST:" + SsdpGroup + ":" + std::to_string(SsdpPort) + "\r\n" +
         "MAN:\"ssdp:discover\"\r\n" + "MX:2\r\n" + "ST:urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n" +
         "\r\n";
}

std::string ZQInternetPortMapper::FindLocation(const std::string& response) {
  size_t start = 0;
  while (start < response.size()) {
    size_t end = response.find('\n', start);
    std::string line = response.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? response.size() : end + 1;
    // Splitting at the line feed and dropping the carriage return accepts both kinds of line
    // ending.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    // Only the first colon splits the line, so the colons inside the URL survive. The status line
    // has no colon in front and is passed over.
    if (eng::EqualsIgnoreCase(eng::Trim(line.substr(0, colon)), "LOCATION")) return eng::Trim(line.substr(colon + 1));
  }
  return {};
}

std::string ZQInternetPortMapper::DiscoverDescriptionUrl() {
  eng::UdpSocket s;
  if (!s.Open() || !s.SetReceiveTimeoutMs(SsdpReceiveTimeoutMs)) return {};
  if (!s.SendTo({Net().ssdpAddress, static_cast<uint16_t>(Net().ssdpPort)}, SsdpSearchText())) return {};
  // The deadline is tested only before each receive, and a receive can itself wait 2200 ms, so the
  // loop can last almost 2300 + 2200 = 4500 ms.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SsdpDeadlineMs);
  std::vector<uint8_t> buf;
  while (std::chrono::steady_clock::now() < deadline) {
    eng::NetEndpoint from;
    if (!s.ReceiveFrom(buf, from)) return {};  // time-out or socket error
    std::string location = FindLocation(std::string(buf.begin(), buf.end()));
    // Answers without a LOCATION are skipped until the time is up; the first with one wins.
    if (!location.empty()) return location;
  }
  return {};
}

bool ZQInternetPortMapper::FindWanService(const std::string& descriptionXml, const std::string& descriptionUrl,
                                          Service& out) {
  eng::XmlElement root;
  if (!eng::ParseXml(descriptionXml, root)) return false;
  std::vector<const eng::XmlElement*> services;
  root.Collect("service", services);
  for (const eng::XmlElement* svc : services) {
    const eng::XmlElement* type = svc->Child("serviceType");
    const eng::XmlElement* control = svc->Child("controlURL");
    std::string serviceType = type ? eng::Trim(type->text) : std::string();
    std::string controlUrl = control ? eng::Trim(control->text) : std::string();
    if (controlUrl.empty()) continue;
    // Matching on a part of the type accepts any version suffix, such as ":1" or ":2". The first
    // service that passes all the tests is used.
    if (!ContainsIgnoreCase(serviceType, "WANIPConnection") && !ContainsIgnoreCase(serviceType, "WANPPPConnection"))
      continue;
    // The type goes into a request header and an XML attribute as written.
    if (!SafeServiceType(serviceType)) continue;
    // The control URL may be relative, so it is resolved against the address the description came
    // from.
    out.controlUrl = eng::ResolveUrl(descriptionUrl, controlUrl);
    out.serviceType = serviceType;
    return true;
  }
  return false;
}

std::string ZQInternetPortMapper::SoapBody(const std::string& serviceType, const std::string& action,
                                           const std::string& args) {
  // Nothing is escaped here: args is already markup, and the service type has been checked by
  // FindWanService.
  return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:" +
         action + " xmlns:u=\"" + serviceType + "\">" + args + "</u:" + action + "></s:Body></s:Envelope>";
}

bool ZQInternetPortMapper::SendSoap(const std::string& controlUrl, const std::string& serviceType,
                                    const std::string& action, const std::string& args) {
  eng::HttpRequest post;
  post.method = "POST";
  post.url = controlUrl;
  post.body = SoapBody(serviceType, action, args);
  post.contentType = "text/xml; charset=\"utf-8\"";
  // The header value is the type, '#' and the action inside double quotes, and must name the same
  // type and action as the body.
  post.headers.push_back({"SOAPACTION", "\"" + serviceType + "#" + action + "\""});
  post.timeoutMs = SoapTimeoutMs;
  return eng::SendHttp(post).ok();
}

std::string ZQInternetPortMapper::AddArgs(int port, const std::string& localAddress) {
  // The same number serves as external and internal port. A lease of 0 asks for a mapping without
  // an end time, which is why EndMapping has to remove it.
  const std::string p = std::to_string(port);
  return "<NewRemoteHost></NewRemoteHost><NewExternalPort>" + p +
         "</NewExternalPort><NewProtocol>UDP</NewProtocol><NewInternalPort>" + p +
         "</NewInternalPort><NewInternalClient>" + localAddress +
         "</NewInternalClient><NewEnabled>1</NewEnabled><NewPortMappingDescription>" + MappingDescription +
         "</NewPortMappingDescription><NewLeaseDuration>0</NewLeaseDuration>";
}

std::string ZQInternetPortMapper::DeleteArgs(int port) {
  // A mapping is identified by remote host, external port and protocol, so these three must match
  // what AddArgs sent.
  return "<NewRemoteHost></NewRemoteHost><NewExternalPort>" + std::to_string(port) +
         "</NewExternalPort><NewProtocol>UDP</NewProtocol>";
}
