// The covering context put back to its constructed state: every field as in a context just made, the
// memo it held freed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/gsroot/MemoryManager.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringRecords.h"
#include "tests/panels/PanelsSession.h"

namespace {

// Copies the text out, so the comparisons below work on std::string values and a failed one prints
// both texts.
std::string Text(const ZR_String& s) { return s.GetText(); }

// Every numbered field and name of a record, as text.
std::string Describe(const TData& data) {
  // The text begins with the panel number and the material count, then walks the six sections by
  // number. Each code is read both as a 16-bit number and as a double: the reader that does not
  // match the field's type answers 0, so no table of types is needed here, and a failed comparison
  // shows which section and code differ.
  std::string text = std::to_string(data.panelNumber) + "/" + std::to_string(data.module.materialCount);
  for (int32_t section = 0; section < 6; ++section) {
    text += "|";
    for (int32_t code = 0; code < TDataLayout::SectionSize(section); ++code) {
      char value[64];
      std::snprintf(value, sizeof value, " %d:%g", data.GetShort(section, code), data.GetDouble(section, code));
      text += value;
    }
    text += " " + Text(data.GetName(section));
  }
  return text;
}

std::string Describe(const PanelSection& panel) {
  char text[128];
  std::snprintf(text, sizeof text, "%g %d %d %d", panel.level, panel.material, panel.nameLock, panel.materialLock);
  return Text(panel.name) + " " + text;
}

std::string Describe(const StructureSettings& settings) {
  std::string text;
  // Section 0 of the structure settings has the codes 0 to 6. The support and beam sections are
  // read through their members below, names included.
  for (int32_t code = 0; code < 7; ++code) {
    char value[64];
    std::snprintf(value, sizeof value, "%d:%g ", settings.GetShort(0, code), settings.GetDouble(0, code));
    text += value;
  }
  for (const StructureSection* section : {&settings.support, &settings.beam})
    text += Text(section->name) + " " + std::to_string(section->material1) + " " + std::to_string(section->material2) +
            " " + std::to_string(section->show) + " ";
  return text;
}

// Compares raw memory, padding included, and a handle inside counts by its address, not by what it
// points to. Use it for plain structures; a record that owns text or a list would differ by its
// pointers although its contents are equal.
template <typename T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// EXPECT rather than ASSERT, so one run reports each field that differs. The lists are compared by
// their length, which is enough against a fresh context whose lists are empty. A field added to
// CoveringContext needs its own line here, or a reset that forgets it goes unnoticed.
void ExpectSameState(const CoveringContext& a, const CoveringContext& b) {
  EXPECT_EQ(Describe(a.floorDefaults), Describe(b.floorDefaults));
  EXPECT_EQ(Describe(a.ceilingDefaults), Describe(b.ceilingDefaults));
  EXPECT_EQ(Describe(a.floorSecondPanel), Describe(b.floorSecondPanel));
  EXPECT_EQ(Describe(a.ceilingSecondPanel), Describe(b.ceilingSecondPanel));
  EXPECT_EQ(Describe(a.floorStructure), Describe(b.floorStructure));
  EXPECT_EQ(Describe(a.ceilingStructure), Describe(b.ceilingStructure));
  EXPECT_EQ(a.commandCode, b.commandCode);
  EXPECT_EQ(a.elementMode, b.elementMode);
  EXPECT_EQ(a.coveringKind, b.coveringKind);
  // The handle's address is compared. A fresh accessor holds null, so a reset that frees the memo
  // but leaves the accessor attached shows up here.
  EXPECT_EQ(a.accessor.params, b.accessor.params);
  EXPECT_EQ(a.accessor.count, b.accessor.count);
  EXPECT_EQ(a.accessor.current, b.accessor.current);
  EXPECT_EQ(a.accessor.caseSensitiveNames, b.accessor.caseSensitiveNames);
  EXPECT_EQ(a.accessor.error, b.accessor.error);
  EXPECT_EQ(a.accessor.resetErrorEachCall, b.accessor.resetErrorEachCall);
  EXPECT_EQ(a.selection.GetCount(), b.selection.GetCount());
  EXPECT_EQ(a.matrixCancel, b.matrixCancel);
  EXPECT_EQ(a.workX, b.workX);
  EXPECT_EQ(a.workY, b.workY);
  EXPECT_TRUE(SameBytes(a.element, b.element));
  EXPECT_TRUE(SameBytes(a.elementHead, b.elementHead));
  EXPECT_TRUE(SameBytes(a.memo, b.memo));
  EXPECT_EQ(a.arrowFlag, b.arrowFlag);
  EXPECT_EQ(a.outline.GetCount(), b.outline.GetCount());
  EXPECT_TRUE(SameBytes(a.hostLink, b.hostLink));
  EXPECT_EQ(a.originX, b.originX);
  EXPECT_EQ(a.originY, b.originY);
  EXPECT_EQ(a.originZ, b.originZ);
  EXPECT_EQ(a.angle, b.angle);
  EXPECT_EQ(a.angleLength, b.angleLength);
  EXPECT_TRUE(SameBytes(a.box, b.box));
  EXPECT_EQ(a.cutRegion1.GetCount(), b.cutRegion1.GetCount());
  EXPECT_EQ(a.cutRegion2.GetCount(), b.cutRegion2.GetCount());
  EXPECT_EQ(a.selectedPanels.GetCount(), b.selectedPanels.GetCount());
  EXPECT_EQ(a.panelDisplayNumbers.GetCount(), b.panelDisplayNumbers.GetCount());
  EXPECT_EQ(a.panelConditions.GetCount(), b.panelConditions.GetCount());
  EXPECT_EQ(a.inset, b.inset);
  EXPECT_EQ(a.minimumArea, b.minimumArea);
  EXPECT_EQ(a.includeHoles, b.includeHoles);
}

// With the host running: the memo goes back to it.
class CoveringContextReset : public PanelsSession {};

TEST_F(CoveringContextReset, EveryFieldAsConstructedAndTheMemoFreed) {
  // Counted before either context exists and compared after the inner block has closed, so the
  // blocks held by the lists, the names and the contexts themselves are gone again by then.
  const int64_t live = GSRootTesting::LiveBlockCount();
  {
    const CoveringContext fresh;
    CoveringContext context;
    // A covering worked on, left as a command leaves it when it stops half-way.
    context.floorDefaults.SetDouble(SectionGeneral, 1, 9.0);
    context.floorDefaults.SetName(SectionPanel, ZR_String("Other panel"));
    context.floorDefaults.panelNumber = 3;
    context.ceilingDefaults.module.materialCount = 4;
    context.floorSecondPanel.material = 7;
    context.ceilingSecondPanel.name = ZR_String("Second");
    context.floorStructure.spacing = 2.5;
    context.ceilingStructure.beam.show = 1;
    context.commandCode = 9;
    context.elementMode = 1;
    context.coveringKind = 1;
    context.selection.Insert(API_Elem_Head{}, -1);
    context.matrixCancel = true;
    context.workX = context.workY = 1.5;
    context.element.header.typeID = APIElem::Object;
    context.elementHead.index = 4;
    // The test has no call of its own that frees these 64 bytes. If the memo is not given back,
    // the block count at the end is higher than at the start.
    context.memo.params = BMAllocateHandle(64, ALLCLEAR, 0);
    // The accessor now points at the memo's own handle, so the reset has two places to clear for
    // one block.
    context.accessor.Attach(context.memo.params, true, false);
    context.arrowFlag = 1;
    context.outline.Insert(ZR_CoordLong{1.0, 2.0, 15}, -1);
    context.hostLink.word[1] = 5;
    context.originX = context.originY = context.originZ = 3.0;
    context.angle = 0.5;
    context.angleLength = 2.0;
    // One lower and one upper bound of the box are changed. The constructed box is inverted, with
    // DBL_MAX below and -DBL_MAX above, so a reset to zeros would not pass.
    context.box[0] = context.box[4] = 1.0;
    context.cutRegion1.Insert(ZR_CoordLong{1.0, 2.0, 15}, -1);
    context.cutRegion2.Insert(ZR_CoordLong{1.0, 2.0, 15}, -1);
    context.selectedPanels.Insert(1, -1);
    context.panelDisplayNumbers.Insert(1, -1);
    context.panelConditions.Insert(2, -1);
    context.inset = 0.1;
    context.minimumArea = 0.5;
    context.includeHoles = 1;

    context.Reset();
    ExpectSameState(context, fresh);
    // A second reset finds nothing left to do.
    context.Reset();
    // The memo's handle was freed by the first reset. The second must find it null, as freeing the
    // same block twice would upset the host's memory and the count below.
    ExpectSameState(context, fresh);
  }
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), live);
}

}  // namespace
