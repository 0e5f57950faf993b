/*
 * Puts a NetManager on a background thread and talks to it through two queues under one mutex. The
 * owner's calls append commands and wake the thread; Run takes the whole batch, carries it out,
 * polls the transport and queues the resulting events for Drain. Open and Close advance the
 * generation at once on the owner's side, while Run adopts it only on reaching the command, and
 * events produced in between are discarded.
 */
#include "engine/net/NetWorker.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace eng {

// Held by both threads. The mutex guards quit, commands, current and events; cfg, bindAddress and
// periodMs are filled before the thread starts and only read after that, so Run reads them
// unlocked.
struct NetWorker::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  bool quit = false;
  std::deque<Command> commands;
  uint64_t current = 0;  // generation whose events are kept
  std::vector<std::pair<uint64_t, Event>> events;
  NetConfig cfg;
  std::string bindAddress;
  int periodMs = 15;
};

namespace {

// Lives on the worker thread; turns transport callbacks into events.
class WorkerListener : public NetListener {
 public:
  using Sink = std::function<void(NetWorker::Event)>;
  explicit WorkerListener(Sink sink) : sink_(std::move(sink)) {}
  bool OnConnectionRequest(const NetEndpoint&, std::string_view) override { return false; }
  void OnPeerConnected(NetPeerId) override { sink_({NetWorker::Event::Kind::Connected, {}, {}, {}}); }
  void OnPeerDisconnected(NetPeerId, NetDisconnectReason r) override {
    sink_({NetWorker::Event::Kind::Disconnected, {}, {}, r});
  }
  void OnNetworkError(const NetEndpoint&, const std::string& name) override {
    sink_({NetWorker::Event::Kind::NetworkError, {}, name, {}});
  }
  void OnReceive(NetPeerId, std::span<const uint8_t> d, int, NetDelivery) override {
    // The bytes are copied because the owner reads the event later, after the callback has
    // returned.
    sink_({NetWorker::Event::Kind::Received, std::vector<uint8_t>(d.begin(), d.end()), {}, {}});
  }

 private:
  Sink sink_;
};

}  // namespace

NetWorker::NetWorker(NetConfig cfg, std::string bindAddress, int updatePeriodMs)
    : shared_(std::make_shared<Shared>()) {
  cfg.frameFlush = false;
  shared_->cfg = cfg;
  shared_->bindAddress = std::move(bindAddress);
  // A period of zero or less would turn Run's timed wait into a busy loop.
  shared_->periodMs = std::max(1, updatePeriodMs);
  thread_ = std::thread(&NetWorker::Run, shared_);
}

// Commands still queued are dropped, since Run tests quit before it takes them, but a batch
// already taken is finished first and join waits for it.
NetWorker::~NetWorker() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->quit = true;
  }
  shared_->wake.notify_all();
  if (thread_.joinable()) thread_.join();
}

void NetWorker::Post(Command c) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->commands.push_back(std::move(c));
  }
  shared_->wake.notify_all();
}

void NetWorker::Open(std::string host, uint16_t port, std::string key) {
  // generation_ has no lock, so the owner's calls must come from one thread at a time.
  Command c{Command::Kind::Open, ++generation_, std::move(host), std::move(key), port, {}};
  {
    std::lock_guard lock(shared_->mutex);
    // Set before the command is posted: if Run is still on generation 3 and this makes 4 current,
    // whatever the old transport reports meanwhile fails the test in push.
    shared_->current = c.generation;
    shared_->events.clear();
  }
  Post(std::move(c));
}

void NetWorker::Send(std::vector<uint8_t> data) {
  Post({Command::Kind::Send, generation_, {}, {}, 0, std::move(data)});
}

void NetWorker::Disconnect() { Post({Command::Kind::Disconnect, generation_, {}, {}, 0, {}}); }

void NetWorker::Close() {
  Command c{Command::Kind::Close, ++generation_, {}, {}, 0, {}};
  {
    std::lock_guard lock(shared_->mutex);
    shared_->current = c.generation;
    shared_->events.clear();
  }
  Post(std::move(c));
}

std::vector<NetWorker::Event> NetWorker::Drain() {
  std::lock_guard lock(shared_->mutex);
  std::vector<Event> out;
  for (auto& [gen, ev] : shared_->events)
    if (gen == shared_->current) out.push_back(std::move(ev));
  shared_->events.clear();
  return out;
}

void NetWorker::Run(std::shared_ptr<Shared> s) {
  uint64_t generation = 0;  // of the transport below
  auto push = [&s, &generation](Event e) {
    std::lock_guard lock(s->mutex);
    if (generation == s->current) s->events.emplace_back(generation, std::move(e));
  };
  // Declared before net, so it outlives the manager that calls it.
  WorkerListener listener(push);
  std::unique_ptr<NetManager> net;
  NetPeerId peer = 0;
  for (;;) {
    std::deque<Command> todo;
    {
      std::unique_lock lock(s->mutex);
      // Wakes early for a command or quit; otherwise the time-out keeps the transport polled about
      // every periodMs.
      s->wake.wait_for(lock, std::chrono::milliseconds(s->periodMs),
                       [&] { return s->quit || !s->commands.empty(); });
      if (s->quit) break;
      todo.swap(s->commands);
    }
    for (Command& c : todo) {
      switch (c.kind) {
        case Command::Kind::Open: {
          if (net) net->Stop();
          net.reset();
          peer = 0;
          // Adopted only after the old manager has stopped, so anything reported during its Stop
          // still counts as the old generation.
          generation = c.generation;
          net = std::make_unique<NetManager>(listener, s->cfg);
          std::string err;
          if (!net->Start(0, s->bindAddress, &err)) {
            net.reset();
            push({Event::Kind::StartFailed, {}, err, {}});
            break;
          }
          peer = net->Connect(c.host, c.port, c.key, &err);
          if (!peer) push({Event::Kind::ConnectFailed, {}, err, {}});
          break;
        }
        case Command::Kind::Send:
          if (c.generation != generation) break;
          // After a failed start or a Disconnect peer is 0, and the owner gets SendFailed instead
          // of silence.
          if (!net || !peer || !net->Send(peer, c.data, 0, NetDelivery::ReliableOrdered))
            push({Event::Kind::SendFailed, {}, "not connected", {}});
          break;
        case Command::Kind::Disconnect:
          if (c.generation == generation && net && peer) net->Disconnect(peer);
          peer = 0;
          break;
        case Command::Kind::Close:
          if (net) net->Stop();
          net.reset();
          peer = 0;
          generation = c.generation;
          break;
      }
    }
    if (net) {
      net->PollEvents();
      if (net) net->Flush();
    }
  }
  if (net) net->Stop();
}

}  // namespace eng
