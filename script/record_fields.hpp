#pragma once
// The fields of the global game-state record by name, for scripts: read one
// as JSON, write one from script text, dump them all. The table lists every
// field of TheVariables in declaration order.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "script/json.hpp"

namespace vx::sim {

enum class FieldType { int_value, float_value, string_value, int_array, float_array };

// A value ready to be written to a field (or to one element of an array).
using FieldValue = std::variant<int, float, std::string, std::vector<int>, std::vector<float>>;

class RecordField {
 public:
  using Target = std::variant<int*, float*, std::string*, std::span<int>, std::span<float>>;
  RecordField(std::string name, Target target);

  const std::string& name() const { return name_; }
  FieldType type() const;
  bool is_array() const;
  // Elements of an array field; 1 for the others.
  std::size_t size() const;

  Json get() const;
  // One element of an array field; index < size().
  Json get_element(std::size_t index) const;

  // Reads a value for the whole field from script text: a number, a string
  // (in double quotes or bare), or for arrays exactly size() numbers joined
  // by ",". With `element` set, a number for one element of an array. False,
  // with the reason, for text that does not fit.
  bool parse(std::string_view text, bool element, FieldValue* value, std::string* error) const;
  // Writes a value that parse() produced for this field.
  void assign(const FieldValue& value) const;
  void assign_element(std::size_t index, const FieldValue& value) const;

 private:
  std::string name_;
  Target target_;
};

// Every field of the record, in declaration order.
const std::vector<RecordField>& record_fields();
// The field with this name, or null.
const RecordField* find_record_field(std::string_view name);
// The whole record as one object, fields in declaration order.
Json dump_record();

}  // namespace vx::sim
