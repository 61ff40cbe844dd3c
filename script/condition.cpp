/*
 * Parses text made of an expression, an operator and a value into a Condition, and later tests a
 * value against it. The parser splits the text with find_op, hands the left part to
 * Expression::parse and builds the right part as Json, guided by the type of the expression.
 * Mismatches that the type already reveals are rejected there with a message in error, while holds
 * only answers true or false. Equality goes through same and ordering through compare_numbers.
 */
#include "script/condition.hpp"

#include "script/script_text.hpp"

namespace vx::sim {
namespace {

struct OpText {
  const char* text;
  Condition::Op op;
};
// Two-character operators first, so "<=" is not read as "<".
constexpr OpText kOps[] = {{"==", Condition::Op::equal},      {"!=", Condition::Op::not_equal},
                           {"<=", Condition::Op::less_equal}, {">=", Condition::Op::greater_equal},
                           {"<", Condition::Op::less},        {">", Condition::Op::greater}};

// The first operator outside quotes and parentheses.
bool find_op(std::string_view text, std::size_t* at, const OpText** found) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Jumps to the closing quote, so an operator inside a string does not split the text; an
    // unclosed quote means that no operator is found.
    if (c == '"') {
      i = closing_quote(text, i);
      if (i == std::string_view::npos) return false;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth > 0) continue;
    for (const OpText& op : kOps)
      if (text.substr(i, std::char_traits<char>::length(op.text)) == op.text) {
        *at = i;
        *found = &op;
        return true;
      }
  }
  return false;
}

std::optional<Json> parse_number(std::string_view text) {
  int integer = 0;
  // The integer form is tried first, so 3 becomes an integer and 2.5 a real.
  if (parse_int(text, &integer)) return Json::integer(integer);
  double real = 0;
  if (parse_real(text, &real)) return Json::real(real);
  return std::nullopt;
}

bool compare_numbers(const Json& value, const Json& wanted, Condition::Op op) {
  double a = value.number();
  double b = wanted.number();
  // A float32 value of 0.1 widens to about 0.10000000149, which is not the double 0.1. Rounding
  // the wanted number to float as well makes the two equal.
  if (value.kind() == Json::Kind::float32) b = static_cast<float>(b);
  switch (op) {
    case Condition::Op::equal:
      return a == b;
    case Condition::Op::not_equal:
      return a != b;
    case Condition::Op::less:
      return a < b;
    case Condition::Op::less_equal:
      return a <= b;
    case Condition::Op::greater:
      return a > b;
    case Condition::Op::greater_equal:
      return a >= b;
  }
  return false;
}

bool same(const Json& value, const Json& wanted) {
  // Numbers compare by value whatever their kinds, so integer 1 equals real 1.0; this has to come
  // before the kind test below.
  if (value.is_number() && wanted.is_number())
    return compare_numbers(value, wanted, Condition::Op::equal);
  if (value.kind() == Json::Kind::array && wanted.kind() == Json::Kind::array) {
    if (value.items().size() != wanted.items().size()) return false;
    for (std::size_t i = 0; i < value.items().size(); ++i)
      if (!same(value.items()[i], wanted.items()[i])) return false;
    return true;
  }
  if (value.kind() != wanted.kind()) return false;
  return value == wanted;
}

}  // namespace

Condition::Condition(Expression expression, Op op, Json wanted)
    : expression_(std::move(expression)), op_(op), wanted_(std::move(wanted)) {}

std::optional<Condition> Condition::parse(std::string_view source, std::string* error) {
  std::string_view text = trim(source);
  std::size_t at = 0;
  const OpText* op = nullptr;
  if (!find_op(text, &at, &op)) {
    *error = "\"" + std::string(text) + "\" is not EXPR OP VALUE (OP one of == != < <= > >=)";
    return std::nullopt;
  }
  std::optional<Expression> expression = Expression::parse(text.substr(0, at), error);
  if (!expression) return std::nullopt;
  std::string_view value_text = trim(text.substr(at + std::char_traits<char>::length(op->text)));
  if (value_text.empty()) {
    *error = "a value is missing after " + std::string(op->text);
    return std::nullopt;
  }
  const bool ordering = op->op != Op::equal && op->op != Op::not_equal;
  const Expression::Type type = expression->type();

  Json wanted;
  std::string s;
  // Only the bare word means null; in double quotes it is an ordinary string.
  if (value_text == "null") {
    wanted = Json::null();
  } else if (value_text.front() == '"') {
    if (!parse_quoted(value_text, &s)) {
      *error = "unterminated string " + std::string(value_text);
      return std::nullopt;
    }
    wanted = Json::string(s);
  } else if (type == Expression::Type::array) {
    wanted = Json::array();
    std::size_t start = 0;
    while (true) {
      // For 1,1,0 the commas are at 1 and 3. After the last one find returns npos, and substr cuts
      // the huge count that comma - start then gives to the rest of the text.
      std::size_t comma = value_text.find(',', start);
      std::optional<Json> n = parse_number(trim(value_text.substr(start, comma - start)));
      if (!n) {
        *error = "\"" + std::string(value_text) + "\" is not a list of numbers such as 1,1,0";
        return std::nullopt;
      }
      wanted.push(*n);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    // A list of another length could never equal the array, so it is reported here instead of
    // quietly failing in same.
    if (wanted.items().size() != expression->array_size()) {
      *error = expression->text() + " holds " + std::to_string(expression->array_size()) +
               " values, not " + std::to_string(wanted.items().size());
      return std::nullopt;
    }
  } else if (std::optional<Json> n = parse_number(value_text)) {
    wanted = *n;
  } else {
    *error = "\"" + std::string(value_text) +
             "\" is neither a number nor a string (strings go in double quotes)";
    return std::nullopt;
  }

  const bool number = wanted.is_number();
  // This also refuses null for a number expression, since null is not a number.
  if (type == Expression::Type::number && !number) {
    *error =
        expression->text() + " is a number; it cannot be compared with " + std::string(value_text);
    return std::nullopt;
  }
  if (type == Expression::Type::string && number) {
    *error = expression->text() + " is a string; write the value in double quotes";
    return std::nullopt;
  }
  if (type == Expression::Type::array && wanted.kind() != Json::Kind::array) {
    *error = expression->text() + " is an array; write its values as 1,1,0";
    return std::nullopt;
  }
  // Strings, null and arrays can be tested only with == and !=.
  if (ordering && !number) {
    *error = std::string(op->text) + " compares numbers only";
    return std::nullopt;
  }
  return Condition(std::move(*expression), op->op, std::move(wanted));
}

// A value that is not a number fails all four orderings: for null both < 5 and >= 5 are false,
// while != 5 is true, being the plain negation of equality.
bool Condition::holds(const Json& value) const {
  if (op_ == Op::equal) return same(value, wanted_);
  if (op_ == Op::not_equal) return !same(value, wanted_);
  return value.is_number() && wanted_.is_number() && compare_numbers(value, wanted_, op_);
}

}  // namespace vx::sim
