/*
 * Answers the open, save and library part dialogs from a script and checks the chosen paths, the
 * filter positions and what the dialogs showed. The fixture points the host's home at a temporary
 * folder, starts a new session and registers three file types whose order sets their filter
 * positions. Tests then queue script lines before calling a dialog function and compare its
 * outputs with the journal or with the state of the last closed dialog.
 */
#include "common/files/ZR_FileDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/HostCore.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/core/library/Library.h"
#include "host/dg/DGHost.h"
#include "host/core/InProcessHost.h"
#include "host/core/script/Script.h"
#include "host/io/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class FileDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    // Relative answers in a script, such as "file list.txt", resolve against this home, which
    // keeps the tests inside the temporary folder.
    ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    FTM::FileTypeManager manager("Mensurix");
    for (const char* extension : {"xml", "xpwe", "mmx"}) {
      FTM::FileType type;
      type.description = std::string("Price list ") + extension;
      type.extension = extension;
      type.macType = HostOps::FourCC("TEXT");
      // Appending keeps the loop's order, so xml, xpwe and mmx get the filter positions 0, 1 and
      // 2.
      types.Insert(manager.AddType(type), -1);
    }
  }
  static void Script(const std::string& text) { HostCore::SetScript(HostCore::ParseScript(text)); }
  std::string Under(const char* name) const { return (home / name).string(); }

  TempFolder home{"filedialogs"};
  ZR_List<FTM::GeneralID> types;
};

TEST_F(FileDialogs, OpenAnswersTheFileAndTheFilterPosition) {
  struct Case {
    const char* answer;
    // Counts from 0 while the script's filter counts from 1: "filter 3" is expected as 2, and an
    // answer without a filter as 0.
    int32_t filterIndex;
  } cases[] = {{"file list.mmx filter 3", 2}, {"file list.xml", 0}, {"file list.xpwe filter 2", 1}};
  // An open dialog offers only files that are there.
  for (const char* name : {"list.mmx", "list.xml", "list.xpwe"})
    std::ofstream(home / name) << "x";
  for (const Case& c : cases) {
    Script(c.answer);
    ZR_Location chosen;
    // Starts at -1 so that the expected 0 in the second case must have been written by the dialog.
    int32_t filterIndex = -1;
    ASSERT_TRUE(ZR_OpenFileDialog(chosen, nullptr, "Import", &types, &filterIndex)) << c.answer;
    EXPECT_EQ(filterIndex, c.filterIndex) << c.answer;
    EXPECT_EQ(fs::path(chosen.GetPath().GetText()).parent_path(), home);
  }
  EXPECT_TRUE(HostCore::JournalContains("open file dialog \"Import\" [\"Price list xml (*.xml)\", "
                                        "\"Price list xpwe (*.xpwe)\", \"Price list mmx (*.mmx)\"]"));
}

TEST_F(FileDialogs, CancelChangesNothing) {
  // One cancel for each of the three dialogs below.
  Script("file cancel\nfile cancel\nfile cancel");
  ZR_Location chosen("/kept");
  // Neither 7 nor "/kept" could come from a dialog here, so both show that a cancel leaves the
  // caller's values alone.
  int32_t filterIndex = 7;
  EXPECT_FALSE(ZR_OpenFileDialog(chosen, nullptr, nullptr, &types, &filterIndex));
  EXPECT_FALSE(ZR_SaveFileDialog(chosen, nullptr, nullptr, "Export", nullptr, &filterIndex));
  EXPECT_FALSE(ZR_GetSaveFile(chosen, "Text", "txt", HostOps::FourCC("TEXT"), "Save", ZR_Location(), 0));
  EXPECT_STREQ(chosen.GetPath().GetText(), "/kept");
  EXPECT_EQ(filterIndex, 7);
}

