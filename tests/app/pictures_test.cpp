// The pictures as chart models: their numbers against the reports', dates, and degenerate input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/indicator_backtests.hpp"
#include "app/indicator_graphs.hpp"
#include "app/pictures/chart_window_style.hpp"
#include "app/pictures/correlogram_picture.hpp"
#include "app/pictures/equity_picture.hpp"
#include "app/pictures/forecast_input.hpp"
#include "app/pictures/forecast_picture.hpp"
#include "app/pictures/slots_picture.hpp"
#include "arima/reports/model_tables.hpp"
#include "tests/app/airline_pictures.hpp"

namespace orlenta::pictures {
namespace {

using chart::Chart;
using chart::Series;

Series& named(Chart& chart, const char* name) {
  Series* s = chart.findSeries(name);
  if (s == nullptr) throw std::logic_error(std::string("no series ") + name);
  return *s;
}

double serial(int y, int m, int d) { return static_cast<double>(text::serialOfCivilDate(y, m, d)); }

TEST(CorrelogramPicture, BarsAndBandsAreTheReportRowsInTheirColours) {
  const auto w = testing::airlineWorkspace();
  const auto result = testing::airlineIdentification(w);
  ASSERT_EQ(result.rows.size(), 24u);
  Chart chart;
  buildCorrelogramPicture(chart, result.rows, correlogramTitle("airline"));
  Series& acf = named(chart, acfBarsName);
  Series& pacf = named(chart, pacfBarsName);
  Series& acfBand = named(chart, acfBandName);
  Series& pacfBand = named(chart, pacfBandName);
  ASSERT_EQ(acf.count(), 24u);
  ASSERT_EQ(pacfBand.count(), 24u);
  int red = 0;
  for (std::size_t i = 0; i < result.rows.size(); ++i) {
    const auto& row = result.rows[i];
    EXPECT_EQ(acf.x(i), row.lag);
    EXPECT_EQ(acf.y(i), row.acf);
    EXPECT_EQ(pacf.y(i), row.pacf);
    EXPECT_EQ(acfBand.y(i), -2.0 * row.acfStdErr);
    EXPECT_EQ(acfBand.y2(i), 2.0 * row.acfStdErr);
    EXPECT_EQ(pacfBand.y(i), -2.0 * row.pacfStdErr);
    EXPECT_EQ(pacfBand.y2(i), 2.0 * row.pacfStdErr);
    const auto colour = row.colour == arima::ReportColour::red ? chart::colors::red : chart::colors::black;
    EXPECT_EQ(acf.pointColor(i), colour) << "lag " << row.lag;
    EXPECT_EQ(pacf.pointColor(i), colour) << "lag " << row.lag;
    red += row.colour == arima::ReportColour::red;
  }
  EXPECT_GT(red, 0);  // lags 1 and 12 of the differenced logarithms stand out
  // The partial autocorrelations sit in the lower band, on an axis of their own.
  EXPECT_EQ(acf.verticalAxis(), chart::leftAxisId);
  EXPECT_NE(pacf.verticalAxis(), chart::leftAxisId);
  EXPECT_EQ(pacfBand.verticalAxis(), pacf.verticalAxis());
  EXPECT_EQ(chart.axisRange(chart::leftAxisId).min, -1.0);
  EXPECT_EQ(chart.axisRange(chart::leftAxisId).max, 1.0);
}

TEST(CorrelogramPicture, NoRowsGiveAnEmptyPictureThatLaysOut) {
  Chart chart;
  buildCorrelogramPicture(chart, {}, {"RESIDUALS HAVE NO SPREAD"});
  EXPECT_EQ(named(chart, acfBarsName).count(), 0u);
  chart.layout({1200, 800}, chart::FixedTextMeasure{});
  EXPECT_GT(chart.plotRect().width, 0.0);
}

TEST(ForecastPicture, FanHoldsTheForecastNumbersOnMonthlyDates) {
  const auto w = testing::airlineWorkspace();
  const auto result = testing::airlineForecast(w);
  ASSERT_EQ(result.rows.size(), 12u);
  const RealVector series = w.workSeries();
  const auto dates = w.horizontal();
  ForecastPictureInput input{series.span(), dates, result.origin, result.rows, 12, 0, {"fan"}};
  Chart chart;
  buildForecastPicture(chart, input);
  Series& forecast = named(chart, forecastName);
  Series& band = named(chart, boundsName);
  Series& observed = named(chart, observedName);
  // The fan opens at the last observation, then one point per forecast.
  ASSERT_EQ(forecast.count(), 13u);
  ASSERT_EQ(band.count(), 13u);
  EXPECT_EQ(forecast.x(0), dates.back());
  EXPECT_EQ(forecast.y(0), series.span().back());
  for (std::size_t h = 0; h < 12; ++h) {
    EXPECT_EQ(forecast.y(h + 1), result.rows[h].forecast);
    EXPECT_EQ(band.y(h + 1), result.rows[h].lower);
    EXPECT_EQ(band.y2(h + 1), result.rows[h].upper);
    EXPECT_LT(band.y(h + 1), forecast.y(h + 1));
    EXPECT_GT(band.y2(h + 1), forecast.y(h + 1));
  }
  EXPECT_EQ(forecast.x(1), serial(1961, 1, 1));
  EXPECT_EQ(forecast.x(12), serial(1961, 12, 1));
  EXPECT_TRUE(forecast.xIsDateTime());
  // Three seasons of observations before the origin, none after: no actual values.
  ASSERT_EQ(observed.count(), 36u);
  EXPECT_EQ(observed.x(35), dates.back());
  EXPECT_EQ(named(chart, actualName).count(), 0u);
}

TEST(ForecastPicture, ActualValuesFollowAnEarlierOrigin) {
  const auto w = testing::airlineWorkspace();
  const auto result = testing::airlineForecast(w, 132);
  const RealVector series = w.workSeries();
  const auto dates = w.horizontal();
  Chart chart;
  buildForecastPicture(chart, {series.span(), dates, result.origin, result.rows, 12, 0, {}});
  Series& actual = named(chart, actualName);
  ASSERT_EQ(actual.count(), 13u);  // joined to the origin's observation
  for (std::size_t h = 0; h < 12; ++h) {
    ASSERT_TRUE(result.rows[h].actual);
    EXPECT_EQ(actual.y(h + 1), *result.rows[h].actual);
    EXPECT_EQ(actual.x(h + 1), dates[132 + h]);
  }
  EXPECT_EQ(named(chart, observedName).x(named(chart, observedName).count() - 1), dates[131]);
}

TEST(ForecastPicture, BoundsThatAreNotFiniteBreakTheBandAndAreTold) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> series{1.0, 2.0, 3.0};
  const std::vector<arima::ForecastRow> rows{{4, 2.0, 4.0, 6.0, std::nullopt, 1.0},
                                             {5, -inf, 5.0, inf, std::nullopt, inf},
                                             {6, std::nan(""), 6.0, 1e308, {}, 1}};
  Chart chart;
  buildForecastPicture(chart, {series, {}, 3, rows, 0, 0, {"title"}});
  Series& band = named(chart, boundsName);
  ASSERT_EQ(band.count(), 4u);
  EXPECT_EQ(band.x(3), 6.0);  // positions without dates
  ASSERT_EQ(chart.title().lines.size(), 2u);
  EXPECT_NE(chart.title().lines[1].find("case 5"), std::string::npos);
  // The vertical range spans the finite values only.
  chart.layout({1200, 800}, chart::FixedTextMeasure{});
  const auto range = chart.axisRange(chart::leftAxisId);
  EXPECT_TRUE(std::isfinite(range.min) && std::isfinite(range.max));
}

TEST(ForecastPicture, EmptyAndOnePointSeries) {
  const std::vector<double> one{5.0};
  const std::vector<double> date{serial(2020, 1, 31)};
  const std::vector<arima::ForecastRow> rows{{2, 4.0, 5.0, 6.0, std::nullopt, 0.5}};
  struct Case {
    std::span<const double> series;
    std::span<const double> dates;
    std::int32_t origin;
    std::span<const arima::ForecastRow> rows;
    std::size_t observed;
  };
  for (const Case& c :
       {Case{{}, {}, 0, {}, 0}, Case{{}, {}, 5, rows, 0}, Case{one, {}, 1, {}, 1}, Case{one, date, 1, rows, 1}}) {
    Chart chart;
    buildForecastPicture(chart, {c.series, c.dates, c.origin, c.rows, 0, 0, {}});
    EXPECT_EQ(named(chart, observedName).count(), c.observed);
    chart.layout({1200, 800}, chart::FixedTextMeasure{});
  }
  Chart chart;
  buildForecastPicture(chart, {one, date, 1, rows, 0, 0, {}});
  // A single date has no step to go on by: the fan is drawn on the case numbers.
  EXPECT_FALSE(named(chart, forecastName).xIsDateTime());
  EXPECT_EQ(named(chart, forecastName).x(1), 2.0);
}

TEST(ForecastPicture, HistoryIsAFewSeasonsOrAllWhenShort) {
  EXPECT_EQ(historyLength(144, 12, 12), 36);
  EXPECT_EQ(historyLength(144, 12, 0), 24);
  EXPECT_EQ(historyLength(144, 40, 12), 80);
  EXPECT_EQ(historyLength(50, 12, 12), 50);  // 36 would leave out only 14
  EXPECT_EQ(historyLength(0, 12, 12), 0);
}

// Forecasts after the end of the dates: on at their regular step, or on the case numbers (the
// observations too) when the dates have none.
TEST(ForecastPicture, DatesAfterTheEndFollowTheirRegularStep) {
  struct Case {
    std::vector<double> dates;
    std::vector<double> expected;  // the x of cases n + 1 and n + 2
    bool dated = true;
  };
  const Case cases[] = {
      {{serial(2020, 11, 1), serial(2020, 12, 1)}, {serial(2021, 1, 1), serial(2021, 2, 1)}},
      {{serial(2020, 12, 31), serial(2021, 1, 31)}, {serial(2021, 2, 28), serial(2021, 3, 31)}},
      {{serial(2023, 11, 30), serial(2023, 12, 31), serial(2024, 1, 31)}, {serial(2024, 2, 29), serial(2024, 3, 31)}},
      {{serial(2021, 4, 30), serial(2021, 5, 30), serial(2021, 6, 30)}, {serial(2021, 7, 30), serial(2021, 8, 30)}},
      {{serial(2020, 1, 15), serial(2020, 4, 15)}, {serial(2020, 7, 15), serial(2020, 10, 15)}},
      {{serial(2019, 6, 1), serial(2020, 6, 1)}, {serial(2021, 6, 1), serial(2022, 6, 1)}},
      {{serial(1899, 10, 31), serial(1899, 11, 30)}, {serial(1899, 12, 31), serial(1900, 1, 31)}},  // before 1900
      {{100.0, 107.0}, {114.0, 121.0}},                                                             // weekly
      {{-14.0, -7.0}, {0.0, 7.0}},                 // weekly, before 1900
      {{100.0, 101.0, 104.0}, {4.0, 5.0}, false},  // uneven: case numbers
      {{100.5, 101.5}, {3.0, 4.0}, false},         // times of day
      {{100.0, std::nan("")}, {3.0, 4.0}, false},
  };
  for (const Case& c : cases) {
    const std::vector<double> series(c.dates.size(), 1.0);
    const auto n = static_cast<std::int64_t>(c.dates.size());
    const std::vector<arima::ForecastRow> rows{{n + 1, 0.0, 1.0, 2.0, std::nullopt, 1.0},
                                               {n + 2, 0.0, 1.0, 2.0, std::nullopt, 1.0}};
    Chart chart;
    buildForecastPicture(chart, {series, c.dates, static_cast<std::int32_t>(n), rows, 0, 0, {}});
    const Series& forecast = named(chart, forecastName);
    ASSERT_EQ(forecast.count(), 3u);
    EXPECT_EQ((std::vector<double>{forecast.x(1), forecast.x(2)}), c.expected) << c.dates.front();
    EXPECT_EQ(forecast.xIsDateTime(), c.dated) << c.dates.front();
  }
}

// The results sheet's forecast rows and the fan give every forecast the same date (or, without a
// regular step, the same case number), whatever the dates: monthly, month ends, the 30th of each
// month, before 1900, weekly across day 0, uneven.
TEST(ForecastPicture, TheResultsSheetAndTheFanGiveTheSameDates) {
  const auto airline = testing::airlineWorkspace();
  const auto n = static_cast<std::size_t>(airline.nobs);
  const auto monthly = [&](int year, int day, bool monthEnd) {
    std::vector<double> dates;
    for (std::size_t i = 0; i < n; ++i) {
      const auto y = year + static_cast<int>(i / 12);
      const int m = static_cast<int>(i % 12) + 1;
      dates.push_back(serial(y, m, monthEnd ? text::daysInMonth(y, m) : std::min(day, text::daysInMonth(y, m))));
    }
    return dates;
  };
  std::vector<double> weekly, uneven;
  for (std::size_t i = 0; i < n; ++i) {
    weekly.push_back(-700.0 + 7.0 * static_cast<double>(i));
    uneven.push_back(40000.0 + static_cast<double>(i + i / 5));  // a day left out after every fifth
  }
  const struct {
    const char* name;
    std::vector<double> dates;
    bool dated;
  } cases[] = {
      {"airline", monthly(1949, 1, false), true},
      {"month ends", monthly(2001, 0, true), true},
      {"the 30th", monthly(2001, 30, false), true},
      {"before 1900", monthly(1790, 15, false), true},
      {"weekly", weekly, true},
      {"uneven", uneven, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::Workspace w = testing::airlineWorkspace();
    std::copy(c.dates.begin(), c.dates.end(), w.dates.span().begin());
    const RealVector series = w.workSeries();
    arima::ForecastPanelValues panel;
    panel.model = testing::airlineModel();
    panel.horizonText = "24";
    panel.originText = "132";
    RecordingMessageSink messages;
    const arima::ResultsTable table =
        arima::buildForecastTable(panel, panel.model, {series, w.nobs, w.address}, {w.dates.span(), ""}, messages);
    ASSERT_TRUE(messages.messages.empty());
    std::vector<double> sheet;  // column 1 of the rows under the "DATE" or "CASE" heading
    std::optional<std::int32_t> headingRow;
    for (const arima::CellWrite& cell : table.cells) {
      if (cell.column != 1) continue;
      if (const auto* text = std::get_if<std::string>(&cell.value)) {
        if (*text == "DATE" || *text == "CASE") headingRow = cell.row;
        if (*text == "DATE" || *text == "CASE") {
          EXPECT_EQ(*text == "DATE", c.dated);
        }
      } else if (headingRow && cell.row > *headingRow) {
        sheet.push_back(std::visit(
            [](const auto& v) {
              if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return std::nan("");
              } else {
                return static_cast<double>(v);
              }
            },
            cell.value));
      }
    }
    ASSERT_EQ(sheet.size(), 24u);

    const arima::ForecastResult result = testing::airlineForecast(w, 132);
    Chart chart;
    buildForecastPicture(chart, forecastPictureInput(w, series, result, {"", "(1)(12)", "(1)(12)", true}));
    const Series& forecast = named(chart, forecastName);
    ASSERT_EQ(forecast.count(), 13u);  // the picture's result has the default twelve forecasts
    for (std::size_t h = 1; h <= 12; ++h) EXPECT_EQ(forecast.x(h), sheet[h - 1]) << "h " << h;
    EXPECT_EQ(forecast.xIsDateTime(), c.dated);
    if (!c.dated) {
      EXPECT_EQ(sheet.front(), 133.0);
    }
  }
}

TEST(SlotsPicture, RsiAndMacdGoToTheLowerBandAsInTheWindow) {
  auto w = testing::airlineWorkspace();
  RecordingMessageSink messages;
  app::graphMacd(w, {10, 26, 10}, messages, {});
  Chart chart;
  buildSlotsPicture(chart, w.slots, {w.title, true, true});
  ASSERT_EQ(chart.seriesCount(), app::slotCount);
  for (std::size_t i = 0; i < app::slotCount; ++i) {
    const app::Slot slot = app::allSlots[i];
    const Series& s = chart.series(i);
    EXPECT_EQ(s.name(), app::slotName(slot));
    EXPECT_EQ(s.color(), slotColor(slot));
    EXPECT_EQ(s.count(), w.slots.points(slot).size());
    EXPECT_EQ(s.verticalAxis() != chart::leftAxisId, slotOnLowerBand(slot)) << s.name();
  }
  const Series& macd = named(chart, "XMACD");
  ASSERT_GT(macd.count(), 0u);
  EXPECT_EQ(macd.y(0), w.slots.points(app::Slot::XMACD)[0].y);
  EXPECT_EQ(chart.left().endPercent(), upperBandEnd);
  EXPECT_EQ(chart.axis(macd.verticalAxis()).startPercent(), lowerBandStart);
  EXPECT_EQ(chart.axis(macd.verticalAxis()).valueFormat(), "#,##0.###");
  EXPECT_EQ(chart.title().lines, std::vector<std::string>{w.title});
  EXPECT_TRUE(chart.axisShowsDateTime(chart::bottomAxisId));

  Chart whole;
  buildSlotsPicture(whole, w.slots, {w.title, false, false});
  EXPECT_EQ(named(whole, "XMACD").verticalAxis(), chart::leftAxisId);
  EXPECT_FALSE(whole.axisShowsDateTime(chart::bottomAxisId));
}

// The equity panel holds the report's numbers at the dates of their positions: the run's curve,
// its deepest drawdown between the peak and the trough, and the walk-forward's joined curve with
// every other out-of-sample window shaded over the panel's height.
TEST(EquityPicture, PanelHoldsTheReportAndWalkForwardNumbers) {
  auto w = testing::airlineWorkspace();
  RecordingMessageSink messages;
  const MovingAverageLengths lengths{3, 8};
  app::graphMovingAverages(w, lengths, messages, {});
  const BacktestReport report = app::movingAverageBacktest(w, lengths, messages);
  const auto outcome = app::movingAverageWalkForward(w, {IntRange{2, 6}, IntRange{5, 12}}, {5, false, 80.0}, messages);
  ASSERT_EQ(outcome.windows.size(), 5u);
  ASSERT_TRUE(report.maxDrawdown);
  const WalkForwardEquity walk = walkForwardEquity(outcome);
  const auto dates = w.horizontal();
  Chart chart;
  buildBacktestPicture(chart, w.slots, {w.title, true, false}, {&report, &walk, dates, true});

  const Series& equity = named(chart, equityName);
  ASSERT_EQ(equity.count(), report.equity.size());
  for (std::size_t k = 0; k < report.equity.size(); ++k) {
    EXPECT_EQ(equity.y(k), report.equity[k]);
    EXPECT_EQ(equity.x(k), dates[static_cast<std::size_t>(report.firstPosition - 1) + k]);
  }
  const Series& drawdown = named(chart, drawdownName);
  ASSERT_EQ(drawdown.count(), 2u);
  const auto& d = *report.maxDrawdown;
  EXPECT_EQ(drawdown.x(0), dates[static_cast<std::size_t>(d.peakPosition - 1)]);
  EXPECT_EQ(drawdown.x(1), dates[static_cast<std::size_t>(d.troughPosition - 1)]);
  EXPECT_EQ(drawdown.y2(0), report.equity[static_cast<std::size_t>(d.peakPosition - report.firstPosition)]);
  EXPECT_DOUBLE_EQ(drawdown.y2(0) - drawdown.y(0), d.depth);

  const Series& joined = named(chart, walkForwardEquityName);
  ASSERT_EQ(joined.count(), outcome.equity.size());
  EXPECT_EQ(joined.x(0), dates[static_cast<std::size_t>(outcome.equityFirstPosition - 1)]);
  EXPECT_EQ(joined.y(joined.count() - 1), outcome.equity.back());
  // Windows 1, 3 and 5: their first and last out-of-sample dates, then a break.
  const Series& shade = named(chart, walkForwardWindowsName);
  ASSERT_EQ(shade.count(), 9u);
  const chart::Range range = chart.axisRange(equity.verticalAxis());
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& span = outcome.windows[2 * i].span;
    EXPECT_EQ(shade.x(3 * i), dates[static_cast<std::size_t>(span.outOfSampleFirst - 1)]);
    EXPECT_EQ(shade.x(3 * i + 1), dates[static_cast<std::size_t>(span.outOfSampleLast - 1)]);
    EXPECT_EQ(shade.y(3 * i), range.min);
    EXPECT_EQ(shade.y2(3 * i), range.max);
    EXPECT_TRUE(std::isnan(shade.y(3 * i + 2)));
  }
  // The panel spans every value drawn and 0.
  EXPECT_LT(range.min, std::min(0.0, equity.yExtent().min));
  EXPECT_GT(range.max, std::max(equity.yExtent().max, joined.yExtent().max));

