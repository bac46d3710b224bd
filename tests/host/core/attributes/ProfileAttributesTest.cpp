// Profiles (attribute type 11) carry a drawing: it travels with the project file, strictly read, and an
// add-on reads it through the attribute's extra definition as a vector image.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/attributes/Attributes.h"
#include "host/core/InProcessHost.h"
#include "host/core/project/Project.h"
#include "host/glue/HostCalls.h"

namespace {

class ProfileAttributes : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    brick = HostCore::AddAttribute(API_FilledID, "Brick");
    steel = HostCore::AddAttribute(API_FilledID, "Steel");
  }

  // A hotspot, a line, an arc, a frame hatch with an arc edge and a turned pattern, a plain square hatch.
  VectorImage Drawing() const {
    VectorImage image;
    image.Add(Sy_HotType{{0, 0}});
    image.Add(Sy_LinType{{-1, 0}, {11, 0}});
    image.Add(Sy_ArcType{{5, 5}, 2, 0, M_PI / 2});
    Sy_HatchType frame;
    frame.fillIdx = brick;
    frame.coords = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {4, 2}, {4, 4}, {2, 4}};
    frame.contourEnds = {4, 8};
    frame.arcs = {{2, 3, M_PI / 2}};
    frame.hatchTran.origin = {1, 2};
    frame.hatchTran.angle = 0.5;
    frame.hatchTran.scaleX = 2;
    image.Add(frame);
    Sy_HatchType square;
    square.fillIdx = steel;
    square.coords = {{20, 0}, {21, 0}, {21, 1}, {20, 1}};
    square.contourEnds = {4};
    image.Add(square);
    return image;
  }

  static std::string Refusal(const std::string& text) {
    std::string error;
    return HostCore::LoadProject(text, error) ? std::string() : error;
  }

  int16_t brick = 0, steel = 0;
};

TEST_F(ProfileAttributes, TheDrawingTravelsWithTheProject) {
  EXPECT_EQ(HostCore::SaveProject().find("profiles"), std::string::npos);
  const int16_t index = HostCore::AddProfile("Wall T", Drawing());
  const std::string saved = HostCore::SaveProject();
  HostCore::ResetSession();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  EXPECT_EQ(HostCore::SaveProject(), saved);

  API_Attribute profile{};
  profile.header.typeID = API_ProfileID;
  profile.header.index = index;
  ASSERT_EQ(HostAttributeGet(&profile), NoError);
  EXPECT_STREQ(profile.header.name, "Wall T");
  API_AttributeDefExt defs{};
  ASSERT_EQ(HostAttributeGetDefExt(API_ProfileID, index, &defs), NoError);
  ASSERT_NE(defs.profileDrawing, nullptr);
  std::vector<int16_t> kinds;
  for (VectorImageIterator it(*defs.profileDrawing); !it.IsEnd(); ++it)
    kinds.push_back(it.Kind());
  EXPECT_EQ(kinds, (std::vector<int16_t>{SyHots, SyLine, SyArc, SyHatch, SyHatch}));
  VectorImageIterator it(*defs.profileDrawing);
  for (int k = 0; k < 3; ++k)
    ++it;
  const Sy_HatchType* frame = it.Get<Sy_HatchType>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->fillIdx, brick);
  EXPECT_EQ(frame->contourEnds, (std::vector<int32_t>{4, 8}));
  ASSERT_EQ(frame->arcs.size(), 1u);
  EXPECT_EQ(frame->arcs[0].begIndex, 2);
  EXPECT_EQ(frame->arcs[0].endIndex, 3);
  EXPECT_EQ(frame->arcs[0].arcAngle, M_PI / 2);
  EXPECT_EQ(frame->hatchTran.origin.y, 2);
  EXPECT_EQ(frame->hatchTran.angle, 0.5);
  EXPECT_EQ(frame->hatchTran.scaleX, 2);
  EXPECT_EQ(it.Get<Sy_LinType>(), nullptr);
  ASSERT_EQ(HostAttributeDisposeDefExt(&defs), NoError);
  EXPECT_EQ(defs.profileDrawing, nullptr);
}

