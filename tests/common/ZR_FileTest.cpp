/*
 * Exercises ZR_File and the text file functions against real files in a folder requested for each
 * test. Put and Content go through standard streams, so what ZR_File writes or reads is judged
 * independently of it. IOTesting makes a chosen host operation fail or transfer fewer bytes, and
 * TearDown ends that even when a test stops early. Results are small codes: 0 is success, 1 means
 * there is no file object, 2 to 5 stand for particular host errors, and 6 covers other errors,
 * refused arguments and short transfers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "common/files/ZR_File.h"
#include "common/files/ZR_Location.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"

namespace {

using IOTesting::Operation;

class ZR_FileTest : public ::testing::Test {
protected:
  void TearDown() override { IOTesting::StopFailing(); }

  std::string Path(const char* name) const { return folder + "/" + name; }
  void Put(const char* name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
  }
  std::string Content(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // gtest builds a new fixture object for each test, so this initializer asks for a folder once
  // per test.
  std::string folder = [] {
    std::string text;
    IOTesting::NewTestFolder().ToPath(text);
    return text;
  }();
};

TEST_F(ZR_FileTest, EveryHostErrorIsMappedToItsCode) {
  // The NoError row runs each call without an injected failure. The last two rows are host codes
  // without a mapping of their own, which fall back to 6.
  struct Code {
    GSErrCode host;
    int32_t mapped;
  } codes[] = {
      {NoError, 0},
      {IO::ErrAccessDenied, 2},
      {IO::ErrNotFound, 3},
      {IO::ErrAlreadyOpen, 4},
      {IO::ErrIO, 5},
      {static_cast<GSErrCode>(0x81010101u), 6},
      {-1, 6},
  };
  // Twelve bytes are enough for each reading call to succeed: ReadDouble takes 8, ReadString 4 +
  // 2. The reading rows stand before the writing rows in the table, so they meet this content
  // unchanged.
  Put("f", std::string("\x02\x00\x00\x00" "abcdefgh", 12));  // a string "ab" with room after it
  char buffer[16];
  int32_t n = 0;
  double d = 0;
  ZR_String s;
  // Each call reaches the host through the operation named with it.
  struct Call {
    const char* name;
    // Read with length 0 first has to learn how much is left, which is why "Read all" is failed
    // through GetAvailable. ReadString already fails at the read of its length.
    Operation operation;
    std::function<int32_t(ZR_File&)> run;
  } calls[] = {
      {"Open", Operation::Open, [](ZR_File& f) { return f.Open(0); }},
      {"Close", Operation::Close, [](ZR_File& f) { return f.Close(); }},
      {"GetLength", Operation::GetLength, [&](ZR_File& f) { return f.GetLength(n); }},
      {"GetAvailable", Operation::GetAvailable, [&](ZR_File& f) { return f.GetAvailable(n); }},
      {"Seek", Operation::Seek, [](ZR_File& f) { return f.Seek(2); }},
      {"Read", Operation::Read, [&](ZR_File& f) { return f.Read(buffer, 4, &n); }},
      {"Read all", Operation::GetAvailable, [&](ZR_File& f) { return f.Read(buffer, 0, &n); }},
      {"ReadLong", Operation::Read, [&](ZR_File& f) { return f.ReadLong(n); }},
      {"ReadDouble", Operation::Read, [&](ZR_File& f) { return f.ReadDouble(d); }},
      {"ReadString", Operation::Read, [&](ZR_File& f) { return f.ReadString(s); }},
      {"Write", Operation::Write, [&](ZR_File& f) { return f.Write("ab", 2, &n); }},
      {"WriteByte", Operation::Write, [](ZR_File& f) { return f.WriteByte('a'); }},
      {"WriteLong", Operation::Write, [](ZR_File& f) { return f.WriteLong(7); }},
      {"WriteDouble", Operation::Write, [](ZR_File& f) { return f.WriteDouble(1.5); }},
      {"WriteString", Operation::Write, [](ZR_File& f) { return f.WriteString("ab"); }},
  };
  for (const Call& call : calls) {
    // The writing calls need a file opened for writing, mode 3; the others work on mode 0.
    bool writes = call.operation == Operation::Write;
    for (const Code& code : codes) {
      ZR_File file(Path("f").c_str());
      // Open is the call under test in its own row, so there the object must still be closed.
      if (call.operation != Operation::Open) {
        ASSERT_EQ(file.Open(writes ? 3 : 0), 0);
      }
      // Armed only after the preparing Open, so that the failure meets the call under test.
      if (code.host != NoError)
        IOTesting::FailNext(call.operation, code.host);
      EXPECT_EQ(call.run(file), code.mapped) << call.name << " " << std::hex << code.host;
      // Disarms before the destructor closes the file, so no failure carries over into the cleanup
      // or the next round.
      IOTesting::StopFailing();
    }
  }
  // Making the object on another path: its status is answered mapped.
  for (const Code& code : codes) {
    // The constructor makes a file object too, so it has to finish before FileMake is told to
    // fail; the failure then meets the new object that Reopen makes.
    ZR_File file(Path("f").c_str());
    if (code.host != NoError)
      IOTesting::FailNext(Operation::FileMake, code.host);
    EXPECT_EQ(file.Reopen(Path("f").c_str(), 0), code.mapped) << std::hex << code.host;
  }
  EXPECT_EQ(ZR_File::MapError(IO::ErrNotFound), 3);
}

TEST_F(ZR_FileTest, WholeContentIsWrittenAndReadBack) {
  Put("f", "an older and longer content");
  {
    ZR_File file(Path("f").c_str());
    // Mode 2 empties the file: of the 27 old bytes none remain behind the 5 new ones.
    ASSERT_EQ(file.Open(2), 0);
    int32_t written = 0;
    ASSERT_EQ(file.Write("fresh", 5, &written), 0);
    EXPECT_EQ(written, 5);
  }  // the destructor closes
  EXPECT_EQ(Content("f"), "fresh");

  ZR_File file(ZR_String(Path("f").c_str()));
  ASSERT_EQ(file.Open(0), 0);
  int32_t length = 0, read = 0;
  ASSERT_EQ(file.GetLength(length), 0);
  EXPECT_EQ(length, 5);
  // Skipping the "f" leaves 4 bytes available. The buffer is zeroed beforehand, so "resh" is
  // terminated for the comparison below.
  ASSERT_EQ(file.Seek(1), 0);
  char buffer[8] = {};
  ASSERT_EQ(file.Read(buffer, 0, &read), 0);  // 0 reads what is available
  EXPECT_EQ(read, 4);
  EXPECT_STREQ(buffer, "resh");
  // A negative length is refused in both directions, before the missing count pointer of the write
  // could matter.
  EXPECT_EQ(file.Read(buffer, -1, &read), 6);
  EXPECT_EQ(file.Write("x", -1, nullptr), 6);
}

TEST_F(ZR_FileTest, NumbersAndStringsRoundTripLittleEndian) {
  {
    ZR_File file(Path("f").c_str());
    ASSERT_EQ(file.Open(2), 0);
    EXPECT_EQ(file.WriteLong(-2), 0);
    EXPECT_EQ(file.WriteDouble(0.5), 0);
    EXPECT_EQ(file.WriteByte('Z'), 0);
    EXPECT_EQ(file.WriteString("caf\xE9"), 0);
    EXPECT_EQ(file.WriteString(""), 0);
    EXPECT_EQ(file.WriteString("end"), 0);
    // A null text is refused and stores nothing, not even a length: the expected bytes below end
    // with "end".
    EXPECT_EQ(file.WriteString(nullptr), 6);
  }
  // The lowest byte comes first: -2 is 0xFFFFFFFE and 0.5 is 0x3FE0000000000000. A string is a
  // 4-byte length and its bytes without a terminator, so "" is just four zero bytes. The size, 32
  // in total, is given explicitly because a literal with zero bytes inside would otherwise be cut
  // at the first one.
  EXPECT_EQ(Content("f"), std::string("\xFE\xFF\xFF\xFF"
                                      "\x00\x00\x00\x00\x00\x00\xE0\x3F"
                                      "Z"
                                      "\x04\x00\x00\x00"
                                      "caf\xE9"
                                      "\x00\x00\x00\x00"
                                      "\x03\x00\x00\x00"
                                      "end",
                                      4 + 8 + 1 + 4 + 4 + 4 + 4 + 3));

  ZR_File file(Path("f").c_str());
  ASSERT_EQ(file.Open(0), 0);
  int32_t number = 0;
  double value = 0;
  char byte = 0;
  EXPECT_EQ(file.ReadLong(number), 0);
  EXPECT_EQ(number, -2);
  EXPECT_EQ(file.ReadDouble(value), 0);
  EXPECT_EQ(value, 0.5);
  EXPECT_EQ(file.Read(&byte, 1, nullptr), 0);
  EXPECT_EQ(byte, 'Z');
  ZR_String text;
  EXPECT_EQ(file.ReadString(text), 0);
  EXPECT_STREQ(text.GetText(), "caf\xE9");
  EXPECT_EQ(file.ReadString(text), 0);  // length 0 leaves the string as it was
  EXPECT_STREQ(text.GetText(), "caf\xE9");
  EXPECT_EQ(file.ReadString(text), 0);
  EXPECT_STREQ(text.GetText(), "end");
  EXPECT_EQ(file.ReadLong(number), 6);  // at the end nothing comes
}

TEST_F(ZR_FileTest, StoredLengthsThatCannotBeThereAreRefused) {
  // The first row claims 5 bytes where 4 follow, the second reads as -1, the third as 2147483647,
  // and the last has only 2 of the 4 length bytes.
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"longer than the rest", std::string("\x05\x00\x00\x00" "abcd", 8)},
      {"negative", std::string("\xFF\xFF\xFF\xFF" "abcd", 8)},
      {"huge", std::string("\xFF\xFF\xFF\x7F" "abcd", 8)},
      {"length cut short", std::string("\x05\x00", 2)},
  };
  for (const Case& c : cases) {
    Put("f", c.content);
    ZR_File file(Path("f").c_str());
    ASSERT_EQ(file.Open(0), 0);
    ZR_String text("kept");
    // Counted after the string has its text, so a difference can only come from ReadString. A
    // refused length must neither keep a buffer nor replace the old text.
    int64_t blocks = GSRootTesting::LiveBlockCount();
    EXPECT_EQ(file.ReadString(text), 6) << c.name;
    EXPECT_STREQ(text.GetText(), "kept") << c.name;
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks) << c.name;
  }
  // A length that fits is read even when it takes the whole rest.
  Put("f", std::string("\x04\x00\x00\x00" "abcd", 8));
  ZR_File file(Path("f").c_str());
  ASSERT_EQ(file.Open(0), 0);
  ZR_String text;
  EXPECT_EQ(file.ReadString(text), 0);
  EXPECT_STREQ(text.GetText(), "abcd");
}

TEST_F(ZR_FileTest, ShortTransfersAnswer6InTheExactOperations) {
  ZR_File file(Path("f").c_str());
  ASSERT_EQ(file.Open(2), 0);
  int32_t written = 0;
  // The second argument is the number of bytes let through. A third one, used further down, is the
  // number of operations that pass whole first.
  IOTesting::ShortenNext(Operation::Write, 1);
  EXPECT_EQ(file.Write("abc", 3, &written), 0);  // the plain write reports the count only
  EXPECT_EQ(written, 1);
  IOTesting::ShortenNext(Operation::Write, 3);
  // The fixed-size writes treat a partial transfer as failure, here 3 of 4 bytes, because a cut
  // number could not be read back.
  EXPECT_EQ(file.WriteLong(1), 6);
  IOTesting::ShortenNext(Operation::Write, 7);
  EXPECT_EQ(file.WriteDouble(1.0), 6);
  IOTesting::ShortenNext(Operation::Write, 0);
  EXPECT_EQ(file.WriteByte('x'), 6);
  IOTesting::ShortenNext(Operation::Write, 1, 1);  // the text after its length
  EXPECT_EQ(file.WriteString("abc"), 6);

  Put("g", std::string("\x03\x00\x00\x00" "abc" "\x01\x00", 9));
  ASSERT_EQ(file.Reopen(Path("g").c_str(), 0), 0);
  ZR_String text("kept");
  // The length is read whole, then the text stops after 2 of its 3 bytes. The position is now 6 of
  // 9, and the target string keeps its old text.
  IOTesting::ShortenNext(Operation::Read, 2, 1);
  EXPECT_EQ(file.ReadString(text), 6);
  EXPECT_STREQ(text.GetText(), "kept");
  int32_t number = 0;
  EXPECT_EQ(file.ReadLong(number), 6);  // 3 bytes are left after the short read
  double value = 0;
  ASSERT_EQ(file.Seek(0), 0);
  // One double takes 8 of the 9 bytes, and the single byte left cannot make another.
  EXPECT_EQ(file.ReadDouble(value), 0);
  EXPECT_EQ(file.ReadDouble(value), 6);
}

TEST_F(ZR_FileTest, TextFilesAreWrittenWholeOrAppended) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file
    const char* text;
    // -1 takes the whole text. 3 cuts "abcdef" to "abc", but lies beyond the end of "ab" and is
    // refused there with the old content kept.
    int32_t length;
    // Without create a missing file answers 3 and stays missing; with it, appending to a missing
    // file starts a new one.
    bool append, create;
    int32_t answer;
    const char* after;  // nullptr: no file
  };
  const Case cases[] = {
      {"NewFile", nullptr, " ", -1, false, true, 0, " "},
      {"Replaced", "old content", "new", -1, false, true, 0, "new"},
      {"PartOfTheText", nullptr, "abcdef", 3, false, true, 0, "abc"},
      {"Appended", "ab", "cd", -1, true, true, 0, "abcd"},
      {"AppendCreates", nullptr, "cd", -1, true, true, 0, "cd"},
      {"MissingWithoutCreate", nullptr, "x", -1, false, false, 3, nullptr},
      {"LengthBeyondTheText", "kept", "ab", 3, false, true, 6, "kept"},
      {"NullText", "kept", nullptr, -1, false, true, 6, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.name);
    if (c.before != nullptr)
      Put(c.name, c.before);
    EXPECT_EQ(ZR_WriteTextFile(ZR_Location(path.c_str()), c.text, c.length, c.append, c.create), c.answer);
    EXPECT_EQ(std::ifstream(path).good(), c.after != nullptr);
    if (c.after != nullptr)
      EXPECT_EQ(Content(c.name), c.after);
    // Checked for refused calls as well as for successful ones.
    EXPECT_FALSE(std::ifstream(path + ".tmp").good());  // nothing is left beside it
  }
}

// A write that fails midway leaves the file as it was.
TEST_F(ZR_FileTest, AFailedTextWriteKeepsTheOldContent) {
  Put("t", "old");
  // One of the 6 bytes of "longer" gets through and the call answers 6. That byte must show up
  // neither in the file nor in a leftover ".tmp".
  IOTesting::ShortenNext(Operation::Write, 1);
  EXPECT_EQ(ZR_WriteTextFile(ZR_Location(Path("t").c_str()), "longer", -1, false, true), 6);
  EXPECT_EQ(Content("t"), "old");
  EXPECT_FALSE(std::ifstream(Path("t") + ".tmp").good());
}

TEST_F(ZR_FileTest, OpeningChecksTheModeAndReopeningMakesANewObject) {
  Put("f", "x");
  ZR_File file(Path("f").c_str());
  // A mode outside the accepted range is refused with 6 and leaves the object closed, which the 2
  // from GetLength confirms.
  EXPECT_EQ(file.Open(5), 6);
  EXPECT_EQ(file.Open(-1), 6);
  int32_t length = 0;
  EXPECT_EQ(file.GetLength(length), 2);  // still closed
  ASSERT_EQ(file.Open(0), 0);
  // A second Open on an open file answers 4; Reopen is the way to change path or mode.
  EXPECT_EQ(file.Open(0), 4);

  EXPECT_EQ(file.Reopen(Path("missing").c_str(), 0), 3);  // reading creates nothing
  EXPECT_FALSE(ZR_FileExistsAt(Path("missing").c_str()));
  // Reopen needs no Close before it. Mode 2 creates the missing file, unlike mode 0 above.
  EXPECT_EQ(file.Reopen(Path("made").c_str(), 2), 0);
  EXPECT_EQ(file.WriteString("ok"), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(Content("made"), std::string("\x02\x00\x00\x00" "ok", 6));

  // The constructor creates a missing file, as the readers' existence test expects.
  ZR_File created(Path("created").c_str());
  EXPECT_TRUE(ZR_FileExistsAt(Path("created").c_str()));
}

TEST_F(ZR_FileTest, WithoutAFileObjectEveryOperationAnswers1) {
  // Taken before the object exists, so an equal count later means that neither the old host object
  // nor a half-made one is left.
  int64_t files = IOTesting::LiveFileCount();
  ZR_File file(Path("f").c_str());
  {
    // One failure scope serves both throwing calls, the reopening and the constructor.
    GSRootTesting::AllocationFailure failure(0, 2);
    EXPECT_THROW(file.Reopen(Path("f").c_str(), 2), GS::OutOfMemoryException);
    EXPECT_THROW(ZR_File(Path("g").c_str()), GS::OutOfMemoryException);
  }
  EXPECT_EQ(IOTesting::LiveFileCount(), files);  // the old object went first
  char buffer[8];
  int32_t n = 0;
  double d = 0;
  ZR_String s;
  EXPECT_EQ(file.Open(0), 1);
  // The missing object is noticed before the arguments are looked at: mode 5 answers 1 here, not
  // 6, and so does the null text further down.
  EXPECT_EQ(file.Open(5), 1);
  EXPECT_EQ(file.Close(), 1);
  EXPECT_EQ(file.GetLength(n), 1);
  EXPECT_EQ(file.GetAvailable(n), 1);
  EXPECT_EQ(file.Seek(0), 1);
  EXPECT_EQ(file.Read(buffer, 1, &n), 1);
  EXPECT_EQ(file.Read(buffer, 0, &n), 1);
  EXPECT_EQ(file.Write(buffer, 1, &n), 1);
  EXPECT_EQ(file.ReadLong(n), 1);
  EXPECT_EQ(file.ReadDouble(d), 1);
  EXPECT_EQ(file.ReadString(s), 1);
  EXPECT_EQ(file.WriteByte('a'), 1);
  EXPECT_EQ(file.WriteLong(1), 1);
  EXPECT_EQ(file.WriteDouble(1.0), 1);
  EXPECT_EQ(file.WriteString("a"), 1);
  EXPECT_EQ(file.WriteString(nullptr), 1);
  EXPECT_EQ(file.Reopen(Path("f").c_str(), 0), 0);  // a later reopening brings it back
}

}  // namespace
