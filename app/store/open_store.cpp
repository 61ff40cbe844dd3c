#include "app/store/open_store.hpp"

#include "app/store/sqlite_store.hpp"
#include "app/store/store_file.hpp"
#include "app/store/store_paths.hpp"
#include "platform/log.hpp"
#include "platform/memory_store.hpp"

namespace vx {
namespace {

class Report {
 public:
  explicit Report(std::string* message) : message_(message) {
    if (message_ != nullptr) message_->clear();
  }

  void say(LogLevel level, const std::string& text) {
    log::write(level, text);
    if (message_ == nullptr) return;
    if (!message_->empty()) *message_ += '\n';
    *message_ += text;
  }

  std::unique_ptr<Store> in_memory(const std::string& why) {
    say(LogLevel::error, "store: " + why + "; playing on with a store in memory, so nothing of " +
                             "this run will be kept after the game closes");
    return std::make_unique<MemoryStore>();
  }

 private:
  std::string* message_;
};

}  // namespace

std::unique_ptr<Store> open_store(const std::string& path, std::string* message) {
  Report report(message);
  std::string file = path;
  if (file.empty()) {
    const std::string dir = data_directory();
    if (dir.empty()) return report.in_memory("no data directory to keep the store in");
    file = dir + "/" + kStoreFileName;
  }

  SqliteStore::Opened opened = SqliteStore::open(file);
  // A database the player named is theirs to keep as it is: it may well be
  // another program's, picked by mistake. At the game's own path it can only
  // be something left there, and is moved out of the way like a damaged
  // file.
  if (opened.failure == SqliteStore::Failure::foreign && !path.empty()) {
    report.say(LogLevel::error, "store: " + opened.reason +
                                    "; it is left untouched: name a new file or a store of the "
                                    "game's own");
    return nullptr;
  }
  if (opened.failure == SqliteStore::Failure::unreadable ||
      opened.failure == SqliteStore::Failure::foreign) {
    std::string error;
    const std::string aside = set_aside_file(file, &error);
    if (aside.empty())
      return report.in_memory(opened.reason + ", and it cannot be set aside (" + error + ")");
    report.say(LogLevel::warning, "store: " + opened.reason + "; moved it to " + aside +
                                      " and starting as on a first run");
    opened = SqliteStore::open(file);
  }
  if (opened.failure != SqliteStore::Failure::none) return report.in_memory(opened.reason);
  if (!opened.reason.empty()) report.say(LogLevel::warning, "store: " + opened.reason);
  return std::move(opened.store);
}

}  // namespace vx
