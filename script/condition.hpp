#pragma once
// A test a script makes of the running application: EXPR OP VALUE, with OP
// one of == != < <= > >= and VALUE a number, a string in double quotes,
// null, or for an array field its values joined by "," (1,1,0). Strings,
// null and arrays take only == and !=. A 32-bit float is compared with the
// value narrowed to a 32-bit float, so "tropperX == 15.3" means what it says.

#include <optional>
#include <string>
#include <string_view>

#include "script/expression.hpp"
#include "script/json.hpp"

namespace vx {
class World;
}

namespace vx::sim {

class Condition {
 public:
  enum class Op { equal, not_equal, less, less_equal, greater, greater_equal };

  static std::optional<Condition> parse(std::string_view text, std::string* error);

  // Whether the condition holds for `value`, a value of the expression.
  bool holds(const Json& value) const;
  const Expression& expression() const { return expression_; }
  const Json& wanted() const { return wanted_; }
  Op op() const { return op_; }

 private:
  Condition(Expression expression, Op op, Json wanted);

  Expression expression_;
  Op op_;
  Json wanted_;
};

}  // namespace vx::sim