TEST_F(ProfileAttributes, OnlyReadableProfilesHaveADrawing) {
  const int16_t index = HostCore::AddProfile("Column", Drawing());
  API_AttributeDefExt defs{};
  EXPECT_EQ(HostAttributeGetDefExt(API_FilledID, brick, &defs), APIERR_BADPARS);
  EXPECT_EQ(HostAttributeGetDefExt(API_ProfileID, static_cast<int16_t>(index + 1), &defs), APIERR_BADID);
  ASSERT_TRUE(HostCore::SetAttributeReadable(API_ProfileID, index, false));
  EXPECT_EQ(HostAttributeGetDefExt(API_ProfileID, index, &defs), APIERR_BADID);
  EXPECT_EQ(defs.profileDrawing, nullptr);
  EXPECT_EQ(HostAttributeGetDefExt(API_ProfileID, index, nullptr), APIERR_BADPARS);
}

// Each fault in a profile's drawing is refused with its path and reason.
TEST_F(ProfileAttributes, AFaultyDrawingIsRefused) {
  HostCore::AddProfile("Wall T", Drawing());
  const nlohmann::json saved = nlohmann::json::parse(HostCore::SaveProject());
  struct Case {
    const char* what;
    const char* item;  // replaces the drawing's first item
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"an unknown kind", R"({"circle": [0, 0, 1]})", "unknown key \"circle\""},
      {"two kinds in one item", R"({"hotspot": [0, 0], "line": [0, 0, 1, 1]})", "one of hotspot, line, arc and hatch"},
      {"a short line", R"({"line": [0, 0, 1]})", "4 items are expected"},
      {"an arc without radius", R"({"arc": {"centre": [0, 0], "radius": 0, "begin": 0, "end": 1}})", "radius is above 0"},
      {"a fill the project lacks", R"({"hatch": {"fill": 99, "contours": [[[0, 0], [1, 0], [1, 1]]]}})", "no fill 99"},
      {"a one-vertex contour", R"({"hatch": {"fill": 1, "contours": [[[0, 0]]]}})", "at least two vertices"},
      {"a vertex of four numbers", R"({"hatch": {"fill": 1, "contours": [[[0, 0, 1, 2], [1, 0]]]}})", "at most 3 fit"},
      {"a full turn", R"({"hatch": {"fill": 1, "contours": [[[0, 0, 7], [1, 0]]]}})", "less than a full circle"},
      {"a pattern scaled by 0",
       R"({"hatch": {"fill": 1, "contours": [[[0, 0], [1, 0], [1, 1]]], "pattern": {"origin": [0, 0], "angle": 0, "scale": [0, 1]}}})",
       "scale is above 0"},
  };
  for (const Case& c : cases) {
    nlohmann::json broken = saved;
    broken["attributes"]["profiles"][0]["drawing"][0] = nlohmann::json::parse(c.item);
    const std::string error = Refusal(broken.dump());
    EXPECT_NE(error.find("attributes.profiles[0].drawing[0]"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// The box of a drawing counts the part of a circle an arc runs along and the bulge of a hatch's arc edge;
// deleting a kind removes every item of it.
TEST_F(ProfileAttributes, BoundsAndKindsOfAVectorImage) {
  VectorImage image = Drawing();
  EXPECT_EQ(image.GetItemCount(SyHatch), 2);
  API_Box box = image.GetBounds();
  EXPECT_EQ(box.xMin, -1);
  EXPECT_EQ(box.xMax, 21);
  // The frame's top edge from (10, 10) to (0, 10) turns a quarter: it bulges above y = 10.
  const double radius = 10 / (2 * std::sin(M_PI / 4));
  EXPECT_NEAR(box.yMax, 10 + radius - radius * std::cos(M_PI / 4), 1e-9);
  image.DeleteItems(SyLine);
  image.DeleteItems(SyHatch);
  EXPECT_EQ(image.GetItemCount(SyHatch), 0);
  box = image.GetBounds();
  // What is left: the hotspot at the origin and the quarter arc from (7, 5) to (5, 7).
  EXPECT_EQ(box.xMin, 0);
  EXPECT_EQ(box.yMin, 0);
  EXPECT_NEAR(box.xMax, 7, 1e-12);
  EXPECT_NEAR(box.yMax, 7, 1e-12);
  image.DeleteItems(SyHots);
  image.DeleteItems(SyArc);
  EXPECT_EQ(image.GetBounds().xMin, DBL_MAX);
}

}  // namespace
