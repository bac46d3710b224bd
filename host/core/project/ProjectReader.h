#pragma once
// Strict reading of the project document. A section reads its part through ProjectValue, which knows
// where each value sits ("elements.databases[0].slots") and refuses, naming that path and the reason,
// anything that does not fit: a missing member, a key the section does not know, a value of the wrong
// kind, a number outside its field's width, a list longer than the section allows. A refusal is a
// ProjectRefusal; LoadProject turns it into its error text. A section reads like this:
//
//   void LoadThing(const ProjectValue& in) {
//     if (in.IsNull()) { ...defaults...; return; }
//     in.Keys({"count", "name"});                      // any other key is refused
//     int32_t count = in["count"].Int<int32_t>();      // required, an integer in int32_t's range
//     std::string name = in.TextOr("name", "");       // optional
//     for (std::size_t i = 0, n = in["items"].Size(1000); i < n; ++i) ... in["items"][i] ...
//   }
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/api/APIGuid.h"
#include "host/core/project/JsonValue.h"

namespace HostCore {

// The largest magnitude of a real number in a project (lengths, angles, levels, ratios, parameter
// values): far beyond any building, and far enough from the double range that no arithmetic on it
// overflows. The host's own choice.
constexpr double kProjectRealLimit = 1e15;

class ProjectRefusal : public std::runtime_error {
public:
  ProjectRefusal(std::string path, std::string reason);
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

private:
  std::string path_;
  std::string reason_;
};

//
// A member or item read from a named reader keeps a pointer to that reader and spells its path only
// when a refusal names it: reading a large document builds no text for the values that fit. A reader
// therefore must not outlive the reader it was taken from (read from a temporary, it spells its path
// at once).
class ProjectValue {
public:
  ProjectValue(const nlohmann::json& value, std::string path) : value_(&value), path_(std::move(path)) {}
  // Reads a value held outside the document (a description, an edit); it must outlive the reader.
  ProjectValue(const JsonValue& value, std::string path) : value_(&*value), path_(std::move(path)) {}

  const nlohmann::json& Json() const { return *value_; }
  std::string Path() const;
  bool IsNull() const;
  bool IsText() const;
  [[noreturn]] void Refuse(const std::string& reason) const;

  // --- Objects ---
  // Refuses a value that is not an object.
  const ProjectValue& Object() const;
  // Refuses a value that is not an object, or one with a key that is not in `known`.
  const ProjectValue& Keys(std::initializer_list<std::string_view> known) const;
  bool Has(std::string_view key) const;
  // The keys in the document's order; refuses a value that is not an object.
  std::vector<std::string> Members() const;
  // Each member with its key, in the document's order; refuses a value that is not an object.
  void EachMember(const std::function<void(std::string_view key, const ProjectValue& value)>& read) const;
  // The member; refuses a missing one (and a value that is not an object).
  ProjectValue operator[](std::string_view key) const&;
  ProjectValue operator[](std::string_view key) &&;

  // --- Arrays ---
  // The number of items; refuses a value that is not an array or holds more than `most` items.
  std::size_t Size(std::size_t most = std::numeric_limits<std::size_t>::max()) const;
  // Refuses a value that is not a list of exactly `count` items (a coordinate pair, say).
  const ProjectValue& Items(std::size_t count) const;
  ProjectValue operator[](std::size_t index) const&;
  ProjectValue operator[](std::size_t index) &&;
  ProjectValue operator[](int index) const& { return (*this)[static_cast<std::size_t>(index)]; }
  ProjectValue operator[](int index) && { return std::move(*this)[static_cast<std::size_t>(index)]; }

  // --- Values ---
  // An integer (no fraction, no exponent beyond the range) that fits T.
  template <typename T>
  T Int() const {
    static_assert(sizeof(T) < sizeof(int64_t) || std::numeric_limits<T>::is_signed, "64-bit unsigned is not read");
    return static_cast<T>(IntIn(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
  // An integer within [least, most].
  int64_t IntIn(int64_t least, int64_t most) const;
  // A finite number within ±kProjectRealLimit.
  double Real() const;
  bool Bool() const;
  std::string Text() const;
  // The 36-character text form of a GUID; refuses the null GUID unless `nullAllowed`.
  API_Guid Guid(bool nullAllowed = false) const;

  // --- Optional members: the fallback when the key is absent ---
  template <typename T>
  T IntOr(std::string_view key, T fallback) const {
    return Has(key) ? (*this)[key].Int<T>() : fallback;
  }
  double RealOr(std::string_view key, double fallback) const { return Has(key) ? (*this)[key].Real() : fallback; }
  bool BoolOr(std::string_view key, bool fallback) const { return Has(key) ? (*this)[key].Bool() : fallback; }
  std::string TextOr(std::string_view key, const std::string& fallback) const {
    return Has(key) ? (*this)[key].Text() : fallback;
  }

private:
  static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();
  ProjectValue(const nlohmann::json& value, const ProjectValue* parent, std::string_view key, std::size_t index)
      : value_(&value), parent_(parent), key_(key), index_(index) {}
  std::string KindName() const;
  const nlohmann::json* value_;
  // Set for a member or item of a reader: the path is the parent's with key_ or index_ added.
  const ProjectValue* parent_ = nullptr;
  std::string_view key_;  // a key held by the document
  std::size_t index_ = kNoIndex;
  std::string path_;  // the whole path when parent_ is null
};

}  // namespace HostCore
