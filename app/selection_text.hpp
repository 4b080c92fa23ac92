// The texts of an order selection: the ranking and the models left out, as rows for a dialog's
// table and as aligned lines for the report area or a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "arima/order_selection.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app {

// "AIC" or "BIC".
std::string_view criterionName(arima::SelectionCriterion criterion);

// The cells of one model: its rank ("" when not ranked), the AR and MA texts as the estimation
// panel takes them, AIC, BIC, RSS, n, k, the Ljung-Box Q and its p-value ("-" where undefined),
// and the verdict's text.
struct SelectionRow {
  std::string rank;
  std::string ar;
  std::string ma;
  std::string aic;
  std::string bic;
  std::string rss;
  std::string n;
  std::string k;
  std::string q;
  std::string pValue;
  std::string status;
};

SelectionRow selectionRow(const arima::CandidateModel& model, std::size_t rank, const text::LocaleSettings& locale);

// "ORDER SELECTION BY AIC : 64 MODELS, 62 RANKED, 2 EXCLUDED" (and the models not fitted when
// the search was cancelled), ending in "\n".
std::string selectionHeading(const arima::SelectionResult& result);

// How the criteria count: "AIC = n ln(RSS / n) + 2 (k + 1), BIC = ...", ending in "\n".
std::string criterionNote();

// Said instead of the estimation report when the best model has no parameter to estimate.
inline constexpr std::string_view noParameterBestLine =
    "THE BEST MODEL HAS NO PARAMETER (RSS IS THE SUM OF SQUARES OF THE SERIES) : NOTHING TO ESTIMATE.";

// Column headings and the first `top` ranked models, best first.
std::string rankingText(const arima::SelectionResult& result, std::size_t top, const text::LocaleSettings& locale);

// "EXCLUDED MODELS" and one row per model left out of the ranking, in grid order, with the
// reason; "" when every model was ranked.
std::string excludedText(const arima::SelectionResult& result, const text::LocaleSettings& locale);

}  // namespace orlenta::app