  // The slots above keep the window's look; the panel has an axis of its own below them.
  for (const char* name : {equityName, drawdownName, walkForwardEquityName, walkForwardWindowsName}) {
    EXPECT_EQ(named(chart, name).verticalAxis(), equity.verticalAxis()) << name;
    EXPECT_TRUE(named(chart, name).xIsDateTime()) << name;
  }
  EXPECT_EQ(chart.left().endPercent(), slotsAboveEquityEnd);
  EXPECT_EQ(chart.axis(equity.verticalAxis()).startPercent(), equityPanelStart);
  EXPECT_EQ(chart.axis(equity.verticalAxis()).endPercent(), 100.0);
  EXPECT_EQ(named(chart, "XMA1").count(), w.slots.points(app::Slot::XMA1).size());
  ASSERT_EQ(chart.title().lines.size(), 3u);
  EXPECT_EQ(chart.title().lines[0], w.title);
  EXPECT_NE(chart.title().lines[1].find("Green: equity"), std::string::npos);
  EXPECT_NE(chart.title().lines[2].find("walk-forward"), std::string::npos);

  // With the RSI's and MACD's lower band, both bands are scaled into the slots' part.
  Chart split;
  buildBacktestPicture(split, w.slots, {w.title, true, true}, {&report, nullptr, dates, true});
  EXPECT_DOUBLE_EQ(split.left().endPercent(), upperBandEnd * slotsAboveEquityEnd / 100.0);
  EXPECT_DOUBLE_EQ(split.axis(named(split, "XMACD").verticalAxis()).startPercent(),
                   lowerBandStart * slotsAboveEquityEnd / 100.0);
  EXPECT_EQ(named(split, walkForwardEquityName).count(), 0u);
  EXPECT_EQ(split.title().lines.size(), 2u);
}

