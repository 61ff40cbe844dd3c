/*
 * Wraps SQLite's default VFS and sends write, truncate and sync through intercept() first, which
 * decides whether the call is made, failed or dropped. The constructor fills the method tables and
 * registers the wrapper as the default; open() then puts a FaultFile in front of each real file,
 * and later calls find their way through its owner and real(). The mode, the count and the crashed
 * flag belong to the FaultVfs, so the nth call is counted across all files opened through it.
 */
#include "tests/app/fault_vfs.hpp"

namespace vx::testing {

// A file of the wrapper: SQLite's own file object follows it in memory.
struct FaultFile {
  // Has to stay the first member: SQLite holds a sqlite3_file pointer, and the callbacks cast it
  // straight to FaultFile.
  sqlite3_file base;
  FaultVfs* owner;
  // Made in open() and deleted in close(). It is a plain pointer because SQLite supplies the
  // FaultFile as raw memory and runs no constructor or destructor on it.
  std::string* name;  // the file's own name, without its directory
  // The address just past this struct, where the szOsFile set in the constructor reserves room for
  // the real file object.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// Static functions, to fit SQLite's C function pointers; as a nested type it may reach the private
// members of FaultVfs.
struct FaultVfs::Callbacks {
  static FaultVfs& of(sqlite3_vfs* vfs) { return *static_cast<FaultVfs*>(vfs->pAppData); }
  static FaultFile& of(sqlite3_file* file) { return *reinterpret_cast<FaultFile*>(file); }
  static sqlite3_file* real(sqlite3_file* file) { return of(file).real(); }
  static const sqlite3_io_methods& io(sqlite3_file* file) { return *real(file)->pMethods; }

  // --- The calls that change a file ---
  static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // kMakeTheCall is -1, which is no SQLite result code, so it cannot be mistaken for an answer.
    // Any other value goes back to SQLite and the file stays as it was.
    const int rc = of(f).owner->intercept("write", *of(f).name, SQLITE_IOERR_WRITE);
    return rc != kMakeTheCall ? rc : io(f).xWrite(real(f), data, amount, offset);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = of(f).owner->intercept("truncate", *of(f).name, SQLITE_IOERR_TRUNCATE);
    return rc != kMakeTheCall ? rc : io(f).xTruncate(real(f), size);
  }
  static int sync(sqlite3_file* f, int flags) {
    const int rc = of(f).owner->intercept("sync", *of(f).name, SQLITE_IOERR_FSYNC);
    return rc != kMakeTheCall ? rc : io(f).xSync(real(f), flags);
  }

  // --- Everything else goes to the real file ---
  static int close(sqlite3_file* f) {
    // Closing is passed on even after a simulated crash, so that the real file's handle is
    // released.
    delete of(f).name;
    return io(f).xClose(real(f));
  }
  static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return io(f).xRead(real(f), data, amount, offset);
  }
  static int file_size(sqlite3_file* f, sqlite3_int64* size) {
    return io(f).xFileSize(real(f), size);
  }
  static int lock(sqlite3_file* f, int level) { return io(f).xLock(real(f), level); }
  static int unlock(sqlite3_file* f, int level) { return io(f).xUnlock(real(f), level); }
  static int check_reserved(sqlite3_file* f, int* out) {
    return io(f).xCheckReservedLock(real(f), out);
  }
  static int file_control(sqlite3_file* f, int op, void* arg) {
    return io(f).xFileControl(real(f), op, arg);
  }
  static int sector_size(sqlite3_file* f) { return io(f).xSectorSize(real(f)); }
  static int device(sqlite3_file* f) { return io(f).xDeviceCharacteristics(real(f)); }
  // This and the methods down to unfetch are reached only when the constructor was asked for
  // shared memory. They are neither counted nor dropped.
  static int shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return io(f).xShmMap(real(f), page, size, extend, out);
  }
  static int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return io(f).xShmLock(real(f), offset, n, flags);
  }
  static void shm_barrier(sqlite3_file* f) { io(f).xShmBarrier(real(f)); }
  static int shm_unmap(sqlite3_file* f, int delete_flag) {
    return io(f).xShmUnmap(real(f), delete_flag);
  }
  static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return io(f).xFetch(real(f), offset, amount, out);
  }
  static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return io(f).xUnfetch(real(f), offset, p);
  }

  // --- The file system ---
  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                  int* out_flags) {
    FaultVfs& self = of(vfs);
    FaultFile& file = of(f);
    file.owner = &self;
    // SQLite calls xClose after a failed open unless this is null, so it stays null until there is
    // a real file to close.
    file.base.pMethods = nullptr;
    // The real VFS gets its own pointer, not the wrapper's, because its functions look for their
    // own data there.
    const int rc = self.real_->xOpen(self.real_, name, file.real(), flags, out_flags);
    // Tests the real method table rather than rc: an open can fail and still leave a file that
    // must be closed, and then the wrapper has to be complete.
    if (file.real()->pMethods == nullptr) return rc;
    // SQLite passes a null name for a temporary file.
    const std::string path = name != nullptr ? name : "(temporary)";
    // "/tmp/a/vantorix.db-wal" becomes "vantorix.db-wal". Without a slash the search gives npos,
    // and npos + 1 wraps to 0, which keeps the whole name.
    file.name = new std::string(path.substr(path.find_last_of('/') + 1));
    file.base.pMethods = &self.methods_;
    return rc;
  }
  static int remove(sqlite3_vfs* vfs, const char* name, int sync_dir) {
    FaultVfs& self = of(vfs);
    // Deleting the rollback journal is what commits a transaction, so a delete let through here
    // would complete work that the crash had cut off.
    if (self.crashed()) return SQLITE_OK;
    return self.real_->xDelete(self.real_, name, sync_dir);
  }
  static int access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return of(vfs).real_->xAccess(of(vfs).real_, name, flags, out);
  }
  static int full_pathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return of(vfs).real_->xFullPathname(of(vfs).real_, name, n, out);
  }
  static void* dl_open(sqlite3_vfs* vfs, const char* name) {
    return of(vfs).real_->xDlOpen(of(vfs).real_, name);
  }
  static void dl_error(sqlite3_vfs* vfs, int n, char* out) {
    of(vfs).real_->xDlError(of(vfs).real_, n, out);
  }
  static void (*dl_sym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return of(vfs).real_->xDlSym(of(vfs).real_, handle, symbol);
  }
  static void dl_close(sqlite3_vfs* vfs, void* handle) {
    of(vfs).real_->xDlClose(of(vfs).real_, handle);
  }
  static int randomness(sqlite3_vfs* vfs, int n, char* out) {
    return of(vfs).real_->xRandomness(of(vfs).real_, n, out);
  }
  static int sleep(sqlite3_vfs* vfs, int microseconds) {
    return of(vfs).real_->xSleep(of(vfs).real_, microseconds);
  }
  static int current_time(sqlite3_vfs* vfs, double* out) {
    return of(vfs).real_->xCurrentTime(of(vfs).real_, out);
  }
  static int last_error(sqlite3_vfs* vfs, int n, char* out) {
    return of(vfs).real_->xGetLastError(of(vfs).real_, n, out);
  }
  static int current_time_int64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return of(vfs).real_->xCurrentTimeInt64(of(vfs).real_, out);
  }
};

