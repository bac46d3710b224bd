// A project file is taken whole or refused: every value of its kind and within its field's width,
// every count within what the host allows before anything is allocated, every reference resolved,
// every key known. A refusal names the JSON path and the reason, and leaves an empty project.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/project/Project.h"
#include "tests/host/core/ElementFixture.h"

namespace {

// Takes a project the host itself saved, damages one value at a time, and loads it back as text.
class ProjectStrict : public ElementTest {
protected:
  // A small project of every section: a line, a selected mesh with a polygon, layers, stories.
  nlohmann::json SavedProject() {
    Create(Line(0, 0, 1, 0));
    API_ElementMemo memo = PolygonMemo({{0, 0}, {10, 0}, {10, 5}});
    API_Element mesh{};
    mesh.header.typeID = APIElem::Mesh;
    // The record that comes back replaces the one passed in, because the selection below needs the
    // GUID of the stored mesh.
    mesh = Create(mesh, &memo);
    HostElementMemoFree(&memo);
    // Selecting the mesh fills the first selection entry, which one of the fault cases redirects
    // to an element that does not exist.
    API_Neig item{APINeig::FromElemType(APIElem::Mesh), mesh.header.guid, 1, {}};
    GSHandle items = HandleOf(std::vector<API_Neig>{item});
    EXPECT_EQ(HostSelectionSet(items, 1, true), NoError);
    BMKillHandle(&items);
    return nlohmann::json::parse(HostCore::SaveProject());
  }

