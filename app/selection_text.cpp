#include "app/selection_text.hpp"

#include <cmath>

#include "app/text_table.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::app {

namespace {

std::string figure(double value, std::string_view format, const text::LocaleSettings& s) {
  return std::isfinite(value) ? text::formatText(format, {value}, s) : std::string("-");
}

std::vector<std::string> headings() {
  return {"RANK", "AR", "MA", "AIC", "BIC", "RSS", "N", "K", "Q", "P-VALUE", "STATUS"};
}

std::vector<std::string> cells(const SelectionRow& r) {
  return {r.rank, r.ar, r.ma, r.aic, r.bic, r.rss, r.n, r.k, r.q, r.pValue, r.status};
}

const std::vector<bool> leftColumns{false, true, true, false, false, false, false, false, false, false, true};
constexpr std::size_t rssColumn = 5;  // "%.6g" figures, of as many decimals as their size leaves

}  // namespace

std::string_view criterionName(arima::SelectionCriterion criterion) {
  return criterion == arima::SelectionCriterion::aic ? "AIC" : "BIC";
}

SelectionRow selectionRow(const arima::CandidateModel& m, std::size_t rank, const text::LocaleSettings& s) {
  SelectionRow row;
  row.rank = rank > 0 ? std::to_string(rank) : std::string();
  row.ar = m.arText;
  row.ma = m.maText;
  row.status = std::string(arima::verdictText(m.verdict));
  if (!m.fitted) return row;
  row.aic = figure(m.aic, "%.2f", s);
  row.bic = figure(m.bic, "%.2f", s);
  row.rss = figure(m.rss, "%.6g", s);
  row.n = std::to_string(m.effectiveCount);
  row.k = std::to_string(m.parameterCount);
  row.q = figure(m.ljungBoxQ, "%.2f", s);
  row.pValue = figure(m.ljungBoxPValue, "%.4f", s);
  return row;
}

std::string selectionHeading(const arima::SelectionResult& r) {
  const std::size_t notFitted = r.models.size() - static_cast<std::size_t>(r.modelsFitted);
  std::string out = "ORDER SELECTION BY " + std::string(criterionName(r.criterion)) + " : " +
                    std::to_string(r.models.size()) + " MODELS, " + std::to_string(r.ranking.size()) + " RANKED, " +
                    std::to_string(r.excluded.size()) + " EXCLUDED";
  if (r.cancelled) out += " (CANCELLED, " + std::to_string(notFitted) + " NOT FITTED)";
  return out + '\n';
}

std::string criterionNote() {
  return "AIC = n ln(RSS / n) + 2 (k + 1), BIC = n ln(RSS / n) + (k + 1) ln(n) : n RESIDUALS, K COEFFICIENTS "
         "AND THE RESIDUAL VARIANCE\n";
}

std::string rankingText(const arima::SelectionResult& r, std::size_t top, const text::LocaleSettings& s) {
  std::vector<std::vector<std::string>> table{headings()};
  for (std::size_t i = 0; i < r.ranking.size() && i < top; ++i) {
    table.push_back(cells(selectionRow(r.models[static_cast<std::size_t>(r.ranking[i])], i + 1, s)));
  }
  alignOnDecimalSeparator(table, rssColumn, s.decimalSeparator);
  return alignedTable(table, leftColumns);
}

std::string excludedText(const arima::SelectionResult& r, const text::LocaleSettings& s) {
  if (r.excluded.empty()) return {};
  // No rank column: these models have none.
  const auto withoutRank = [](std::vector<std::string> row) {
    return std::vector<std::string>(row.begin() + 1, row.end());
  };
  std::vector<std::vector<std::string>> table{withoutRank(headings())};
  for (const std::int32_t index : r.excluded) {
    table.push_back(withoutRank(cells(selectionRow(r.models[static_cast<std::size_t>(index)], 0, s))));
  }
  alignOnDecimalSeparator(table, rssColumn - 1, s.decimalSeparator);
  return "EXCLUDED MODELS\n" + alignedTable(table, std::vector<bool>(leftColumns.begin() + 1, leftColumns.end()));
}

}  // namespace orlenta::app
