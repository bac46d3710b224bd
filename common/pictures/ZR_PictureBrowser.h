#pragma once
// The picture browser: the user picks one picture among the image files of the loaded libraries, shown
// as a tree of the library folders that hold pictures and, for the selected folder, a list view of its
// pictures drawn as thumbnails. A picture is known by its library-part index and its name.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "common/pictures/ZR_Pictures.h"

// One picture: its file's base name, the host's index of it among the library items, and its format
// (the index of its name in ZR_ImageFormatNames: 0 BMP, 1 GIF, 2 JPEG, 4 TIFF).
struct TreeElement {
  ZR_String name;
  int32_t index = 0;
  int32_t format = 0;
};

// One folder of the tree: its name, its pictures, the tree view's item once inserted (-1 before), and
// the index of its parent in the folder list (-1 for a library's own folder).
struct TreeFolder {
  ZR_String name;
  ZR_List<TreeElement> pictures;
  int32_t treeItem = -1;
  int32_t parent = -1;
};

// Image types a caller may restrict the browser to; any other value means TIFF.
constexpr int32_t ZR_PictureAny = -1;
constexpr int32_t ZR_PictureBMP = 0;
constexpr int32_t ZR_PictureGIF = 1;
constexpr int32_t ZR_PictureJPEG = 2;
constexpr int32_t ZR_PicturePICT = 3;

// Runs the browser (dialog 32737). The picture asked for is *index when it is above 0, else *name
// (ignoring case). On OK the index and name are written back (0 and "" when no picture was selected);
// with a picture out, the chosen file is loaded into it as a bitmap and the answer is that load's.
// Cancel answers false and writes nothing back; so do three null pointers, at once.
bool ZR_ChoosePicture(int32_t* index, ZR_String* name, ZR_Picture* picture, int32_t imageType);

// The steps of the browser, on the browser's state (the folder list and the current folder and picture).
// Builds the tree of dialog dialId's item 5: the root "Libraries", then every library folder with
// pictures below it, a subfolder under its folder.
void ZR_BuildBrowserTree(int16_t dialId);
// Appends the folder (and, after it, its subfolders) to the list when a picture lies in it or below it;
// hasContent tells whether one does. The picture asked for (index above 0, else name) becomes current.
void ZR_CollectBrowserFolder(ZR_List<TreeFolder>& folders, const char* folderPath, int32_t parent, bool& hasContent,
                             const ZR_String& requestedName, int32_t requestedIndex);
// Fills the list view (item 4) with the pictures of the folder; empty for a folder that is not in the list.
void ZR_FillBrowserList(int16_t dialId, int32_t folder);
// The index of the folder whose tree item is selected, -1 when none.
int32_t ZR_SelectedBrowserFolder(int16_t dialId);

// The browser's folder list and current folder and picture, as the last run left them.
const ZR_List<TreeFolder>& ZR_BrowserFolders();
int32_t ZR_BrowserCurrentFolder();
int32_t ZR_BrowserCurrentPicture();
// Frees the browser's state (at unload).
void ZR_ReleasePictureBrowser();
