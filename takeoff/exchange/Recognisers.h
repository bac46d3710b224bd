#pragma once
// Whether an XML tree is the file of one of the other estimating programs. Each looks for the first
// element that decides (found) and tells whether it names that program (is...); both start false.
#include "common/xml/ZR_XML.h"

// The first Documento: its xmlns must be exactly "six.xsd" (none: not STR).
void IsStrFile(const ZR_XML_Node& node, bool& found, bool& isStr);
// The first CopyRight: its text must hold the ACCA copyright line.
void IsAccaFile(const ZR_XML_Node& node, bool& found, bool& isAcca);
// The first ARCHIVE with an author: the author must be the MASTRO2k maker.
void IsMastroFile(const ZR_XML_Node& node, bool& found, bool& isMastro);
