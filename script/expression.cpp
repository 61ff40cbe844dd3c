/*
 * Turns script text into a small tagged value, then reads what it names from the running
 * application on demand. parse() does the checking once: it picks the kind and keeps an argument,
 * or a record field with an index already found to be in range. evaluate() switches on that kind
 * and reads live state at each call, so one parsed expression can be used frame after frame.
 * type() and array_size() answer from the parsed form alone, without a world.
 */
#include "script/expression.hpp"

#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "script/object_dump.hpp"
#include "script/record_fields.hpp"
#include "script/script_text.hpp"

namespace vx::sim {
namespace {

// Splits "name(argument)"; false when the text has no such shape.
bool split_call(std::string_view text, std::string_view* name, std::string_view* argument) {
  // The first '(' and the final ')' delimit the argument, so it may hold parentheses itself:
  // "text(name=Panel (1))" gives "text" and "name=Panel (1)". The text must not be empty, since
  // back() is called on it; parse() has ruled that out.
  std::size_t open = text.find('(');
  if (open == std::string_view::npos || text.back() != ')') return false;
  *name = trim(text.substr(0, open));
  *argument = trim(text.substr(open + 1, text.size() - open - 2));
  return true;
}

// Reads "key=value" with the given key; false when the key differs.
bool keyed(std::string_view argument, std::string_view key, std::string* value) {
  // Only the first '=' splits, so the value may contain more of them. An empty value counts as
  // failure, and a different key leaves *value untouched, which lets parse() try "tag" and then
  // "name" on the same string.
  std::size_t eq = argument.find('=');
  if (eq == std::string_view::npos || trim(argument.substr(0, eq)) != key) return false;
  *value = std::string(trim(argument.substr(eq + 1)));
  return !value->empty();
}

// The object of that name, active ones first: a script asks for the text of
// what is shown, but may ask about a hidden panel too.
Object* named_object(const World& world, const std::string& name) {
  if (Object* active = world.find(name)) return active;
  for (Object* o : world.objects())
    if (o->name == name) return o;
  return nullptr;
}

}  // namespace

std::optional<Expression> Expression::parse(std::string_view source, std::string* error) {
  Expression e;
  std::string_view text = trim(source);
  e.text_ = std::string(text);
  if (text.empty()) {
    *error = "an expression is missing";
    return std::nullopt;
  }
  // The bare words come before the record lookup, so a record field called time, frame or quality
  // could not be reached by name.
  if (text == "time") {
    e.kind_ = Kind::time;
    return e;
  }
  if (text == "frame") {
    e.kind_ = Kind::frame;
    return e;
  }
  if (text == "quality") {
    e.kind_ = Kind::quality;
    return e;
  }

  std::string_view name, argument;
  if (split_call(text, &name, &argument)) {
    if (name == "store") {
      if (argument.empty()) {
        *error = "store() needs a key, as in store(VX_status)";
        return std::nullopt;
      }
      e.kind_ = Kind::store;
      e.argument_ = std::string(argument);
      return e;
    }
    if (name == "count") {
      if (keyed(argument, "tag", &e.argument_)) {
        e.kind_ = Kind::count_tag;
        return e;
      }
      if (keyed(argument, "name", &e.argument_)) {
        e.kind_ = Kind::count_name;
        return e;
      }
      *error = "count takes tag=T or name=N, not \"" + std::string(argument) + "\"";
      return std::nullopt;
    }
    if (name == "active" || name == "text") {
      if (!keyed(argument, "name", &e.argument_)) {
        *error = std::string(name) + " takes name=N, not \"" + std::string(argument) + "\"";
        return std::nullopt;
      }
      e.kind_ = name == "active" ? Kind::active : Kind::shown_text;
      return e;
    }
    if (name == "position") {
      if (keyed(argument, "tag", &e.argument_)) {
        e.kind_ = Kind::position_tag;
        return e;
      }
      if (keyed(argument, "name", &e.argument_)) {
        e.kind_ = Kind::position_name;
        return e;
      }
      *error = "position takes tag=T or name=N, not \"" + std::string(argument) + "\"";
      return std::nullopt;
    }
    *error = "unknown function \"" + std::string(name) + "\"";
    return std::nullopt;
  }

  std::string_view field_name = text;
  std::optional<std::size_t> index;
  // For "squad[3]" the bracket is at 5 and the text has 8 characters, so 8 - 5 - 2 = 1 character,
  // "3", is the index. It is read as a signed int so that a negative one can be refused before the
  // cast to size_t.
  if (std::size_t open = text.find('['); open != std::string_view::npos) {
    int i = -1;
    if (text.back() != ']' || !parse_int(text.substr(open + 1, text.size() - open - 2), &i) ||
        i < 0) {
      *error = "bad index in \"" + std::string(text) + "\"";
      return std::nullopt;
    }
    field_name = text.substr(0, open);
    index = static_cast<std::size_t>(i);
  }
  // The pointer leads into the static table of record_fields(), which does not change once built,
  // so copies of the expression can keep it.
  e.field_ = find_record_field(field_name);
  if (e.field_ == nullptr) {
    *error = "no record field named \"" + std::string(field_name) + "\"";
    return std::nullopt;
  }
  if (index) {
    // get_element() does not check its index, so the bound is tested here.
    if (!e.field_->is_array() || *index >= e.field_->size()) {
      *error = e.field_->is_array() ? std::string(field_name) + " has elements 0 to " +
                                          std::to_string(e.field_->size() - 1)
                                    : std::string(field_name) + " is not an array";
      return std::nullopt;
    }
    e.kind_ = Kind::element;
    e.index_ = *index;
    return e;
  }
  e.kind_ = Kind::field;
  return e;
}

Json Expression::evaluate(World& world) const {
  switch (kind_) {
    case Kind::field:
      return field_->get();
    case Kind::element:
      return field_->get_element(index_);
    case Kind::count_tag:
      return Json::integer(static_cast<std::int64_t>(world.find_all_with_tag(argument_).size()));
    case Kind::count_name: {
      // objects() holds inactive objects too, so they are filtered out here.
      std::int64_t n = 0;
      for (Object* o : world.objects())
        if (o->name == argument_ && o->active_in_hierarchy()) ++n;
      return Json::integer(n);
    }
    case Kind::active:
      return Json::integer(world.find(argument_) != nullptr ? 1 : 0);
    case Kind::shown_text: {
      Object* o = named_object(world, argument_);
      Text* shown = o != nullptr ? o->get_in_children<Text>(true) : nullptr;
      return shown != nullptr ? Json::string(shown->text) : Json::null();
    }
    case Kind::position_tag:
    case Kind::position_name: {
      const Object* o =
          kind_ == Kind::position_tag ? world.find_with_tag(argument_) : world.find(argument_);
      // null keeps a missing object apart from one at [0, 0, 0].
      if (o == nullptr) return Json::null();
      const Vec3 p = o->position();
      return Json::array({Json::float32(p.x), Json::float32(p.y), Json::float32(p.z)});
    }
    case Kind::time:
      return Json::seconds(world.time().time);
    case Kind::frame:
      return Json::integer(static_cast<std::int64_t>(world.time().frame));
    case Kind::quality:
      return Json::integer(world.quality().level());
    case Kind::store:
      return stored_value(world.store(), argument_);
  }
  return Json::null();
}

// A stored value's type, and whether a position exists, are known only on evaluation, hence any.
// An element counts as a number because the record's arrays hold ints or floats.
Expression::Type Expression::type() const {
  switch (kind_) {
    case Kind::field:
      switch (field_->type()) {
        case FieldType::string_value:
          return Type::string;
        case FieldType::int_array:
        case FieldType::float_array:
          return Type::array;
        default:
          return Type::number;
      }
    case Kind::shown_text:
      return Type::string;
    case Kind::store:
    case Kind::position_tag:
    case Kind::position_name:
      return Type::any;
    default:
      return Type::number;
  }
}

// Gives 0 for an element, which is a single number, and for a position, which may turn out to be
// null.
std::size_t Expression::array_size() const {
  return kind_ == Kind::field && field_->is_array() ? field_->size() : 0;
}

}  // namespace vx::sim
