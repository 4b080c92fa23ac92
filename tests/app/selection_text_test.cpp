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

}  // namespace
}  // namespace orlenta::app
