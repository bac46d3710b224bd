// Settings files under failure: a save or a read that meets a failed allocation, a failed or short file
// operation, an unreadable file or a name the format cannot carry never costs the file what it held,
// and answers what happened.
#include "AddonFrameFixture.h"

#include "host/dg/DGHost.h"
#include "host/gsroot/MemoryManager.h"

namespace {

using IOTesting::Operation;

constexpr char kOld[] = "$Language_Ext: -1\r\n$Language: 3\r\n$Notes: one\r\n#two\r\n";
constexpr char kNew[] = "$Language_Ext: -1\r\n$Language: 2\r\n$Notes: one\r\n#two\r\n";

std::string Value(int16_t table, const char* name) {
  ZR_String value;
  return ZR_GetSetting(table, name, &value, false) ? value.GetText() : "<none>";
}

bool LeftoverBesideTheFile(const std::filesystem::path& file) {
  return std::filesystem::exists(file.string() + ".new");
}

class SettingsFailures : public AddonFrame {
protected:
  // The outcome of one save under an injected failure: the file holds the old table or the new one,
  // never anything else, the answer says which, nothing is left beside it, and a save without failure
  // afterwards gives the whole new table.
  void ExpectOldOrNew(bool saved, const std::string& context) {
    std::string plain = SharedPlainText();
    EXPECT_TRUE(plain == kOld || plain == kNew) << context << ": the file holds " << ::testing::PrintToString(plain);
    EXPECT_EQ(saved, plain == kNew) << context;
    EXPECT_FALSE(LeftoverBesideTheFile(SharedFile())) << context;
    EXPECT_TRUE(ZR_SaveSetting(0, "Language", "2", true)) << context;
    EXPECT_EQ(SharedPlainText(), kNew) << context;
  }
};

TEST_F(SettingsFailures, NamesTheFileCannotCarryAreRefused) {
  StoreShared(kOld);
  ASSERT_TRUE(ZR_ReadSettings(0, false));
  struct Case { const char* label; const char* name; } cases[] = {
      {"null", nullptr}, {"empty", ""}, {"colon", "a:b"}, {"CR", "a\rb"}, {"LF", "a\nb"}, {"line end", "a\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ZR_SetSetting(0, c.name, "1", true)) << c.label;
    EXPECT_FALSE(ZR_SaveSetting(0, c.name, "1", true)) << c.label;
    EXPECT_EQ(ZR_GetSettingsTable(0).GetCount(), 3) << c.label;
    EXPECT_EQ(SharedPlainText(), kOld) << c.label;
  }
  // Names with the format's other bytes are fine and read back.
  for (const char* name : {"$dollar", "#hash", "with blank", "x"}) {
    ASSERT_TRUE(ZR_SaveSetting(0, name, "v", true)) << name;
    ASSERT_TRUE(ZR_ReadSettings(0, false)) << name;
    EXPECT_EQ(Value(0, name), "v") << name;
  }
}

TEST_F(SettingsFailures, AFileThatCannotBeReadIsNotTakenForAMissingOne) {
  // A folder where the file should be: something stands there, but it cannot be read.
  std::filesystem::create_directories(SharedFile());
  ZR_ForgetSettings();
  EXPECT_FALSE(ZR_ReadSettings(0, false));
  EXPECT_FALSE(ZR_SaveSetting(0, "Language", "2", true));
  EXPECT_TRUE(std::filesystem::is_directory(SharedFile()));
  std::filesystem::remove(SharedFile());

  // The host refusing the file object is no missing file either.
  StoreShared(kOld);
  ZR_ForgetSettings();
  {
    IOTesting::Failure failure(Operation::FileMake, IO::ErrAccessDenied);
    EXPECT_FALSE(ZR_SaveSetting(0, "Language", "2", true));
  }
  EXPECT_EQ(SharedPlainText(), kOld);
  char buffer[4];
  int32_t count = 0;
  bool exists = false;
  {
    IOTesting::Failure failure(Operation::FileMake, IO::ErrAccessDenied);
    EXPECT_EQ(ZR_ReadFile(SharedFile().c_str(), buffer, sizeof buffer, count, &exists, 0), 2);
  }
  EXPECT_TRUE(ZR_SaveSetting(0, "Language", "2", true));  // the host answers again: the save goes through
  EXPECT_EQ(SharedPlainText(), kNew);
}

TEST_F(SettingsFailures, AMalformedReadOfATableNeverReadRefusesLookups) {
  StoreShared("$Language: 3\r\n$Broken\r\n");
  ZR_ForgetSettings();
  ZR_String value;
  EXPECT_FALSE(ZR_GetSetting(0, "Language", &value, true));
  EXPECT_EQ(SharedPlainText(), "$Language: 3\r\n$Broken\r\n");  // not cut down to the one setting
  // The table was never read whole, so each lookup tries again; once the file is mended it reads.
  StoreShared("$Language: 3\r\n");
  EXPECT_TRUE(ZR_GetSetting(0, "Language", &value, true));
  EXPECT_STREQ(value.GetText(), "3");
}

// A file that was read but cannot be parsed would refuse every later save: the next save moves it aside
// whole, beside it and never over one set aside before, tells the user once which file went where, and
// writes a fresh file. The damaged file is never cut down to the entries before its fault.
TEST_F(SettingsFailures, ADamagedFileIsSetAsideWholeAndTheSaveWritesAFreshOne) {
  const std::string damaged[] = {"$Language: 3\r\n$Broken\r\n", std::string("$Lang\0x: 3\r\n", 12),
                                 std::string("$Language: 3\0 4\r\n", 17), "Language: 2\r\n"};
  const std::filesystem::path aside[] = {SharedFile().string() + ".damaged", SharedFile().string() + ".damaged-2",
                                         SharedFile().string() + ".damaged-3", SharedFile().string() + ".damaged-4"};
  for (std::size_t i = 0; i < std::size(damaged); ++i) {
    SCOPED_TRACE(i);
    StoreShared(damaged[i]);
    EXPECT_FALSE(ZR_ReadSettings(0, false));
    const std::size_t alerts = DGHost::Alerts().size();
    ASSERT_TRUE(ZR_SaveSetting(0, "Other", "1", true));
    EXPECT_EQ(SharedPlainText(), "$Other: 1\r\n");
    for (std::size_t k = 0; k <= i; ++k)
      EXPECT_EQ(Swap(ReadBytes(aside[k])), damaged[k]) << k;
    EXPECT_FALSE(std::filesystem::exists(SharedFile().string() + ".damaged-" + std::to_string(i + 2)));
    EXPECT_FALSE(LeftoverBesideTheFile(SharedFile()));
    ASSERT_EQ(DGHost::Alerts().size(), alerts + 1);
    const DGHost::AlertRecord& told = DGHost::Alerts().back();
    EXPECT_NE(told.smallText.find(SharedFile().filename().string()), std::string::npos) << told.smallText;
    EXPECT_NE(told.smallText.find(aside[i].filename().string()), std::string::npos) << told.smallText;
    // Told once: the next saves find a sound file.
    ASSERT_TRUE(ZR_SaveSetting(0, "Other", "2", true));
    EXPECT_EQ(DGHost::Alerts().size(), alerts + 1);
    EXPECT_EQ(SharedPlainText(), "$Other: 2\r\n");
  }
}

// A sound file whose read fails is no damaged file: the save is refused and the file stays in place.
TEST_F(SettingsFailures, AFailedReadOfASoundFileStillRefusesTheSave) {
  StoreShared(kOld);
  ZR_ForgetSettings();
  const std::size_t alerts = DGHost::Alerts().size();
  for (Operation operation : {Operation::Open, Operation::Read, Operation::GetLength}) {
    IOTesting::Failure failure(operation, IO::ErrIO);
    EXPECT_FALSE(ZR_SaveSetting(0, "Language", "2", true));
  }
  EXPECT_EQ(SharedPlainText(), kOld);
  EXPECT_FALSE(std::filesystem::exists(SharedFile().string() + ".damaged"));
  EXPECT_EQ(DGHost::Alerts().size(), alerts);
  // Moving a damaged file aside can fail too: then the save is refused and the file stays.
  StoreShared("$Broken\r\n");
  {
    IOTesting::Failure failure(Operation::Move, IO::ErrAccessDenied);
    EXPECT_FALSE(ZR_SaveSetting(0, "Language", "2", true));
  }
  EXPECT_EQ(SharedPlainText(), "$Broken\r\n");
  EXPECT_FALSE(std::filesystem::exists(SharedFile().string() + ".damaged"));
  EXPECT_TRUE(ZR_SaveSetting(0, "Language", "2", true));
  EXPECT_EQ(Swap(ReadBytes(SharedFile().string() + ".damaged")), "$Broken\r\n");
}

TEST_F(SettingsFailures, AWriteGoesBesideTheFileAndReplacesItWhole) {
  StoreShared(kOld);
  ASSERT_TRUE(ZR_ReadSettings(0, false));
  struct Case { const char* label; Operation operation; } cases[] = {
      {"open", Operation::Open}, {"write", Operation::Write}, {"flush", Operation::Flush},
      {"close", Operation::Close}, {"move into place", Operation::Move},
  };
  for (const Case& c : cases) {
    {
      IOTesting::Failure failure(c.operation, IO::ErrIO);
      EXPECT_FALSE(ZR_SaveSetting(0, "Language", "2", true)) << c.label;
    }
    EXPECT_EQ(SharedPlainText(), kOld) << c.label;
    EXPECT_FALSE(LeftoverBesideTheFile(SharedFile())) << c.label;
  }
  IOTesting::ShortenNext(Operation::Write, 5);
  EXPECT_FALSE(ZR_WriteSettings(0));
  IOTesting::StopFailing();
  EXPECT_EQ(SharedPlainText(), kOld);
  ASSERT_TRUE(ZR_WriteSettings(0));
  EXPECT_EQ(SharedPlainText(), kNew);
}

TEST_F(SettingsFailures, AppendingKeepsTheOldContentWhenTheWriteFails) {
  std::string path = (home / "log.txt").string();
  ASSERT_EQ(ZR_WriteFile(path.c_str(), "abc", 3, false, true), 0);
  {
    IOTesting::Failure failure(Operation::Write, IO::ErrIO, 1);  // the old content is copied, the new is not
    EXPECT_EQ(ZR_WriteFile(path.c_str(), "de", 2, true, false), 5);
  }
  EXPECT_EQ(ReadBytes(path), "abc");
  ASSERT_EQ(ZR_WriteFile(path.c_str(), "de", 2, true, false), 0);
  EXPECT_EQ(ReadBytes(path), "abcde");
}

TEST_F(SettingsFailures, SaveSweptOverEveryAllocation) {
  for (int32_t k = 0; k < 120; ++k) {
    StoreShared(kOld);
    ZR_ForgetSettings();  // the save reads the table first
    bool saved = false;
    {
      GSRootTesting::AllocationFailure failure(k);
      EXPECT_NO_THROW(saved = ZR_SaveSetting(0, "Language", "2", true)) << "allocation " << k;
    }
    ExpectOldOrNew(saved, "allocation " + std::to_string(k));
  }
}

TEST_F(SettingsFailures, ReadSweptOverEveryAllocation) {
  for (int32_t k = 0; k < 80; ++k) {
    StoreShared(kOld);
    ZR_ForgetSettings();
    bool read = false;
    {
      GSRootTesting::AllocationFailure failure(k);
      EXPECT_NO_THROW(read = ZR_ReadSettings(0, false)) << "allocation " << k;
    }
    if (read) {
      EXPECT_EQ(Value(0, "Language"), "3") << "allocation " << k;
      EXPECT_EQ(Value(0, "Notes"), "one\r\ntwo") << "allocation " << k;
    }
    ExpectOldOrNew(false, "after reading with allocation " + std::to_string(k));
  }
}

TEST_F(SettingsFailures, SaveSweptOverEveryFileOperation) {
  const Operation operations[] = {
      Operation::FileMake, Operation::Open, Operation::Close, Operation::Read, Operation::Write,
      Operation::Seek, Operation::GetLength, Operation::GetAvailable, Operation::Flush, Operation::ToPath,
      Operation::SpecialFolder, Operation::Move, Operation::Delete,
  };
  for (Operation operation : operations) {
    for (int32_t skip = 0; skip < 6; ++skip) {
      for (bool shorten : {false, true}) {
        if (shorten && operation != Operation::Read && operation != Operation::Write)
          continue;
        std::string context = "operation " + std::to_string(static_cast<int>(operation)) + " after " +
                              std::to_string(skip) + (shorten ? " shortened" : " failed");
        StoreShared(kOld);
        ZR_ForgetSettings();
        if (shorten)
          IOTesting::ShortenNext(operation, 3, skip);
        else
          IOTesting::FailNext(operation, IO::ErrIO, skip);
        bool saved = ZR_SaveSetting(0, "Language", "2", true);
        IOTesting::StopFailing();
        ExpectOldOrNew(saved, context);
      }
    }
  }
}

}  // namespace