TEST_F(FileDialogs, SaveStartsInTheFolderWithTheDefaultFile) {
  // Neither the folder nor the file is created in this test; unlike the open dialog, the save
  // dialog accepts a name that does not exist yet.
  Script("file out/Result.bmp");
  ZR_Location folder(Under("out").c_str());
  ZR_Location file(Under("out/Result.bmp").c_str());
  ZR_Location chosen;
  ASSERT_TRUE(ZR_SaveFileDialog(chosen, &folder, &file, "Result", &types, nullptr));
  EXPECT_EQ(std::string(chosen.GetPath().GetText()), Under("out/Result.bmp"));
  EXPECT_TRUE(HostCore::JournalContains("in " + Under("out") + " file " + Under("out/Result.bmp")));

  Script("file list.txt");
  ASSERT_TRUE(ZR_GetSaveFile(chosen, "Tab-separated text", "txt", HostOps::FourCC("TEXT"), "Save list", folder, 3));
  // The answer lands in the home folder and not in "out": the start folder shapes what the dialog
  // shows, not how a relative script answer is resolved.
  EXPECT_EQ(std::string(chosen.GetPath().GetText()), Under("list.txt"));
  EXPECT_TRUE(HostCore::JournalContains("save-file dialog \"Save list\" \"Tab-separated text (*.txt)\" in " +
                                        Under("out") + " flags 3 -> " + Under("list.txt")));
}

// "Save as Library Part" over libraries made in the test: the first is offered as the built-in library,
// a folder named RFS is not offered, and the type's extension is put on the name.
TEST_F(FileDialogs, SaveAsLibraryPart) {
  std::string error;
  for (const char* folder : {"builtin", "RFS", "office"}) {
    fs::create_directories(home / folder);
    ASSERT_TRUE(HostCore::AddLibraryFolder((home / folder).string(), error)) << error;
  }
  // The host's order, its marked library first: that one is offered as the built-in library.
  ZR_List<ZR_Location> libraries;
  // The expected libraries are taken from the host's own list, so the test does not rely on the
  // order in which the folders were added.
  ASSERT_TRUE(ZR_GetLibraryList(libraries));
  std::vector<std::string> offered;
  for (int32_t i = 0; i < libraries.GetCount(); ++i)
    if (!ZR_String::EqualNoCase(libraries[i].GetFileName().GetText(), "rfs"))
      offered.push_back(libraries[i].GetPath().GetText());
  // Three folders were added and RFS is left out, compared without regard to case.
  ASSERT_EQ(offered.size(), 2u);
  ZR_List<ZR_Dlg_Save_Type> gsm;
  gsm.Insert(ZR_Dlg_Save_Type("ArchiCAD Object", "gsm"), -1);
  struct Case {
    const char* initial;
    const char* script;
    std::size_t library;
    const char* name;
  };
  // Item 4 is the name, item 6 the library and item 10 the type, and selections count from 1. A
  // name that already ends in the extension in another case stays as typed, "plan.txt" has its
  // extension replaced, and "/some/where/Chair" loses its folder. Selecting entry 2 of item 6
  // gives offered[1].
  const std::vector<Case> cases = {
      {"Untitled", "dialog 32752 click 1\n", 0, "Untitled.gsm"},
      {"x", "dialog 32752 text 4 \"plan.GSM\" click 1\n", 0, "plan.GSM"},
      {"x", "dialog 32752 text 4 \"plan.txt\" select 6 2 click 1\n", 1, "plan.gsm"},
      {"/some/where/Chair", "dialog 32752 select 10 1 click 1\n", 0, "Chair.gsm"},
  };
  for (const Case& c : cases) {
    Script(c.script);
    ZR_String path("unchanged");
    ASSERT_TRUE(ZR_SaveAsLibPartDialog(path, gsm, c.initial)) << c.script;
    EXPECT_EQ(std::string(path.GetText()), offered[c.library] + "/" + c.name) << c.script;
  }
  const auto shown = DGHost::LastClosedDialog(32752);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->title, "Save as Library Part");
  // The first library appears under a fixed label and the second under its folder name, although
  // both paths returned above use the real folders.
  EXPECT_EQ(shown->Item(6).popUp.entries,
            (std::vector<std::string>{"Built-in Library", fs::path(offered[1]).filename().string()}));
  EXPECT_EQ(shown->Item(10).popUp.entries, (std::vector<std::string>{"ArchiCAD Object (*.gsm)"}));

  // Without a library OK cannot close it; Cancel leaves the path as it was.
  HostCore::ResetSession();
  // The reset removed the libraries added above, and the host is installed again after it, in the
  // same order as in SetUp.
  HostCore::InstallHostInProcess();
  // Two clicks are needed: the first, OK, leaves the dialog open, so the second can cancel it.
  Script("dialog 32752 click 1 click 2\n");
  ZR_String path("unchanged");
  EXPECT_FALSE(ZR_SaveAsLibPartDialog(path, gsm, "Untitled"));
  EXPECT_STREQ(path.GetText(), "unchanged");
}

}  // namespace
