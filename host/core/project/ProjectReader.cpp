/*
 * Reads JSON through light readers, each a pointer to a value plus a link to the reader it came
 * from. Accessors check kind and range first and either return the value or throw through Refuse,
 * which is when the path is put together from the links. Readers taken from a temporary carry a
 * finished path instead, because their parent is about to vanish.
 */
#include "host/core/project/ProjectReader.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace HostCore {

// The base is initialised before the members, so the message is built before path and reason are
// moved from.
ProjectRefusal::ProjectRefusal(std::string path, std::string reason)
    : std::runtime_error("at " + path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}

void ProjectValue::Refuse(const std::string& reason) const { throw ProjectRefusal(Path(), reason); }

// Recurses to the reader that holds a whole path, then adds one step per level on the way back:
// "elements", key "databases", index 0 give "elements.databases[0]". An empty root adds no leading
// dot.
std::string ProjectValue::Path() const {
  if (parent_ == nullptr)
    return path_;
  std::string path = parent_->Path();
  if (index_ != kNoIndex)
    return path + "[" + std::to_string(index_) + "]";
  return path.empty() ? std::string(key_) : path + "." + std::string(key_);
}

bool ProjectValue::IsNull() const { return value_->is_null(); }
bool ProjectValue::IsText() const { return value_->is_string(); }

std::string ProjectValue::KindName() const {
  switch (value_->type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::boolean: return "true or false";
    case nlohmann::json::value_t::number_float: return "a number with a fraction";
    default: return "a number";
  }
}

const ProjectValue& ProjectValue::Object() const {
  if (!value_->is_object())
    Refuse("an object is expected, not " + KindName());
  return *this;
}

// Known keys may be absent here; a required one is refused when operator[] asks for it.
const ProjectValue& ProjectValue::Keys(std::initializer_list<std::string_view> known) const {
  Object();
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    bool listed = false;
    for (std::string_view key : known)
      listed = listed || key == it.key();
    if (!listed)
      Refuse("unknown key \"" + it.key() + "\"");
  }
  return *this;
}

// False for a value that is not an object, so the optional getters answer their fallback there. A
// key whose value is null counts as present.
bool ProjectValue::Has(std::string_view key) const {
  return value_->is_object() && value_->find(key) != value_->end();
}

std::vector<std::string> ProjectValue::Members() const {
  Object();
  std::vector<std::string> keys;
  keys.reserve(value_->size());
  for (auto it = value_->begin(); it != value_->end(); ++it)
    keys.push_back(it.key());
  return keys;
}

void ProjectValue::EachMember(const std::function<void(std::string_view, const ProjectValue&)>& read) const {
  Object();
  // This reader is a temporary: the callback must not keep it, or anything linked to it, after
  // returning.
  for (auto it = value_->begin(); it != value_->end(); ++it)
    read(it.key(), ProjectValue(*it, this, it.key(), kNoIndex));
}

ProjectValue ProjectValue::operator[](std::string_view key) const& {
  if (!value_->is_object())
    Refuse("an object is expected, not " + KindName());
  auto it = value_->find(key);
  if (it == value_->end())
    Refuse("\"" + std::string(key) + "\" is missing");
  // Passes the document's own key, not the caller's: key_ is a view, and the argument may be gone
  // when a refusal spells the path.
  return ProjectValue(*it, this, it.key(), kNoIndex);
}

ProjectValue ProjectValue::operator[](std::string_view key) && {
  // The cast picks the const& overload; without it this one would call itself.
  ProjectValue member = static_cast<const ProjectValue&>(*this)[key];
  return ProjectValue(*member.value_, member.Path());
}

std::size_t ProjectValue::Size(std::size_t most) const {
  if (!value_->is_array())
    Refuse("a list is expected, not " + KindName());
  if (value_->size() > most)
    Refuse("holds " + std::to_string(value_->size()) + " items, at most " + std::to_string(most) + " fit");
  return value_->size();
}

const ProjectValue& ProjectValue::Items(std::size_t count) const {
  // Size refuses a longer list, the comparison a shorter one.
  if (Size(count) != count)
    Refuse(std::to_string(count) + " items are expected");
  return *this;
}

ProjectValue ProjectValue::operator[](std::size_t index) const& {
  if (!value_->is_array())
    Refuse("a list is expected, not " + KindName());
  // Also catches a negative int index, which the int overloads turn into a huge size_t.
  if (index >= value_->size())
    Refuse("item " + std::to_string(index) + " is missing");
  return ProjectValue((*value_)[index], this, {}, index);
}

ProjectValue ProjectValue::operator[](std::size_t index) && {
  ProjectValue item = static_cast<const ProjectValue&>(*this)[index];
  return ProjectValue(*item.value_, item.Path());
}

int64_t ProjectValue::IntIn(int64_t least, int64_t most) const {
  // A number written with a fraction or exponent is stored as floating point, so 1.0 is refused as
  // well.
  if (!value_->is_number_integer())
    Refuse("a whole number is expected, not " + KindName());
  bool fits = false;
  int64_t v = 0;
  if (value_->is_number_unsigned()) {
    uint64_t u = value_->get<uint64_t>();
    // 2^63 would turn into the lowest int64_t in the cast and pass a full-range check; this flag
    // keeps it out.
    fits = u <= static_cast<uint64_t>(INT64_MAX);
    v = static_cast<int64_t>(u);
  } else {
    v = value_->get<int64_t>();
    fits = true;
  }
  if (!fits || v < least || v > most)
    Refuse("the number " + value_->dump() + " is outside " + std::to_string(least) + ".." + std::to_string(most));
  return v;
}

double ProjectValue::Real() const {
  if (!value_->is_number())
    Refuse("a number is expected, not " + KindName());
  double v = value_->get<double>();
  // NaN needs the isfinite test, since its comparison with the limit is false. Exactly 1e15 still
  // passes.
  if (!std::isfinite(v) || std::fabs(v) > kProjectRealLimit)
    Refuse("the number " + value_->dump() + " is outside the host's range of +-1e15");
  return v;
}

bool ProjectValue::Bool() const {
  if (!value_->is_boolean())
    Refuse("true or false is expected, not " + KindName());
  return value_->get<bool>();
}

std::string ProjectValue::Text() const {
  if (!value_->is_string())
    Refuse("a text is expected, not " + KindName());
  return value_->get<std::string>();
}

API_Guid ProjectValue::Guid(bool nullAllowed) const {
  std::string text = Text();
  GS::Guid g;
  if (!g.ConvertFromString(text.c_str()))
    Refuse("\"" + text + "\" is not a GUID");
  API_Guid guid = GSGuidToAPIGuid(g);
  if (guid.IsNull() && !nullAllowed)
    Refuse("the null GUID names nothing");
  return guid;
}

}  // namespace HostCore
