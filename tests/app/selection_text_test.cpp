#include "app/selection_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace orlenta::app {
namespace {

arima::CandidateModel fitted(std::string ar, std::string ma, double aic, double q, arima::ModelVerdict verdict) {
  arima::CandidateModel m;
  m.arText = std::move(ar);
  m.maText = std::move(ma);
  m.verdict = verdict;
  m.fitted = true;
  m.rss = 0.181906;
  m.effectiveCount = 131;
  m.parameterCount = 2;
  m.aic = aic;
  m.bic = aic + 5.75;
  m.ljungBoxQ = q;
  m.ljungBoxPValue = 0.41913;
  return m;
}

arima::SelectionResult sample() {
  arima::SelectionResult r;
  r.models.push_back(
      fitted("(1)", "(1,2,3)(12)", -840.5, std::numeric_limits<double>::quiet_NaN(), arima::ModelVerdict::ranked));
  r.models.push_back(fitted("", "(1)(12)", -857.904, 22.7, arima::ModelVerdict::ranked));
  r.models.push_back(fitted("(1,2)", "", 12.0, 3.0, arima::ModelVerdict::notInvertible));
  arima::CandidateModel late;
  late.arText = "(1,2,3)";
  r.models.push_back(late);  // not fitted: the search was cancelled
  r.ranking = {1, 0};
  r.excluded = {2, 3};
  r.modelsFitted = 3;
  r.cancelled = true;
  r.criterion = arima::SelectionCriterion::bic;
  return r;
}

TEST(SelectionText, RankingAndExcludedModels) {
  const auto r = sample();
  EXPECT_EQ(selectionHeading(r), "ORDER SELECTION BY BIC : 4 MODELS, 2 RANKED, 2 EXCLUDED (CANCELLED, 1 NOT FITTED)\n");
  EXPECT_EQ(rankingText(r, 10, {}),
            "RANK  AR   MA               AIC      BIC       RSS    N  K      Q  P-VALUE  STATUS\n"
            "   1       (1)(12)      -857.90  -852.15  0.181906  131  2  22.70   0.4191  ranked\n"
            "   2  (1)  (1,2,3)(12)  -840.50  -834.75  0.181906  131  2      -   0.4191  ranked\n");
  // Only the first rows when asked for fewer.
  EXPECT_EQ(rankingText(r, 1, {}),
            "RANK  AR  MA           AIC      BIC       RSS    N  K      Q  P-VALUE  STATUS\n"
            "   1      (1)(12)  -857.90  -852.15  0.181906  131  2  22.70   0.4191  ranked\n");
  EXPECT_EQ(excludedText(r, {}),
            "EXCLUDED MODELS\n"
            "AR       MA    AIC    BIC       RSS    N  K     Q  P-VALUE  STATUS\n"
            "(1,2)        12.00  17.75  0.181906  131  2  3.00   0.4191  MA part not invertible\n"
            "(1,2,3)                                                     cancelled\n");

  arima::SelectionResult allRanked = r;
  allRanked.excluded.clear();
  EXPECT_EQ(excludedText(allRanked, {}), "");
  EXPECT_EQ(criterionName(arima::SelectionCriterion::aic), "AIC");
}

// RSS figures of different sizes stand on one decimal point, with the locale's separator.
TEST(SelectionText, RssFiguresLineUpOnTheDecimalSeparator) {
  struct Case {
    double rss;
    const char* text;  // as "%.6g" writes it with a comma
  };
  const std::vector<Case> cases{{0.181906, "0,181906"}, {12.5, "12,5"}, {1234.57, "1234,57"}, {3.0, "3"}};
  arima::SelectionResult r;
  for (const Case& c : cases) {
    r.models.push_back(fitted("(1)", "", -800.0, 1.0, arima::ModelVerdict::ranked));
    r.models.back().rss = c.rss;
    r.ranking.push_back(static_cast<std::int32_t>(r.ranking.size()));
  }
  r.modelsFitted = static_cast<std::int64_t>(cases.size());
  text::LocaleSettings comma;
  comma.decimalSeparator = ',';
  comma.thousandsSeparator = '.';
  const std::string text = rankingText(r, 10, comma);
  std::vector<std::size_t> points;
  std::size_t lineStart = text.find('\n') + 1;
  for (const Case& c : cases) {
    const std::string line = text.substr(lineStart, text.find('\n', lineStart) - lineStart);
    const std::string figure = std::string("  ") + c.text;
    const std::size_t at = line.find(figure);
    ASSERT_NE(at, std::string::npos) << line;
    const std::size_t comma = std::string(c.text).find(',');
    points.push_back(at + 2 + (comma == std::string::npos ? std::string(c.text).size() : comma));
    lineStart += line.size() + 1;
  }
  for (const std::size_t point : points) EXPECT_EQ(point, points.front()) << text;
}

}  // namespace
}  // namespace orlenta::app