  // Loads the text; answers the refusal ("" when it loaded).
  static std::string Refusal(const std::string& text) {
    std::string error;
    return HostCore::LoadProject(text, error) ? std::string() : error;
  }
};

TEST_F(ProjectStrict, DocumentsThatAreNoProjectSaySo) {
  // The cases go from text that does not parse, over JSON of the wrong shape, to objects with a
  // wrong format, version or section. For each the refusal must contain the reason.
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{ not json", "not a JSON document"},
      {"[1, 2]", "holds a list, not an object"},
      {"\"selvo-project\"", "holds a text, not an object"},
      {"42", "holds a number, not an object"},
      {R"({"format": 1})", "a text is expected, not a number"},
      {R"({"format": "selvo-project", "version": 2})", "version 2 is not known"},
      {R"({"format": "selvo-project", "version": "1"})", "a whole number is expected"},
      {R"({"format": "selvo-project", "extra": {}})", "unknown section \"extra\""},
      {R"({"format": "other"})", "no \"format\": \"selvo-project\""},
  };
  for (const Case& c : cases)
    EXPECT_NE(Refusal(c.text).find(c.reason), std::string::npos) << c.text << " -> " << Refusal(c.text);
  // Format and version are enough: every other section may be absent.
  EXPECT_EQ(Refusal(R"({"format": "selvo-project", "version": 1})"), "");
}

TEST_F(ProjectStrict, EachFaultIsRefusedNamingItsPathAndReason) {
  const nlohmann::json saved = SavedProject();
  // Taken now, because the first refused load empties the project. The text is kept as written, so
  // the last check can compare bytes and not only values.
  const std::string savedText = HostCore::SaveProject();
  const std::string db = "/elements/databases/0";
  // Elements are saved in type order: the mesh is element 0 of the floor plan, the line element 1.
  struct Case {
    // The numbers sit just past their limits: 5000000000 is beyond 32 bits, 2147483648 is one more
    // than a signed 32-bit number holds, and 9223372036854775807 is the last 64-bit one, with no
    // room for a next stamp. 1e308 is still a finite double, so it is the range that refuses it.
    const char* name;
    std::string pointer;           // JSON pointer of the value changed
    nlohmann::json value;          // null with `remove`: the member is taken out
    std::string path;              // the path the refusal names
    const char* reason;
    // Needed because writing null would leave the member present with a null value, which is a
    // different fault from a missing one.
    bool remove = false;
  } cases[] = {
      {"SlotCountBelowZero", db + "/slots/19", -1, "elements.databases[0].slots.19", "outside 0.."},
      {"SlotCountBeyondTheHostsLimit", db + "/slots/19", 4000000000u, "elements.databases[0].slots.19", "outside 0.."},
      {"SlotKeyNotANumber", db + "/slots/x", 1, "elements.databases[0].slots.x", "is not an element type"},
      {"SlotCountSmallerThanAnIndex", db + "/slots/19", 0, "elements.databases[0].elements[1].index", "beyond the 0 slots"},
      {"LayerBeyondSixteenBits", db + "/elements/1/fields/layer", 70000, "elements.databases[0].elements[1].fields.layer", "outside -32768..32767"},
      {"NumberBeyondThirtyTwoBits", db + "/elements/1/number", 5000000000LL, "elements.databases[0].elements[1].number", "outside 0.."},
      {"FractionInAnInteger", db + "/elements/1/fields/pen", 1.5, "elements.databases[0].elements[1].fields.pen", "a whole number is expected"},
      {"HugeCoordinate", db + "/elements/1/fields/endC/0", 1e308, "elements.databases[0].elements[1].fields.endC[0]", "outside the host's range"},
      {"CoordinateOfOneNumber", db + "/elements/1/fields/endC", {1.0}, "elements.databases[0].elements[1].fields.endC", "2 items are expected"},
      {"TextForANumber", db + "/elements/1/fields/pen", "1", "elements.databases[0].elements[1].fields.pen", "not a text"},
      {"UnknownElementKey", db + "/elements/1/colour", 3, "elements.databases[0].elements[1]", "unknown key \"colour\""},
      {"UnknownMemoKey", db + "/elements/0/memo/txet", "lost", "elements.databases[0].elements[0].memo", "unknown key \"txet\""},
      {"UnknownSectionKey", "/elements/extra", 1, "elements", "unknown key \"extra\""},
      {"UnknownStoryKey", "/stories/list/0/height", 3.0, "stories.list[0]", "unknown key \"height\""},
      {"PolygonEndBeyondTheCoordinates", db + "/elements/0/memo/pends/0", 9, "elements.databases[0].elements[0].memo", "do not close the coordinates"},
      {"ArcBeyondTheCoordinates", db + "/elements/0/memo/arcs", {{1, 9, 0.5}}, "elements.databases[0].elements[0].memo", "an arc names a vertex beyond"},
      {"NullGuid", db + "/elements/1/guid", "00000000-0000-0000-0000-000000000000", "elements.databases[0].elements[1].guid", "the null GUID"},
      {"GuidNotAGuid", db + "/elements/1/guid", "line", "elements.databases[0].elements[1].guid", "is not a GUID"},
      {"SelectionOfNoElement", "/elements/selection/0/guid", "0F0E0D0C-0B0A-0908-0706-050403020100", "elements.selection[0].guid", "no element has the GUID"},
      {"ElementOnAMissingLayer", db + "/elements/1/fields/layer", 9, "elements", "is on layer 9, which does not exist"},
      {"ElementOnAMissingStory", db + "/elements/1/fields/story", 3, "elements", "is on story 3, which does not exist"},
      {"CurrentStoryNotListed", "/stories/current", 4, "stories.current", "is not in the list"},
      {"StampTheNextStepWouldOverflow", "/elements/stamp", 9223372036854775807LL, "elements.stamp", "outside 0.."},
      {"NextNumberPastTheLast", db + "/nextNumber", 2147483648LL, "elements.databases[0].nextNumber", "outside 1.."},
      {"MissingIndex", db + "/elements/1/index", nullptr, "elements.databases[0].elements[1]", "has no index", true},
      {"UnknownDatabaseKind", db + "/kind", 77, "elements.databases[0].kind", "database kind 77 is not known"},
      {"PenColourOutOfRange", "/attributes/pens/0", "2 0 0", "attributes.pens[0]", "outside 0..1"},
      {"PenColourWithTrailingText", "/attributes/pens/0", "0 0 0 x", "attributes.pens[0]", "not three numbers"},
      {"LayerNamedTwice", "/attributes/layers/-", {{"index", 2}, {"name", "Default Layer"}}, "attributes.layers[1].name", "given twice"},
      {"FrontWindowOfNoDatabase", "/windows/front/kind", 2, "windows.front", "a database the project does not have"},
      {"UnitsNotANumber", "/workingUnits/lengthUnit", true, "workingUnits.lengthUnit", "a whole number is expected"},
      {"DecimalSeparatorNeitherPointNorComma", "/workingUnits/decimalSeparator", ";", "workingUnits.decimalSeparator", "the decimal separator is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so faults do not pile up and the first one found is the
    // one under test.
    nlohmann::json broken = saved;
    // Writing through a pointer creates a key that is not there, which is how the unknown keys get
    // in. A "-" appends to an array: the added layer becomes layers[1], the path its refusal
    // names.
    const nlohmann::json::json_pointer pointer(c.pointer);
    if (c.remove)
      broken[pointer.parent_pointer()].erase(pointer.back());
    else
      broken[pointer] = c.value;
    const std::string refusal = Refusal(broken.dump());
    // The colon after the path makes the match exact at its end: "elements" does not pass for a
    // refusal at "elements.databases[0]".
    EXPECT_NE(refusal.find("at " + c.path + ": "), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    // The empty key is the floor plan. Before the first case it still holds the mesh and the line,
    // so a count of 0 shows that a refusal clears the project and does not merely skip the load.
    EXPECT_EQ(HostCore::ElementDatabase::Instance().LiveElements({}).size(), 0u) << "a refused file leaves an empty project";
  }
  // The undamaged text must load after all those refusals, which shows that none of them left
  // anything behind that blocks a good file.
  EXPECT_EQ(Refusal(savedText), "");
  EXPECT_EQ(HostCore::SaveProject(), savedText) << "the file the host wrote still loads back to the same bytes";
}

TEST_F(ProjectStrict, AProjectWithoutSlotCountsTakesThemFromItsElementsWithinTheLimit) {
  nlohmann::json project = SavedProject();
  // Stays out for both loads below, so each time the count has to come from the element indexes.
  project["elements"]["databases"][0].erase("slots");
  EXPECT_EQ(Refusal(project.dump()), "");
  // The one line has index 1, so one slot is enough for its type.
  EXPECT_EQ(HostCore::ElementDatabase::Instance().SlotCount({}, APIElem::Line), 1);
  // The index of the mesh now stands in for the slot count. 5000000 is above the limit of 4194304
  // and is refused, even though no slot count in the file says so.
  project["elements"]["databases"][0]["elements"][0]["index"] = 5000000;
  EXPECT_NE(Refusal(project.dump()).find("outside 1..4194304"), std::string::npos) << Refusal(project.dump());
}

}  // namespace