// Positions without dates, a run that never trades, a walk-forward stopped before any window, and
// horizontal values that end before the curve: the panel leaves out what it cannot place and lays out.
TEST(EquityPicture, DegenerateRunsLayOut) {
  BacktestReport flat;
  flat.firstPosition = 3;
  flat.lastPosition = 6;
  flat.equity = {0.0, 0.0, 0.0, 0.0};
  const WalkForwardEquity none{};
  const std::vector<double> shortDates{10.0, 11.0, 12.0, 13.0};
  struct Case {
    const BacktestReport* report;
    const WalkForwardEquity* walk;
    std::span<const double> horizontal;
    std::size_t points;
    double firstX;
  };
  for (const Case& c :
       {Case{&flat, &none, {}, 4, 3.0}, Case{&flat, nullptr, shortDates, 2, 12.0}, Case{nullptr, &none, {}, 0, 0.0}}) {
    Chart chart;
    buildEquityPicture(chart, {c.report, c.walk, c.horizontal, false}, {"report"});
    const Series& equity = named(chart, equityName);
    ASSERT_EQ(equity.count(), c.points);
    if (c.points > 0) {
      EXPECT_EQ(equity.x(0), c.firstX);
    }
    EXPECT_EQ(named(chart, drawdownName).count(), 0u);
    EXPECT_EQ(named(chart, walkForwardWindowsName).count(), 0u);
    const chart::Range range = chart.axisRange(equity.verticalAxis());
    EXPECT_EQ(range.min, -1.0);  // a flat curve at 0 gets a unit to spare each side
    EXPECT_EQ(range.max, 1.0);
    chart.layout({1200, 800}, chart::FixedTextMeasure{});
    EXPECT_GT(chart.plotRect().height, 0.0);
    EXPECT_EQ(chart.title().lines.front(), "report");
  }
}

}  // namespace
}  // namespace orlenta::pictures
