#pragma once
// The records an import of another estimating program's price list reads the file's tree into, before
// they become chapters and components of an own database file: the units and products of an STR file,
// the price items of an ACCA file and the folders and items of a MASTRO2k archive.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

// One unit of an STR file (and of the STR export, which numbers them itself).
class CSTRUdm {
public:
  ZR_String id{""};        // unitaDiMisuraId: the key products name their unit by
  ZR_String udmId{""};     // udmId
  ZR_String symbol{""};    // simbolo: the unit text
  ZR_String decimals{""};  // decimali
};

// One prodotto of an STR file.
class CSTRProduct {
public:
  // Every text and the price list emptied, both flags cleared.
  void Reset() { *this = CSTRProduct(); }

  ZR_String productId{""};
  ZR_String code{""};
  ZR_String title{""};
  ZR_String item{""};  // "true" (any case): an item whose sub-items carry its texts
  ZR_String unitId{""};
  ZR_String brief{""};
  ZR_String description{""};
  ZR_List<ZR_String> prices;  // every valore of its quotations, in order
  ZR_String unitSymbol{""};
  bool hasUnit = false;
  bool hasPrice = false;
};

// One EPItem of an ACCA file.
class CACCAComp {
public:
  ZR_String code{""};
  ZR_String description{""};
  ZR_String brief{""};
  ZR_String unit{""};
  ZR_List<ZR_String> prices;  // one text per price column of the file
};

// One FOLDER, ITEM or ITEM_PARENT of a MASTRO2k archive.
class CMASTROProduct {
public:
  bool isFolder = false;
  bool isItemParent = false;
  ZR_String code{""};
  ZR_String description1{""};
  ZR_String description2{""};
  ZR_String unit{""};
  ZR_String price{""};
};

// The three tab-separated files of an ArchiCAD database: chapters and units (a code and a description)
// and components (an item code under a chapter code, a description and a unit code).
class CACDBChapter {
public:
  ZR_String code{""};
  ZR_String description{""};
};

class CACDBUnit {
public:
  ZR_String code{""};
  ZR_String description{""};  // the unit text
};

class CACDBComp {
public:
  ZR_String itemCode{""};
  ZR_String chapterCode{""};
  ZR_String description{""};
  ZR_String unitCode{""};
};
