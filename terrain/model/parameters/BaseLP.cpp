/*
 * Moves single values and arrays between callers and the parameters of a library part. The
 * numbered transfers first ask the virtual ParamName for a name, so the same number can reach a
 * different parameter in a derived class; the ByName ones skip that step. Both then hand the
 * caller's references to the one shared accessor and return its answer unchanged. One of the
 * attach methods has to run before a transfer can find anything, and a later attach redirects all
 * following calls on that object.
 */
#include "terrain/model/parameters/BaseLP.h"

bool BaseLP::TransferShort(int16_t& value, int32_t number, int16_t direction) {
  return accessor.TransferShort(value, ParamName(number), direction);
}

bool BaseLP::TransferLong(int32_t& value, int32_t number, int16_t direction) {
  return accessor.TransferLong(value, ParamName(number), direction);
}

bool BaseLP::TransferDouble(double& value, int32_t number, int16_t direction) {
  return accessor.TransferDouble(value, ParamName(number), direction);
}

// The name goes to the accessor as given, so this reaches parameters that have no number in the
// class's table.
bool BaseLP::TransferDoubleByName(double& value, const ZR_String& name, int16_t direction) {
  return accessor.TransferDouble(value, name.GetText(), direction);
}

bool BaseLP::TransferString(ZR_String& value, int32_t number, int16_t direction) {
  return accessor.TransferString(value, ParamName(number), direction);
}

bool BaseLP::TransferStringByName(ZR_String& value, const ZR_String& name, int16_t direction) {
  return accessor.TransferString(value, name.GetText(), direction);
}

// Both dimensions are non-const references in either direction, so even a write needs variables
// for them, not constants.
bool BaseLP::TransferShortArray(ZR_List<int16_t>& list, int32_t& dim1, int32_t& dim2, int32_t number,
                                int16_t direction) {
  return accessor.TransferShortArray(list, dim1, dim2, ParamName(number), direction);
}

bool BaseLP::TransferLongArray(ZR_List<int32_t>& list, int32_t& dim1, int32_t& dim2, int32_t number,
                               int16_t direction) {
  return accessor.TransferLongArray(list, dim1, dim2, ParamName(number), direction);
}

bool BaseLP::TransferDoubleArray(ZR_List<double>& list, int32_t& dim1, int32_t& dim2, int32_t number,
                                 int16_t direction) {
  return accessor.TransferDoubleArray(list, dim1, dim2, ParamName(number), direction);
}

bool BaseLP::TransferDoubleArrayByName(ZR_List<double>& list, int32_t& dim1, int32_t& dim2, const ZR_String& name,
                                       int16_t direction) {
  return accessor.TransferDoubleArray(list, dim1, dim2, name.GetText(), direction);
}

bool BaseLP::TransferStringArray(ZR_List<ZR_String>& list, int32_t& dim1, int32_t& dim2, int32_t number,
                                 int16_t direction) {
  return accessor.TransferStringArray(list, dim1, dim2, ParamName(number), direction);
}

bool BaseLP::TransferStringArrayByName(ZR_List<ZR_String>& list, int32_t& dim1, int32_t& dim2,
                                       const ZR_String& name, int16_t direction) {
  return accessor.TransferStringArray(list, dim1, dim2, name.GetText(), direction);
}

void BaseLP::AttachParams(GSHandle params, bool caseSensitiveNames, bool resetErrorEachCall) {
  accessor.Attach(params, caseSensitiveNames, resetErrorEachCall);
}

// Only the memo's parameter handle is passed on, so the memo must stay allocated for as long as
// the transfers use it.
void BaseLP::AttachMemoParams(const API_ElementMemo& memo, bool caseSensitiveNames, bool resetErrorEachCall) {
  accessor.Attach(memo.params, caseSensitiveNames, resetErrorEachCall);
}

const char* BaseLP::GetParamName(int32_t index) {
  const API_AddParType* record = accessor.RecordAt(index);
  if (record == nullptr) {
    accessor.error = ZR_ParamAccessor::BadIndex;
    return nullptr;
  }
  // Without this flag an error left by an earlier call stays set even though this lookup
  // succeeded.
  if (accessor.resetErrorEachCall)
    accessor.error = ZR_ParamAccessor::NoError;
  // This is the record's own name, not a copy, so it must not be used after the parameters are
  // freed.
  return record->name;
}

// Both objects must be attached first. The number tables play no part, so the two may be of
// different classes.
bool BaseLP::CopyParamTo(BaseLP& other, const char* name, bool sameDimensions) {
  return ZR_CopyParamValue(accessor, other.accessor, name, name, sameDimensions, false);
}

bool BaseIDLP::TransferLinkFlag(API_Guid& guid, int32_t number, int16_t direction) {
  // A read never touches the accessor, so it succeeds even with nothing attached.
  if (direction != 1) {
    guid = APINULLGuid;
    return true;
  }
  // For example, a null GUID written through TransferCutFlag stores -1 in parameter 4; the
  // caller's GUID stays unchanged.
  int32_t flag = guid.IsNull() ? -1 : 0;
  return TransferLong(flag, number, 1);
}

bool BaseIDLP::TransferResultFlag(API_Guid& guid, int16_t direction) { return TransferLinkFlag(guid, 3, direction); }
bool BaseIDLP::TransferCutFlag(API_Guid& guid, int16_t direction) { return TransferLinkFlag(guid, 4, direction); }
bool BaseIDLP::TransferFillFlag(API_Guid& guid, int16_t direction) { return TransferLinkFlag(guid, 5, direction); }
bool BaseIDLP::TransferTerrainFlag(API_Guid& guid, int16_t direction) { return TransferLinkFlag(guid, 6, direction); }
