#pragma once
// Reading an outside XML price list into memory as text of the add-on's code page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/gsroot/MemoryManager.h"

// The whole file in a new handle one byte longer than the file, that byte zero. False, with no handle,
// when the file cannot be opened, measured, held or read. The caller frees the handle.
bool ReadWholeFile(const ZR_String& path, GSHandle& handle);

// The document's text in the code page (Windows-1252), converted by the encoding its declaration names:
// UTF-8 (also a UTF-8 byte-order mark, or no declaration at all) is decoded, a character the code page
// lacks becoming "?"; Windows-1252, ISO-8859-1 and US-ASCII are kept as they stand; ISO-8859-15 has its
// eight differing letters moved. A text that says UTF-8 but is not valid UTF-8 is taken as written in
// the code page, which is how such files come about. Reading stops at the first zero byte.
std::string XmlTextToCodePage(const char* text);
// The file's bytes in the code page: UTF-16 (told by its byte-order mark, or by a declaration written
// in it) decoded, anything else as XmlTextToCodePage takes it. unmapped (when given) receives the
// number of characters the code page lacks, each written as "?".
std::string XmlBytesToCodePage(const char* bytes, std::size_t length, int32_t* unmapped);

// The price column an import takes: the user's choice in the price dialog when the file has two or more,
// else the first. False when the user cancelled the choice.
bool ChooseImportPriceColumn(const ZR_List<ZR_String>& names, int32_t& index);
