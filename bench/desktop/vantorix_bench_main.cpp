// vantorix-bench: the desktop game with every heap allocation counted, so
// that its battle benchmark (--bench-frames) reports the allocations of a
// steady frame. Otherwise the same program as vantorix.
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.hpp"
#include "app/desktop/options.hpp"
#include "bench/allocation_counter.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = vx::desktop::parse_options(args, error);
  if (!options) {
    std::cerr << "vantorix-bench: " << error << "\n" << vx::desktop::usage();
    return 2;
  }
  if (options->help) {
    std::cout << vx::desktop::usage();
    return 0;
  }
  vx::desktop::DesktopApp app(*options);
  app.count_allocations_with({&vx::bench::allocations_so_far, &vx::bench::driver_allocations_so_far,
                              &vx::bench::window_system_allocations_so_far});
  return app.run();
}
