// A process of its own that holds a lock on a folder, as another game or a
// start moving the saves holds it.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace tr::test {

// The exit code of a child process, or 128 and the signal that ended it.
int WaitForChild(pid_t child);

class cHeldElsewhere {
 public:
  // Returns once the lock is held (or could not be).
  explicit cHeldElsewhere(const std::filesystem::path& folder);
  ~cHeldElsewhere() { Release(); }
  cHeldElsewhere(const cHeldElsewhere&) = delete;
  cHeldElsewhere& operator=(const cHeldElsewhere&) = delete;

  bool Held() const { return held_; }
  // Lets the lock go; whether the holder held it to the end.
  bool Release();

 private:
  int ready_[2] = {-1, -1};
  int go_[2] = {-1, -1};
  pid_t holder_ = -1;
  bool held_ = false;
};

}  // namespace tr::test
