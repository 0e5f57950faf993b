// A process killed at any moment while saving leaves a complete save: the old
// one or the new one, never a mixture or a torn file.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "run/SaveFixture.h"

namespace savetest {
namespace {

TEST_F(SaveTest, KilledWhileSavingInALoopTheFileIsAlwaysACompleteSave) {
  MakeRichRun();
  cam->caloriesConsumed = 0;
  SaveSystem::SaveGame();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> wait(0, 4000);
  int lastSeen = 0;
  for (int round = 0; round < 120; ++round) {
    int saved[2];
    ASSERT_EQ(pipe(saved), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child saves ever-growing counts until it is killed, and says so
      // once its first save is complete.
      close(saved[0]);
      for (int n = lastSeen + 1;; ++n) {
        cam->caloriesConsumed = n;
        try {
          SaveSystem::SaveGame();
        } catch (...) {
          _exit(3);
        }
        if (n == lastSeen + 1) {
          (void)!write(saved[1], "s", 1);
          close(saved[1]);
        }
      }
    }
    close(saved[1]);
    // The kill lands at a random moment of the later saves, however slow the
    // machine is: the round waits for the first save instead of a fixed time.
    pollfd first{saved[0], POLLIN, 0};
    ASSERT_EQ(poll(&first, 1, 60000), 1) << "round " << round << ": no save completed";
    close(saved[0]);
    usleep(static_cast<useconds_t>(wait(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself in round " << round;
    auto read = SaveReader::ReadBytes(saveBytes());
    ASSERT_TRUE(read.file) << "round " << round << ": " << read.error;
    int calories = read.file->root["caloriesConsumed"].get<int>();
    ASSERT_GT(calories, lastSeen) << "round " << round;
    ASSERT_EQ(read.file->items.size(), 6u);
    lastSeen = calories;
  }
  EXPECT_GT(lastSeen, 0) << "the children saved";
}

}  // namespace
}  // namespace savetest
