/*
 * Moves a price list between a text file and the document's lists. On the way in, ReadLines fills
 * lines, then ParseLines cuts each one into fields and picks a record reader by kind; on the way
 * out, a Compose method rebuilds lines and WriteLines saves them. The two directions mirror each
 * other: ParseOwnRecord and StripDescriptionQuotes undo the quotes, empty fields and continuation
 * lines that the Add methods write, so a change on one side needs its counterpart on the other.
 * The members fields and workLines are scratch space, refilled for each line or text. The target
 * lists must be attached before own records are parsed, or the records are ignored.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "common/files/ZR_File.h"
#include "host/io/File.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffStrings.h"

int32_t TakeoffDatabaseOrigin = OriginOwn;

namespace {

// Indexed by the DatabaseOrigin values, so the order must match that enum. An own file's first
// line is compared with these texts; one that matches none is parsed as a record, and having no
// TAB it would become a component.
constexpr const char* kOriginTexts[4] = {"Created By Mensurix", "Imported By STR", "Imported By ACCA",
                                         "Imported By MASTRO2k"};
// Main-list entries of the step texts.
constexpr int32_t kReadingEntry = 12;
constexpr int32_t kInterpretationEntry = 13;
constexpr int32_t kCreationEntry = 14;
constexpr int32_t kWritingEntry = 140;

// The next line from position on: LF, CR, or CR LF ends it, as does the end of the data.
ZR_String NextLine(const std::string& data, std::size_t& position) {
  // Leaves position behind the line end, so "a", CR LF, LF, "b" gives "a", "" and "b" in three
  // calls.
  std::size_t start = position;
  while (position < data.size() && data[position] != '\n' && data[position] != '\r')
    ++position;
  ZR_String line(data.data() + start, static_cast<int32_t>(position - start));
  if (position < data.size()) {
    // CR LF is stepped over as one end; otherwise its LF would give an extra empty line.
    if (data[position] == '\r' && position + 1 < data.size() && data[position + 1] == '\n')
      ++position;
    ++position;
  }
  return line;
}

}  // namespace

CPriceList::CPriceList() { Reset(); }

// The delegated constructor has already run Reset when this body sets the kind; the other order
// would lose it.
CPriceList::CPriceList(int32_t kind) : CPriceList() { this->kind = kind; }

CPriceList::CPriceList(const ZR_String& name, int32_t kind) : CPriceList(kind) {
  this->name = name.GetLength() < 0 ? ZR_String("") : name;
}

CPriceList::~CPriceList() { Reset(); }

void CPriceList::Reset() {
  kind = KindNone;
  textLayout = -1;
  fileLength = 0;
  filePosition = 0;
  lines.Clear();
  workLines.Clear();
  // The targets and the progress objects are only let go, not deleted: they belong to whoever
  // attached them.
  targetComponents = nullptr;
  targetChapters = nullptr;
  targetLinks = nullptr;
  targetLinkKeys = nullptr;
  linkPrefix = "";
  ownComponents.Clear();
  ownChapters.Clear();
  for (bool& s : descriptionSwitches)
    s = false;
  listRows.Clear();
  fields.Clear();
  for (int32_t& count : perKindCounts)
    count = 0;
  progressPalette = nullptr;
  progressDialog = nullptr;
  xmlRoot = ZR_XML_Node();
  strUnits.Clear();
  strPriceNames.Clear();
  strProducts.Clear();
  strChapterProducts.Clear();
  strItemProducts.Clear();
  strPriceIndex = 0;
  accaItems.Clear();
  accaPriceNames.Clear();
  accaPriceIndex = 0;
  mastroRecords.Clear();
  mastroFolders.Clear();
  mastroItems.Clear();
  mastroItemParents.Clear();
  acdbChapters.Clear();
  acdbUnits.Clear();
  acdbComponents.Clear();
  importTemplate.Clear();
  templateRecord = -1;
}

bool CPriceList::ReadLines(int32_t maxLines, bool keepLineEnds) {
  lines.Clear();
  if (maxLines == 0)
    return true;
  IO::File file(IO::Location(name.GetText()), IO::File::Fail);
  if (file.GetStatus() != NoError || file.Open(IO::File::ReadMode) != NoError)
    return false;
  uint64_t length = 0;
  // Positions and lengths are kept as int32_t, so a file longer than INT32_MAX bytes is refused.
  if (file.GetDataLength(length) != NoError || length > INT32_MAX) {
    file.Close();
    return false;
  }
  fileLength = static_cast<int32_t>(length);
  filePosition = 0;
  // The whole file is taken in one read and split here; the lines are those a byte-by-byte reading
  // would give.
  std::string data(static_cast<std::size_t>(length), '\0');
  uint64_t read = 0;
  // A short read counts as a failure. An empty file skips the read and succeeds with no lines.
  if (length > 0 && (file.Read(data.data(), length, &read) != NoError || read != length)) {
    file.Close();
    return false;
  }
  file.Close();
  // The number of lines is not known yet, so the maximum is derived from the size: 80000 bytes
  // give 100, 500 bytes give 500.
  StartProgress(fileLength > 800 ? fileLength / 800 : fileLength, kReadingEntry);
  int32_t counter = 0;
  std::size_t position = 0;
  while (position < data.size()) {
    StepProgress(counter, true);
    ZR_String line = NextLine(data, position);
    filePosition = static_cast<int32_t>(position);
    // The length is tested before CR LF is appended; afterwards even an empty line would have two
    // characters and be kept.
    if (line.GetLength() > 1) {
      if (keepLineEnds)
        line += "\r\n";
      lines.Insert(line, -1);
    }
    // The limit counts the lines kept, not those dropped as too short.
    if (maxLines != -1 && lines.GetCount() >= maxLines)
      break;
  }
  EndProgress();
  return true;
}

bool CPriceList::SplitLineAtTabs(int32_t i) {
  fields.Clear();
  if (i < 0 || i >= lines.GetCount())
    return false;
  const ZR_String& line = lines[i];
  const char* text = line.GetText();
  bool any = false;
  const char* start = text;
  // The closing zero ends the last field as a TAB ends the others: "A", TAB, TAB, "m2" gives "A",
  // "" and "m2". A line of two TABs gives three empty fields and the result false.
  for (const char* p = text;; ++p) {
    if (*p == '\t' || *p == '\0') {
      ZR_String field(start, static_cast<int32_t>(p - start));
      any = any || field.GetLength() > 0;
      fields.Insert(field, -1);
      if (*p == '\0')
        break;
      start = p + 1;
    }
  }
  return any;
}

bool CPriceList::ParseLines(int32_t& first) {
  // An own file without lines leaves the current origin as it was; one whose first line is no
  // known origin text sets OriginOwn, and that line stays to be parsed.
  if (kind == KindOwnFile && lines.GetCount() > 0) {
    TakeoffDatabaseOrigin = OriginOwn;
    for (int32_t origin = 0; origin < 4; ++origin) {
      if (ZR_String::Equal(lines[0].GetText(), kOriginTexts[origin])) {
        TakeoffDatabaseOrigin = origin;
        ++first;
        break;
      }
    }
  }
  StartProgress(lines.GetCount() - first, kInterpretationEntry);
  // These carry over from line to line which kind of record a continuation line belongs to.
  bool lastComp = false, lastChap = false;
  bool complete = true;
  templateRecord = -1;
  const int32_t start = first < 0 ? 0 : first;
  for (int32_t i = start; i < lines.GetCount(); ++i) {
    StepProgress(i, false);
    const bool hasField = SplitLineAtTabs(i);
    if (kind == KindExternalList) {
      ParseTemplateRecord(i - start, !hasField);
      continue;
    }
    if (!hasField)
      continue;
    // An ArchiCAD line with too few fields makes the final result false but does not stop the
    // loop: the reader is called before the earlier result is combined, so later lines are still
    // read.
    if (kind == KindOwnFile)
      ParseOwnRecord(lastComp, lastChap);
    else if (kind == KindArchiCadChapters || kind == KindArchiCadUnits || kind == KindArchiCadComponents)
      complete = ParseArchiCadLine() && complete;
    else if (kind == KindLinks)
      ParseLinkLine();
  }
  if (kind == KindExternalList)
    FinishTemplateRecords();
  EndProgress();
  // Quotes go only after the last line, because a description of several lines has its opening
  // quote on the first line and its closing one on the last. Stripping line by line would also
  // take quotes that belong to the text.
  if (kind == KindOwnFile)
    StripDescriptionQuotes();
  return complete;
}

namespace {

// The minimum of two keeps a lone quote from counting as both the opening and the closing one.
bool QuotedAtBothEnds(const ZR_String& text) {
  const int32_t n = text.GetLength();
  return n >= 2 && text.GetText()[0] == '"' && text.GetText()[n - 1] == '"';
}

}  // namespace

// Run once per parse: a second pass would take quotes that belong to the text, since a description
// written as ""A"" must end as "A" with one pair left.
void CPriceList::StripDescriptionQuotes() {
  if (targetComponents != nullptr)
    for (int32_t i = 0; i < targetComponents->GetCount(); ++i) {
      Comp& component = (*targetComponents)[i];
      component.description = StripQuotes(component.description);
      component.brief = StripQuotes(component.brief);
    }
  if (targetChapters != nullptr)
    for (int32_t i = 0; i < targetChapters->GetCount(); ++i)
      (*targetChapters)[i].description = StripQuotes((*targetChapters)[i].description);
}

// The fields are code, description, brief, unit and price; missing ones at the end count as empty.
// The cases are tested in order: a code alone is a component, an empty code continues the record
// before, a description with nothing after it is a chapter, and what remains is a component if it
// has a description.
void CPriceList::ParseOwnRecord(bool& lastComp, bool& lastChap) {
  const int32_t n = fields.GetCount();
  if (n == 0 || targetComponents == nullptr || targetChapters == nullptr)
    return;
  if (n == 1) {
    targetComponents->Insert(Comp(StripQuotes(fields[0]), "", "", "", 0.0), -1);
    return;
  }
  ZR_String description = fields[1];
  ZR_String brief = "";
  ZR_String unit = "";
  double price = 0.0;
  if (n >= 5 && fields[4].GetLength() > 0)
    price = ReadPriceField(fields[4]);
  if (n >= 3)
    brief = ClearIfBlank(fields[2]);
  if (n >= 4)
    unit = ClipToFirstLine(StripQuotes(ClearIfBlank(fields[3])), -1);  // the whole unit the writer wrote

  const ZR_String& code = fields[0];
  // A continuation line: its description is added to the last chapter or component. When neither
  // flag is set, the line is dropped.
  if (code.GetLength() <= 0) {
    if (lastChap && targetChapters->GetCount() > 0) {
      CFather& chapter = (*targetChapters)[targetChapters->GetCount() - 1];
      chapter.description += "\r\n" + description;
    } else if (lastComp && targetComponents->GetCount() > 0) {
      Comp& component = (*targetComponents)[targetComponents->GetCount() - 1];
      component.description += "\r\n" + description;
    }
    return;
  }
  // Chapters and components share one line layout, and only an empty brief, an empty unit and a
  // price below 1e-7 in size mark a chapter. Code "A.1" with "Walls" is a chapter; with the unit
  // "m2" as well it is a component.
  if (brief.GetLength() <= 0 && unit.GetLength() <= 0 && std::fabs(price) < 1e-7) {
    // The code is copied with its quotes still on; StripDescriptionQuotes later removes them from
    // the description as StripQuotes does from the code.
    if (description.GetLength() <= 0)
      description = code;
    SplitTextLines(description, workLines);
    ZR_String joined = "";
    for (int32_t k = 0; k < workLines.GetCount(); ++k) {
      if (k > 0)
        joined += "\r\n";
      joined += workLines[k];
    }
    targetChapters->Insert(CFather(StripQuotes(code), joined), -1);
    lastComp = false;
    lastChap = true;
    return;
  }
  if (description.GetLength() > 0) {
    // ClipToFirstLine keeps one character less than its limit. A quoted brief of 33 characters
    // passes under 34 and has 31 once stripped, while an unquoted one of 40 is cut to 31 by the
    // limit 32.
    if (brief.GetLength() <= 0)
      brief = description;
    // A brief of 31 characters guarded by the writer's two quotes keeps them once the quotes are stripped.
    targetComponents->Insert(Comp(StripQuotes(code), description, ClipToFirstLine(brief, QuotedAtBothEnds(brief) && brief.GetLength() <= 33 ? 34 : 32),
                                        unit, price),
                                   -1);
    lastComp = true;
    lastChap = false;
    return;
  }
  // A code without a description but with a brief, unit or price adds nothing. Both flags are
  // cleared so that continuation lines after it do not end up in an earlier record.
  lastComp = false;
  lastChap = false;
}

void CPriceList::AddOriginLine(bool fromCurrentOrigin) {
  int32_t origin = -1;
  if (fromCurrentOrigin) {
    origin = TakeoffDatabaseOrigin;
  } else {
    // Kinds not named here keep -1 and get no origin line.
    switch (kind) {
      case KindOwnFile: case KindArchiCadComponents: case KindExternalList: origin = OriginOwn; break;
      case KindStr: origin = OriginStr; break;
      case KindAcca: origin = OriginAcca; break;
      case KindMastro: origin = OriginMastro; break;
      default: break;
    }
  }
  if (origin >= 0 && origin < 4)
    lines.Insert(ZR_String(kOriginTexts[origin]) + "\r\n", -1);
}

namespace {

// A field as the file holds it: a TAB would start another field and a line end another line, so each
// of them (TAB, LF, vertical tab, form feed, CR) inside a field is written as a blank.
ZR_String FieldText(const ZR_String& text) {
  // The five characters have the adjacent codes 9 to 13, so one range test finds them. Each
  // becomes one blank, which keeps the length: CR LF turns into two blanks.
  const char* bytes = text.GetText();
  int32_t n = text.GetLength();
  bool clean = true;
  for (int32_t i = 0; i < n && clean; ++i)
    clean = !(bytes[i] >= '\t' && bytes[i] <= '\r');
  if (clean)
    return text;
  std::string out(bytes, static_cast<std::size_t>(n));
  for (char& c : out)
    if (c >= '\t' && c <= '\r')
      c = ' ';
  return ZR_String(out.c_str());
}

// The reader drops one double quote at the start of a field and then one at its end; a field that
// starts or ends with its own quote gets one more there, so that it reads back as it was.
ZR_String Guarded(const ZR_String& text, bool atStart = true, bool atEnd = true) {
  // A text that is a single quote gets one at each end, making three; the reader takes the first
  // and the last and leaves the one.
  const int32_t n = text.GetLength();
  if (n <= 0)
    return text;
  const char* bytes = text.GetText();
  const bool before = atStart && bytes[0] == '"';
  const bool after = atEnd && bytes[n - 1] == '"';
  if (!before && !after)
    return text;
  return ZR_String(before ? "\"" : "") + text + (after ? "\"" : "");
}

// Description line k of count as written: its blanks and line ends turned into blanks, the first and
// last line guarded against the reader's quote stripping.
ZR_String DescriptionLine(const ZR_String& line, int32_t k, int32_t count) {
  return Guarded(FieldText(line), k == 0, k == count - 1);
}

}  // namespace

// With validate, a chapter without a valid code is skipped silently, and an empty description is
// filled in the caller's chapter itself, not just in the output.
void CPriceList::AddChapterLines(CFather& chapter, bool validate) {
  if (validate) {
    if (chapter.code.GetLength() <= 0 || !IsValidCode(chapter.code))
      return;
    if (chapter.description.GetLength() <= 0)
      chapter.description = chapter.code;
  }
  SplitTextLines(chapter.description, workLines);
  // A chapter whose description has no line still gets its line, so that it reads back.
  if (workLines.GetCount() == 0)
    workLines.Insert(ZR_String(""), -1);
  // The three empty fields at the end make ParseOwnRecord see a chapter, and the empty code on
  // later lines makes it see a continuation. "A.1" with the lines "Walls" and "Inner" gives one
  // line starting with "A.1" and one starting with a TAB.
  for (int32_t k = 0; k < workLines.GetCount(); ++k)
    lines.Insert((k == 0 ? Guarded(FieldText(chapter.code)) : ZR_String("")) + "\t" +
                     DescriptionLine(workLines[k], k, workLines.GetCount()) + "\t\t\t\r\n",
                 -1);
}

void CPriceList::AddComponentLines(Comp& component, bool validate) {
  if (validate) {
    if (component.code.GetLength() <= 0 || !IsValidCode(component.code) || component.description.GetLength() <= 0)
      return;
    // The filled brief is stored in the caller's component. It also lets a component with no unit
    // and a zero price read back as a component, not as a chapter.
    if (component.brief.GetLength() <= 0)
      component.brief = ClipToFirstLine(component.description, 32);
  }
  SplitTextLines(component.description, workLines);
  if (workLines.GetCount() == 0) {
    // Only a code: written as the code alone, which reads back as the same record.
    if (component.code.GetLength() > 0)
      lines.Insert(Guarded(FieldText(component.code)) + "\r\n", -1);
    return;
  }
  for (int32_t k = 0; k < workLines.GetCount(); ++k) {
    // The price is written with its full digits; GetPriceText would round it to the decimals of
    // the settings, and the file would lose the rest.
    if (k == 0)
      lines.Insert(Guarded(FieldText(component.code)) + "\t" + DescriptionLine(workLines[0], 0, workLines.GetCount()) +
                       "\t" + Guarded(FieldText(component.brief)) + "\t" + Guarded(FieldText(component.unit)) + "\t" +
                       component.GetPriceShortText() + "\r\n",
                   -1);
    else
      lines.Insert("\t" + DescriptionLine(workLines[k], k, workLines.GetCount()) + "\t\t\t\r\n", -1);
  }
}

void CPriceList::ComposeDatabaseLines() {
  lines.Clear();
  // ParseLines looks for the origin in lines[0] only, so this line must come before the records.
  AddOriginLine(true);
  if (targetChapters != nullptr)
    for (int32_t i = 0; i < targetChapters->GetCount(); ++i)
      AddChapterLines((*targetChapters)[i], false);
  if (targetComponents != nullptr)
    for (int32_t i = 0; i < targetComponents->GetCount(); ++i)
      if ((*targetComponents)[i].placeholder == 0)
        AddComponentLines((*targetComponents)[i], false);
}

void CPriceList::ComposeImportedLines() {
  lines.Clear();
  // Here the origin follows the document's kind and not the database in use: KindAcca gives
  // "Imported By ACCA".
  AddOriginLine(false);
  StartProgress(ownChapters.GetCount(), kCreationEntry);
  for (int32_t i = 0; i < ownChapters.GetCount(); ++i) {
    StepProgress(i, false);
    AddChapterLines(ownChapters[i], false);
  }
  EndProgress();
  StartProgress(ownComponents.GetCount(), kCreationEntry);
  for (int32_t i = 0; i < ownComponents.GetCount(); ++i) {
    StepProgress(i, false);
    AddComponentLines(ownComponents[i], false);
  }
  EndProgress();
}

bool CPriceList::WriteLines(bool noProgress) {
  const IO::Location target(name.GetText());
  // The suffix goes behind the whole name, so "prices.txt" is first written as "prices.txt.part~"
  // in the same folder.
  const IO::Location temporary((name + ".part~").GetText());
  // Declared outside the block so that the result outlives the file object, which is gone before
  // the move or the deletion below.
  bool written = false;
  {
    IO::File file(temporary, IO::File::Create);
    if (file.GetStatus() != NoError || file.Open(IO::File::WriteEmptyMode) != NoError)
      return false;
    filePosition = 0;
    if (!noProgress)
      StartProgress(lines.GetCount(), kWritingEntry);
    written = true;
    // Pieces are gathered into large blocks: one host write per block, not per piece.
    constexpr std::size_t kBlock = 1 << 16;
    std::string block;
    // Writes the gathered block and empties it even on failure. Fewer bytes written than asked for
    // counts as an error.
    auto put = [&file, &block]() {
      uint64_t count = 0;
      GSErrCode error = file.Write(block.data(), block.size(), &count);
      bool ok = error == NoError && count == block.size();
      block.clear();
      return ok;
    };
    for (int32_t i = 0; i < lines.GetCount() && written; ++i) {
      if (!noProgress)
        StepProgress(i, false);
      const int32_t n = lines[i].GetLength();
      if (n <= 0)
        continue;
      block.append(lines[i].GetText(), static_cast<std::size_t>(n));
      filePosition += n;
      // The size is checked after a whole piece is added, so a block can exceed 65536 bytes: 65000
      // plus a piece of 1000 goes out as 66000.
      if (block.size() >= kBlock)
        written = put();
    }
    // Writes the rest that never reached the block size.
    if (written && !block.empty())
      written = put();
    // Buffered data may fail to reach the disk only at this point, so both results are checked
    // before the old file is replaced.
    if (file.Flush() != NoError || file.Close() != NoError)
      written = false;
    if (!noProgress)
      EndProgress();
  }
  if (written && IO::FileSystem::Move(temporary, target) == NoError)
    return true;
  // Reached after a failed write as well as after a failed move; either way the temporary file is
  // removed.
  IO::FileSystem::Delete(temporary);
  return false;
}

void CPriceList::StartProgress(int32_t steps, int32_t textEntry) {
  if (progressDialog != nullptr) {
    // Keeps the true number of steps although the bar gets at most 32767, because StepProgress
    // needs it for scaling.
    progressDialog->maximum = steps;
    progressDialog->current = 0;
    if (progressDialog->display != nullptr)
      progressDialog->display->Start(progressDialog->dialogId, TakeoffString(TakeoffMainList, textEntry),
                                     steps < 32767 ? steps : 32767);
  }
  if (progressPalette != nullptr) {
    // Each start adds a further phase to the palette, so ComposeImportedLines adds two, one for
    // chapters and one for components.
    progressPalette->phaseNames.Insert(TakeoffString(TakeoffMainList, textEntry), -1);
    progressPalette->phaseSizes.Insert(steps, -1);
    progressPalette->Open(false);
  }
}

// A loop that passes its own index must use advance false, or it would skip elements; ReadLines
// passes a separate counter and lets it advance. Without a dialog or palette the counter stays
// unchanged.
void CPriceList::StepProgress(int32_t& counter, bool advance) {
  if (progressDialog != nullptr) {
    progressDialog->current = counter;
    const int32_t maximum = progressDialog->maximum;
    // Above 32767 steps the value is scaled to the bar: step 50000 of 100000 shows 16383. The
    // product is formed in 64 bits because 100000 times 32767 exceeds an int32_t. The division
    // cannot meet a zero maximum, as it runs only for large ones.
    const int32_t shown = maximum > 32767 ? static_cast<int32_t>(static_cast<int64_t>(counter) * 32767 / maximum) : counter;
    if (progressDialog->display != nullptr)
      progressDialog->display->Show(progressDialog->dialogId, shown);
    if (advance)
      ++counter;
  }
  if (progressPalette != nullptr) {
    progressPalette->SetValue(counter);
    if (advance)
      ++counter;
  }
}

// The dialog and palette stay attached, so another StartProgress can follow at once.
void CPriceList::EndProgress() {
  if (progressDialog != nullptr) {
    if (progressDialog->display != nullptr)
      progressDialog->display->End(progressDialog->dialogId);
  }
  if (progressPalette != nullptr)
    progressPalette->Close();
}
