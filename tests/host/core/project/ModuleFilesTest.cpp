// "SMOD": the elements an add-on names saved as a module file; and the scripted user's quoted words.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/host/core/ElementFixture.h"
#include "host/api/APIErrors.h"
#include "host/core/HostCore.h"
#include "host/core/script/Script.h"
#include "host/glue/HostCalls.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "tests/support/TempFolder.h"

namespace {

// Saves lists of element heads through "SMOD" into a folder of the test's own. Google Test builds
// the fixture anew for each test, so none sees another's files.
class ModuleFiles : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
  }

  // Packs the heads one after another into a handle that the caller must kill. Extra bytes make
  // the size no multiple of a head, which is how a broken list is produced.
  static GSHandle Heads(const std::vector<API_Elem_Head>& heads, std::size_t extraBytes = 0) {
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(heads.size() * sizeof(API_Elem_Head) + extraBytes), ALLCLEAR, 0);
    // An empty vector may have a null data pointer, which must not be given to memcpy even for
    // zero bytes.
    if (!heads.empty())
      std::memcpy(*h, heads.data(), heads.size() * sizeof(API_Elem_Head));
    return h;
  }
  // The request takes its path as an untyped, non-const pointer, hence the cast. The string has to
  // live until the call returns, which the reference parameter ensures.
  static GSErrCode Save(GSHandle heads, const std::string& path) {
    return HostAutomationRequest(HostOps::FourCC("SMOD"), heads, const_cast<char*>(path.c_str()));
  }

  TempFolder folder{"smod"};
};

TEST_F(ModuleFiles, TheNamedElementsAreWrittenWithTheirRecords) {
  const API_Element first = Create(Object(1, 2));
  const API_Element second = Create(Object(3, 4));
  Create(Object(9, 9));  // not named: not in the file
  // The heads come from what Create returned, not from the records passed in, so they identify the
  // elements as the host stored them.
  GSHandle heads = Heads({first.header, second.header});
  const std::string path = (folder / "tiles.mod").string();
  ASSERT_EQ(Save(heads, path), NoError);
  BMKillHandle(&heads);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json file = nlohmann::json::parse(text.str());
  EXPECT_EQ(file["module"], 1);
  // An ASSERT, since the checks below index both elements.
  ASSERT_EQ(file["elements"].size(), 2u);
  EXPECT_EQ(file["elements"][1]["type"], APIElem::Object);
  EXPECT_TRUE(file["elements"][1]["record"].contains("pos"));
  // The two objects lie at different places, so equal positions would mean one record had been
  // written twice.
  EXPECT_NE(file["elements"][0]["record"]["pos"], file["elements"][1]["record"]["pos"]);
  // A finished save leaves no ".tmp" file beside the module.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_TRUE(HostCore::JournalContains("module saved " + path + " (2 elements)"));
}

TEST_F(ModuleFiles, WhatDoesNotFitIsRefusedAndWritesNothing) {
  const API_Element object = Create(Object(1, 2));
  API_Elem_Head unknown = object.header;
  // Neither the index 99 nor the null GUID belongs to the element created above, so the head
  // cannot be resolved by either.
  unknown.index = 99;
  unknown.guid = API_Guid{};
  struct Case {
    const char* what;
    GSHandle heads;
    std::string path;
  };
  const std::string path = (folder / "m.mod").string();
  // The handles are allocated while the table is built, and the loop below kills each one. A new
  // case needs no clean-up of its own.
  const Case cases[] = {
      {"no heads", nullptr, path},
      {"an empty list", Heads({}), path},
      {"a broken list", Heads({object.header}, 3), path},
      {"an unknown element", Heads({unknown}), path},
      {"no folder", Heads({object.header}), (folder / "missing" / "m.mod").string()},
      {"no name", Heads({object.header}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // BMKillHandle wants the address of a handle it can change, and the case is const, so it works
    // on a copy.
    GSHandle heads = c.heads;
    EXPECT_NE(Save(heads, c.path), NoError);
    if (heads != nullptr)
      BMKillHandle(&heads);
  }
  // Checked once after all cases: no module, no temporary file, and no "missing" folder created on
  // the way.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A write that fails at any of its steps leaves the earlier module file as it was and nothing beside it,
// answers an error, and tells the user the file and the system's reason instead of a save.
TEST_F(ModuleFiles, AFailedWriteKeepsTheEarlierFileAndSaysWhy) {
  const API_Element object = Create(Object(1, 2));
  const std::string path = (folder / "m.mod").string();
  GSHandle heads = Heads({object.header});
  ASSERT_EQ(Save(heads, path), NoError);
  std::ifstream in(path, std::ios::binary);
  std::stringstream earlier;
  earlier << in.rdbuf();
  // The project changes after the first save, while the list still names only the first object.
  Create(Object(5, 6));
  // Runs the same save once for each step that can fail. The file must survive every round, since
  // each one compares it with the content read before the loop.
  for (const IOTesting::WholeStepFailure& c : IOTesting::kWholeStepFailures) {
    SCOPED_TRACE(c.reason);
    // The journal keeps growing over the rounds, so its length is noted and only the lines after
    // it are compared.
    const std::size_t mark = HostCore::JournalLines().size();
    // Declared inside the loop, so it is destroyed at the end of the round, before the next step's
    // failure is set up.
    IOTesting::Failure failure(c.step, IO::ErrIO);
    // The add-on gets the general error and not the IO::ErrIO put in here. The system's reason
    // appears in the journal line checked below.
    EXPECT_EQ(Save(heads, path), APIERR_GENERAL);
    std::ifstream again(path, std::ios::binary);
    std::stringstream now;
    now << again.rdbuf();
    EXPECT_EQ(now.str(), earlier.str());
    // Lists the whole folder instead of asking for one name, so a leftover under any name is
    // found.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"m.mod"});
    const std::vector<std::string> lines(HostCore::JournalLines().begin() + static_cast<std::ptrdiff_t>(mark),
                                         HostCore::JournalLines().end());
    // The comparison is exact: one line with the reason, and therefore no "module saved" line for
    // a save that failed.
    EXPECT_EQ(lines, std::vector<std::string>{"cannot write " + path + ": " + c.reason});
  }
  BMKillHandle(&heads);
}

// Only a backslash before a quote is an escape. In the second line the backslashes of the path
// stay as they are, and the space stays inside the quoted word.
TEST(ScriptWords, AQuotedWordTakesAnEscapedQuote) {
  const std::vector<HostCore::ScriptLine> lines =
      HostCore::ParseScript("file \"/tmp/Bad\\\"Name.gsm\"\nfile \"C:\\dir\\x y\"\n");
  // The line break at the end of the script does not produce a third, empty line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].args.at(0), "/tmp/Bad\"Name.gsm");
  EXPECT_EQ(lines[1].args.at(0), "C:\\dir\\x y");
}

}  // namespace
