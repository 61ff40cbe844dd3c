#pragma once
// A value a script reads from the running application:
//   FIELD or FIELD[i]        a field of the global record (or one element)
//   count(tag=T), count(name=N)
//                            active objects with that tag or name
//   active(name=N)           1 when an object of that name is active, else 0
//   text(name=N)             the text shown by the object of that name (or its
//                            first text below it); null when there is none
//   time                     game time since start, in seconds
//   frame                    frames stepped so far
//   quality                  the render quality level in use
//   store(KEY)               the stored value, by its stored type; null when
//                            the key is missing
//   position(tag=T), position(name=N)
//                            [x, y, z] of the first active object with that
//                            tag or name; null when there is none

#include <optional>
#include <string>
#include <string_view>

#include "script/json.hpp"

namespace vx {
class World;
}

namespace vx::sim {

class RecordField;

class Expression {
 public:
  // What the expression yields, as far as it is known before running.
  enum class Type { number, string, array, any };

  // Parses the text; on failure returns nothing and says why.
  static std::optional<Expression> parse(std::string_view text, std::string* error);

  Json evaluate(World& world) const;
  Type type() const;
  // Elements of an array expression.
  std::size_t array_size() const;
  const std::string& text() const { return text_; }

 private:
  enum class Kind {
    field,
    element,
    count_tag,
    count_name,
    active,
    shown_text,
    position_tag,
    position_name,
    time,
    frame,
    quality,
    store
  };
  Expression() = default;

  std::string text_;
  Kind kind_ = Kind::frame;
  const RecordField* field_ = nullptr;
  std::size_t index_ = 0;
  std::string argument_;
};

}  // namespace vx::sim
