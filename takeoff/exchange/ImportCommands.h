#pragma once
// The commands that turn other programs' price lists into own database files: the palette command for
// STR, ACCA and MASTRO2k files (Italian interface only) and the file-management dialog's ArchiCAD
// import, with the chooser of the files they read.
#include "takeoff/database/PriceList.h"

// Lets the user choose the document's file by its kind (0: an STR, ACCA or MASTRO2k file, the kind
// becoming 10, 11 or 12 by the type chosen; 3, 4, 5: the ArchiCAD chapters, units and components files;
// other kinds: a text file). False when cancelled, outside Italian for kind 0, or when the chosen file's
// extension is not the chosen type's.
bool ChooseImportFile(CPriceList& document);
// Palette button 8.
void ImportOutsideDatabase();
// Button 13 of the file-management dialog: the three files of an ArchiCAD database. True when a new
// file was written (the file list is to be filled again).
bool ImportArchiCADDatabase();
// Button 14 of the file-management dialog: any tab-separated price list, laid out by the user in dialog
// 32523 from its first 35 lines, then read whole. The dialog's buttons rest while the file is read. True
// when a new file was written.
struct FileManagementData;
bool ImportExternalTextDatabase(FileManagementData& data);
