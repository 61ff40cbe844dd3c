#include "app/web/local_storage.hpp"

#include <emscripten.h>

#include <cstdlib>

namespace vx::web {
namespace {

// The item's text as a new UTF-8 string on the heap (the caller frees it),
// or null when there is none or storage cannot be reached.
// clang-format off
EM_JS(char*, local_storage_get, (const char* name), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(name));
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(int, local_storage_set, (const char* name, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

std::optional<std::string> LocalStorage::read(const std::string& name) {
  char* text = local_storage_get(name.c_str());
  if (text == nullptr) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

bool LocalStorage::write(const std::string& name, const std::string& text) {
  return local_storage_set(name.c_str(), text.c_str()) != 0;
}

}  // namespace vx::web
