#include "cli/json_writer.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

namespace orlenta::cli {
namespace {

TEST(JsonNumber, ShortestRoundTripWithPointAndNullForNonFinite) {
  EXPECT_EQ(jsonNumber(0.1), "0.1");
  EXPECT_EQ(jsonNumber(-2.5), "-2.5");
  EXPECT_EQ(jsonNumber(1e-7), "1e-07");
  EXPECT_EQ(jsonNumber(145.0), "145");
  EXPECT_EQ(jsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(jsonNumber(-std::numeric_limits<double>::infinity()), "null");

  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-300, 300);
  for (int i = 0; i < 2000; ++i) {
    const double v = std::pow(10.0, exponent(random)) * (i % 2 ? 1.0 : -1.0);
    const std::string text = jsonNumber(v);
    double back = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(back, v) << text;
    ASSERT_EQ(text.find(','), std::string::npos);
  }
}

TEST(JsonWriter, NestingCommasAndEscapes) {
  JsonWriter w;
  w.beginObject()
      .field("command", "identify")
      .field("n", std::int64_t{131})
      .field("ok", true)
      .key("nothing")
      .null()
      .key("list")
      .beginArray()
      .value(1.5)
      .beginArray()
      .endArray()
      .beginObject()
      .endObject()
      .endArray()
      .field("text", "a\"b\\c\nd\re\tf\x01g\xC3\xA9h\xFFi")
      .endObject();
  EXPECT_EQ(w.text(),
            "{\"command\":\"identify\",\"n\":131,\"ok\":true,\"nothing\":null,\"list\":[1.5,[],{}],"
            "\"text\":\"a\\\"b\\\\c\\nd\\re\\tf\\u0001g\xC3\xA9h\xEF\xBF\xBDi\"}");
  auto doc = nlohmann::json::parse(w.text());
  EXPECT_EQ(doc["text"].get<std::string>(), "a\"b\\c\nd\re\tf\x01g\xC3\xA9h\xEF\xBF\xBDi");
  EXPECT_EQ(doc["list"].size(), 3u);
}

// The text mode's writer takes every call and builds nothing.
TEST(JsonWriter, DisabledWriterBuildsNothing) {
  JsonWriter w(false);
  w.beginObject().field("n", 1.5).key("list").beginArray().value("x").null().endArray().endObject();
  EXPECT_FALSE(w.enabled());
  EXPECT_TRUE(w.text().empty());
  EXPECT_TRUE(JsonWriter().enabled());
}

}  // namespace
}  // namespace orlenta::cli
