#pragma once
// A script of the simulator: one command a line, "#" starts a comment.
//   wait S | frames N | until COND [within S]
//   press NAME | screen main|pregame|game|intro|author
//   key KEY | hold KEY | release KEY
//   stick move|shoot X Y | stick move|shoot off
//   pointer down|up [X Y]
//   set FIELD VALUE | set FIELD[i] VALUE
//   expect COND | print EXPR | dump vars | dump store | dump objects [tag=T] [name=N]
// The whole script is read before anything runs, so a mistake on any line
// stops it before the first frame.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.hpp"
#include "platform/math.hpp"
#include "script/condition.hpp"
#include "script/expression.hpp"
#include "script/record_fields.hpp"

namespace vx::sim {

struct Command {
  enum class Kind {
    wait,     // seconds
    frames,   // frames
    until,    // condition, seconds (the limit)
    press,    // name
    screen,   // name
    key,      // key
    hold,     // key
    release,  // key
    stick,    // name ("move" or "shoot"), on, position
    pointer,  // on, has_position, position
    set,      // field, index, value
    expect,   // condition
    print,    // expression
    dump,     // name ("vars", "store", "objects"), tag, object_name
  };

  Kind kind = Kind::frames;
  int line = 0;
  std::string source;  // the command as written, comment and blanks removed

  double seconds = 0;
  int frames = 0;
  std::optional<Condition> condition;
  std::optional<Expression> expression;
  std::string name;
  Key key = Key::Space;
  bool on = false;
  bool has_position = false;
  Vec2 position{};
  const RecordField* field = nullptr;
  std::optional<std::size_t> index;
  FieldValue value;
  std::string tag;
  std::string object_name;
};

struct Script {
  std::vector<Command> commands;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// The limit of an "until" without "within", in seconds.
inline constexpr double kDefaultUntilSeconds = 60;

// Reads a whole script; on the first bad line returns nothing and says
// which line and why.
std::optional<Script> parse_script(std::string_view text, ScriptError* error);

}  // namespace vx::sim
