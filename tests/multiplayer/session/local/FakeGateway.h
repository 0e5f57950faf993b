/*
 * Plays the router side of the port mapper's exchange. A search datagram is recorded and answered
 * with the prepared texts, which lead the client to the HTTP port; there a GET returns the
 * description and any other method gets the control status. Set the public fields first, then call
 * Start, and only then ask for the port or URL, because both sockets take a free port at that
 * moment. The two loops read those fields without the lock, which guards just the recorded
 * searches and requests.
 */
#pragma once
// A small Internet gateway on loopback for the port mapper's tests: an SSDP
// responder and an HTTP server for the device description and the SOAP
// control requests, each on its own thread, recording what it was sent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/TextUtil.h"
#include "engine/net/UdpSocket.h"

namespace local_rig {

struct HttpSeen {
  std::string method, path, head, body;
  // Matches the name without regard to case and trims the value. The request line has no matching
  // name before a colon, so it is passed over; a missing header gives an empty string.
  std::string Header(const std::string& name) const {
    size_t start = 0;
    while (start < head.size()) {
      size_t end = head.find("\r\n", start);
      std::string line = head.substr(start, end - start);
      start = end == std::string::npos ? head.size() : end + 2;
      size_t colon = line.find(':');
      if (colon != std::string::npos && eng::EqualsIgnoreCase(line.substr(0, colon), name))
        return eng::Trim(line.substr(colon + 1));
    }
    return {};
  }
};

class FakeGateway {
 public:
  // What the gateway answers; set before Start.
  std::string description;
  std::vector<std::string> ssdpAnswers;  // sent in order to each search; "{LOCATION}" is the description URL
  int soapStatus = 200;
  int descriptionDelayMs = 0;

  void Start() {
    ssdp_.Bind("127.0.0.1", 0, false);
    ssdp_.SetReceiveTimeoutMs(50);
    http_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(http_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(http_, 8);
    // The bind asked for port 0, so the port the system chose has to be read back. This comes
    // before the threads start, since the search loop puts it into its answers.
    socklen_t len = sizeof a;
    getsockname(http_, reinterpret_cast<sockaddr*>(&a), &len);
    httpPort_ = ntohs(a.sin_port);
    ssdpThread_ = std::thread([this] { SsdpLoop(); });
    httpThread_ = std::thread([this] { HttpLoop(); });
  }
  ~FakeGateway() {
    // Both loops wake at least every 50 ms while idle and then see the flag. The listening socket
    // is closed after the join, so the HTTP loop never polls a closed descriptor.
    stop_ = true;
    if (ssdpThread_.joinable()) ssdpThread_.join();
    if (httpThread_.joinable()) httpThread_.join();
    if (http_ >= 0) ::close(http_);
  }
  uint16_t SsdpPort() const { return ssdp_.LocalEndpoint().port; }
  std::string DescriptionUrl() const { return "http://127.0.0.1:" + std::to_string(httpPort_) + "/rootDesc.xml"; }
  std::vector<std::string> Searches() {
    std::lock_guard<std::mutex> g(lock_);
    return searches_;
  }
  std::vector<HttpSeen> Requests() {
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
  }

 private:
  void SsdpLoop() {
    std::vector<uint8_t> buf;
    while (!stop_) {
      eng::NetEndpoint from;
      if (!ssdp_.ReceiveFrom(buf, from)) continue;
      {
        std::lock_guard<std::mutex> g(lock_);
        searches_.emplace_back(buf.begin(), buf.end());
      }
      // Copied by value so the placeholder survives in the stored answer for the next search.
      for (std::string answer : ssdpAnswers) {
        if (size_t at = answer.find("{LOCATION}"); at != std::string::npos) answer.replace(at, 10, DescriptionUrl());
        ssdp_.SendTo(from, answer);
      }
    }
  }
  void HttpLoop() {
    while (!stop_) {
      pollfd p{http_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept(http_, nullptr, nullptr);
      if (c < 0) continue;
      Serve(c);
      ::close(c);
    }
  }
  void Serve(int c) {
    std::string data;
    char buf[4096];
    size_t headEnd = std::string::npos, need = 0;
    for (;;) {
      pollfd p{c, POLLIN, 0};
      // A client silent for 2 s is dropped, and its request is not recorded.
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      data.append(buf, static_cast<size_t>(n));
      if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
        HttpSeen probe;
        probe.head = data.substr(0, headEnd);
        std::string len = probe.Header("Content-Length");
        // The total length to wait for: with the blank line found at 100 and a Content-Length of
        // 20, reading goes on until 124 bytes are there. Without the header the request ends at
        // the blank line.
        need = headEnd + 4 + (len.empty() ? 0 : std::stoul(len));
      }
      if (headEnd != std::string::npos && data.size() >= need) break;
    }
    if (headEnd == std::string::npos) return;
    HttpSeen seen;
    std::string first = data.substr(0, data.find("\r\n"));
    seen.method = first.substr(0, first.find(' '));
    // The path lies between the first and last space: in "GET /rootDesc.xml HTTP/1.1" these are at
    // 3 and 17, which gives 13 characters from position 4.
    seen.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
    seen.head = data.substr(0, headEnd);
    seen.body = data.substr(headEnd + 4);
    {
      // Recorded before the reply goes out, so a client that has its answer can count on the
      // request being in the list.
      std::lock_guard<std::mutex> g(lock_);
      requests_.push_back(seen);
    }
    int status = 200;
    std::string body;
    if (seen.method == "GET") {
      if (descriptionDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(descriptionDelayMs));
      body = description;
    } else {
      status = soapStatus;
      body = status == 200 ? "<ok/>" : "<s:Fault/>";
    }
    std::string reply = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Internal Server Error") +
                        "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body;
    ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  eng::UdpSocket ssdp_;
  int http_ = -1;
  uint16_t httpPort_ = 0;
  std::atomic<bool> stop_{false};
  std::thread ssdpThread_, httpThread_;
  std::mutex lock_;
  std::vector<std::string> searches_;
  std::vector<HttpSeen> requests_;
};

}  // namespace local_rig
