#pragma once
// Games of a multi-process test run in forked children: commands go down one
// pipe, report lines come back up another, read without blocking.
#include <sys/types.h>

#include <functional>
#include <string>

namespace testsupport {

struct ForkedGame {
  pid_t pid = -1;
  int cmd = -1, out = -1;  // the parent's ends
  std::string log;         // everything read so far
  // Appends what the child has written since the last call.
  void Drain();
  void Send(char c) const;
};

// Forks; the child runs `child(cmdReadEnd, outWriteEnd)`, which must not return.
// A game with no pid when the pipes could not be made.
ForkedGame StartForked(const std::function<void(int, int)>& child);

// Calls `drainAll` and checks `done` every 5 ms until it holds or `seconds`
// pass; whether it held (checked once more after a last drain).
bool WaitDraining(const std::function<void()>& drainAll, const std::function<bool()>& done, int seconds);

}  // namespace testsupport
