/*
 * Moves import settings between a point file reader and two dialogs, and keeps the displayed
 * values in step while the user edits. Run puts the reader's address in settings, so dialog and
 * caller work on one object. FillValues first guesses the text format, or resets offset and area,
 * in that reader and then shows its fields; Transfer writes the items back. In between, Change and
 * Track refresh dependent items: preview and pen pair in one dialog, positions and area limits in
 * the other. Import areas are stored in file coordinates and displayed with the offset added.
 */
#include "terrain/ui/dialogs/terrain/ImportDlgs.h"

#include <string>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "terrain/tools/imports/TextPointFile.h"
#include "terrain/ui/dialogs/terrain/DxfOptionsDlg.h"

namespace {

// Dialog 32500.
namespace Txt {
// These numbers must match the items of the dialog resource. Layer is repeated as a literal 38 in
// LayerItem, so the two have to change together.
constexpr int16_t PreviewLabel = 7, Preview = 8, OptionsGroup = 9, FormatLabel = 10, FormatXYZCode = 11,
                  FormatCodeXYZ = 12, FormatXYZ = 13, Reversed = 14, DecimalLabel = 15, Dot = 16, Comma = 17,
                  DelimiterLabel = 19, Tab = 20, Semicolon = 21, Spaces = 22, Other = 23, OtherText = 24,
                  SkipFirst = 25, FilterLabel = 26, Filter = 27, PointsGroup = 28, Overwrite = 30, CodeLabel = 31,
                  Code = 32, Number = 33, Pen = 35, PenColor = 36, Layer = 38;
}  // namespace Txt

// Dialog 32501.
namespace Res {
// LowX to HighY receive formatted text for display, while the deltas and AreaX1 to AreaY2 hold
// numbers that are read back.
constexpr int16_t KindPicture = 5, PointsGroup = 7, ReadLabel = 8, Read = 9, ImportedLabel = 10, Imported = 11,
                  SkippedLabel = 12, Skipped = 13, WarningA = 14, WarningB = 15, ImportAgain = 16,
                  PositionGroup = 17, LowX = 20, LowY = 21, HighX = 24, HighY = 25, AreaPictureA = 26,
                  AreaPictureB = 27, OffsetGroup = 28, DeltaX = 30, DeltaY = 32, LimitedGroup = 33, Limited = 34,
                  AreaX1 = 36, AreaY1 = 38, AreaX2 = 40, AreaY2 = 42;
}  // namespace Res

// The preview's four columns, when the lines hold the delimiter.
constexpr DGListTabData kPreviewColumns[] = {{1, 80}, {81, 160}, {161, 240}, {241, 328}};
// Also the longest preview line kept, counted in characters. It equals the end of the last column
// above, so one column and four columns fill the same width.
constexpr int16_t kPreviewWidth = 328;

// Formats a value with the unit data from DGGetUnit, for items that are filled as text and not as
// numbers.
std::string Length(double value) {
  DGUnitData unit{};
  DGGetUnit(&unit);
  char text[64];
  DGDoubleToStringUnit(&unit, value, DG_ET_NUMBER, text, sizeof text);
  return text;
}

}  // namespace

// --- Text file options --------------------------------------------------------------------------------

bool TxtImportDlg::Run(TextPointFileReader& reader) {
  // Has to precede RunDialog, because Reader() dereferences this pointer as soon as the items are
  // filled.
  settings = &reader;
  return RunDialog(ResourceId);
}

void TxtImportDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 535;
}

void TxtImportDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(Txt::PreviewLabel, 5);
  SetLabel(Txt::OptionsGroup, 6);
  SetLabel(Txt::FormatLabel, 7);
  SetLabel(Txt::FormatXYZCode, 8);
  SetLabel(Txt::FormatCodeXYZ, 9);
  SetLabel(Txt::FormatXYZ, 10);
  SetLabel(Txt::Reversed, 11);
  SetLabel(Txt::DecimalLabel, 12);
  SetLabel(Txt::Dot, 13);
  SetLabel(Txt::Comma, 14);
  SetLabel(Txt::DelimiterLabel, 15);
  SetLabel(Txt::Tab, 16);
  SetLabel(Txt::Semicolon, 17);
  SetLabel(Txt::Spaces, 18);
  SetLabel(Txt::Other, 19);
  SetLabel(Txt::SkipFirst, 20);
  SetLabel(Txt::FilterLabel, 21);
  SetLabel(Txt::PointsGroup, 25);
  SetLabel(Txt::Overwrite, 23);
  SetLabel(Txt::CodeLabel, 24);
  ZR_HostSetupItem(dialId, Txt::PenColor, 0);
  ZR_HostSetupItem(dialId, Txt::Layer, 12);
  DGListSetItemHeight(dialId, Txt::Preview, 15);
}

void TxtImportDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  TextPointFileReader& reader = Reader();
  // One character and its terminator; the field shows this space whenever the delimiter kind is
  // not 4.
  otherDelimiter[0] = ' ';
  otherDelimiter[1] = 0;
  // The guess has to come before the items are filled, since they show the reader's fields.
  reader.GuessFormat();
  // Starts disabled and is enabled below for kind 4, so the character can be edited just when
  // Other is chosen.
  DGDisableItem(dialId, Txt::OtherText);
  DGSetItemValDouble(dialId, Txt::Filter, reader.filterDistance);
  DGSetItemValLong(dialId, Txt::Reversed, reader.xyReversed != 0 ? 1 : 0);
  DGSetItemValLong(dialId, Txt::SkipFirst, reader.skipFirstRow != 0 ? 1 : 0);
  // Formats 2 and 3 select their own item and any other value falls back to the first, so one item
  // is set even for an unexpected value. Transfer maps the items back to 1, 2 and 3.
  const int16_t format = reader.columnFormat == 2 ? Txt::FormatCodeXYZ
                         : reader.columnFormat == 3 ? Txt::FormatXYZ
                                                    : Txt::FormatXYZCode;
  DGSetItemValLong(dialId, format, 1);
  DGSetItemValLong(dialId, reader.decimalSeparator == 2 ? Txt::Comma : Txt::Dot, 1);
  if (reader.delimiterKind == 4) {
    otherDelimiter[0] = reader.delimiterCharacter;
    DGSetItemText(dialId, Txt::OtherText, otherDelimiter);
    DGSetItemValLong(dialId, Txt::Other, 1);
    DGEnableItem(dialId, Txt::OtherText);
  } else {
    DGSetItemText(dialId, Txt::OtherText, otherDelimiter);
    // Kind 2 selects Semicolon, 3 selects Spaces and the rest Tab, the same numbering that
    // Transfer writes.
    DGSetItemValLong(dialId, reader.delimiterKind == 2 ? Txt::Semicolon
                             : reader.delimiterKind == 3 ? Txt::Spaces
                                                         : Txt::Tab,
                     1);
  }
  DGSetItemValLong(dialId, Txt::Overwrite, reader.overwriteCode != 0 ? 1 : 0);
  // TransferPointCode works on a PointCode, so code and next number travel in a temporary one. It
  // is called with 0 here to show them and with 2 in Transfer to read them.
  PointCode code{reader.pointSettings.code, reader.pointSettings.nextNumber};
  TransferPointCode(dialId, Txt::Number, Txt::Code, 0, code);
  ZR_SetItemPairValLong(dialId, Txt::Pen, Txt::PenColor, reader.pointSettings.pen2D);
  DGSetItemValLong(dialId, Txt::Layer, reader.pointSettings.layer);
  EnableCodeItems(reader.overwriteCode != 0);
  FillPreview(reader.KindDelimiter(), reader.skipFirstRow != 0);
  if (reader.delimiterKind == 4)
    DGSetFocus(dialId, Txt::OtherText);
}

// The code items are switched as a group because Transfer takes code and number only with
// Overwrite set. Pen and layer are stored in either case and therefore stay enabled.
void TxtImportDlg::EnableCodeItems(bool enable) {
  const auto dialId = static_cast<int16_t>(dialogId);
  for (int16_t item : {Txt::CodeLabel, Txt::Code, Txt::Number})
    enable ? DGEnableItem(dialId, item) : DGDisableItem(dialId, item);
}

char TxtImportDlg::OtherItemCharacter() const {
  // An empty field gives the terminator, which no line holds: the preview then shows one column.
  return ZR_GetItemText(static_cast<int16_t>(dialogId), Txt::OtherText).GetText()[0];
}

