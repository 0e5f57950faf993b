#pragma once
// One short client connection on a thread of its own, for queries that must
// never hold up a frame: the transport's start, name resolution, connecting,
// polling and tear-down all happen on the worker. The owner posts commands
// and collects what happened once a frame with Drain. Each Open starts a new
// generation; events of earlier ones are dropped, so a connection that was
// given up can never be mistaken for the current one.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/NetManager.h"

namespace eng {

class NetWorker {
 public:
  struct Event {
    enum class Kind { StartFailed, ConnectFailed, Connected, Disconnected, Received, SendFailed, NetworkError };
    Kind kind{};
    std::vector<uint8_t> data;  // Received
    std::string text;           // failures: the error text; NetworkError: the socket error's name
    NetDisconnectReason reason{};
  };

  // cfg.frameFlush is forced off: the worker flushes its own manager.
  NetWorker(NetConfig cfg, std::string bindAddress, int updatePeriodMs = 15);
  ~NetWorker();
  NetWorker(const NetWorker&) = delete;
  NetWorker& operator=(const NetWorker&) = delete;

  // A fresh transport on any local port, connecting to host:port with key.
  void Open(std::string host, uint16_t port, std::string key);
  // Reliable ordered on channel 0 to the open connection.
  void Send(std::vector<uint8_t> data);
  // Drops the connection (the server is told); the transport stays up.
  void Disconnect();
  // Stops the transport; nothing more is reported until the next Open.
  void Close();
  // The events of the current generation since the last call.
  std::vector<Event> Drain();

 private:
  struct Command {
    enum class Kind { Open, Send, Disconnect, Close } kind;
    uint64_t generation = 0;
    std::string host, key;
    uint16_t port = 0;
    std::vector<uint8_t> data;
  };
  struct Shared;
  void Post(Command c);
  static void Run(std::shared_ptr<Shared> s);

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  uint64_t generation_ = 0;
};

}  // namespace eng
