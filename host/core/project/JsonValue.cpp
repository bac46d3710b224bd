/*
 * Wraps one JSON value of the nlohmann library behind a pointer, so that users of the class need
 * not include that large header. Each constructor allocates the value and assignments replace its
 * content, so the pointer stays set for the life of the object. Objects and arrays are built
 * through the static makers, Set and Append, and text is turned into values and back by Parse and
 * Dump.
 */
#include "host/core/project/JsonValue.h"

#include <nlohmann/json.hpp>

namespace HostCore {

JsonValue::JsonValue() : value_(std::make_unique<nlohmann::json>()) {}
JsonValue::JsonValue(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(nlohmann::json&& value) : value_(std::make_unique<nlohmann::json>(std::move(value))) {}
JsonValue::JsonValue(bool value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(int value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(unsigned value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(long value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(unsigned long value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(long long value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(unsigned long long value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(double value) : value_(std::make_unique<nlohmann::json>(value)) {}
// Without this overload a string literal would convert to bool and be stored as true.
JsonValue::JsonValue(const char* text) : value_(std::make_unique<nlohmann::json>(text)) {}
JsonValue::JsonValue(const std::string& text) : value_(std::make_unique<nlohmann::json>(text)) {}
JsonValue::JsonValue(const JsonValue& other) : value_(std::make_unique<nlohmann::json>(*other.value_)) {}
// A moved-from value is left null, never empty, so that every JsonValue can be read. Making the new
// value allocates, so the move is not noexcept: a failed allocation raises instead of ending the host.
JsonValue::JsonValue(JsonValue&& other)
    : value_(std::make_unique<nlohmann::json>(std::move(*other.value_))) {}
JsonValue& JsonValue::operator=(const JsonValue& other) {
  *value_ = *other.value_;
  return *this;
}
// Unlike the move constructor this can be noexcept: it reuses the value already allocated here.
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  *value_ = std::move(*other.value_);
  return *this;
}
JsonValue& JsonValue::operator=(const nlohmann::json& value) {
  *value_ = value;
  return *this;
}
JsonValue& JsonValue::operator=(nlohmann::json&& value) {
  *value_ = std::move(value);
  return *this;
}
JsonValue::~JsonValue() = default;

JsonValue JsonValue::EmptyArray() { return JsonValue(nlohmann::json::array()); }
JsonValue JsonValue::EmptyObject() { return JsonValue(nlohmann::json::object()); }

// Members of an initializer list are const, so their values are copied. When a key is repeated,
// the last one wins.
JsonValue JsonValue::Object(std::initializer_list<JsonMember> members) {
  JsonValue object = EmptyObject();
  for (const JsonMember& member : members)
    (*object.value_)[std::string(member.key)] = *member.value.value_;
  return object;
}

JsonValue JsonValue::List(std::initializer_list<JsonValue> items) {
  JsonValue list = EmptyArray();
  for (const JsonValue& item : items)
    list.value_->push_back(*item.value_);
  return list;
}

// Exceptions are switched off, so bad text yields a discarded value instead of a throw, and the
// caller's value stays as it was.
bool JsonValue::Parse(const std::string& text, JsonValue& value) {
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded())
    return false;
  *value.value_ = std::move(parsed);
  return true;
}

// A null value turns into an object on first use; any other non-object makes the library throw. An
// existing key is overwritten.
JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
  (*value_)[std::string(key)] = std::move(*value.value_);
  return *this;
}

// Likewise, null becomes an array here.
JsonValue& JsonValue::Append(JsonValue value) {
  value_->push_back(std::move(*value.value_));
  return *this;
}

bool JsonValue::IsNull() const { return value_->is_null(); }
// Null counts as empty, but a string never does, not even one without characters.
bool JsonValue::Empty() const { return value_->empty(); }
std::size_t JsonValue::Size() const { return value_->size(); }
std::string JsonValue::Dump(int indent) const { return value_->dump(indent); }

}  // namespace HostCore
