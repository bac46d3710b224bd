#pragma once
// Room commands run through the scripted user: the add-on's library installed, the plan zoomed so that
// the pick tolerance is 0.5, rooms placed from records, the live room objects read back, and the messages
// the session reported.
#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "host/api/APIElements.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/dialogs/SurveyDialogs.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "tests/survey/SurveySession.h"

class RoomCommandSession : public SurveySession {
protected:
  void SetUp() override {
    SurveySession::SetUp();
    if (HasFatalFailure())
      return;
    AddSurveyLibrary();
    SurveyInput = SurveyInputState{};
    SurveyDialog = SurveyDialogBlock{};
    ASSERT_EQ(SwitchPlanArchive(SwitchToPlan, SwitchWindow), NoError);
    Script("zoom 0 0 40 30\n");  // pick tolerance 0.5
    HostCore::PlayScript();
  }

  // A room record of those nodes (room co-ordinates) with its sides; measured sides when asked.
  static RoomRecord Polygon(const std::vector<API_Coord>& nodes, bool measured = false) {
    RoomRecord room{};
    const auto n = static_cast<int32_t>(nodes.size());
    room.counts[CountNodes] = room.counts[CountSides] = n;
    for (int32_t i = 0; i < n; ++i) {
      room.nodes[i].x = nodes[static_cast<std::size_t>(i)].x;
      room.nodes[i].y = nodes[static_cast<std::size_t>(i)].y;
      room.sides[i].firstNode = i + 1;
      room.sides[i].secondNode = i + 1 < n ? i + 2 : 1;
      room.sides[i].measured = measured ? 1.0 : 0.0;
    }
    RecomputeRoomLengths(room);
    return room;
  }
  static void AddEntry(RoomRecord& room, int32_t a, int32_t b, double kind, int32_t previous = 0, int32_t corner = 0) {
    const int32_t k = room.counts[CountDiagonals]++;
    room.diagonals[k] = RoomDiagonal{static_cast<double>(a + 1), static_cast<double>(b + 1), 0.0, kind,
                                     static_cast<double>(previous), static_cast<double>(corner)};
  }
  // Places the room object at pos (mirrored and turned when asked); its element index.
  static int32_t PlaceRoom(RoomRecord room, double x, double y, bool mirrored = false, double angle = 0.0) {
    GSHandle params = nullptr;
    EXPECT_TRUE(ZR_GetLibPartParams(Survey.roomPartIndex, &params, nullptr, nullptr, nullptr));
    EXPECT_EQ(WriteRoomParams(room, params), NoError);
    API_Element object{};
    object.header.typeID = APIElem::Object;
    object.object.libInd = Survey.roomPartIndex;
    object.object.pos = API_Coord{x, y};
    object.object.reflected = mirrored;
    object.object.angle = angle;
    API_ElementMemo memo{};
    memo.params = params;
    EXPECT_EQ(HostElementCreate(&object, &memo), NoError);
    HostLibPartParamsFree(&params);
    return object.header.index;
  }
  // The live room objects, oldest first.
  static std::vector<API_Element> Rooms() {
    std::vector<API_Element> rooms;
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    for (int32_t i = 1; i <= count; ++i) {
      bool passes = false;
      if (HostElementFilter(APIElem::Object, i, 0, 0, &passes) != NoError || !passes)
        continue;
      API_Element e{};
      e.header.typeID = APIElem::Object;
      e.header.index = i;
      if (HostElementGet(&e) == NoError)
        rooms.push_back(e);
    }
    return rooms;
  }
  // The record of the only (or the last) live room.
  static RoomRecord OnlyRoom(API_Element* element = nullptr) {
    const std::vector<API_Element> rooms = Rooms();
    RoomRecord room{};
    if (rooms.empty()) {
      ADD_FAILURE() << "no room";
      return room;
    }
    EXPECT_EQ(ReadRoomRecordFromElement(rooms.back(), room), NoError);
    if (element != nullptr)
      *element = rooms.back();
    return room;
  }
  static std::vector<std::string> Reports(std::size_t from) {
    std::vector<std::string> out;
    for (const std::string& line : JournalFrom(from))
      if (line.rfind("report ", 0) == 0)
        out.push_back(line.substr(8, line.size() - 8 - 12));
    return out;
  }
  static int32_t LiveElements(int32_t type) {
    int32_t count = 0, live = 0;
    HostElementGetCount(type, &count);
    for (int32_t i = 1; i <= count; ++i) {
      bool passes = false;
      live += HostElementFilter(type, i, 0, 0, &passes) == NoError && passes ? 1 : 0;
    }
    return live;
  }
  // Plays the script while the command runs; the messages it reported.
  static std::vector<std::string> Run(const std::string& script, void (*command)()) {
    const std::size_t from = JournalSize();
    Script(script);
    command();
    return Reports(from);
  }
};
