// The export commands driven by the scripted user on elements linked to components: the outside export
// of palette button 9 with its descriptions dialog, the text export with its kind dialog, and the list
// written as text with its layout dialog; every error, cancel and the settings left as they were.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/dg/DGHost.h"
#include "takeoff/lists/ExportCommands.h"
#include "takeoff/TakeoffEntry.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "takeoff/quantities/QuantityCatalogue.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

class ExportCommandsTest : public ExchangeFixture {
protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    TakeoffModel.quantityNames.Fill();
    AddChapter("01", "Murature");
    TakeoffModel.components.Insert(Comp("01.001", "Muratura\r\nin mattoni pieni", "Muro pieno", "mc", 10.0), -1);
    TakeoffModel.components.Insert(Comp("01.002", "Intonaco & rasatura", "Intonaco", "m2", 2.0), -1);
    Wall("M-1", 5.0, {Link("01.001", "2"), Link("01.002", "3")});
    Wall("M-2", 4.0, {Link("01.001", "1.5")});
  }

  static std::string Record(const CUData& record) {
    return std::string(reinterpret_cast<const char*>(record.Bytes()), CUData::Size);
  }
  static CUData Link(const char* code, const char* formula) {
    return CUData(code, "", "", "", "Euro", formula, "", "", "");
  }
  static void Wall(const char* id, double length, std::initializer_list<CUData> links) {
    API_Element e{};
    e.header.typeID = APIElem::Wall;
    e.wall.thickness = e.wall.endThickness = 0.3;
    e.wall.height = 3.0;
    e.wall.endC = {length, 0};
    std::snprintf(e.wall.idText, sizeof e.wall.idText, "%s", id);
    ASSERT_EQ(HostElementCreate(&e, nullptr), NoError);
    std::string bytes = Record(CUData());
    for (const CUData& link : links)
      bytes += Record(link);
    API_ElementUserData data{};
    data.dataVersion = LinkDataVersion;
    data.platformSign = LinkPlatformSign;
    data.flags = LinkDataFlags;
    data.dataHdl = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
    std::memcpy(*data.dataHdl, bytes.data(), bytes.size());
    ASSERT_EQ(HostElementUserDataSet(&e.header, &data), NoError);
    BMKillHandle(&data.dataHdl);
  }
  static std::vector<std::string> AlertTexts() {
    std::vector<std::string> texts;
    for (const auto& alert : DGHost::Alerts())
      texts.push_back(alert.largeText);
    return texts;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string File(const char* name) const { return "file \"" + PathOf(name) + "\""; }
};

TEST_F(ExportCommandsTest, OutsideExportWritesTheChosenFormatAndRestoresTheSettings) {
  TakeoffSettings.listKind = 1;
  TakeoffSettings.elementKinds[3] = 0;
  const CTakeoffSettings before = TakeoffSettings;
  // A name of another type is refused with error 11 and the chooser asked again.
  Script(File("x.xml") + " filter 3\n" + File("X.MMX") + " filter 3\ndialog 32528 click 7 click 1\n");
  TakeoffPaletteDispatch(9);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Nome non corretto!"});
  const std::string mastro = Bytes(PathOf("X.MMX"));
  EXPECT_NE(mastro.find("<FolderCode>01</FolderCode>"), std::string::npos);
  EXPECT_NE(mastro.find("<ItemCode>01.001</ItemCode>"), std::string::npos);
  EXPECT_NE(mastro.find("M-2"), std::string::npos) << "the ID switch puts each element's ID in its measurement";
  EXPECT_TRUE(XmllintAccepts(PathOf("X.MMX")));
  EXPECT_EQ(TakeoffSettings.listKind, before.listKind);
  EXPECT_EQ(TakeoffSettings.elementKinds[3], 0);
  EXPECT_EQ(TakeoffSettings.orderByCode, before.orderByCode);
  EXPECT_EQ(TakeoffSettings.subtotalsBy, before.subtotalsBy);

  // The own XML gets its stylesheet beside it; one item per element and component.
  DGHost::Reset();
  Script(File("Computo.xml") + " filter 4\ndialog 32528 click 1\n");
  TakeoffPaletteDispatch(9);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  const std::string own = Bytes(PathOf("Computo.xml"));
  EXPECT_NE(own.find("<MVCODE>01.002</MVCODE><MVDESCRIPTION>Intonaco &amp; rasatura</MVDESCRIPTION>"), std::string::npos);
  EXPECT_NE(own.find("<MVCOMMENT></MVCOMMENT>"), std::string::npos) << "every switch off: an empty comment";
  EXPECT_FALSE(Bytes(PathOf("MVFMPScheme.xsl")).empty());

  // Cancelling the chooser or the descriptions dialog writes nothing.
  for (const std::string& script : {std::string("file cancel\n"), File("Altro.mmx") + " filter 3\ndialog 32528 click 2\n"}) {
    DGHost::Reset();
    Script(script);
    TakeoffPaletteDispatch(9);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"Computo.xml", "MVFMPScheme.xsl", "X.MMX"}));

  // Outside Italian the command does nothing at all: the empty script is never asked.
  ZR_LanguageOffset = ZR_EnglishOffset;
  Script("");
  TakeoffPaletteDispatch(9);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
}

