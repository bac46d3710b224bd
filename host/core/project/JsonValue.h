#pragma once
// A JSON value held opaquely outside the project reader and writer: the areas of the host build the
// values they save with it and keep parts of descriptions in it, and stay free of the JSON library;
// only the files that read or write the document (which include the library) look inside it. Reading
// goes through ProjectValue (ProjectReader.h). Copies are deep.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace HostCore {

struct JsonMember;

class JsonValue {
public:
  JsonValue();  // null
  explicit JsonValue(const nlohmann::json& value);
  explicit JsonValue(nlohmann::json&& value);
  // Scalars convert implicitly, so that members read as they are written: {{"index", 3}, {"name", n}}.
  JsonValue(bool value);
  JsonValue(int value);
  JsonValue(unsigned value);
  JsonValue(long value);
  JsonValue(unsigned long value);
  JsonValue(long long value);
  JsonValue(unsigned long long value);
  JsonValue(double value);
  JsonValue(const char* text);
  JsonValue(const std::string& text);
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other);  // may allocate: the moved-from value stays readable
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  JsonValue& operator=(const nlohmann::json& value);
  JsonValue& operator=(nlohmann::json&& value);
  ~JsonValue();

  static JsonValue EmptyArray();
  static JsonValue EmptyObject();
  static JsonValue Object(std::initializer_list<JsonMember> members);
  static JsonValue List(std::initializer_list<JsonValue> items);
  template <typename Range>
  static JsonValue ListOf(const Range& items) {
    JsonValue list = EmptyArray();
    for (const auto& item : items)
      list.Append(item);
    return list;
  }
  // The text read as JSON; false (and `value` untouched) when it is not a JSON document.
  static bool Parse(const std::string& text, JsonValue& value);

  // A member set (a null value becomes an object) or an item added at the end (null becomes a list).
  JsonValue& Set(std::string_view key, JsonValue value);
  JsonValue& Append(JsonValue value);
  bool IsNull() const;
  // Null, or a list or object without items.
  bool Empty() const;
  // The items of a list or object; 0 for null, 1 for any other value.
  std::size_t Size() const;
  // The compact text, or with `indent` spaces per level.
  std::string Dump(int indent = -1) const;

  nlohmann::json& operator*() { return *value_; }
  const nlohmann::json& operator*() const { return *value_; }
  nlohmann::json* operator->() { return value_.get(); }
  const nlohmann::json* operator->() const { return value_.get(); }

private:
  std::unique_ptr<nlohmann::json> value_;
};

// One member of JsonValue::Object.
struct JsonMember {
  std::string_view key;
  JsonValue value;
};

}  // namespace HostCore
