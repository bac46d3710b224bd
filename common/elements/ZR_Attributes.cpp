/*
 * Fills zeroed attribute records, hands them to the host's create, change and search calls, and
 * passes the host's error code back.
 */
#include "common/elements/ZR_Attributes.h"

#include <cstring>

#include "host/glue/HostCalls.h"

namespace {

void PutName(API_Attr_Head& head, const char* name) {
  // A null name becomes an empty one. strncpy writes no end after a name that fills the space, so
  // the last byte is set separately.
  std::strncpy(head.name, name != nullptr ? name : "", sizeof head.name - 1);
  head.name[sizeof head.name - 1] = '\0';
}

}  // namespace

GSErrCode ZR_CreateLayer(const char* name, int16_t flags, int32_t value, int16_t* index, API_Attribute* record) {
  if (index != nullptr)
    *index = 0;
  if (record != nullptr)
    std::memset(record, 0, sizeof *record);
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  layer.header.flags = flags;
  PutName(layer.header, name);
  layer.layer.conClassId = value;
  GSErrCode err = HostAttributeCreate(&layer);
  // A taken name is no failure here: the answer of the change replaces that of the creation.
  if (err == APIERR_NAMEALREADYUSED) {
    layer.header.index = 0;  // change the layer of that name
    layer.header.flags = flags;
    layer.layer.conClassId = value;
    err = HostAttributeChange(&layer);
  }
  if (err == NoError) {
    if (index != nullptr)
      *index = layer.header.index;
    if (record != nullptr)
      *record = layer;
  }
  return err;
}

GSErrCode ZR_FindAttributeByName(const char* name, int32_t type, int16_t* index) {
  API_Attr_Head head{};
  head.typeID = type;
  PutName(head, name);
  GSErrCode err = HostAttributeSearch(&head);
  // The search writes the index into the head, so it is read only after success.
  if (index != nullptr)
    *index = err == NoError ? head.index : static_cast<int16_t>(-1);
  return err;
}