TEST_F(ExportCommandsTest, DescriptionsDialogShowsAnExampleOfTheTicked) {
  Script(File("y.mmx") + " filter 3\ndialog 32528 click 9 click 10 click 2\n" + File("z.mmx") +
         " filter 3\ndialog 32528 click 9 click 10 click 9 click 10 click 2\n");
  TakeoffPaletteDispatch(9);
  auto shown = DGHost::LastClosedDialog(32528);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->title, "Descrizioni Voce Misurazioni");
  EXPECT_EQ(shown->Item(12).text, "0. Piano Terra");
  EXPECT_EQ(shown->Item(13).text, "2.3*4+5.66-3.245");
  EXPECT_EQ(shown->Item(14).text, "");
  TakeoffPaletteDispatch(9);
  shown = DGHost::LastClosedDialog(32528);
  for (int16_t item = 12; item <= 16; ++item)
    EXPECT_EQ(shown->Item(item).text, "") << "unticking every box empties every line";
  EXPECT_FALSE(std::filesystem::exists(PathOf("y.mmx")));
}

TEST_F(ExportCommandsTest, TextExportOfComponentsAndOfElementQuantities) {
  TakeoffSettings.listKind = 0;
  const CTakeoffSettings before = TakeoffSettings;
  Script("dialog 32529 click 4 click 1\n" + File("componenti.txt") + "\n");
  TakeoffTextExportCommand();
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  const std::string components = Bytes(PathOf("componenti.txt"));
  // Each element's components, its internal ID as the comment, the description in one VT-joined cell.
  EXPECT_EQ(components.substr(0, components.find("\r\n") + 2),
            "Codice\tDescrizione\tDescrizione breve\tUdM\tQuantit\xE0\tValuta\tPrezzo unitario\tID interno\r\n");
  EXPECT_NE(components.find("01.001\tMuratura\vin mattoni pieni\tMuro pieno\tmc\t2.00\tEuro\t10.00\t"),
            std::string::npos)
      << components;
  EXPECT_EQ(TakeoffSettings.listKind, before.listKind);
  EXPECT_EQ(TakeoffSettings.orderByInternalId, before.orderByInternalId);

  Script("dialog 32529 click 1\n" + File("elementi.txt") + "\n");
  TakeoffTextExportCommand();
  const std::string elements = Bytes(PathOf("elementi.txt"));
  EXPECT_EQ(elements.rfind("Tipo\tID\t", 0), 0u);
  EXPECT_NE(elements.find("\r\nMURO\tM-1\t"), std::string::npos);
  EXPECT_NE(elements.find("\r\nMURO\tM-2\t"), std::string::npos);

  TakeoffSettings = CTakeoffSettings();
  for (int16_t& kind : TakeoffSettings.elementKinds)
    kind = 0;
  // No element of a switched-on kind: the command ends silently.
  DGHost::Reset();
  Script("dialog 32529 click 1\n" + File("niente.txt") + "\n");
  TakeoffTextExportCommand();
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(PathOf("niente.txt")));

  // An object that measures nothing is collected but gives no quantity record: error 13 and no file.
  for (int32_t s = 0; s < 24; ++s)
    TakeoffSettings.elementKinds[s] = ListKindToElemType(s) == APIElem::Object ? 1 : 0;
  API_Element box{};
  box.header.typeID = APIElem::Object;
  ASSERT_EQ(HostElementCreate(&box, nullptr), NoError);
  DGHost::Reset();
  Script("dialog 32529 click 1\n" + File("vuoti.txt") + "\n");
  TakeoffTextExportCommand();
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Impossibile ottenere le informazioni!"});
  EXPECT_FALSE(std::filesystem::exists(PathOf("vuoti.txt")));

  // Cancel in the kind dialog or the chooser ends silently.
  DGHost::Reset();
  Script("dialog 32529 click 2\ndialog 32529 click 1\nfile cancel\n");
  TakeoffTextExportCommand();
  TakeoffTextExportCommand();
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
}

