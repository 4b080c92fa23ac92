#include "host/rot.hpp"

#include <gtest/gtest.h>

#include "host/testing/fake_host.hpp"

namespace orlenta::host {
namespace {

TEST(RunningObjectTable, RegistersLooksUpCaseInsensitivelyAndRevokes) {
  testing::FakeHost fake;
  EXPECT_EQ(rot::findObject("Test.Rot"), nullptr);
  {
    const rot::Registration registration("Test.Rot", fake.application());
    EXPECT_EQ(rot::findObject("test.ROT"), fake.application());
  }
  EXPECT_EQ(rot::findObject("Test.Rot"), nullptr);
}

TEST(RunningObjectTable, RevokingLeavesAReplacementAlone) {
  testing::FakeHost first;
  testing::FakeHost second;
  const auto registration = std::make_unique<rot::Registration>("Test.Replace", first.application());
  rot::registerObject("Test.Replace", second.application());
  rot::revokeObject("Test.Replace", first.application().get());
  EXPECT_EQ(rot::findObject("Test.Replace"), second.application());
  rot::revokeObject("Test.Replace", second.application().get());
  EXPECT_EQ(rot::findObject("Test.Replace"), nullptr);
}

}  // namespace
}  // namespace orlenta::host
