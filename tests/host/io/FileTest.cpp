/*
 * Exercises IO::File against real files in a test folder, from construction through opening,
 * transfer, seeking and closing. Files are prepared and inspected with standard streams, so the
 * expected content does not depend on the class under test. Errors come from real conditions, such
 * as a missing file or a wrong mode, or are planted through IOTesting, whose planted failures are
 * shared state that must be cleared between tests.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/io/File.h"
#include "host/io/Folder.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"

namespace {

using IO::File;

class FileTest : public ::testing::Test {
protected:
  // A planted failure that no call has used up would otherwise hit a later test.
  void TearDown() override { IOTesting::StopFailing(); }

  // Works on a copy, because AppendName changes the location it is called on.
  IO::Location At(const char* name) const {
    IO::Location location = folder;
    location.AppendName(name);
    return location;
  }
  // The stream empties an existing file first, so a test can call this repeatedly and start from
  // the same content.
  void Put(const char* name, const std::string& content) const {
    std::ofstream(At(name).ToNative(), std::ios::binary) << content;
  }
  std::string Content(const char* name) const {
    std::ifstream in(At(name).ToNative(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool Exists(const char* name) const {
    struct stat info {};
    return stat(At(name).ToNative().c_str(), &info) == 0;
  }

  // The framework builds a new fixture object for each test, so this call runs once per test.
  IO::Location folder = IOTesting::NewTestFolder();
};

TEST_F(FileTest, EachOpenModeLeavesTheContentItPromises) {
  struct Case {
    int32_t mode;
    const char* after;
  } cases[] = {
      {File::WriteMode, "XYcdef"},
      {File::WriteEmptyMode, "XY"},
      {File::ReadWriteMode, "XYcdef"},
      {File::AppendMode, "abcdefXY"},
  };
  // Writing two bytes over six shows both where a mode starts and whether it cuts. WriteMode
  // starts at 0 and keeps cdef, WriteEmptyMode drops the old content, and AppendMode starts at 6.
  for (const Case& c : cases) {
    Put("f", "abcdef");
    File file(At("f"));
    ASSERT_EQ(file.Open(c.mode), NoError) << c.mode;
    uint64_t written = 0;
    ASSERT_EQ(file.Write("XY", 2, &written), NoError);
    EXPECT_EQ(written, 2u);
    ASSERT_EQ(file.Close(), NoError);
    EXPECT_EQ(Content("f"), c.after) << c.mode;
  }
  File file(At("f"));
  ASSERT_EQ(file.Open(File::ReadMode), NoError);
  EXPECT_EQ(file.Write("XY", 2), IO::ErrAccessDenied);
}

TEST_F(FileTest, CreateWhenMissingDecidesWhetherAMissingFileAppears) {
  File plain(At("missing"));
  EXPECT_EQ(plain.GetStatus(), IO::ErrNotFound);
  EXPECT_FALSE(Exists("missing"));
  EXPECT_EQ(plain.Open(File::WriteEmptyMode), IO::ErrNotFound);  // nothing is created without the option
  EXPECT_FALSE(Exists("missing"));

  // With Create the constructor itself makes the empty file, before any Open, and GetStatus
  // reports how that went.
  File created(At("new"), File::Create);
  EXPECT_EQ(created.GetStatus(), NoError);
  EXPECT_TRUE(Exists("new"));
  EXPECT_EQ(Content("new"), "");

  // Create makes the file but not the folder above it.
  EXPECT_EQ(File(At("nofolder/x"), File::Create).GetStatus(), IO::ErrNotFound);
  EXPECT_EQ(File(folder).GetStatus(), IO::ErrAccessDenied);  // a folder is no file
  EXPECT_EQ(File(IO::Location()).GetStatus(), IO::ErrNotFound);
}

TEST_F(FileTest, ReadsStopAtTheEndWithoutErrorAndPositionsAreAbsoluteOrRelative) {
  Put("f", "0123456789");
  File file(At("f"));
  ASSERT_EQ(file.Open(File::ReadMode), NoError);
  uint64_t length = 0, available = 0, read = 0;
  ASSERT_EQ(file.GetDataLength(length), NoError);
  EXPECT_EQ(length, 10u);
  // Position 7 of 10 leaves three bytes, so a request for eight succeeds with a count of 3. The
  // caller has to look at the count, not the error code, to notice the end.
  ASSERT_EQ(file.Seek(File::FromStart, 7), NoError);
  ASSERT_EQ(file.GetAvailable(available), NoError);
  EXPECT_EQ(available, 3u);
  char buffer[16] = {};
  ASSERT_EQ(file.Read(buffer, 8, &read), NoError);
  EXPECT_EQ(read, 3u);
  EXPECT_STREQ(buffer, "789");
  // Four before the end is 6, and one further is 7, so the next two bytes are 7 and 8.
  ASSERT_EQ(file.Seek(File::FromEnd, -4), NoError);
  ASSERT_EQ(file.Seek(File::FromCurrent, 1), NoError);
  ASSERT_EQ(file.Read(buffer, 2, &read), NoError);
  EXPECT_EQ(std::string(buffer, 2), "78");
  // Seeking past the end is allowed. The unsigned available count must then be 0 and not wrap
  // around from 10 - 20.
  ASSERT_EQ(file.Seek(File::FromStart, 20), NoError);
  ASSERT_EQ(file.GetAvailable(available), NoError);
  EXPECT_EQ(available, 0u);
  EXPECT_EQ(file.Seek(File::FromStart, -1), IO::ErrIO);
  EXPECT_EQ(file.Seek(3, 0), IO::ErrIO);
}

TEST_F(FileTest, OpenStateIsChecked) {
  Put("f", "x");
  File file(At("f"));
  uint64_t n = 0;
  char c = 0;
  // Reading, measuring and seeking need an open file, while closing one that is not open succeeds.
  EXPECT_EQ(file.Read(&c, 1, &n), IO::ErrAccessDenied);
  EXPECT_EQ(file.GetDataLength(n), IO::ErrAccessDenied);
  EXPECT_EQ(file.Seek(File::FromStart, 0), IO::ErrAccessDenied);
  EXPECT_EQ(file.Close(), NoError);
  // An unknown mode is refused and leaves the file closed, so the valid Open below still works.
  EXPECT_EQ(file.Open(5), IO::ErrIO);
  EXPECT_FALSE(file.IsOpen());
  ASSERT_EQ(file.Open(File::WriteMode), NoError);
  EXPECT_EQ(file.Open(File::ReadMode), IO::ErrAlreadyOpen);
  EXPECT_EQ(file.Read(&c, 1, &n), IO::ErrAccessDenied);  // opened for writing only
}

TEST_F(FileTest, TheSystemsRefusalIsAccessDenied) {
  if (geteuid() == 0)
    GTEST_SKIP() << "the superuser is never refused";
  Put("locked", "x");
  // Clearing the permission bits makes the system itself refuse the open, with no planted failure
  // involved.
  chmod(At("locked").ToNative().c_str(), 0);
  File file(At("locked"));
  EXPECT_EQ(file.Open(File::ReadMode), IO::ErrAccessDenied);
}

TEST_F(FileTest, InjectedErrorsAndShortTransfersHitTheNamedCallOnly) {
  using IOTesting::Operation;
  IOTesting::FailNext(Operation::FileMake, IO::ErrAccessDenied);
  File broken(At("f"), File::Create);
  EXPECT_EQ(broken.GetStatus(), IO::ErrAccessDenied);
  EXPECT_FALSE(Exists("f"));

  File file(At("f"), File::Create);
  // The planted error is used up by one Open, so the same call succeeds right after.
  IOTesting::FailNext(Operation::Open, IO::ErrAlreadyOpen);
  EXPECT_EQ(file.Open(File::WriteEmptyMode), IO::ErrAlreadyOpen);
  ASSERT_EQ(file.Open(File::WriteEmptyMode), NoError);
  // The last argument is the number of calls to let through first: "ab" is written, "cd" fails.
  IOTesting::FailNext(Operation::Write, IO::ErrIO, 1);  // the second write fails
  EXPECT_EQ(file.Write("ab", 2), NoError);
  // Starts at a value no transfer here gives, so the 0 afterwards proves that a failed write sets
  // the count.
  uint64_t written = 9;
  EXPECT_EQ(file.Write("cd", 2, &written), IO::ErrIO);
  EXPECT_EQ(written, 0u);
  // A shortened transfer is no error: one byte of "ef" is written and the count says 1. With "cd"
  // lost, the file ends as "abe".
  IOTesting::ShortenNext(Operation::Write, 1);
  EXPECT_EQ(file.Write("ef", 2, &written), NoError);
  EXPECT_EQ(written, 1u);
  file.Close();
  EXPECT_EQ(Content("f"), "abe");

  ASSERT_EQ(file.Open(File::ReadMode), NoError);
  char buffer[4] = {};
  uint64_t read = 0;
  IOTesting::ShortenNext(Operation::Read, 2);
  EXPECT_EQ(file.Read(buffer, 3, &read), NoError);
  EXPECT_EQ(read, 2u);
  uint64_t n = 0;
  const Operation queries[] = {Operation::GetLength, Operation::GetAvailable, Operation::Seek, Operation::Read,
                               Operation::Flush, Operation::Close};
  // Close comes last because the other calls need the file open. Each guard lives for one pass, so
  // its failure is planted just before the call it is meant for.
  for (Operation op : queries) {
    IOTesting::Failure failure(op, IO::ErrNotFound);
    GSErrCode got = op == Operation::GetLength      ? file.GetDataLength(n)
                    : op == Operation::GetAvailable ? file.GetAvailable(n)
                    : op == Operation::Seek         ? file.Seek(File::FromStart, 0)
                    : op == Operation::Read         ? file.Read(buffer, 1, &read)
                    : op == Operation::Flush        ? file.Flush()
                                                    : file.Close();
    EXPECT_EQ(got, IO::ErrNotFound) << static_cast<int>(op);
  }
  EXPECT_FALSE(file.IsOpen());  // a failed close still closes
}

TEST_F(FileTest, FileObjectsComeFromTheHostAllocatorAndAreCounted) {
  // Both counts are compared with their starting values, since other objects may be alive already.
  int64_t files = IOTesting::LiveFileCount();
  int64_t blocks = GSRootTesting::LiveBlockCount();
  File* file = new File(At("f"), File::Create);
  EXPECT_EQ(IOTesting::LiveFileCount(), files + 1);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks + 1);
  delete file;
  EXPECT_EQ(IOTesting::LiveFileCount(), files);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks);

  // The allocation fails before the constructor runs, so the exception must leave the file count
  // unchanged.
  GSRootTesting::AllocationFailure failure;
  EXPECT_THROW(new File(At("g")), GS::OutOfMemoryException);
  EXPECT_EQ(IOTesting::LiveFileCount(), files);
}

}  // namespace
