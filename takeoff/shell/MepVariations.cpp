/*
 * Keeps the MEP variation codes in one table and answers membership by a linear search through it.
 */
#include "takeoff/shell/MepVariations.h"

#include "host/api/HostOperations.h"

using HostOps::FourCC;

// Codes shorter than four characters are padded with spaces. A missing entry would leave a 0 here,
// and variation 0 would then match.
const int32_t MepVariations[MepVariationCount] = {
    FourCC("DRS "), FourCC("DBF "), FourCC("DFT "), FourCC("DTJ "), FourCC("DTF "), FourCC("FE  "),
    FourCC("DIL "), FourCC("DTOJ"), FourCC("DWJ "), FourCC("DFF "), FourCC("FD  "), FourCC("PRS "),
    FourCC("PBF "), FourCC("PFT "), FourCC("PTJ "), FourCC("PWJ "), FourCC("PTF "), FourCC("PTOJ"),
    FourCC("PIL "), FourCC("PFF "), FourCC("CRS "), FourCC("CBF "), FourCC("CTJ "), FourCC("CTF "),
    FourCC("CFF ")};

bool IsMepObjectVariation(int32_t variation) {
  for (int32_t code : MepVariations)
    if (code == variation)
      return true;
  return false;
}
