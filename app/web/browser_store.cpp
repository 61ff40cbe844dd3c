/*
 * Holds typed values in memory and mirrors them as one text item into a storage object that is
 * kept by reference and must outlive the store. Getters answer from memory. Each setter changes
 * memory and calls changed(), which rewrites the whole item through flush(), or leaves that to the
 * outermost end_batch(). At the start open() fills memory through decode_store(), which takes a
 * text whole or not at all. Once keeps_progress_ turns false it stays so, and later changes live
 * in memory only.
 */
#include "app/web/browser_store.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/log.hpp"

namespace vx::web {
namespace {

constexpr const char* kHeader = "vantorix-store 1";
constexpr const char* kNotKept =
    "The browser does not let the game keep its data here: progress will not be kept.";

std::string hex_byte(unsigned char c) {
  const char* digits = "0123456789abcdef";
  return {'\\', 'x', digits[c >> 4], digits[c & 15]};
}

// Keys and strings keep any byte: all but printable ASCII, the tab that
// separates fields and the backslash are written as \xHH.
std::string escape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // Escaping the newline keeps each key on one line, which decode_store() relies on when it
    // splits the text at '\n'.
    if (c < 0x20 || c >= 0x7f || c == '\\')
      out += hex_byte(c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

// Takes lower-case digits only, the ones hex_byte() writes.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool unescape(std::string_view text, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    // An escape is four characters long, so i + 3 must still be inside the text: \x09 passes at i
    // = 0 with size 4, \x0 is refused.
    if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
    const int high = hex_digit(text[i + 2]), low = hex_digit(text[i + 3]);
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<char>(high * 16 + low));
    i += 3;
  }
  return true;
}

// Writing the bits brings back the exact float, where decimal digits could round it. to_chars()
// drops leading zeros, so they are put back to reach the eight digits parse_float_bits() demands:
// 0.0 gives "0" and gets seven more, 20.0 gives 41a00000 and gets none.
std::string float_bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char buffer[9];
  auto [end, ec] = std::to_chars(buffer, buffer + 8, bits, 16);
  (void)ec;
  return std::string(8 - (end - buffer), '0') + std::string(buffer, end);
}

bool parse_float_bits(std::string_view text, float* value) {
  if (text.size() != 8) return false;
  std::uint32_t bits = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  std::memcpy(value, &bits, sizeof bits);
  return true;
}

