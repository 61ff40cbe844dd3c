/*
 * Turns the text of a script into a list of commands ready to run. parse_script takes the text
 * apart line by line, removes comment and blanks, and hands what is left to parse_command, which
 * chooses by the first word and fills just the fields that kind of command uses. The helpers cut
 * views out of the caller's text without copying it, while names, tags and the source line are
 * copied into the Command. On failure the message goes back up to parse_script, which adds the
 * line number and drops everything read so far.
 */
#include "script/script.hpp"

#include "script/script_text.hpp"

namespace vx::sim {
namespace {

// The line up to a "#" that is not inside a string.
std::string_view strip_comment(std::string_view line) {
  // A closed string is jumped over whole, so in `print "a#b" # c` only the second # ends the line.
  // If a quote is never closed the line comes back uncut, with any # still in it.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      std::size_t close = closing_quote(line, i);
      if (close == std::string_view::npos) return line;
      i = close;
    } else if (line[i] == '#') {
      return line.substr(0, i);
    }
  }
  return line;
}

// Splits off the first word.
std::string_view first_word(std::string_view text, std::string_view* rest) {
  // The text must not begin with a blank, or the word comes out empty. The rest is trimmed, so it
  // can be passed in again as it is, which words() relies on.
  std::size_t end = text.find_first_of(" \t");
  if (end == std::string_view::npos) {
    *rest = {};
    return text;
  }
  *rest = trim(text.substr(end));
  return text.substr(0, end);
}

// Quotes mean nothing here: a string with a blank in it falls into several words. Commands whose
// argument may hold blanks therefore use the untouched rest of the line.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    std::string_view rest;
    out.push_back(first_word(text, &rest));
    text = rest;
  }
  return out;
}

// A billion seconds is beyond any battle; the limit keeps frame counts exact.
constexpr double kMostSeconds = 1e9;

bool parse_seconds(std::string_view text, double* seconds, std::string* error) {
  if (!parse_real(text, seconds) || *seconds < 0 || *seconds > kMostSeconds) {
    *error = "\"" + std::string(text) + "\" is not a number of seconds";
    return false;
  }
  return true;
}

bool parse_position(std::string_view x, std::string_view y, Vec2* position, std::string* error) {
  double px = 0, py = 0;
  if (!parse_real(x, &px) || !parse_real(y, &py)) {
    *error = "\"" + std::string(x) + " " + std::string(y) + "\" is not two numbers";
    return false;
  }
  *position = {static_cast<float>(px), static_cast<float>(py)};
  return true;
}

// Splits "COND within S" into COND and S, when the last words are
// "within" and a number outside any string.
std::string_view split_within(std::string_view text, std::string_view* limit) {
  // Searches from the end, so an earlier "within" stays part of the condition. *limit is written
  // only when a split is made; the caller starts it empty and reads that as no limit given.
  std::size_t at = text.rfind("within");
  if (at == std::string_view::npos || at == 0 || (text[at - 1] != ' ' && text[at - 1] != '\t'))
    return text;
  // An odd count of quotes before the word means it lies inside a string: in `x == "go within 5"`
  // there is one, so the text is left whole.
  std::size_t quotes = 0;
  for (std::size_t i = 0; i < at; ++i)
    if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) ++quotes;
  if (quotes % 2 != 0) return text;
  std::string_view after = text.substr(at + 6);
  if (!after.empty() && after.front() != ' ' && after.front() != '\t') return text;
  *limit = trim(after);
  return trim(text.substr(0, at));
}

bool parse_key(std::string_view text, Key* key, std::string* error) {
  std::optional<Key> found = key_from_name(text);
  if (!found) {
    *error = "unknown key \"" + std::string(text) + "\"";
    return false;
  }
  *key = *found;
  return true;
}

