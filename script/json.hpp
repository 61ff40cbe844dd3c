#pragma once
// A JSON value as the simulator prints it: every output line is one object.
// Objects keep their members in insertion order and numbers have one fixed
// text form, so the same run prints the same bytes:
//   - ints in decimal;
//   - 32-bit floats (record fields, positions) in the shortest form that
//     reads back as the same float ("%.Ng" with the smallest N from 1 to 9);
//   - seconds (doubles) rounded to 6 decimals with trailing zeros dropped;
//   - other doubles (numbers a script wrote) in the shortest form that reads
//     back as the same double;
//   - anything not finite as null;
//   - strings as UTF-8 whatever they hold: controls as \uXXXX escapes, and
//     each byte that is not part of well-formed UTF-8 as \ufffd.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::sim {

class Json {
 public:
  enum class Kind { null, boolean, integer, float32, seconds, real, string, array, object };

  Json() = default;
  static Json null() { return {}; }
  static Json boolean(bool value);
  static Json integer(std::int64_t value);
  static Json float32(float value);
  static Json seconds(double value);
  static Json real(double value);
  static Json string(std::string value);
  static Json array(std::vector<Json> items = {});
  static Json object();

  // Appends a member to an object (or an item to an array); returns *this.
  Json& add(std::string key, Json value);
  Json& push(Json value);

  Kind kind() const { return kind_; }
  bool is_number() const {
    return kind_ == Kind::integer || kind_ == Kind::float32 || kind_ == Kind::seconds ||
           kind_ == Kind::real;
  }
  // The number as a double (0 for anything else).
  double number() const;
  const std::string& text() const { return text_; }
  const std::vector<Json>& items() const { return items_; }
  const std::vector<std::pair<std::string, Json>>& members() const { return members_; }

  std::string dump() const;
  void write(std::string& out) const;

  friend bool operator==(const Json& a, const Json& b);

 private:
  Kind kind_ = Kind::null;
  bool bool_ = false;
  std::int64_t int_ = 0;
  double number_ = 0;
  std::string text_;
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
};

std::string format_float32(float value);
std::string format_seconds(double value);
std::string format_real(double value);
// The JSON string literal of `text`, quotes included, in valid UTF-8.
std::string quote_json(std::string_view text);

}  // namespace vx::sim
