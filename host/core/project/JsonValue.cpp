#include "host/core/project/JsonValue.h"

#include <nlohmann/json.hpp>

namespace HostCore {

JsonValue::JsonValue() : value_(std::make_unique<nlohmann::json>()) {}
JsonValue::JsonValue(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(const JsonValue& other) : value_(std::make_unique<nlohmann::json>(*other.value_)) {}
// A moved-from value is left null, never empty, so that every JsonValue can be read. Making the new
// value allocates, so the move is not noexcept: a failed allocation raises instead of ending the host.
JsonValue::JsonValue(JsonValue&& other)
    : value_(std::make_unique<nlohmann::json>(std::move(*other.value_))) {}
JsonValue& JsonValue::operator=(const JsonValue& other) {
  *value_ = *other.value_;
  return *this;
}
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

}  // namespace HostCore
