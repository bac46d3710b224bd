// The start points of the objects made from selected profiles through the scripted user: the turning
// sense of a profile, the ruled solid's two start vertices (a click on no vertex asked again, opposite
// senses made equal with the start vertices kept), the tube's origin and the ruled surface whose
// polylines have no object.
#include <string>
#include <vector>

#include "freeform/commands/ToolSeams.h"
#include "freeform/input/StartPointInputs.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "host/api/APIErrors.h"
#include "tests/freeform/FreeFormSession.h"

namespace {

const std::string kUnfit = "Attention: the selected point is unfit for objet creation.";

void Fill(ShapePolyline& record, const std::vector<API_Coord>& points, double z = 0.0) {
  ClearShapePolyline(record);
  for (const API_Coord& p : points)
    record.vertices[record.count++] = ShapeVertex{p.x, p.y, kMarkerVertex, z};
}

// A square counter-clockwise or clockwise from (x, y), side 2, closed on its first vertex.
std::vector<API_Coord> Square(double x, double y, bool ccw) {
  if (ccw)
    return {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}, {x, y}};
  return {{x, y}, {x, y + 2}, {x + 2, y + 2}, {x + 2, y}, {x, y}};
}

class StartPoints : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    if (HasFatalFailure())
      return;
    AddShapeLibrary();
    InitAllShapeSettings();
    ResetShapeInput();
  }
};

TEST_F(StartPoints, AProfilesTurningSense) {
  struct Case {
    const char* name;
    std::vector<API_Coord> points;
    int16_t sense;
  };
  const Case cases[] = {
      {"counter-clockwise", Square(0, 0, true), 2},
      {"clockwise", Square(0, 0, false), 1},
      {"straight at slot 1, then a corner", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 0}}, 2},
      {"all on one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
      {"two vertices", {{0, 0}, {1, 0}}, 0},
  };
  for (const Case& c : cases) {
    ShapePolyline record;
    Fill(record, c.points);
    EXPECT_EQ(ProfileOrientation(record), c.sense) << c.name;
  }
}

TEST_F(StartPoints, TheRuledStartsAskAgainOffAVertexAndEndInOneSenseWithTheirStartsKept) {
  Fill(ShapePolylines[0], Square(0, 0, true), 0.0);
  Fill(ShapePolylines[1], Square(10, 0, false), 0.0);
  const std::size_t before = JournalWith(kUnfit).size();
  // The lower point on the clockwise profile's third vertex after a miss; the upper point on the other
  // profile's second vertex after a miss.
  Script("click 5 5\nclick 12 2\nclick 7 7\nclick 2 0\n");
  ASSERT_EQ(InputRuledStarts(), NoError);
  EXPECT_EQ(JournalWith(kUnfit).size(), before + 2);
  // The lower profile (the clicked clockwise one) is now record 0, starting where it was clicked.
  EXPECT_EQ(ShapePolylines[0].vertices[0].x, 12.0);
  EXPECT_EQ(ShapePolylines[0].vertices[0].y, 2.0);
  EXPECT_EQ(ShapeInput.first.x, 12.0);
  // The other profile starts at its clicked vertex and turns as the lower one does.
  EXPECT_EQ(ShapePolylines[1].vertices[0].x, 2.0);
  EXPECT_EQ(ShapePolylines[1].vertices[0].y, 0.0);
  EXPECT_EQ(ProfileOrientation(ShapePolylines[0]), ProfileOrientation(ShapePolylines[1]));
  EXPECT_EQ(ShapePolylines[0].count, 5);
  EXPECT_EQ(ShapePolylines[1].count, 5);
}

TEST_F(StartPoints, TheUpperStartMustLieOnTheOtherProfile) {
  Fill(ShapePolylines[0], Square(0, 0, true));
  Fill(ShapePolylines[1], Square(10, 0, true));
  const std::size_t before = JournalWith(kUnfit).size();
  Script("click 0 0\nclick 2 2\ncancel\n");  // the second click hits the lower profile again
  EXPECT_EQ(InputRuledStarts(), APIERR_CANCEL);
  EXPECT_EQ(JournalWith(kUnfit).size(), before + 1);
  EXPECT_GE(JournalWith("feedback line").size(), 1u);
}

TEST_F(StartPoints, TheTubeTakesItsOriginAloneForAPathFromA3DPolyline) {
  ShapeInput.step = 1;
  Script("click 3 4\n");
  ASSERT_EQ(InputTubeOrigin(), NoError);
  EXPECT_EQ(ShapeInput.origin.x, 3.0);
  EXPECT_EQ(ShapeInput.origin.y, 4.0);
  ShapeInput.step = 0;
  const std::size_t before = JournalWith(kUnfit).size();
  Script("click 1 1\nclick 8 8\ncancel\n");  // the path end on no element
  EXPECT_EQ(InputTubeOrigin(), APIERR_CANCEL);
  EXPECT_EQ(JournalWith(kUnfit).size(), before + 1);
}

TEST_F(StartPoints, RuledSurfacePolylinesWithoutTheirObjectsAnswerWithoutAMessage) {
  Fill(ShapePolylines[0], {{0, 0}, {1, 0}, {2, 1}}, 1.0);
  Fill(ShapePolylines[1], {{0, 3}, {1, 3}, {2, 4}}, 1.0);
  const std::size_t alerts = JournalWith("alert").size();
  EXPECT_EQ(InputRuledSurfaceStarts(), -7003);
  EXPECT_EQ(JournalWith("alert").size(), alerts);
}

}  // namespace
