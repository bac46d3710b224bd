#pragma once
// The shape every record-to-parameters transfer of the terrain add-on shares: a list of bindings (a
// parameter number and the field of a working copy of the record it travels through), written in
// order and stopping at the first failure, or read whole before the copy replaces the record.
#include <cstdint>
#include <functional>
#include <vector>

#include "common/dialogs/ZR_Fonts.h"
#include "terrain/model/parameters/BaseLP.h"

namespace RecordTransfer {

struct Binding {
  enum Kind { Short, Long, Double, Text, ShortReadOnly, Custom } kind;
  int32_t number;
  void* field;
  std::function<bool(int16_t)> custom;  // Custom: moves its own value with the direction given
};

inline Binding S(int32_t number, int16_t& field) { return {Binding::Short, number, &field, {}}; }
inline Binding L(int32_t number, int32_t& field) { return {Binding::Long, number, &field, {}}; }
inline Binding D(int32_t number, double& field) { return {Binding::Double, number, &field, {}}; }
inline Binding T(int32_t number, ZR_String& field) { return {Binding::Text, number, &field, {}}; }
// Read from the parameter, never written by this record's transfer.
inline Binding R(int32_t number, int16_t& field) { return {Binding::ShortReadOnly, number, &field, {}}; }
inline Binding F(std::function<bool(int16_t)> move) { return {Binding::Custom, 0, nullptr, std::move(move)}; }

inline bool Move(BaseLP& lp, const Binding& b, int16_t direction, bool writing) {
  switch (b.kind) {
    case Binding::Short: return lp.TransferShort(*static_cast<int16_t*>(b.field), b.number, direction);
    case Binding::Long: return lp.TransferLong(*static_cast<int32_t*>(b.field), b.number, direction);
    case Binding::ShortReadOnly:
      return writing || lp.TransferShort(*static_cast<int16_t*>(b.field), b.number, direction);
    case Binding::Double: return lp.TransferDouble(*static_cast<double*>(b.field), b.number, direction);
    case Binding::Text: return lp.TransferString(*static_cast<ZR_String*>(b.field), b.number, direction);
    case Binding::Custom: return b.custom(direction);
  }
  return false;
}

// Writing converts the copy (beforeWrite) and writes it, binding by binding; reading fills the copy and
// hands it back, converted (afterRead), only when every parameter was read.
template <typename Record, typename Bind, typename BeforeWrite, typename AfterRead>
bool Transfer(BaseLP& lp, Record& record, int16_t direction, bool writing, Bind bind, BeforeWrite beforeWrite,
              AfterRead afterRead) {
  Record copy = record;
  if (writing)
    beforeWrite(copy);
  std::vector<Binding> bindings = bind(copy);
  for (const Binding& b : bindings)
    if (!Move(lp, b, direction, writing))
      return false;
  if (writing)
    return true;
  afterRead(copy);
  record = copy;
  return true;
}

template <typename Record, typename Bind>
bool Transfer(BaseLP& lp, Record& record, int16_t direction, bool writing, Bind bind) {
  return Transfer(lp, record, direction, writing, bind, [](Record&) {}, [](Record&) {});
}

// A font name read from an object or the preferences: at most 255 characters, and a font of the project
// (else the default text font's name).
inline void FitFontName(ZR_String& name) {
  if (name.GetLength() > 255)
    name = name.Mid(0, 255);
  if (!ZR_FindFontByName(name.GetText()))
    name = ZR_GetDefaultFontName();
}

}  // namespace RecordTransfer
