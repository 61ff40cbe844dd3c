#pragma once
// Reads the text of a script, from a file or standard input, for the
// simulator and the desktop alike.

#include <string>

namespace vx::sim {

// The whole text of the script in the file at `path`. False, with `error`
// saying why ("cannot read the script PATH: Is a directory"), when the file
// cannot be opened, is a directory, or a read fails part way: a script that
// cannot be read is never played as an empty one.
bool read_script_file(const std::string& path, std::string* text, std::string* error);
// The same for a script on standard input.
bool read_script_stdin(std::string* text, std::string* error);

}  // namespace vx::sim
