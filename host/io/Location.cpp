/*
 * Holds a path as UTF-8 and converts at the edges: 8-bit or UTF-16 text comes in with '\' turned
 * into '/', and 8-bit text goes out only if every character fits. Paths are edited as plain
 * strings; the disk is not consulted and ".." is not resolved. Constructors and the destructor
 * also keep the count of live objects that tests read.
 */
#include "host/io/Location.h"

#include "host/gsroot/CodePage.h"
#include "host/io/IOErrors.h"
#include "host/io/Injection.h"

namespace IO {

namespace {

// 8-bit text (Windows-1252) to native UTF-8, with '\' read as '/'.
std::string NativeFromText(const char* text) {
  std::string slashed(text);
  for (char& c : slashed)
    if (c == '\\')
      c = '/';
  return GS::UniString(slashed.c_str()).ToUtf8();
}

void DropTrailingSeparator(std::string& path) {
  // The size check keeps the root "/" whole. Only one separator is taken off.
  if (path.size() > 1 && path.back() == '/')
    path.pop_back();
}

// UTF-8 to 8-bit text; false when a character has no 8-bit form.
bool TextFromNative(const std::string& native, std::string& text) {
  std::u16string units = GS::UniString::FromUtf8(native).Units();
  std::string out;
  out.reserve(units.size());
  for (char16_t unit : units) {
    unsigned char c = 0;
    if (!CodePage::FromUnicode(unit, c))
      return false;
    out.push_back(static_cast<char>(c));
  }
  // Assigned only after every character has converted, so a failure leaves the caller's text as it
  // was.
  text = std::move(out);
  return true;
}

}  // namespace

Location::Location() { ++detail::liveLocations; }

// Delegating to the default constructor counts the object once; should the conversion throw, the
// destructor still runs and the count stays balanced.
Location::Location(const char* path) : Location() {
  if (path == nullptr)
    return;
  path_ = NativeFromText(path);
  DropTrailingSeparator(path_);
}

Location::Location(const GS::UniString& path) : Location() {
  std::u16string units = path.Units();
  for (char16_t& u : units)
    if (u == u'\\')
      u = u'/';
  path_ = GS::UniString(std::move(units)).ToUtf8();
  DropTrailingSeparator(path_);
}

Location Location::FromNative(const std::string& path) {
  Location location;
  // No '\' is replaced here, because on the host it is an ordinary character of a file name.
  location.path_ = path;
  DropTrailingSeparator(location.path_);
  return location;
}

Location::Location(const Location& other) : path_(other.path_) { ++detail::liveLocations; }
// A moved-from Location is still an object and stays counted until it is destroyed.
Location::Location(Location&& other) noexcept : path_(std::move(other.path_)) { ++detail::liveLocations; }
// Assignment creates no object, so the assignments leave the counter alone.
Location& Location::operator=(const Location& other) = default;
Location& Location::operator=(Location&& other) noexcept = default;
Location::~Location() { --detail::liveLocations; }

GS::UniString Location::ToUniString() const { return GS::UniString::FromUtf8(path_); }

GSErrCode Location::ToPath(std::string& text) const {
  if (GSErrCode injected = detail::InjectedError(IOTesting::Operation::ToPath); injected != NoError)
    return injected;
  return TextFromNative(path_, text) ? NoError : ErrIO;
}

GSErrCode Location::AppendName(const char* name) {
  if (name == nullptr || *name == '\0')
    return ErrIO;
  std::string component = NativeFromText(name);
  // Leading separators are skipped so that a name cannot double the one added below: "//b\c/"
  // appended to "/a" gives "/a/b/c". A name of separators alone is refused, with the path
  // unchanged.
  std::size_t start = component.find_first_not_of('/');
  if (start == std::string::npos)
    return ErrIO;
  // An empty location gets no separator, so appending "b" to it gives the relative path "b", not
  // "/b".
  if (!path_.empty() && path_.back() != '/')
    path_.push_back('/');
  path_.append(component, start);
  DropTrailingSeparator(path_);
  return NoError;
}

GSErrCode Location::GetLastName(std::string& name) const {
  std::size_t slash = path_.rfind('/');
  // For "/a/b" the last '/' is at 2 and "b" remains; for the root nothing remains, which gives
  // ErrNotFound.
  std::string last = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  if (last.empty())
    return ErrNotFound;
  return TextFromNative(last, name) ? NoError : ErrIO;
}

GSErrCode Location::DeleteLastName() {
  if (path_.empty() || path_ == "/")
    return ErrNotFound;
  // A '/' at position 0 is the root and must stay; erasing from it would turn "/a" into the empty
  // location, which names nothing.
  std::size_t slash = path_.rfind('/');
  if (slash == std::string::npos)
    path_.clear();
  else if (slash == 0)
    path_ = "/";
  else
    path_.erase(slash);
  return NoError;
}

}  // namespace IO
