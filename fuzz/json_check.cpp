/*
 * Checks JSON by recursive descent over one cursor, without building a tree. value() picks a rule
 * from the next byte, and object() and array() call back into it; a rule that succeeds leaves the
 * cursor just past its last byte. The first failure is recorded in the result and false runs up
 * through the callers, so an empty error is what makes the text valid. String contents pass the
 * same UTF-8 test that valid_utf8() applies to plain text.
 */
#include "fuzz/json_check.hpp"

#include <cstdint>

namespace vx::fuzz {
namespace {

// Length of the UTF-8 sequence at text[at], or 0 when it is not valid.
std::size_t utf8_sequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  // 0xc0 and 0xc1 could only start overlong forms of codes below 0x80, and leads above 0xf4 only
  // codes past 0x10ffff.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
    code = (code << 6) | (byte(at + i) & 0x3f);
  }
  // Indexed by length: the least code that needs that many bytes. e0 80 af decodes to 0x2f, below
  // 0x800, so it is overlong.
  const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10ffff) return 0;
  if (code >= 0xd800 && code <= 0xdfff) return 0;
  return length;
}

// Expects a code up to 0x10ffff that is no surrogate, which escape() has made sure of; 0xe9
// becomes c3 a9.
void append_utf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  JsonCheck read() {
    blanks();
    if (value()) {
      blanks();
      if (at_ != text_.size()) fail("text after the value");
    }
    result_.valid = result_.error.empty();
    return std::move(result_);
  }

 private:
  // Deep enough for anything the simulator prints, shallow enough that a
  // hostile text cannot exhaust the stack.
  static constexpr int kMaxDepth = 64;

  // Keeps the first error only, and returns false so that a rule can fail and return in one
  // statement.
  bool fail(std::string_view why) {
    if (result_.error.empty()) result_.error = std::string(why) + " at byte " + std::to_string(at_);
    return false;
  }
  bool more() const { return at_ < text_.size(); }
  // The null at the end matches no byte the grammar looks for, so the rules can peek without a
  // bounds test.
  char peek() const { return more() ? text_[at_] : '\0'; }
  void blanks() {
    while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
  }
  // Compares the word's own length only: in "nullx" the x is left for the caller to reject.
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return fail("unknown word");
    at_ += word.size();
    return true;
  }
  bool digits() {
    if (!more() || peek() < '0' || peek() > '9') return fail("digit expected");
    while (more() && peek() >= '0' && peek() <= '9') ++at_;
    return true;
  }

  // Scalars count as a level too: 64 nested empty arrays pass, but a number inside the innermost
  // makes 65 and fails.
  bool value() {
    if (++depth_ > kMaxDepth) return fail("nested too deep");
    bool ok = false;
    switch (peek()) {
      case '{':
        ok = object();
        break;
      case '[':
        ok = array();
        break;
      case '"':
        ok = string();
        break;
      case 't':
        ok = literal("true");
        break;
      case 'f':
        ok = literal("false");
        break;
      case 'n':
        ok = literal("null");
        break;
      default:
        // Also takes the end of the text and stray bytes, which fail there as a missing digit.
        ok = number();
    }
    --depth_;
    return ok;
  }

  bool object() {
    ++at_;
    blanks();
    if (peek() == '}') {
      ++at_;
      return true;
    }
    // A comma leads back to the name test, so {"a":1,} fails at the brace. Repeated names are
    // accepted.
    while (true) {
      blanks();
      if (peek() != '"') return fail("member name expected");
      if (!string()) return false;
      blanks();
      if (peek() != ':') return fail("':' expected");
      ++at_;
      blanks();
      if (!value()) return false;
      blanks();
      if (peek() == '}') {
        ++at_;
        return true;
      }
      if (peek() != ',') return fail("',' or '}' expected");
      ++at_;
    }
  }

  bool array() {
    ++at_;
    blanks();
    if (peek() == ']') {
      ++at_;
      return true;
    }
    while (true) {
      blanks();
      if (!value()) return false;
      blanks();
      if (peek() == ']') {
        ++at_;
        return true;
      }
      if (peek() != ',') return fail("',' or ']' expected");
      ++at_;
    }
  }

  bool number() {
    if (peek() == '-') ++at_;
    // A leading zero stands alone: 01 ends after the 0, and the 1 is refused by whoever called
    // value().
    if (peek() == '0') {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    if (peek() == '.') {
      ++at_;
      if (!digits()) return false;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!digits()) return false;
    }
    return true;
  }

  bool hex4(std::uint32_t* code) {
    if (at_ + 4 > text_.size()) return fail("short \\u escape");
    *code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) return fail("bad hex digit in \\u escape");
      *code = *code * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  bool escape(std::string& out) {
    const char c = peek();
    ++at_;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return fail("unknown escape");
    }
    std::uint32_t code = 0;
    if (!hex4(&code)) return false;
    if (code >= 0xdc00 && code <= 0xdfff) return fail("lone low surrogate escape");
    if (code >= 0xd800 && code <= 0xdbff) {
      std::uint32_t low = 0;
      if (text_.substr(at_, 2) != "\\u") return fail("high surrogate escape without its pair");
      at_ += 2;
      if (!hex4(&low)) return false;
      if (low < 0xdc00 || low > 0xdfff) return fail("high surrogate escape without its pair");
      // Each half carries ten bits: d83d and de00 give 0x10000 + 0xf400 + 0x200 = 0x1f600.
      code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
    }
    append_utf8(code, out);
    return true;
  }

  // Entered on the opening quote. The decoded text is added only at the closing quote, so a broken
  // string leaves no entry, while those before it stay in the result.
  bool string() {
    ++at_;
    std::string decoded;
    while (true) {
      // peek() alone could not tell the end from a null byte in the text.
      if (!more()) return fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(peek());
      if (c == '"') {
        ++at_;
        result_.strings.push_back(std::move(decoded));
        return true;
      }
      if (c < 0x20) return fail("control character in a string");
      if (c == '\\') {
        ++at_;
        if (!escape(decoded)) return false;
        continue;
      }
      const std::size_t length = utf8_sequence(text_, at_);
      if (length == 0) return fail("invalid UTF-8 in a string");
      decoded.append(text_.substr(at_, length));
      at_ += length;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
  JsonCheck result_;
};

}  // namespace

JsonCheck check_json(std::string_view text) { return Reader(text).read(); }

// An accepted sequence is at least one byte long, so the loop always advances; empty text is
// valid.
bool valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_sequence(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace vx::fuzz
