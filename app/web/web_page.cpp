/*
 * Carries text between the game and the page's JavaScript. Notices, the end of loading and
 * failures go to an object the page puts on its window, and are dropped when it is absent; options
 * are read from the query string.
 */
#include "app/web/web_page.hpp"

#include <emscripten.h>

#include <cstdlib>

#include "app/client/openable_address.hpp"
#include "platform/log.hpp"

namespace vx::web {
namespace {

// clang-format off
EM_JS(void, page_notice, (const char* text), {
  if (window.vantorixPage) window.vantorixPage.notice(UTF8ToString(text));
});

EM_JS(void, page_loaded, (), {
  if (window.vantorixPage) window.vantorixPage.loaded();
});

EM_JS(void, page_failure, (const char* text), {
  if (window.vantorixPage) window.vantorixPage.failure(UTF8ToString(text));
});

// The size counts UTF-8 bytes plus the closing zero, not characters: "é" needs 3. The block comes
// from _malloc, and page_option frees it after copying.
EM_JS(char*, page_parameter, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  const size = lengthBytesUTF8(value) + 1;
  const out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});

// With noopener the new tab gets no window.opener reference back to the game's page.
EM_JS(void, page_open, (const char* address), {
  window.open(UTF8ToString(address), '_blank', 'noopener');
});
// clang-format on

}  // namespace

void show_notice(const std::string& text) { page_notice(text.c_str()); }

std::optional<std::string> page_option(const std::string& name) {
  char* value = page_parameter(name.c_str());
  if (value == nullptr) return std::nullopt;
  std::string out(value);
  std::free(value);
  return out;
}
void hide_loading() { page_loaded(); }
void show_failure(const std::string& text) { page_failure(text.c_str()); }

void open_address(const std::string& address) {
  if (client::openable_address(address))
    page_open(address.c_str());
  else
    log::warning("about: only web and mail addresses are opened");
}

}  // namespace vx::web
