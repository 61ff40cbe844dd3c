/*
 * Gives scripts access to the game-state record by field name. The table pairs each name with a
 * pointer or span into the record itself, and the type held in that variant decides how a field is
 * read, parsed and written, so get() sees live values and assign() changes the record directly.
 * Writing takes two steps: parse() checks the text and fills a FieldValue without touching the
 * record, then assign() or assign_element() stores it. A value must go to the field it was parsed
 * for, and in the same form, whole or element.
 */
#include "script/record_fields.hpp"

#include <cmath>
#include <limits>

#include "script/script_text.hpp"
#include "state/the_variables.hpp"

namespace vx::sim {
namespace {

// Merges several lambdas into one callable, so that std::visit picks the one for the type held. A
// Target type that no lambda accepts stops the build.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
// Lets Overload{...} take its base types from the lambdas listed in it.
template <class... F>
Overload(F...) -> Overload<F...>;

// The result holds a float or an int according to is_float, because assign() later asks for
// exactly that type. On failure *value is left as it was.
bool parse_scalar(std::string_view text, bool is_float, FieldValue* value, std::string* error) {
  if (is_float) {
    double real = 0;
    if (!parse_real(text, &real)) {
      *error = "\"" + std::string(text) + "\" is not a number";
      return false;
    }
    // A double beyond the float's range would become infinity in the field.
    if (std::fabs(real) > static_cast<double>(std::numeric_limits<float>::max())) {
      *error = "\"" + std::string(text) + "\" is beyond the range of a 32-bit float field";
      return false;
    }
    *value = static_cast<float>(real);
    return true;
  }
  int integer = 0;
  if (!parse_int(text, &integer)) {
    *error = "\"" + std::string(text) + "\" is not a whole number";
    return false;
  }
  *value = integer;
  return true;
}

}  // namespace

RecordField::RecordField(std::string name, Target target)
    : name_(std::move(name)), target_(target) {}

FieldType RecordField::type() const {
  return std::visit(Overload{[](int*) { return FieldType::int_value; },
                             [](float*) { return FieldType::float_value; },
                             [](std::string*) { return FieldType::string_value; },
                             [](std::span<int>) { return FieldType::int_array; },
                             [](std::span<float>) { return FieldType::float_array; }},
                    target_);
}

bool RecordField::is_array() const {
  FieldType t = type();
  return t == FieldType::int_array || t == FieldType::float_array;
}

std::size_t RecordField::size() const {
  if (const auto* ints = std::get_if<std::span<int>>(&target_)) return ints->size();
  if (const auto* floats = std::get_if<std::span<float>>(&target_)) return floats->size();
  return 1;
}

Json RecordField::get() const {
  return std::visit(
      Overload{[](int* v) { return Json::integer(*v); }, [](float* v) { return Json::float32(*v); },
               [](std::string* v) { return Json::string(*v); },
               [](std::span<int> v) {
                 Json out = Json::array();
                 for (int e : v) out.push(Json::integer(e));
                 return out;
               },
               [](std::span<float> v) {
                 Json out = Json::array();
                 for (float e : v) out.push(Json::float32(e));
                 return out;
               }},
      target_);
}

Json RecordField::get_element(std::size_t index) const {
  // The index is not checked here; Expression::parse() does so beforehand. A field that is not an
  // array ignores the index and gives its whole value.
  if (const auto* ints = std::get_if<std::span<int>>(&target_))
    return Json::integer((*ints)[index]);
  if (const auto* floats = std::get_if<std::span<float>>(&target_))
    return Json::float32((*floats)[index]);
  return get();
}

bool RecordField::parse(std::string_view text, bool element, FieldValue* value,
                        std::string* error) const {
  text = trim(text);
  const FieldType t = type();
  const bool floats = t == FieldType::float_value || t == FieldType::float_array;
  if (t == FieldType::string_value) {
    std::string s;
    // Only a leading quote calls for parse_quoted(); other text, even empty, is taken as it stands
    // after trimming.
    if (!text.empty() && text.front() == '"') {
      if (!parse_quoted(text, &s)) {
        *error = "unterminated string " + std::string(text);
        return false;
      }
    } else {
      s = std::string(text);
    }
    *value = std::move(s);
    return true;
  }
  if (!is_array() || element) return parse_scalar(text, floats, value, error);

  // The numbers gather in local vectors and reach *value only once the count fits, so a failure
  // part way leaves it unchanged.
  std::vector<int> ints;
  std::vector<float> reals;
  std::size_t start = 0;
  while (true) {
    // For "1,1,0" the commas are found at 1 and 3, giving pieces from 0, 2 and 4. On the last
    // piece comma is npos, and npos - start is still longer than the rest, so substr() takes all
    // that remains.
    std::size_t comma = text.find(',', start);
    std::string_view piece = trim(text.substr(start, comma - start));
    FieldValue one;
    if (!parse_scalar(piece, floats, &one, error)) return false;
    if (floats) {
      reals.push_back(std::get<float>(one));
    } else {
      ints.push_back(std::get<int>(one));
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::size_t count = floats ? reals.size() : ints.size();
  // assign() copies size() elements without looking at the vector's length, so a list of another
  // length must stop here.
  if (count != size()) {
    *error = name_ + " holds " + std::to_string(size()) + " values, not " + std::to_string(count);
    return false;
  }
  if (floats) {
    *value = std::move(reals);
  } else {
    *value = std::move(ints);
  }
  return true;
}

// const covers only the stored pointer or span, not the record it leads to. std::get throws
// std::bad_variant_access when the value holds another type than the field needs.
void RecordField::assign(const FieldValue& value) const {
  std::visit(Overload{[&](int* v) { *v = std::get<int>(value); },
                      [&](float* v) { *v = std::get<float>(value); },
                      [&](std::string* v) { *v = std::get<std::string>(value); },
                      [&](std::span<int> v) {
                        const auto& from = std::get<std::vector<int>>(value);
                        for (std::size_t i = 0; i < v.size(); ++i) v[i] = from[i];
                      },
                      [&](std::span<float> v) {
                        const auto& from = std::get<std::vector<float>>(value);
                        for (std::size_t i = 0; i < v.size(); ++i) v[i] = from[i];
                      }},
             target_);
}

// Checking the index is up to the caller, and a field that is not an array is left unchanged.
void RecordField::assign_element(std::size_t index, const FieldValue& value) const {
  if (const auto* ints = std::get_if<std::span<int>>(&target_)) {
    (*ints)[index] = std::get<int>(value);
  } else if (const auto* floats = std::get_if<std::span<float>>(&target_)) {
    (*floats)[index] = std::get<float>(value);
  }
}

const std::vector<RecordField>& record_fields() {
  using V = TheVariables;
  // Built on the first call and then constant, so pointers to its entries stay valid. Each field's
  // FieldType follows from its C++ type; arrays are wrapped in a span because the address of an
  // array is not a pointer to its element type. The order here is the order in which dump_record()
  // prints.
  static const std::vector<RecordField> fields = {
      {"version", &V::version},
      {"Title", &V::Title},
      {"Appversion", &V::Appversion},
      {"guide", &V::guide},
      {"life", &V::life},
      {"gametype", &V::gametype},
      {"status", &V::status},
      {"currentscene", &V::currentscene},
      {"shotside", &V::shotside},
      {"marinecount", &V::marinecount},
      {"marinecountQ1", &V::marinecountQ1},
      {"marinecountQ2", &V::marinecountQ2},
      {"marinecountQ3", &V::marinecountQ3},
      {"marinecountQ4", &V::marinecountQ4},
      {"marinekilled", &V::marinekilled},
      {"marinestotalQ1", &V::marinestotalQ1},
      {"marinestotalQ2", &V::marinestotalQ2},
      {"marinestotalQ3", &V::marinestotalQ3},
      {"marinestotalQ4", &V::marinestotalQ4},
      {"marinestotal", &V::marinestotal},
      {"health", &V::health},
      {"ghost", &V::ghost},
      {"shield", &V::shield},
      {"rocket", &V::rocket},
      {"laser", &V::laser},
      {"speed", &V::speed},
      {"grenade", &V::grenade},
      {"weapontype", &V::weapontype},
      {"weaponchange", &V::weaponchange},
      {"squad", std::span<int>(V::squad)},
      {"squadstatus", std::span<int>(V::squadstatus)},
      {"trooper", &V::trooper},
      {"trooperstatus", &V::trooperstatus},
      {"trooperscore", std::span<int>(V::trooperscore)},
      {"livecamera", &V::livecamera},
      {"drovaksX", std::span<float>(V::drovaksX)},
      {"drovaksZ", std::span<float>(V::drovaksZ)},
      {"drovakstype", std::span<int>(V::drovakstype)},
      {"drovaksnum", std::span<int>(V::drovaksnum)},
      {"tropperX", &V::tropperX},
      {"tropperZ", &V::tropperZ},
      {"tropperRotY", &V::tropperRotY},
  };
  return fields;
}

// Names must match exactly, case included, so "title" does not find "Title".
const RecordField* find_record_field(std::string_view name) {
  for (const RecordField& f : record_fields())
    if (f.name() == name) return &f;
  return nullptr;
}

Json dump_record() {
  Json out = Json::object();
  for (const RecordField& f : record_fields()) out.add(f.name(), f.get());
  return out;
}

}  // namespace vx::sim
