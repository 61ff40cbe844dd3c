#pragma once
// Permission tests as a player meets them. File permissions do not bind the
// superuser, and CI runs the tests as root: there the test hands its files
// to the unprivileged user "nobody" and takes on that user's effective ids
// for the checks, keeping root as its real id so that it can come back.

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vx::testing {

class AsPlayer {
 public:
  // Hands `dir` and everything in it to the player, then becomes the player.
  explicit AsPlayer(const std::string& dir) {
    if (::geteuid() != 0) return;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return;
    uid_ = nobody->pw_uid;
    gid_ = nobody->pw_gid;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (::chown(dir.c_str(), uid_, gid_) != 0) return;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
      if (::lchown(entry.path().c_str(), uid_, gid_) != 0) return;
    switched_ = ::setegid(gid_) == 0 && ::seteuid(uid_) == 0;
  }
  AsPlayer(const AsPlayer&) = delete;
  AsPlayer& operator=(const AsPlayer&) = delete;
  ~AsPlayer() {
    if (!switched_) return;
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
  }

  // Whether permissions now bind the test: it runs as a plain user, or root
  // became the player.
  bool bound() const { return ::geteuid() != 0; }

 private:
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool switched_ = false;
};

}  // namespace vx::testing
