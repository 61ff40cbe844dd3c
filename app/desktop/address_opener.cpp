/*
 * Hands an accepted address to an external program and later collects its exit status. `open`
 * checks the address, starts the program through the spawner and records the process in
 * `started_`; `reap` clears that list without blocking. It runs at each `open` and on destruction,
 * and calling it in between collects and reports ended processes sooner.
 */
#include "app/desktop/address_opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/client/openable_address.hpp"
#include "platform/log.hpp"

extern char** environ;

namespace vx::desktop {
namespace {

// The address for a log line: bytes that a terminal would act on are shown as "?".
std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

pid_t AddressOpener::spawn(const std::vector<std::string>& args, std::string& error) {
  // The pointers lead into `args`, which must stay unchanged until the spawn returns; the closing
  // null marks the end of the list.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The opener reads nothing from the game's terminal.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  // The error number is the return value, not `errno`.
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    error = args[0] + ": " + std::strerror(failed);
    return -1;
  }
  return pid;
}

AddressOpener::AddressOpener(Spawner spawner, std::string program)
    : spawner_(std::move(spawner)), program_(std::move(program)) {}

AddressOpener::~AddressOpener() { reap(); }

void AddressOpener::open(const std::string& address) {
  reap();
  if (!client::openable_address(address)) {
    log::warning("not opened (only http, https and mailto addresses are): " + printable(address));
    return;
  }
  std::string error;
  const pid_t pid = spawner_({program_, address}, error);
  if (pid < 0) {
    log::error("cannot open " + address + ": " + error);
    return;
  }
  log::info("opening " + address);
  // A pid of 0 must stay out of the list: `waitpid` would take it as any child of the process
  // group.
  if (pid > 0) started_.push_back({pid, address});
}

void AddressOpener::reap() {
  // True means the entry can go, which includes a child that `waitpid` can no longer find.
  auto ended = [&](const Started& s) {
    int status = 0;
    const pid_t r = ::waitpid(s.pid, &status, WNOHANG);
    if (r == 0) return false;  // still running
    if (r == s.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (r == s.pid)
      log::error("cannot open " + s.address + ": " + program_ +
                 (WIFEXITED(status) ? " ended with exit code " + std::to_string(WEXITSTATUS(status))
                                    : std::string(" was stopped by a signal")));
    return true;
  };
  started_.erase(std::remove_if(started_.begin(), started_.end(), ended), started_.end());
}

}  // namespace vx::desktop
