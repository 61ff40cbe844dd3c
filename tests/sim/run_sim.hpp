#pragma once
// Runs the real vantorix-sim program on a script and collects what it said.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vx::sim::testing {

struct SimRun {
  int exit = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines;  // of out

  // The lines that contain every one of the given pieces.
  std::vector<std::string> with(std::initializer_list<std::string> pieces) const {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
      bool all = true;
      for (const std::string& p : pieces) all = all && line.find(p) != std::string::npos;
      if (all) found.push_back(line);
    }
    return found;
  }
  bool has(std::initializer_list<std::string> pieces) const { return !with(pieces).empty(); }

  // What follows "value": in each event line of that kind (and with the
  // given expression, for prints), in order.
  std::vector<std::string> values(const std::string& event, const std::string& expr = "") const {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
      if (line.find("\"event\":\"" + event + "\"") == std::string::npos) continue;
      if (!expr.empty() && line.find("\"expr\":\"" + expr + "\",") == std::string::npos) continue;
      std::size_t at = line.find("\"value\":");
      if (at == std::string::npos) continue;
      found.push_back(line.substr(at + 8, line.size() - at - 9));
    }
    return found;
  }
};

// A directory of its own for one test, removed when the test ends.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vx_sim_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the program with `args` as the shell reads them (quoted where
// needed, redirections allowed), standard output and error kept apart.
inline SimRun run_sim_with(const TempDir& dir, const std::string& args) {
  static int counter = 0;
  const std::string base = dir.file("run" + std::to_string(++counter));
  const std::string command = std::string("'") + VX_SIM_BINARY + "' " + args + " > '" + base +
                              ".out' 2> '" + base + ".err'";
  int status = std::system(command.c_str());
  SimRun run;
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(base + ".out");
  run.err = read_file(base + ".err");
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

// Runs the program with `args` (already quoted where needed) on `script`.
inline SimRun run_sim(const TempDir& dir, const std::string& script, const std::string& args = "") {
  static int counter = 0;
  const std::string path = dir.file("script" + std::to_string(++counter) + ".script");
  write_file(path, script);
  return run_sim_with(dir, args + " '" + path + "'");
}

}  // namespace vx::sim::testing
