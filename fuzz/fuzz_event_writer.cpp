// The simulator's JSON lines for any text from outside (an event name, a
// member name, a string value, a log line, a screen name): each line must be
// one valid JSON object in valid UTF-8, and text that was valid UTF-8 must
// read back unchanged.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "fuzz/json_check.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "script/event_writer.hpp"

namespace {

using namespace vx;

void check_line(const std::string& line, const std::string& text, int copies) {
  const fuzz::JsonCheck check = fuzz::check_json(line);
  fuzz::require(check.valid, "an event line is valid JSON (" + check.error + "): " + line);
  fuzz::require(fuzz::valid_utf8(line), "an event line is valid UTF-8: " + line);
  if (!fuzz::valid_utf8(text)) return;
  int found = 0;
  for (const std::string& s : check.strings) found += s == text ? 1 : 0;
  fuzz::require(found >= copies, "valid UTF-8 text reads back unchanged: " + line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static World world(1);
  std::ostringstream out;
  {
    sim::EventWriter events(world, out);
    events.listen();
    events.emit(text, sim::Json::object().add(text, sim::Json::string(text)));
    log::warning(text);
    world.on_event("screen", text);
  }
  // The event name, the member name and its value; the log text; the
  // screen name.
  const int copies[] = {3, 1, 1};
  std::istringstream lines(out.str());
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    fuzz::require(n < 3, "one line per event");
    check_line(line, text, copies[n++]);
  }
  fuzz::require(n == 3, "one line per event");
  return 0;
}
