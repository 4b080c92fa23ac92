#include "app/indicator_searches.hpp"

#include "app/chart_titles.hpp"
#include "app/refusal_guard.hpp"
#include "indicators/searches.hpp"

namespace orlenta::app {

namespace {

template <class Combination, class Search>
SearchResult<Combination> runSearch(const Combination& held, MessageSink& messages, Search&& search,
                                    std::string (*formatLabel)(double, const text::LocaleSettings&),
                                    const text::LocaleSettings& locale) {
  SearchResult<Combination> r{{}, held, "000000"};
  showingRefusals(messages, [&] { r.outcome = search(); });
  if (r.outcome.best) {
    r.boxes = *r.outcome.best;
    r.label = formatLabel(r.outcome.bestProfit, locale);
  }
  return r;
}

std::string line(const char* name, std::int32_t value) { return std::string(name) + std::to_string(value) + "\n"; }

}  // namespace

SearchResult<MovingAverageLengths> searchMovingAverages(const Workspace& w, const std::array<IntRange, 2>& ranges,
                                                        const MovingAverageLengths& held, MessageSink& messages,
                                                        const text::LocaleSettings& locale,
                                                        const SearchControl<MovingAverageLengths>& control) {
  const RealVector series = w.workSeries();
  return runSearch(
      held, messages, [&] { return movingAverageSearch(series, w.values, w.nobs, ranges[0], ranges[1], control); },
      searchProfitLabel, locale);
}

SearchResult<RsiParameters> searchRsi(const Workspace& w, const std::array<IntRange, 3>& ranges,
                                      const RsiParameters& held, MessageSink& messages,
                                      const text::LocaleSettings& locale, const SearchControl<RsiParameters>& control) {
  const RealVector series = w.workSeries();
  return runSearch(
      held, messages, [&] { return rsiSearch(series, w.values, w.nobs, ranges[0], ranges[1], ranges[2], control); },
      searchProfitLabel, locale);
}

SearchResult<MacdLengths> searchMacd(const Workspace& w, const std::array<IntRange, 3>& ranges, const MacdLengths& held,
                                     MessageSink& messages, const text::LocaleSettings& locale,
                                     const SearchControl<MacdLengths>& control) {
  const RealVector series = w.workSeries();
  return runSearch(
      held, messages, [&] { return macdSearch(series, w.values, w.nobs, ranges[0], ranges[1], ranges[2], control); },
      macdSearchProfitLabel, locale);
}

std::string movingAverageSearchText(const SearchResult<MovingAverageLengths>& r) {
  return line("First Moving Average Length : ", r.boxes.first) +
         line("Second Moving Average Length : ", r.boxes.second) + "Profits and Losses : " + r.label + "\nDone...\n";
}

std::string rsiSearchText(const SearchResult<RsiParameters>& r) {
  return line("RSI Length : ", r.boxes.length) + line("Top Level : ", r.boxes.top) +
         line("Bottom Level : ", r.boxes.bottom) + "Profits and Losses : " + r.label + "\nDone...\n";
}

std::string macdSearchText(const SearchResult<MacdLengths>& r) {
  return macdSearchAnnouncement(r.outcome.announcedTotal) +
         (r.outcome.testsRun > 0 ? std::to_string(r.outcome.testsRun) : std::string()) + "\n" +
         line("First Moving Average Length : ", r.boxes.first) +
         line("Second Moving Average Length : ", r.boxes.second) +
         line("Envelope Moving Average Length : ", r.boxes.envelope) + "Profits and Losses : " + r.label + "\n";
}

}  // namespace orlenta::app
