// vantorix: the desktop game.
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.hpp"
#include "app/desktop/options.hpp"
#include "platform/utf8_text.hpp"

// Exits with 2 when the command line is refused, 0 after help or version, and otherwise with the
// result of run(). Help and version return before the app is constructed; help wins over version.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = vx::desktop::parse_options(args, error);
  if (!options) {
    std::cerr << "vantorix: " << vx::printable_text(error) << "\n" << vx::desktop::usage();
    return 2;
  }
  if (options->help) {
    std::cout << vx::desktop::usage();
    return 0;
  }
  if (options->version) {
    std::cout << "vantorix " << VX_VERSION << "\n";
    return 0;
  }
  vx::desktop::DesktopApp app(*options);
  return app.run();
}
