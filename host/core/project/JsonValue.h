#pragma once
// A JSON value held opaquely by a record outside the project reader and writer: the record stays free
// of the JSON library, and only the files that read or write the value (which include the library)
// look inside it. Copies are deep.
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace HostCore {

class JsonValue {
public:
  JsonValue();  // null
  explicit JsonValue(const nlohmann::json& value);
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other);  // may allocate: the moved-from value stays readable
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  JsonValue& operator=(const nlohmann::json& value);
  JsonValue& operator=(nlohmann::json&& value);
  ~JsonValue();

  static JsonValue EmptyArray();

  nlohmann::json& operator*() { return *value_; }
  const nlohmann::json& operator*() const { return *value_; }
  nlohmann::json* operator->() { return value_.get(); }
  const nlohmann::json* operator->() const { return value_.get(); }

private:
  std::unique_ptr<nlohmann::json> value_;
};

}  // namespace HostCore
