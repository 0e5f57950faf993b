#include "support/ForkedGame.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testsupport {

void ForkedGame::Drain() {
  char buf[1024];
  ssize_t n;
  while ((n = read(out, buf, sizeof buf)) > 0) log.append(buf, static_cast<size_t>(n));
}

void ForkedGame::Send(char c) const { (void)!write(cmd, &c, 1); }

ForkedGame StartForked(const std::function<void(int, int)>& child) {
  int cmd[2], out[2];
  if (pipe(cmd) != 0) return {};
  if (pipe(out) != 0) {
    close(cmd[0]);
    close(cmd[1]);
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(cmd[1]);
    close(out[0]);
    child(cmd[0], out[1]);
    _exit(0);
  }
  close(cmd[0]);
  close(out[1]);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  ForkedGame g;
  g.pid = pid;
  g.cmd = cmd[1];
  g.out = out[0];
  return g;
}

bool WaitDraining(const std::function<void()>& drainAll, const std::function<bool()>& done, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    drainAll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  drainAll();
  return done();
}

}  // namespace testsupport
