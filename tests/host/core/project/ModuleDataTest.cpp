// The add-ons' data blocks: kept per add-on and module name, saved with the project and read back
// byte for byte; a malformed section is refused naming its path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>

#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/project/Project.h"
#include "host/gsroot/MemoryManager.h"

namespace {

// Store and Read carry whole byte strings through handles, so a test can compare blocks as
// ordinary strings, zero bytes included.
class ModuleData : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
  }
  // The ASSERT inside returns from this helper only. The test goes on after a failure, and its
  // next Read then shows the block missing.
  static void Store(const char* module, const std::string& bytes) {
    API_ModulData data{1, 0x5757, BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0)};
    std::memcpy(*data.dataHdl, bytes.data(), bytes.size());
    ASSERT_EQ(HostRequest291(module, &data), NoError);
    // The handle stays the caller's and is killed at once, so a later Read can only succeed from a
    // copy the host holds.
    BMKillHandle(&data.dataHdl);
  }
  static std::string Read(const char* module) {
    API_ModulData data{};
    if (GSErrCode err = HostRequest293(module, &data); err != NoError)
      return err == APIERR_NOMODULEDATA ? "<none>" : "<error>";
    // Takes the length from the handle and not from a terminating zero, which would cut a block
    // short at its first zero byte.
    std::string bytes(*data.dataHdl, BMGetHandleSize(data.dataHdl));
    EXPECT_EQ(data.dataVersion, 1);
    EXPECT_EQ(data.platformSign, 0x5757);
    // The handle that comes back is the caller's to free, once the bytes are copied out.
    BMKillHandle(&data.dataHdl);
    return bytes;
  }
};

TEST_F(ModuleData, BlocksRoundTripThroughTheProject) {
  // The empty string is a module name like any other: nothing is stored under it yet, and the next
  // line stores there.
  EXPECT_EQ(Read(""), "<none>");
  // The length is given because the block has a zero inside: 15 characters, the zero and the byte
  // 0xFF make 17. Built without it, the string would end at 15.
  Store("", std::string("Mensur_PROJECT:\0\xff", 17));
  Store("second", "two");
  // A second block under the same name replaces the first, so "two" must not turn up after
  // loading.
  Store("second", "replaced");
  // Saved before the removal below, so the load has to bring back a block the session no longer
  // holds.
  const std::string saved = HostCore::SaveProject();
  ASSERT_EQ(HostRequest291("second", nullptr), NoError);
  EXPECT_EQ(Read("second"), "<none>") << "storing no record removes the block";
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  EXPECT_EQ(Read(""), std::string("Mensur_PROJECT:\0\xff", 17));
  EXPECT_EQ(Read("second"), "replaced");
  // Saving again gives the very same text, so loading neither loses nor reorders anything.
  EXPECT_EQ(HostCore::SaveProject(), saved);
}

TEST_F(ModuleData, MalformedSectionsAreRefused) {
  Store("", "block");
  nlohmann::json project = nlohmann::json::parse(HostCore::SaveProject());
  struct Case {
    const char* name;
    nlohmann::json section;
    const char* reason;
  };
  // A valid entry as the host wrote it. Each broken entry is a copy with one change, so the
  // refusal can only come from that change.
  const nlohmann::json good = project["addonData"][0];
  nlohmann::json notBase64 = good;
  notBase64["data"] = "***";
  nlohmann::json unknownKey = good;
  unknownKey["colour"] = 1;
  nlohmann::json wideSign = good;
  // The sign is a 16-bit field: 70000 is beyond 65535 and would otherwise be cut down to 4464.
  wideSign["platformSign"] = 70000;
  const Case cases[] = {
      {"not base64", nlohmann::json::array({notBase64}), "base64"},
      {"twice", nlohmann::json::array({good, good}), "given twice"},
      {"unknown key", nlohmann::json::array({unknownKey}), "unknown key \"colour\""},
      {"sign beyond 16 bits", nlohmann::json::array({wideSign}), "outside"},
      {"not a list", nlohmann::json::object(), "addonData"},
  };
  for (const Case& c : cases) {
    // Replaces the section as a whole, so nothing of the previous case is left in the document.
    project["addonData"] = c.section;
    std::string error;
    EXPECT_FALSE(HostCore::LoadProject(project.dump(), error)) << c.name;
    EXPECT_NE(error.find("addonData"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
