// The start-up load on a store holding any values (see store_text.hpp for
// the input), followed by the main menu it opens; and the list codec on
// every stored text: a split list joins back to the text, every piece reads
// as a finite number, and the text written for it reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/application.hpp"
#include "fuzz/fuzz_support.hpp"
#include "fuzz/store_text.hpp"
#include "platform/world.hpp"
#include "state/list_codec.hpp"
#include "state/the_variables.hpp"

namespace {

void check_list_codec(const std::string& text) {
  using namespace vx;
  const std::vector<std::string> pieces = split_list(text);
  std::string joined;
  for (std::size_t k = 0; k < pieces.size(); ++k) joined += (k > 0 ? "," : "") + pieces[k];
  fuzz::require(joined == text, "split pieces join back to the stored text");
  for (const std::string& piece : pieces) {
    parse_int_piece(piece, "fuzz");
    const float value = parse_float_piece(piece, "fuzz");
    fuzz::require(std::isfinite(value), "a float piece reads as a finite number");
    fuzz::require(parse_float_piece(format_float(value), "fuzz") == value,
                  "a float's text reads back as the same float");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vx::fuzz::silence_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MemoryStore store;
  fuzz::fill_store(fuzz::store_lines(text), store, false);
  for (const auto& [key, value] : store.values())
    if (const std::string* s = std::get_if<std::string>(&value)) check_list_codec(*s);

  reset_the_variables();
  World world(1);
  start_application(world, store);
  // The entrance opens the application scene, whose loader reads the store,
  // after 1 s; the main menu then shows what was loaded.
  for (int frame = 0; frame < 80; ++frame) world.step(1.0 / 60);
  fuzz::require(world.find_with_tag("Main") != nullptr, "the main menu opens on any store");
  return 0;
}