TEST_F(ExportCommandsTest, ListAsTextAsksTheLayoutOnlyForTheFormattedListOfComponents) {
  TakeoffSettings.orderByCode = 0;
  TakeoffSettings.orderById = 1;
  TakeoffSettings.chapterSwitch = 1;  // a text has no chapters: the order by ID without them
  TakeoffSettings.unitPriceColumn = 1;
  TakeoffSettings.totalCostColumn = 1;
  TakeoffSettings.SetDefaultColumnTitles();
  TakeoffModel.CollectElements();
  TakeoffModel.ComputeQuantities(true);

  // A list with columns: no layout dialog (the script has none), simple text.
  TakeoffSettings.listKind = 0;
  Script(File("lista.txt") + "\n");
  WriteListAsText();
  const std::string list = Bytes(PathOf("lista.txt"));
  EXPECT_NE(list.find("M-1\t01.001\tMuro pieno\t2.00\tmc\t10.00\tEuro\t20.00\tEuro\r\n"), std::string::npos) << list;
  EXPECT_NE(list.find("M-2\t01.001\tMuro pieno\t1.50\tmc\t10.00\tEuro\t15.00\tEuro\r\n"), std::string::npos) << list;
  EXPECT_EQ(list.find("TOTALE"), std::string::npos) << "the grand total is not written";
  EXPECT_EQ(TakeoffSettings.chapterSwitch, 1);

  // The formatted list of components asks; "complete" keeps full descriptions in one cell.
  TakeoffSettings.listKind = 1;
  Script("dialog 32522 click 7 click 1\n" + File("completa.txt") + "\n");
  WriteListAsText();
  EXPECT_NE(Bytes(PathOf("completa.txt")).find("\tMuratura\vin mattoni pieni\t"), std::string::npos);
  // A click on a choice's description selects it: in columns, each further line on a row of its own.
  Script("dialog 32522 click 11 click 1\n" + File("colonne.txt") + "\n");
  WriteListAsText();
  EXPECT_NE(Bytes(PathOf("colonne.txt")).find("\tMuratura\t1.50\tmc\t10.00\tEuro\t15.00\tEuro\r\n\t\tin mattoni pieni\r\n"),
            std::string::npos)
      << Bytes(PathOf("colonne.txt"));

  // Cancelling the file choice writes nothing and says nothing.
  DGHost::Reset();
  Script("dialog 32522 click 1\nfile cancel\n");
  WriteListAsText();
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  EXPECT_EQ(Files(), (std::vector<std::string>{"colonne.txt", "completa.txt", "lista.txt"}));
}

}  // namespace
