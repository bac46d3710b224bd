#pragma once
// A file-system location: a native path with '/' separators.
#include <string>

#include "host/gsroot/GSTypes.h"
#include "host/gsroot/UniString.h"

namespace IO {

class Location {
public:
  // The empty location (names nothing).
  Location();
  // From 8-bit path text in the add-ons' code page (Windows-1252); '\' is read as a separator, so
  // stored Windows-style paths parse too. One trailing separator is dropped. Null gives the empty location.
  explicit Location(const char* path);
  explicit Location(const GS::UniString& path);
  // From a native (UTF-8) path as the system spells it; separators are taken as they are.
  static Location FromNative(const std::string& path);

  Location(const Location& other);
  Location(Location&& other) noexcept;
  Location& operator=(const Location& other);
  Location& operator=(Location&& other) noexcept;
  ~Location();

  bool IsEmpty() const { return path_.empty(); }
  // The native (UTF-8) path, for the host's own use.
  const std::string& ToNative() const { return path_; }
  GS::UniString ToUniString() const;
  // The path as 8-bit text with '/' separators; ErrIO (text unchanged) when a character has no 8-bit form.
  GSErrCode ToPath(std::string& text) const;

  // Appends one or more components (8-bit text; '\' read as '/'). ErrIO for a null or empty name.
  GSErrCode AppendName(const char* name);
  // The last component as 8-bit text; ErrNotFound for the empty location or the root.
  GSErrCode GetLastName(std::string& name) const;
  // Drops the last component: "/a/b" gives "/a", "/a" gives "/", "a" gives "". ErrNotFound for the
  // empty location and the root.
  GSErrCode DeleteLastName();

  bool operator==(const Location& other) const { return path_ == other.path_; }

private:
  std::string path_;  // UTF-8, '/' separators, no trailing '/' except for the root itself
};

}  // namespace IO
