#include "arima/lag_parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arima/model_error.hpp"
#include "toolkit/text/conversion.hpp"

namespace orlenta::arima {
namespace {

using Groups = std::vector<std::vector<std::int32_t>>;

Groups parse(const std::string& text, LagList& list, LagTextKind kind = LagTextKind::coefficients) {
  const std::int32_t count = parseLagList(text, list, kind, "AR");
  Groups groups;
  for (std::int32_t k = 1; k <= count; ++k) {
    std::vector<std::int32_t> lags;
    for (std::int32_t i = 1; i <= list[k].lagCount; ++i) lags.push_back(list[k].lags[i]);
    groups.push_back(lags);
  }
  return groups;
}

TEST(ParseLagList, AcceptedTexts) {
  const struct {
    std::string text;
    Groups groups;
  } cases[] = {
      {"(1)(12)", {{1}, {12}}},
      {"(1,12)", {{1, 12}}},
      {" ( 1 , 2 ) ", {{1, 2}}},  // blanks ignored; the group is complete before the final blank
      {"(1) (12) ", {{1}, {12}}},
      {"", {}},
      {"   ", {}},
      {"(2,3)(12)", {{2, 3}, {12}}},
      {"(007)", {{7}}},
      {"(1)(2)(3)(4)(5)", {{1}, {2}, {3}, {4}, {5}}},
      {"(1,2,3,4,5,6,7,8,9,10,11,12)", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}},
  };
  for (const auto& c : cases) {
    LagList list = makeCoefficientLagList();
    EXPECT_EQ(parse(c.text, list), c.groups) << c.text;
  }
}

TEST(ParseLagList, OnlyTheFirst255CharactersCount) {
  LagList list = makeCoefficientLagList();
  const std::string text = "(1)" + std::string(251, ' ') + "(2)";  // the 255th character is "("
  EXPECT_EQ(parse(text, list), (Groups{{1}}));
}

TEST(ParseLagList, RefusesWhatTheListCannotHoldOrTheGrammarDoesNotAllow) {
  const struct {
    std::string text;
    LagTextKind kind;
    bool differencingList;
  } cases[] = {
      {"(1)(2)(3)(4)(5)(6)", LagTextKind::coefficients, false},  // 6 groups in 5
      {"(1)(2)(3)(4)", LagTextKind::differencing, true},         // 4 groups in 3
      {"(1,2,3,4,5,6,7,8,9,10,11,12,13)", LagTextKind::coefficients, false},
      {"(1,2,3,4,5,6)", LagTextKind::differencing, true},
      {"1(2)", LagTextKind::coefficients, false},
      {"12", LagTextKind::coefficients, false},
      {",(1)", LagTextKind::coefficients, false},
      {")(1)", LagTextKind::coefficients, false},
      {"()", LagTextKind::coefficients, false},
      {"(1,)", LagTextKind::coefficients, false},
      {"(1)(12", LagTextKind::coefficients, false},   // second group cut short
      {"(1)x(2)", LagTextKind::coefficients, false},  // after a group only blanks or "(" may follow
      {"(1)(12)x", LagTextKind::coefficients, false},
      {"(1,2)5,x", LagTextKind::coefficients, false},
      {"(1,2)2,x", LagTextKind::coefficients, false},
      {"(1) 2", LagTextKind::coefficients, false},
      {"(1))", LagTextKind::coefficients, false},
      {"(0)", LagTextKind::coefficients, false},
      {"(1,0)", LagTextKind::coefficients, false},
      {"(0)", LagTextKind::differencing, true},  // differencing group of zero lags only
      {"(0,0)", LagTextKind::differencing, true},
      {"(1,1)", LagTextKind::coefficients, false},
      {"(12,1,12)", LagTextKind::differencing, true},
  };
  for (const auto& c : cases) {
    LagList list = c.differencingList ? makeDifferencingLagList() : makeCoefficientLagList();
    try {
      parseLagList(c.text, list, c.kind, "DIF");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const ModelError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("Box DIF : ", 0), 0u) << error.what();
    }
  }
}

