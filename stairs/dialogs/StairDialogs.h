#pragma once
// The stair settings dialog (32520): its frame with the seven page radios and the tab control that
// hosts one page at a time, the dispatch of the pages' messages by page resource, and the type chooser
// (32550) that Create Stair runs before it. Every page handler has the callback's shape: (message, page
// dialog, item, user data, message data); the frame hands each page its own dialog, found by resource.
#include <cstdint>

#include "host/dg/DG.h"

constexpr int16_t kStairSettingsDialog = 32520;
constexpr int16_t kStairTypeChooser = 32550;
constexpr int16_t kStairWinderDialog = 32560;
constexpr int16_t kStairWinderPage = 32561;
constexpr int16_t kStairPreferredRiserDialog = 32590;
constexpr int16_t kStairPreferredRiserPage = 32591;
// The common dialog texts: list 32540 + language offset.
constexpr int16_t kStairDialogTextList = 32540;

// Pages by resource.
constexpr int16_t kStairGeneralPage = 32521;
constexpr int16_t kStairHandrailPage = 32523;
constexpr int16_t kStairFlightsPageId = 32533;
constexpr int16_t kStairGeneralGeometryPageId = 32534;
constexpr int16_t kStairFirstTypePage = 32535;

// The frame's tab control and the twelve pages it declares, in tab order.
constexpr int16_t kStairPagesItem = 10;
constexpr int16_t kStairDeclaredPageCount = 12;
extern const int16_t kStairDeclaredPages[kStairDeclaredPageCount];

using StairPageHandler = int16_t (*)(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                     DGMessageData msgData);

int16_t StairRunSettingsDialog(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                               DGMessageData msgData);
// The handler of page resource `pageId`, called with the page's own dialog; 0 for a page without one.
int16_t StairSettingsPageDispatch(int16_t message, int16_t pageId, int16_t item, DGUserData userData,
                                  DGMessageData msgData);
// Told of every message the dispatch passes to a page, before the page handles it (null: nobody is);
// what the pages are sent, in order, is how the frame's page switching shows.
extern void (*StairPageMessageObserver)(int16_t message, int16_t pageId, int16_t item);
// The handler of a page resource, null when it has none (yet).
StairPageHandler StairPageHandlerOf(int16_t pageId);
// Shows page resource `pageId` in the open settings dialog: the shown page is left (close with item 1),
// then the page's tab is selected, or the page of tab 1 is replaced by it; the page is initialised.
void StairShowSettingsPage(int16_t pageId, DGUserData userData);
// The geometry page of a stair type (radio 3), by the chooser's type and the ramp choice.
int16_t StairGeometryPageOf(int32_t chosenType, bool creating, int32_t levelByLength);
// The dialog of page resource `pageId` while the settings dialog shows it among its tabs; 0 otherwise.
int16_t StairSettingsPageDialog(int16_t pageId);
// The settings dialog while it is open; 0 otherwise.
int16_t StairSettingsFrameDialog();

int16_t StairChooseType(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);

// The page handlers of this family; the others answer 0 until they exist.
int16_t StairGeometryPage1(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
int16_t StairGeometryPage2(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
int16_t StairGeometryPage3(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
int16_t StairGeometryPage4(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
int16_t StairGeometryPage5(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
// The flights and landings page of a stair drawn as fills (page 32533).
int16_t StairFlightsPage(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
int16_t StairGeneralGeometryPage(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                 DGMessageData msgData);
// The winder settings dialog (32560) with its page (32561); the user data is the stair type.
int16_t StairWinderDialog(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
// The preferred riser dialog (32590) with its page (32591).
int16_t StairPreferredRiserDialog(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                  DGMessageData msgData);

// The riser the flights page aims at: 0.17 at load, changed only by the preferred riser dialog.
extern double preferred_riser;