bool parse_command(std::string_view text, Command* c, std::string* error) {
  std::string_view rest;
  const std::string_view word = first_word(text, &rest);
  const std::vector<std::string_view> args = words(rest);
  auto want_args = [&](std::size_t n, const std::string& shape) {
    if (args.size() == n) return true;
    *error = std::string(word) + " takes " + shape;
    return false;
  };

  if (word == "wait") {
    c->kind = Command::Kind::wait;
    return want_args(1, "a number of seconds") && parse_seconds(args[0], &c->seconds, error);
  }
  if (word == "frames") {
    c->kind = Command::Kind::frames;
    if (!want_args(1, "a number of frames")) return false;
    // 0 is allowed and makes the runner go straight on to the next command.
    if (!parse_int(args[0], &c->frames) || c->frames < 0) {
      *error = "\"" + std::string(args[0]) + "\" is not a number of frames";
      return false;
    }
    return true;
  }
  if (word == "until") {
    c->kind = Command::Kind::until;
    std::string_view limit;
    std::string_view condition = split_within(rest, &limit);
    // The default goes in first and is overwritten only if a limit was written.
    c->seconds = kDefaultUntilSeconds;
    if (!limit.empty() && !parse_seconds(limit, &c->seconds, error)) return false;
    c->condition = Condition::parse(condition, error);
    return c->condition.has_value();
  }
  if (word == "press") {
    c->kind = Command::Kind::press;
    // Takes the rest of the line as one name, so names with blanks work without quotes.
    c->name = std::string(rest);
    if (c->name.empty()) *error = "press takes the name of a control or Class.operation";
    return !c->name.empty();
  }
  if (word == "screen") {
    c->kind = Command::Kind::screen;
    if (!want_args(1, "one of main, pregame, game, intro, author")) return false;
    c->name = std::string(args[0]);
    for (const char* s : {"main", "pregame", "game", "intro", "author"})
      if (c->name == s) return true;
    *error = "unknown screen \"" + c->name + "\" (main, pregame, game, intro or author)";
    return false;
  }
  if (word == "key" || word == "hold" || word == "release") {
    c->kind = word == "key"    ? Command::Kind::key
              : word == "hold" ? Command::Kind::hold
                               : Command::Kind::release;
    return want_args(1, "a key name") && parse_key(args[0], &c->key, error);
  }
  if (word == "stick") {
    c->kind = Command::Kind::stick;
    if (args.empty() || (args[0] != "move" && args[0] != "shoot")) {
      *error = "stick takes move or shoot, then X Y or off";
      return false;
    }
    c->name = std::string(args[0]);
    // "off" leaves on false, which the runner takes as letting the stick go; with X Y there are
    // three words and on is true.
    if (args.size() == 2 && args[1] == "off") return true;
    c->on = true;
    return want_args(3, "move or shoot, then X Y or off") &&
           parse_position(args[1], args[2], &c->position, error);
  }
  if (word == "pointer") {
    c->kind = Command::Kind::pointer;
    // Two words would be an X without a Y, so just one or three pass.
    if (args.empty() || (args[0] != "down" && args[0] != "up") ||
        (args.size() != 1 && args.size() != 3)) {
      *error = "pointer takes down or up, optionally followed by X Y";
      return false;
    }
    c->on = args[0] == "down";
    if (args.size() == 1) return true;
    c->has_position = true;
    return parse_position(args[1], args[2], &c->position, error);
  }
  if (word == "set") {
    c->kind = Command::Kind::set;
    std::string_view value;
    std::string_view target = first_word(rest, &value);
    if (target.empty() || value.empty()) {
      *error = "set takes a field and a value";
      return false;
    }
    // Parsed for its check of the target's form alone: the result is dropped, and name and index
    // are cut from the text below.
    std::optional<Expression> e = Expression::parse(target, error);
    if (!e) return false;
    std::string_view field_name = target.substr(0, target.find('['));
    c->field = find_record_field(field_name);
    if (c->field == nullptr) {
      *error = "no record field named \"" + std::string(field_name) + "\"";
      return false;
    }
    // A longer target has brackets after the name. For `ab[12]` the name has 2 characters of 6, so
    // the number starts at 3 and is 6 - 2 - 2 = 2 characters long: "12".
    if (target.size() != field_name.size()) {
      int i = 0;
      parse_int(target.substr(field_name.size() + 1, target.size() - field_name.size() - 2), &i);
      c->index = static_cast<std::size_t>(i);
    }
    return c->field->parse(value, c->index.has_value(), &c->value, error);
  }
  if (word == "expect") {
    c->kind = Command::Kind::expect;
    c->condition = Condition::parse(rest, error);
    return c->condition.has_value();
  }
  if (word == "print") {
    c->kind = Command::Kind::print;
    c->expression = Expression::parse(rest, error);
    return c->expression.has_value();
  }
  if (word == "dump") {
    c->kind = Command::Kind::dump;
    if (args.empty()) {
      *error = "dump takes vars, store or objects";
      return false;
    }
    c->name = std::string(args[0]);
    if (c->name == "vars" || c->name == "store") return want_args(1, "nothing after " + c->name);
    if (c->name != "objects") {
      *error = "dump takes vars, store or objects, not \"" + c->name + "\"";
      return false;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
      // The size test turns away "tag=" with nothing after it. Arguments were split at blanks, so
      // a tag or name holding one cannot be given; if a filter is repeated the last one counts.
      if (args[i].substr(0, 4) == "tag=" && args[i].size() > 4) {
        c->tag = std::string(args[i].substr(4));
      } else if (args[i].substr(0, 5) == "name=" && args[i].size() > 5) {
        c->object_name = std::string(args[i].substr(5));
      } else {
        *error = "dump objects takes tag=T and name=N, not \"" + std::string(args[i]) + "\"";
        return false;
      }
    }
    return true;
  }
  *error = "unknown command \"" + std::string(word) + "\"";
  return false;
}

}  // namespace

std::optional<Script> parse_script(std::string_view text, ScriptError* error) {
  Script script;
  int line_number = 0;
  while (!text.empty()) {
    // Counted before empty lines are skipped, so the number matches the line in the text.
    ++line_number;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

    std::string_view command = trim(strip_comment(line));
    if (command.empty()) continue;
    Command c;
    c.line = line_number;
    c.source = std::string(command);
    std::string message;
    if (!parse_command(command, &c, &message)) {
      *error = {line_number, message};
      return std::nullopt;
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace vx::sim
