#pragma once
// A test VFS wrapped around SQLite's default one, registered as the default
// for its lifetime so that the store opens through it unchanged. It counts
// the calls that change a file (write, sync, truncate) and, once armed, makes
// the nth of them either fail (that call only) or be the moment the process
// crashes: that call and every later write, sync, truncate or delete is
// dropped, so nothing after it reaches a file, while SQLite is told each
// succeeded, as a dying process would never learn otherwise.

#include <sqlite3.h>

#include <string>
#include <vector>

namespace vx::testing {

class FaultVfs {
 public:
  enum class Mode { fail, crash };

  // Without shared memory the files offer no shared-memory methods, so
  // SQLite cannot keep a write-ahead log and uses its rollback journal.
  explicit FaultVfs(bool shared_memory);
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;
  ~FaultVfs();

  // Counting starts again from 0; the nth call from now is the fault.
  void arm(Mode mode, int nth);
  // Counting starts again from 0; nothing is injected.
  void disarm();

  int calls() const { return static_cast<int>(calls_.size()); }
  // Each counted call since arm() or disarm(), as "sync vantorix.db-wal".
  const std::vector<std::string>& call_names() const { return calls_; }
  bool fired() const { return fired_; }

 private:
  struct Callbacks;
  // SQLITE_OK or an error to return instead of making the call, or
  // kMakeTheCall.
  int intercept(const char* call, const std::string& file, int error_code);
  bool crashed() const { return crashed_; }
  static constexpr int kMakeTheCall = -1;

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  Mode mode_ = Mode::fail;
  int nth_ = 0;
  std::vector<std::string> calls_;
  bool fired_ = false;
  bool crashed_ = false;
};

}  // namespace vx::testing