// Rebuilds the list from freshly read lines, so it can run after any change of delimiter or
// first-row option. Both are parameters because the reader receives the user's choice only in
// Transfer.
void TxtImportDlg::FillPreview(char delimiter, bool skipFirst) {
  const auto dialId = static_cast<int16_t>(dialogId);
  ZR_List<ZR_String> lines;
  Reader().ReadPreview(skipFirst, lines);
  // A line is cut to the list's width: no character is narrower than a pixel, so nothing the list could
  // show is lost, and a file of one huge line does not go whole into the dialog.
  for (int32_t i = 0; i < lines.GetCount(); ++i)
    if (lines[i].GetLength() > kPreviewWidth)
      lines[i] = ZR_String(std::string(lines[i].GetText(), kPreviewWidth).c_str());
  // A single line holding the delimiter gives the whole list four columns. Delimiter 0 stops the
  // loop before its first test and leaves one column.
  bool split = false;
  for (int32_t i = 0; i < lines.GetCount() && delimiter != 0; ++i)
    split = split || ZR_String(lines[i]).FindChar(delimiter, 0) >= 0;
  if (split) {
    DGListSetTabData(dialId, Txt::Preview, 4, kPreviewColumns);
  } else {
    const DGListTabData whole{1, kPreviewWidth};
    DGListSetTabData(dialId, Txt::Preview, 1, &whole);
  }
  // Drawing is held back while the rows are replaced, then enabled again before the one redraw at
  // the end.
  DGDisableDraw(dialId, Txt::Preview);
  DGListDeleteItem(dialId, Txt::Preview, DG_ALL_ITEMS);
  for (int32_t i = 0; i < lines.GetCount(); ++i) {
    // List rows count from 1, the lines from 0.
    const auto row = static_cast<int16_t>(i + 1);
    DGListInsertItem(dialId, Txt::Preview, DG_LIST_BOTTOM);
    if (!split) {
      DGListSetTabItemText(dialId, Txt::Preview, row, 1, lines[i].GetText());
      continue;
    }
    // The fields come back separated by tabs, whatever the delimiter was. If columns holds 10,
    // tab, 20, tab, P1, begin takes the values 0, 3 and 6; the third field has no tab after it, so
    // it takes the rest and ends the loop. Fields beyond the fourth are not shown. A tab at the
    // very end leaves begin equal to the size, which substr accepts and answers with an empty
    // field.
    const std::string columns = TextPointFileReader::SplitAtDelimiter(lines[i], delimiter).GetText();
    std::size_t begin = 0;
    for (int16_t column = 1; column <= 4 && begin <= columns.size(); ++column) {
      const std::size_t end = columns.find('\t', begin);
      const std::string field = columns.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
      DGListSetTabItemText(dialId, Txt::Preview, row, column, field.c_str());
      if (end == std::string::npos)
        break;
      begin = end + 1;
    }
  }
  DGEnableDraw(dialId, Txt::Preview);
  DGRedrawItem(dialId, Txt::Preview);
}

int16_t TxtImportDlg::Click(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == Txt::Preview) {
    // The message data may be read as list click data because the item is known to be the list
    // here. Undoing the selection keeps the preview a mere display.
    const auto* click = reinterpret_cast<const DGListClickData*>(messageData);
    if (click != nullptr && click->row >= 1)
      DGListDeselectItem(dialId, Txt::Preview, click->row);
    DGRedrawItem(dialId, Txt::Preview);
    DGSetFocus(dialId, DG_NO_ITEM);
  }
  return 0;
}

void TxtImportDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  const bool skipFirst = DGGetItemValLong(dialId, Txt::SkipFirst) != 0;
  // Needed when the changed item does not itself name the delimiter, as with SkipFirst. If none of
  // the three fixed delimiters is set, the typed character applies.
  auto currentDelimiter = [&]() -> char {
    if (DGGetItemValLong(dialId, Txt::Tab) != 0)
      return '\t';
    if (DGGetItemValLong(dialId, Txt::Semicolon) != 0)
      return ';';
    if (DGGetItemValLong(dialId, Txt::Spaces) != 0)
      return ' ';
    return OtherItemCharacter();
  };
  switch (item) {
    case Txt::Reversed:
      DGSetFocus(dialId, DG_NO_ITEM);
      break;
    case Txt::Tab:
    case Txt::Semicolon:
    case Txt::Spaces:
      DGDisableItem(dialId, Txt::OtherText);
      FillPreview(item == Txt::Tab ? '\t' : item == Txt::Semicolon ? ';' : ' ', skipFirst);
      break;
    case Txt::Other:
    // Choosing Other and typing in its field take the same path, so the preview follows the typed
    // character. The focus then goes to the field for further typing.
    case Txt::OtherText:
      DGEnableItem(dialId, Txt::OtherText);
      FillPreview(OtherItemCharacter(), skipFirst);
      DGSetFocus(dialId, Txt::OtherText);
      break;
    case Txt::SkipFirst:
      FillPreview(currentDelimiter(), skipFirst);
      break;
    case Txt::Overwrite:
      EnableCodeItems(DGGetItemValLong(dialId, Txt::Overwrite) != 0);
      break;
    case Txt::Number: {
      // Nothing is taken from this record; the reader gets code and number in Transfer.
      PointCode unused;
      TransferPointCode(dialId, Txt::Number, Txt::Code, 1, unused);
      break;
    }
    case Txt::Pen:
      // Change carries the pen from the number to the color control and Track carries it the other
      // way. Both then hold one value, so Transfer can read the number alone.
      ZR_CopyItemValLong(dialId, Txt::Pen, Txt::PenColor);
      break;
    default:
      break;
  }
}

void TxtImportDlg::Track(int16_t item) {
  if (item == Txt::PenColor)
    ZR_CopyItemValLong(static_cast<int16_t>(dialogId), Txt::PenColor, Txt::Pen);
}

void TxtImportDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  TextPointFileReader& reader = Reader();
  reader.filterDistance = DGGetItemValDouble(dialId, Txt::Filter);
  reader.xyReversed = DGGetItemValLong(dialId, Txt::Reversed) != 0 ? 1 : 0;
  reader.skipFirstRow = DGGetItemValLong(dialId, Txt::SkipFirst) != 0 ? 1 : 0;
  reader.overwriteCode = DGGetItemValLong(dialId, Txt::Overwrite) != 0 ? 1 : 0;
  reader.pointSettings.layer = static_cast<int16_t>(DGGetItemValLong(dialId, Txt::Layer));
  reader.pointSettings.pen2D = static_cast<int16_t>(DGGetItemValLong(dialId, Txt::Pen));
  // Tests the choice stored just above. With Overwrite off the reader keeps its earlier code and
  // next number; otherwise the number goes through WrapNumber before it is stored.
  if (reader.overwriteCode != 0) {
    PointCode code;
    TransferPointCode(dialId, Txt::Number, Txt::Code, 2, code);
    reader.pointSettings.code = code.code;
    reader.pointSettings.nextNumber = PointSettings::WrapNumber(code.number);
  }
  reader.columnFormat = DGGetItemValLong(dialId, Txt::FormatXYZCode) != 0   ? 1
                        : DGGetItemValLong(dialId, Txt::FormatCodeXYZ) != 0 ? 2
                                                                            : 3;
  reader.decimalSeparator = DGGetItemValLong(dialId, Txt::Dot) != 0 ? 1 : 2;
  // Kind and character are set together in each branch, so the two cannot disagree in the reader.
  if (DGGetItemValLong(dialId, Txt::Tab) != 0) {
    reader.delimiterKind = 1;
    reader.delimiterCharacter = '\t';
  } else if (DGGetItemValLong(dialId, Txt::Semicolon) != 0) {
    reader.delimiterKind = 2;
    reader.delimiterCharacter = ';';
  } else if (DGGetItemValLong(dialId, Txt::Spaces) != 0) {
    reader.delimiterKind = 3;
    reader.delimiterCharacter = ' ';
  } else {
    reader.delimiterKind = 4;
    reader.delimiterCharacter = OtherItemCharacter();
  }
}

// --- Import results -----------------------------------------------------------------------------------

bool ImportResultsDlg::Run(PointFileReader& reader) {
  settings = &reader;
  return RunDialog(ResourceId);
}

void ImportResultsDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 535;
}

void ImportResultsDlg::FillTexts() {
  SetLabel(Res::PointsGroup, 25);
  SetLabel(Res::ReadLabel, 26);
  SetLabel(Res::ImportedLabel, 27);
  SetLabel(Res::SkippedLabel, 28);
  SetLabel(Res::ImportAgain, 29);
  SetLabel(Res::PositionGroup, 30);
  SetLabel(Res::OffsetGroup, 31);
  SetLabel(Res::LimitedGroup, 32);
  SetLabel(Res::Limited, 33);
}

void ImportResultsDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  PointFileReader& reader = Reader();
  // Drops the choices of an earlier run, so the dialog opens without a limit or a repeat request.
  // With no imported points, offset and area stay at these zeros.
  reader.offsetX = reader.offsetY = 0.0;
  reader.areaX1 = reader.areaY1 = reader.areaX2 = reader.areaY2 = 0.0;
  reader.limitedImport = 0;
  reader.importAgain = 0;
  DGSetItemText(dialId, Res::Read, std::to_string(reader.pointsRead).c_str());
  DGSetItemText(dialId, Res::Imported, std::to_string(reader.pointsImported).c_str());
  // Skipped points are derived, not counted: 120 read and 100 imported show as 20.
  DGSetItemText(dialId, Res::Skipped, std::to_string(reader.pointsRead - reader.pointsImported).c_str());
  // Both readers stop at 3000 points, so the warning shows only should that limit ever be raised.
  if (reader.pointsImported > kComplexTerrainPoints) {
    // The warning icons depend on the language, hence the offset; the pair used without a warning
    // does not.
    DGSetItemIcon(dialId, Res::WarningA, static_cast<int16_t>(32705 + ZR_LanguageOffset));
    DGSetItemIcon(dialId, Res::WarningB, static_cast<int16_t>(32710 + ZR_LanguageOffset));
  } else {
    DGSetItemIcon(dialId, Res::WarningA, 32539);
    DGSetItemIcon(dialId, Res::WarningB, 32540);
  }
  if (reader.pointsImported > 0) {
    // The proposed offset brings the lowest corner to the origin. With boxMinX 1000 and boxMaxX
    // 1200, offsetX becomes -1000, the area is stored as 1000 to 1200, and ShowPosition displays
    // it as 0 to 200.
    reader.areaX1 = reader.boxMinX;
    reader.areaY1 = reader.boxMinY;
    reader.areaX2 = reader.boxMaxX;
    reader.areaY2 = reader.boxMaxY;
    reader.offsetX = -reader.boxMinX;
    reader.offsetY = -reader.boxMinY;
  }
  // Both deltas must be in their items before ShowPosition runs, because it reads them from there
  // and not from the reader.
  DGSetItemValDouble(dialId, Res::DeltaX, reader.offsetX);
  DGSetItemValDouble(dialId, Res::DeltaY, reader.offsetY);
  DGSetItemValLong(dialId, Res::Limited, 0);
  ShowPosition();
  for (int16_t item : {Res::AreaX1, Res::AreaY1, Res::AreaX2, Res::AreaY2})
    DGDisableItem(dialId, item);
  DGSetItemIcon(dialId, Res::AreaPictureA, 32535);
  DGSetItemIcon(dialId, Res::AreaPictureB, 32536);
  DGSetItemIcon(dialId, Res::KindPicture, reader.textFile != 0 ? 32503 : 32502);
}

void ImportResultsDlg::ShowPosition() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const PointFileReader& reader = Reader();
  // The typed offset shows at once; the reader takes it only on OK.
  const double dx = DGGetItemValDouble(dialId, Res::DeltaX);
  const double dy = DGGetItemValDouble(dialId, Res::DeltaY);
  // Without imported points the corners show 0 and the box is not used.
  const bool any = reader.pointsImported > 0;
  DGSetItemText(dialId, Res::LowX, Length(any ? reader.boxMinX + dx : 0.0).c_str());
  DGSetItemText(dialId, Res::LowY, Length(any ? reader.boxMinY + dy : 0.0).c_str());
  DGSetItemText(dialId, Res::HighX, Length(any ? reader.boxMaxX + dx : 0.0).c_str());
  DGSetItemText(dialId, Res::HighY, Length(any ? reader.boxMaxY + dy : 0.0).c_str());
  // The stored area does not change here. Adding the offset only moves the displayed numbers, so a
  // new offset still selects the same points of the file.
  DGSetItemValDouble(dialId, Res::AreaX1, reader.areaX1 + dx);
  DGSetItemValDouble(dialId, Res::AreaY1, reader.areaY1 + dy);
  DGSetItemValDouble(dialId, Res::AreaX2, reader.areaX2 + dx);
  DGSetItemValDouble(dialId, Res::AreaY2, reader.areaY2 + dy);
}