// from_chars() stops at the first character that does not fit, so comparing `end` refuses "12x"; a
// number too large for an int is refused through `ec`.
bool parse_int(std::string_view text, int* value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits "t<TAB>key<TAB>value" into its three fields.
bool split_line(std::string_view line, std::string_view* type, std::string_view* key,
                std::string_view* value) {
  const std::size_t first = line.find('\t');
  if (first == std::string_view::npos) return false;
  const std::size_t second = line.find('\t', first + 1);
  if (second == std::string_view::npos) return false;
  *type = line.substr(0, first);
  *key = line.substr(first + 1, second - first - 1);
  *value = line.substr(second + 1);
  return !key->empty();
}

bool decode_line(std::string_view line, MemoryStore* values) {
  std::string_view type, raw_key, raw_value;
  if (!split_line(line, &type, &raw_key, &raw_value)) return false;
  std::string key;
  // A key that appears twice fails its line, and with it the whole text.
  if (!unescape(raw_key, &key) || values->has(key)) return false;
  if (type == "i") {
    int v;
    if (!parse_int(raw_value, &v)) return false;
    values->set_int(key, v);
  } else if (type == "f") {
    float v;
    if (!parse_float_bits(raw_value, &v)) return false;
    values->set_float(key, v);
  } else if (type == "s") {
    std::string v;
    if (!unescape(raw_value, &v)) return false;
    values->set_string(key, v);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string encode_store(const MemoryStore& values) {
  std::string out = kHeader;
  out += '\n';
  for (const std::string& key : values.write_order()) {
    const MemoryStore::Value& value = values.values().at(key);
    if (const int* i = std::get_if<int>(&value)) {
      out += "i\t" + escape(key) + "\t" + std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      out += "f\t" + escape(key) + "\t" + float_bits(*f);
    } else {
      out += "s\t" + escape(key) + "\t" + escape(std::get<std::string>(value));
    }
    out += '\n';
  }
  out += "end " + std::to_string(values.write_order().size()) + "\n";
  return out;
}

bool decode_store(const std::string& text, MemoryStore* values) {
  values->delete_all();
  const std::string header = std::string(kHeader) + "\n";
  if (text.compare(0, header.size(), header) != 0) return false;
  std::string_view rest = std::string_view(text).substr(header.size());
  // The last line counts the keys, so a text cut short anywhere is refused
  // whole rather than read in part.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    // No key line can be mistaken for this one, since a type is a single letter followed by a tab.
    // The line must be the last, and its number must match the keys read: after two keys "end 3"
    // is refused.
    if (line.rfind("end ", 0) == 0) {
      int count = -1;
      if (rest.empty() && parse_int(line.substr(4), &count) &&
          count == static_cast<int>(values->write_order().size()))
        return true;
      break;
    }
    if (!decode_line(line, values)) break;
  }
  // Reached after a bad line or when the text ran out before its end line; the keys read so far
  // are dropped.
  values->delete_all();
  return false;
}

std::unique_ptr<BrowserStore> BrowserStore::open(ItemStorage& storage, std::string* message) {
  message->clear();
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<BrowserStore> store(new BrowserStore(storage));
  const std::optional<std::string> text = storage.read(kStoreItem);
  // No item at all is a first run: the store starts empty and without a message.
  if (!text || decode_store(*text, &store->values_)) return store;

  // Keep the player's bytes: copy them to the first free name, then start
  // afresh. If even that copy is refused the item stays as it is and
  // nothing is written over it.
  std::string aside;
  // Names in use are passed over so that an earlier copy is not overwritten. With all 999 taken
  // `aside` stays empty, which is handled like a refused copy.
  for (int n = 1; n < 1000 && aside.empty(); ++n) {
    const std::string name = std::string(kStoreItem) + ".unreadable-" + std::to_string(n);
    if (!storage.read(name)) aside = name;
  }
  if (!aside.empty() && storage.write(aside, *text)) {
    *message = "the saved data could not be read; it was set aside as " + aside +
               " and the game starts afresh";
    log::warning("store: " + *message);
  } else {
    // Makes flush() return before it writes, which is what protects the unread item from the next
    // change.
    store->keeps_progress_ = false;
    *message =
        "the saved data could not be read and cannot be set aside: progress will not "
        "be kept";
    log::error("store: " + *message);
  }
  return store;
}

bool BrowserStore::has(const std::string& key) const { return values_.has(key); }
int BrowserStore::get_int(const std::string& key) const { return values_.get_int(key); }
float BrowserStore::get_float(const std::string& key) const { return values_.get_float(key); }
std::string BrowserStore::get_string(const std::string& key) const {
  return values_.get_string(key);
}
std::vector<std::string> BrowserStore::keys() const { return values_.keys(); }
StoreType BrowserStore::type_of(const std::string& key) const { return values_.type_of(key); }

void BrowserStore::set_int(const std::string& key, int value) {
  values_.set_int(key, value);
  changed();
}

void BrowserStore::set_float(const std::string& key, float value) {
  values_.set_float(key, value);
  changed();
}

void BrowserStore::set_string(const std::string& key, const std::string& value) {
  values_.set_string(key, value);
  changed();
}

void BrowserStore::delete_all() {
  values_.delete_all();
  changed();
}

void BrowserStore::begin_batch() { ++batch_depth_; }

void BrowserStore::end_batch() {
  // Only the outermost end writes, and only if something changed: two begins and two ends around
  // ten setters give one write. An end without a begin is ignored.
  if (batch_depth_ > 0 && --batch_depth_ == 0 && dirty_) flush();
}

std::string BrowserStore::take_notice() { return std::exchange(notice_, std::string()); }

void BrowserStore::changed() {
  dirty_ = true;
  if (batch_depth_ == 0) flush();
}

// Clearing dirty_ first also covers the early return, so a store that no longer keeps progress
// does not stay marked as changed. After the first refused write no other is tried, and the notice
// is therefore set just once.
void BrowserStore::flush() {
  dirty_ = false;
  if (!keeps_progress_) return;
  if (storage_.write(kStoreItem, encode_store(values_))) return;
  keeps_progress_ = false;
  notice_ = kNotKept;
  log::error(std::string("store: ") + kNotKept);
}

}  // namespace vx::web
