// The generic parts that new panel and module parts are made from, as the add-on's library ships them.
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "host/api/APIErrors.h"
#include "host/api/APILibrary.h"
#include "host/glue/HostCalls.h"
#include "panels/model/CoveringParams.h"
#include "tests/panels/PanelsSession.h"

namespace {

class GenericParts : public PanelsSession {};

TEST_F(GenericParts, PanelAndModuleCarryTheirParametersAncestryScriptAndPreview) {
  AddCoveringLibrary();
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> arrays;  // name and columns (0: a single value)
  };
  const Case cases[] = {
      {"Redaz_Panel", {{"A", 0}, {"B", 0}, {"ZZYZX", 0}, {"material_1", 0}, {"panel_nodes", 3}}},
      {"Redaz_Module", {{"A", 0}, {"B", 0}, {"ZZYZX", 0}, {"enne_materiali", 0}, {"materiali", 1}, {"materiali2", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t index = ZR_FindLibPart(c.name, ZR_LibPartTypeObject);
    ASSERT_GT(index, 0);
    GSHandle params = nullptr;
    ASSERT_EQ(HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params), NoError);
    ZR_ParamAccessor accessor(params, true, true);
    for (const auto& [name, columns] : c.arrays) {
      int32_t rows = 0, cols = 0;
      if (columns == 0) {
        accessor.GetDouble(name);
        EXPECT_EQ(accessor.error, 0) << name;
      } else {
        const std::vector<double> cells = Cells(accessor, name, &rows, &cols);
        EXPECT_EQ(cols, columns) << name;
        EXPECT_EQ(cells.size(), static_cast<std::size_t>(rows * cols)) << name;
        if (std::string(name) != "panel_nodes") {
          EXPECT_EQ(rows, 21) << name;
        }
      }
    }
    HostLibPartParamsFree(&params);  // array parameters hold blocks of their own
    for (const char* type : {"ANCS", "3DSC", "GIFF"}) {
      ZR_LibPartSection section;
      GSErrCode error = 0;
      ASSERT_TRUE(ZR_FindLibPartSection(index, type, section, &error)) << type;
      ASSERT_NE(section.data, nullptr) << type;
      EXPECT_GT(BMGetHandleSize(section.data), 0) << type;
      if (std::string(type) == "GIFF") {
        EXPECT_EQ(std::string(*section.data, 6), "GIF89a");
        // 128 x 128, the size the preview of a made part has too.
        const auto* bytes = reinterpret_cast<const unsigned char*>(*section.data);
        EXPECT_EQ(bytes[6] | (bytes[7] << 8), 128);
        EXPECT_EQ(bytes[8] | (bytes[9] << 8), 128);
      }
    }
  }
}

// "panel_nodes" travels as n x 3 rows (x, y, status), read by appending and written whole.
TEST_F(GenericParts, PanelNodesGoBothWays) {
  AddCoveringLibrary();
  const int32_t index = ZR_FindLibPart("Redaz_Panel", ZR_LibPartTypeObject);
  ASSERT_GT(index, 0);
  GSHandle params = nullptr;
  ASSERT_EQ(HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params), NoError);
  ZR_ParamAccessor accessor(params, true, true);
  ZR_List<ZR_CoordLong> nodes;
  ASSERT_TRUE(TransferPanelNodes(accessor, nodes, 0));
  ASSERT_EQ(nodes.GetCount(), 5);
  EXPECT_EQ(nodes[2].x, 1.0);
  EXPECT_EQ(nodes[2].y, 1.0);
  EXPECT_EQ(nodes[4].code, -1);
  ZR_List<ZR_CoordLong> triangle;
  for (const ZR_CoordLong& p : {ZR_CoordLong{0, 0, 15}, ZR_CoordLong{2, 0, 15}, ZR_CoordLong{0, 1, 15},
                                ZR_CoordLong{0, 0, -1}})
    triangle.Insert(p, -1);
  ASSERT_TRUE(TransferPanelNodes(accessor, triangle, 1));
  int32_t rows = 0, columns = 0;
  const std::vector<double> cells = Cells(accessor, "panel_nodes", &rows, &columns);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(cells, (std::vector<double>{0, 0, 15, 2, 0, 15, 0, 1, 15, 0, 0, -1}));
  ZR_List<ZR_CoordLong> back;
  ASSERT_TRUE(TransferPanelNodes(accessor, back, 0));
  EXPECT_EQ(back.GetCount(), 4);
  EXPECT_FALSE(TransferPanelNodes(accessor, back, 2));
  HostLibPartParamsFree(&params);  // array parameters hold blocks of their own
}

// "GLUI": the identity of an embedded template by its file id, the parent a made part gets.
TEST_F(GenericParts, TheHostNamesAnEmbeddedTemplatesIdentityByItsFileId) {
  struct Case {
    int16_t file;
    GSErrCode expected;
  };
  const Case cases[] = {{32511, NoError}, {32504, NoError}, {32512, NoError}, {32505, NoError},
                        {32517, APIERR_BADID} /* a picture */, {1, APIERR_BADID}};
  std::vector<std::string> identities;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    char text[API_UniqueIDLen] = {};
    int16_t file = c.file;
    EXPECT_EQ(HostUtilityRequest(HostOps::FourCC("GLUI"), &file, text), c.expected);
    if (c.expected == NoError)
      identities.emplace_back(text);
  }
  ASSERT_EQ(identities.size(), 4u);
  // The floor panel template is the subtype the shipped floor panels belong to.
  EXPECT_EQ(identities[0], "{0D6E610D-9C7E-5BDC-A764-E14DDB773482}-{4EF68794-466A-5C56-8465-B35D9510B2E6}");
  for (std::size_t i = 0; i < identities.size(); ++i)
    for (std::size_t k = i + 1; k < identities.size(); ++k)
      EXPECT_NE(identities[i], identities[k]);
}

}  // namespace
