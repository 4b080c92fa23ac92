// The private office of the tests comes up again when one start ends before it listens, as a
// first start on a fresh machine can, and gives up at once on an office that never comes up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "calc/office_connection.hpp"
#include "calc/office_process.hpp"
#include "host/dispatch.hpp"

namespace orlenta::calc {
namespace {

// A folder of its own holding an executable script named office.sh with the given body.
class ScriptedOffice {
 public:
  explicit ScriptedOffice(const std::string& body) {
    std::string name = (std::filesystem::temp_directory_path() / "orlenta-start-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = name;
    std::ofstream(program()) << "#!/bin/sh\n" << body;
    ::chmod(program().c_str(), 0700);
  }
  ~ScriptedOffice() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ScriptedOffice(const ScriptedOffice&) = delete;
  ScriptedOffice& operator=(const ScriptedOffice&) = delete;
  [[nodiscard]] std::filesystem::path program() const { return folder_ / "office.sh"; }
  [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

TEST(PrivateOfficeStart, AnOfficeThatEndsWhileStartingIsStartedAgain) {
  if (const std::string missing = PrivateOffice::missingOffice(); !missing.empty()) GTEST_SKIP() << missing;
  // Ends at once the first time, then is the office.
  const ScriptedOffice script(
      "marker=\"$(dirname \"$0\")/started-once\"\n"
      "if [ ! -e \"$marker\" ]; then : > \"$marker\"; exit 1; fi\n"
      "exec '" +
      officeProgram().string() + "' \"$@\"\n");
  const PrivateOffice office(std::chrono::seconds(90), script.program());
  EXPECT_TRUE(std::filesystem::exists(script.folder() / "started-once"));
  EXPECT_TRUE(office.newSpreadsheet().is());
}

TEST(PrivateOfficeStart, AnOfficeThatNeverListensIsGivenUpAfterThreeStarts) {
  if (const std::string missing = PrivateOffice::missingOffice(); !missing.empty()) GTEST_SKIP() << missing;
  const ScriptedOffice script("echo x >> \"$(dirname \"$0\")/starts\"\nexit 1\n");
  try {
    const PrivateOffice office(std::chrono::seconds(90), script.program());
    ADD_FAILURE() << "an office that always ends came up";
  } catch (const host::HostError& error) {
    EXPECT_NE(std::string(error.what()).find("it ended while starting, 3 times"), std::string::npos) << error.what();
  }
  std::ifstream starts(script.folder() / "starts");
  int lines = 0;
  for (std::string line; std::getline(starts, line);) ++lines;
  EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace orlenta::calc