// Tidies one axis of the area after either end was edited and stores it in the reader at once;
// otherwise the next ShowPosition would bring back the old range. With a box of 1000 to 1200 and
// offset -1000, typing 150 and 50 is swapped to 50 and 150, lies within 0 to 200, and is stored as
// 1050 to 1150.
void ImportResultsDlg::KeepRange(int16_t minItem, int16_t maxItem, double boxMin, double boxMax, double offset,
                                 double& areaMin, double& areaMax) {
  const auto dialId = static_cast<int16_t>(dialogId);
  double low = DGGetItemValDouble(dialId, minItem);
  double high = DGGetItemValDouble(dialId, maxItem);
  if (low > high)
    std::swap(low, high);
  // The box is in file coordinates and the typed values include the offset, so the offset is added
  // before comparing. Without points there is no box to limit the range.
  if (Reader().pointsImported > 0) {
    low = std::max(low, boxMin + offset);
    high = std::min(high, boxMax + offset);
  }
  DGSetItemValDouble(dialId, minItem, low);
  DGSetItemValDouble(dialId, maxItem, high);
  areaMin = low - offset;
  areaMax = high - offset;
}

void ImportResultsDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  PointFileReader& reader = Reader();
  switch (item) {
    case Res::Limited: {
      const bool on = DGGetItemValLong(dialId, Res::Limited) != 0;
      for (int16_t area : {Res::AreaX1, Res::AreaY1, Res::AreaX2, Res::AreaY2})
        on ? DGEnableItem(dialId, area) : DGDisableItem(dialId, area);
      DGSetItemIcon(dialId, Res::AreaPictureA, on ? 32537 : 32535);
      DGSetItemIcon(dialId, Res::AreaPictureB, on ? 32538 : 32536);
      break;
    }
    case Res::AreaX1:
    case Res::AreaX2:
      // Both ends are passed whichever was edited, since the check may swap them. The offset comes
      // from the dialog because the reader does not have the typed one yet.
      KeepRange(Res::AreaX1, Res::AreaX2, reader.boxMinX, reader.boxMaxX, DGGetItemValDouble(dialId, Res::DeltaX),
                reader.areaX1, reader.areaX2);
      break;
    case Res::AreaY1:
    case Res::AreaY2:
      KeepRange(Res::AreaY1, Res::AreaY2, reader.boxMinY, reader.boxMaxY, DGGetItemValDouble(dialId, Res::DeltaY),
                reader.areaY1, reader.areaY2);
      break;
    case Res::DeltaX:
    case Res::DeltaY:
      ShowPosition();
      break;
    default:
      break;
  }
}

int16_t ImportResultsDlg::Click(int16_t item) {
  if (item != Res::ImportAgain)
    return 0;
  // FillValues cleared this flag, so it tells the caller that the dialog closed through this
  // button and not through OK, although both end with DG_OK.
  Reader().importAgain = 1;
  return DG_OK;
}

void ImportResultsDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  PointFileReader& reader = Reader();
  // The offsets come first because they turn the displayed area back into file coordinates: a
  // displayed 50 with offset -1000 gives 1050.
  reader.offsetX = DGGetItemValDouble(dialId, Res::DeltaX);
  reader.offsetY = DGGetItemValDouble(dialId, Res::DeltaY);
  reader.limitedImport = DGGetItemValLong(dialId, Res::Limited) != 0 ? 1 : 0;
  if (reader.limitedImport != 0) {
    reader.areaX1 = DGGetItemValDouble(dialId, Res::AreaX1) - reader.offsetX;
    reader.areaY1 = DGGetItemValDouble(dialId, Res::AreaY1) - reader.offsetY;
    reader.areaX2 = DGGetItemValDouble(dialId, Res::AreaX2) - reader.offsetX;
    reader.areaY2 = DGGetItemValDouble(dialId, Res::AreaY2) - reader.offsetY;
  }
}

// --- The dialogs the readers run ----------------------------------------------------------------------

bool ImportDialogs::TextOptions(TextPointFileReader& reader) {
  // The dialog object lasts for this one call; the choices outlive it because they are stored in
  // the reader.
  TxtImportDlg dialog;
  return dialog.Run(reader);
}

bool ImportDialogs::DxfOptions(DxfReader& reader) {
  DxfOptionsDlg dialog;
  return dialog.Run(reader);
}

bool ImportDialogs::Results(PointFileReader& reader) {
  ImportResultsDlg dialog;
  return dialog.Run(reader);
}
