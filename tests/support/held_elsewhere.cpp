/*
 * Forks a child that flocks a folder exclusively, writes a byte to ready_ once locked, then blocks
 * reading go_; the constructor waits for that byte, and Release writes to go_ and reaps the child.
 */
#include "support/held_elsewhere.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/fork_alone.h"

namespace tr::test {

int WaitForChild(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  // A child killed by signal 9, for example, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

cHeldElsewhere::cHeldElsewhere(const std::filesystem::path& folder) {
  if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
  holder_ = ForkAlone();
  if (holder_ == 0) {
    ::close(ready_[0]);
    ::close(go_[1]);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    char byte = 0;
    const bool locked = descriptor >= 0 && ::flock(descriptor, LOCK_EX) == 0;
    ::_exit(locked && ::write(ready_[1], "r", 1) == 1 && ::read(go_[0], &byte, 1) == 1 ? 0 : 1);
  }
  ::close(ready_[1]);
  ::close(go_[0]);
  char byte = 0;
  // A child that exits without locking closes the only write end of ready_, so this read returns
  // 0.
  held_ = holder_ > 0 && ::read(ready_[0], &byte, 1) == 1;
}

bool cHeldElsewhere::Release() {
  if (holder_ <= 0) return false;
  const bool told = ::write(go_[1], "g", 1) == 1;
  const bool ended = WaitForChild(holder_) == 0;
  ::close(ready_[0]);
  ::close(go_[1]);
  holder_ = -1;
  return told && ended;
}

}  // namespace tr::test
