#pragma once
// The name a page's links are saved under: a "Mensur_" file beside the add-on.
#include <cstdint>

#include "common/ZR_String.h"

struct LinksNameDialogData {
  int16_t dialogId = 0;
  ZR_String name{""};  // with OK: the name with its "Mensur_" prefix, without extension
};

constexpr int16_t LinksNameDialogId = 32503;

// True when closed with OK; the name then holds what was typed, prefixed with "Mensur_" when it does not
// begin with it. An empty name or one with a folder separator is refused and the dialog stays open.
bool LinksNameDialog(LinksNameDialogData& data);

// The links file of a name: beside the add-on file, the name with ".txt".
ZR_String LinksFilePath(const ZR_String& name);