// The default VFS is looked up before this one is registered; afterwards the search would find the
// wrapper itself and its calls would never end.
FaultVfs::FaultVfs(bool shared_memory) : real_(sqlite3_vfs_find(nullptr)) {
  using C = Callbacks;
  // SQLite reads the shared-memory methods from version 2 on and the fetch methods from version 3,
  // so version 1 hides both.
  methods_.iVersion = shared_memory ? 3 : 1;
  methods_.xClose = C::close;
  methods_.xRead = C::read;
  methods_.xWrite = C::write;
  methods_.xTruncate = C::truncate;
  methods_.xSync = C::sync;
  methods_.xFileSize = C::file_size;
  methods_.xLock = C::lock;
  methods_.xUnlock = C::unlock;
  methods_.xCheckReservedLock = C::check_reserved;
  methods_.xFileControl = C::file_control;
  methods_.xSectorSize = C::sector_size;
  methods_.xDeviceCharacteristics = C::device;
  if (shared_memory) {
    methods_.xShmMap = C::shm_map;
    methods_.xShmLock = C::shm_lock;
    methods_.xShmBarrier = C::shm_barrier;
    methods_.xShmUnmap = C::shm_unmap;
    methods_.xFetch = C::fetch;
    methods_.xUnfetch = C::unfetch;
  }

  // Version 2 is the one that adds xCurrentTimeInt64; version 3 would promise system-call methods,
  // which are not set here.
  vfs_.iVersion = 2;
  vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "vx-fault";
  vfs_.pAppData = this;
  vfs_.xOpen = C::open;
  vfs_.xDelete = C::remove;
  vfs_.xAccess = C::access;
  vfs_.xFullPathname = C::full_pathname;
  vfs_.xDlOpen = C::dl_open;
  vfs_.xDlError = C::dl_error;
  vfs_.xDlSym = C::dl_sym;
  vfs_.xDlClose = C::dl_close;
  vfs_.xRandomness = C::randomness;
  vfs_.xSleep = C::sleep;
  vfs_.xCurrentTime = C::current_time;
  vfs_.xGetLastError = C::last_error;
  vfs_.xCurrentTimeInt64 = C::current_time_int64;
  // The 1 makes it the default. SQLite keeps this pointer, so the object must stay at its address
  // until the destructor unregisters it.
  sqlite3_vfs_register(&vfs_, 1);
}

// Connections opened through the wrapper must be closed before this, as their files still point to
// it.
FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }

void FaultVfs::arm(Mode mode, int nth) {
  // Comes first because it resets nth_ to 0, which would undo the new setting.
  disarm();
  mode_ = mode;
  nth_ = nth;
}

void FaultVfs::disarm() {
  // Zero matches no call, since the count is at least 1 by the time intercept() compares it.
  nth_ = 0;
  calls_.clear();
  fired_ = false;
  crashed_ = false;
}

int FaultVfs::intercept(const char* call, const std::string& file, int error_code) {
  // Dropped calls are not recorded, so after a crash calls() stays at nth.
  if (crashed_) return SQLITE_OK;
  calls_.push_back(std::string(call) + " " + file);
  // With arm(Mode::fail, 3) the first two calls go through, the third returns its error, and the
  // fourth goes through again because 4 is not 3.
  if (calls() != nth_) return kMakeTheCall;
  fired_ = true;
  if (mode_ == Mode::fail) return error_code;
  crashed_ = true;
  return SQLITE_OK;
}

}  // namespace vx::testing
