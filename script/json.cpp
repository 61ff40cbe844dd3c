/*
 * Builds tagged values and prints them as compact JSON text. The factories set the kind and the
 * member that goes with it; write() picks the text form by that kind and recurses through arrays
 * and objects, appending to the caller's string so that nested values share one buffer. The format
 * functions and quote_json() serve it and can also be used alone, as the event writer does.
 */
#include "script/json.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/utf8_text.hpp"

namespace vx::sim {

Json Json::boolean(bool value) {
  Json j;
  j.kind_ = Kind::boolean;
  j.bool_ = value;
  return j;
}

Json Json::integer(std::int64_t value) {
  Json j;
  j.kind_ = Kind::integer;
  j.int_ = value;
  return j;
}

// Widening to double is exact, so write() can narrow the number again and get the same float.
Json Json::float32(float value) {
  Json j;
  j.kind_ = Kind::float32;
  j.number_ = value;
  return j;
}

Json Json::seconds(double value) {
  Json j;
  j.kind_ = Kind::seconds;
  j.number_ = value;
  return j;
}

Json Json::real(double value) {
  Json j;
  j.kind_ = Kind::real;
  j.number_ = value;
  return j;
}

Json Json::string(std::string value) {
  Json j;
  j.kind_ = Kind::string;
  j.text_ = std::move(value);
  return j;
}

Json Json::array(std::vector<Json> items) {
  Json j;
  j.kind_ = Kind::array;
  j.items_ = std::move(items);
  return j;
}

Json Json::object() {
  Json j;
  j.kind_ = Kind::object;
  return j;
}

// Keys are not compared, so adding one twice gives two members. The kind is not checked either,
// and write() prints members only for an object.
Json& Json::add(std::string key, Json value) {
  members_.emplace_back(std::move(key), std::move(value));
  return *this;
}

Json& Json::push(Json value) {
  items_.push_back(std::move(value));
  return *this;
}

double Json::number() const {
  switch (kind_) {
    case Kind::integer:
      return static_cast<double>(int_);
    case Kind::float32:
    case Kind::seconds:
    case Kind::real:
      return number_;
    default:
      return 0;
  }
}

std::string Json::dump() const {
  std::string out;
  write(out);
  return out;
}

void Json::write(std::string& out) const {
  switch (kind_) {
    case Kind::null:
      out += "null";
      return;
    case Kind::boolean:
      out += bool_ ? "true" : "false";
      return;
    case Kind::integer:
      out += std::to_string(int_);
      return;
    case Kind::float32:
      out += format_float32(static_cast<float>(number_));
      return;
    case Kind::seconds:
      out += format_seconds(number_);
      return;
    case Kind::real:
      out += format_real(number_);
      return;
    case Kind::string:
      out += quote_json(text_);
      return;
    case Kind::array: {
      out += '[';
      bool first = true;
      for (const Json& item : items_) {
        if (!first) out += ',';
        item.write(out);
        first = false;
      }
      out += ']';
      return;
    }
    case Kind::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, value] : members_) {
        if (!first) out += ',';
        out += quote_json(key);
        out += ':';
        value.write(out);
        first = false;
      }
      out += '}';
      return;
    }
  }
}

// Numbers compare by value whatever their kind, so integer 1 equals float32 1.0; otherwise the
// kinds must match. Objects are equal only with the same members in the same order, and two nulls
// are equal.
bool operator==(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return a.number() == b.number();
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Json::Kind::boolean:
      return a.bool_ == b.bool_;
    case Json::Kind::string:
      return a.text_ == b.text_;
    case Json::Kind::array:
      return a.items_ == b.items_;
    case Json::Kind::object:
      return a.members_ == b.members_;
    default:
      return true;
  }
}

// Tries more digits until the text reads back as the same float: 15.3f gives "2e+01", then "15",
// then "15.3", which matches. Nine digits are enough for every finite float, so the last try is
// sure to match.
std::string format_float32(float value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

std::string format_seconds(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  // Zeros are dropped back to the point, then the point itself: 10.0 goes from "10.000000" to
  // "10." to "10", keeping the zero before the point. A tiny negative such as -0.0000001 rounds to
  // "-0.000000" and would end as "-0", so the sign is removed.
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

// Works like format_float32(), but a double can need up to 17 digits.
std::string format_real(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

std::string quote_json(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t code = 0;
    const std::size_t length = utf8_sequence_at(text, i, &code);
    if (length == 0) {
      // Not UTF-8: the byte becomes the replacement character, so the line
      // stays valid JSON in valid UTF-8.
      out += "\\ufffd";
      ++i;
      continue;
    }
    switch (code) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (is_control_code(code)) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
          out += escape;
        } else {
          out.append(text, i, length);
        }
    }
    // Moves on by a whole sequence, so a multi-byte character is never split.
    i += length;
  }
  out += '"';
  return out;
}

}  // namespace vx::sim
