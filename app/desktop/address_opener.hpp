#pragma once
// Opens the about screen's web pages and support e-mail through the
// operating system: `xdg-open ADDRESS`, started without a shell, so that no
// character of the address can become a command or an option. Only http,
// https and mailto addresses are handed over. Nothing the opener does can
// stop the game: a failure is logged and play goes on.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace vx::desktop {

class AddressOpener {
 public:
  // Starts a program with these arguments (the first is the program, found
  // on the PATH) without waiting for it: its process id (0 when there is no
  // process to collect), or -1 with `error` set. Tests give their own to see
  // the arguments.
  using Spawner = std::function<pid_t(const std::vector<std::string>& args, std::string& error)>;
  static pid_t spawn(const std::vector<std::string>& args, std::string& error);

  explicit AddressOpener(Spawner spawner = spawn, std::string program = "xdg-open");
  AddressOpener(const AddressOpener&) = delete;
  AddressOpener& operator=(const AddressOpener&) = delete;
  ~AddressOpener();

  void open(const std::string& address);
  // Collects the openers that have ended and logs those that failed;
  // never waits.
  void reap();

 private:
  struct Started {
    pid_t pid;
    std::string address;
  };
  Spawner spawner_;
  std::string program_;
  std::vector<Started> started_;
};

}  // namespace vx::desktop