TEST(ParseLagList, DifferencingKeepsZeroLagsBesideNonzeroOnes) {
  LagList list = makeDifferencingLagList();
  EXPECT_EQ(parse("(0,1)(12)", list, LagTextKind::differencing), (Groups{{0, 1}, {12}}));
}

TEST(ParseLagList, LagBeyond32BitsIsAConversionError) {
  LagList list = makeCoefficientLagList();
  EXPECT_THROW(parse("(99999999999)", list), text::ConversionError);
}

TEST(ParseLagGroups, TheGroupsOfTheList) {
  EXPECT_EQ(parseLagGroups(" (1)( 12,24 )", LagTextKind::coefficients, "AR"), (Groups{{1}, {12, 24}}));
  EXPECT_EQ(parseLagGroups("(0,1)", LagTextKind::differencing, "DIF"), (Groups{{0, 1}}));
  EXPECT_EQ(parseLagGroups("", LagTextKind::coefficients, "MA"), Groups{});
  // The kind's room: three differencing groups, five AR or MA groups.
  EXPECT_THROW(parseLagGroups("(1)(2)(3)(4)", LagTextKind::differencing, "DIF"), ModelError);
  EXPECT_EQ(parseLagGroups("(1)(2)(3)(4)", LagTextKind::coefficients, "AR").size(), 4u);
}

TEST(FillLagList, WritesTheListAsTheTextWould) {
  for (const char* text : {"(1)(12)", "(1,2,3)(12)", "(2)(4)(6)(8)(10)"}) {
    LagList parsed = makeCoefficientLagList();
    const Groups groups = parse(text, parsed);
    LagList filled = makeCoefficientLagList();
    ASSERT_EQ(fillLagList(groups, filled, LagTextKind::coefficients, "AR"), static_cast<std::int32_t>(groups.size()));
    for (std::int32_t k = 1; k <= parsed.size(); ++k) {
      ASSERT_EQ(filled[k].lagCount, parsed[k].lagCount) << text;
      for (std::int32_t i = 1; i <= parsed[k].lags.size(); ++i) EXPECT_EQ(filled[k].lags[i], parsed[k].lags[i]) << text;
    }
  }
}

TEST(FillLagList, RefusesWhatATextCannotSay) {
  const struct {
    Groups groups;
    LagTextKind kind;
    std::string reason;
  } cases[] = {
      {{{-1}}, LagTextKind::coefficients, "a lag must not be negative"},
      {{{1, -12}}, LagTextKind::differencing, "a lag must not be negative"},
      {{{0}}, LagTextKind::coefficients, "a lag of 0 is not allowed"},
      {{{0}}, LagTextKind::differencing, "a differencing factor needs a lag other than 0"},
      {{{}}, LagTextKind::coefficients, "every factor needs at least one lag, e.g. (1) or (1,12)"},
      {{{12, 12}}, LagTextKind::coefficients, "a lag is listed twice in one factor"},
      {{{1}, {2}, {3}, {4}, {5}, {6}}, LagTextKind::coefficients, "too many factors (at most 5)"},
      {{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
       LagTextKind::coefficients,
       "too many lags in one factor (at most 12)"},
      {{{1}, {2}, {3}, {4}}, LagTextKind::differencing, "too many factors (at most 3)"},
      {{{1, 2, 3, 4, 5, 6}}, LagTextKind::differencing, "too many lags in one factor (at most 5)"},
  };
  for (const auto& c : cases) {
    LagList list = c.kind == LagTextKind::differencing ? makeDifferencingLagList() : makeCoefficientLagList();
    try {
      fillLagList(c.groups, list, c.kind, "MA");
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const ModelError& error) {
      EXPECT_EQ(std::string(error.what()), "Box MA : " + c.reason);
    }
  }
}

}  // namespace
}  // namespace orlenta::arima
