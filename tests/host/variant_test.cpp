#include "host/variant.hpp"

#include <gtest/gtest.h>

#include "host/dispatch.hpp"

namespace orlenta::host {
namespace {

TEST(Variant, HoldsEachTypeAndRefusesOthers) {
  EXPECT_EQ(Variant().type(), Variant::Type::empty);
  EXPECT_EQ(Variant(true).type(), Variant::Type::boolean);
  EXPECT_EQ(Variant("A:A").type(), Variant::Type::text);  // a literal never turns boolean
  EXPECT_EQ(Variant(std::int32_t{3}).asDouble(), 3.0);
  EXPECT_EQ(Variant(4.0).asInt32(), 4);
  EXPECT_THROW((void)Variant(4.5).asInt32(), HostError);
  EXPECT_THROW((void)Variant(3e10).asInt32(), HostError);
  EXPECT_THROW((void)Variant("1").asDouble(), HostError);
  EXPECT_THROW((void)Variant(DispatchPtr{}).asObject(), HostError);
  EXPECT_THROW((void)Variant().asText(), HostError);
}

TEST(Dispatch, MemberNamesIgnoreCase) {
  EXPECT_TRUE(isMember("VALUE", "value"));
  EXPECT_TRUE(isMember("Value", "value"));
  EXPECT_TRUE(isMember("columns", "columns"));
  EXPECT_FALSE(isMember("Values", "value"));
  EXPECT_FALSE(isMember("Valu", "value"));
}

}  // namespace
}  // namespace orlenta::host
