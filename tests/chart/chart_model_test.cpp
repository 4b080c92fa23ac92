#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/model/chart.hpp"

namespace orlenta::chart {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The chart window's two-band layout: the observed series over the left axis in 0-68 %, an
// indicator over an extra axis in 72-100 %, dates on the bottom axis.
struct TwoBands {
  Chart chart;
  Series& obsy = chart.addSeries("OBSY", SeriesKind::FastLine, colors::black);
  Series& rsi = chart.addSeries("XRSI", SeriesKind::FastLine, colors::blue);
  AxisId indicator = chart.addVerticalAxis();
  FixedTextMeasure measure;

  TwoBands() {
    chart.margins() = {5.0, 4.0, 3.0, 4.0};
    chart.left().setValueFormat("####.00");
    chart.left().setPositions(0, 68);
    chart.axis(indicator).setPositions(72, 100);
    chart.bottom().setDateTimeFormat("M/d/yy");
    obsy.setXDateTime(true);
    rsi.setXDateTime(true);
    rsi.setVerticalAxis(indicator);
    for (int i = 0; i < 100; ++i) {
      const double x = 36526.0 + i;  // from 1/1/00
      obsy.add(x, 10.0 + (i % 11));
      rsi.add(x, i == 50 ? nan : 30.0 + (i % 41));
    }
    obsy.add(36626.0, inf);  // never counted
    chart.layout({825, 520}, measure);
  }
};

TEST(ChartRanges, AutomaticRangesOfTwoBands) {
  TwoBands t;
  const RectF plot = t.chart.plotRect();
  ASSERT_FALSE(plot.empty());
  const struct {
    AxisId axis;
    Range range;
    Range span;
  } cases[] = {
      {leftAxisId, {10, 20}, {plot.top, plot.top + 0.68 * plot.height}},
      {t.indicator, {30, 70}, {plot.top + 0.72 * plot.height, plot.bottom()}},
      {bottomAxisId, {36526, 36626}, {plot.left, plot.right()}},
      {topAxisId, {0, 0}, {plot.left, plot.right()}},  // no series: nothing to span
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis.value);
    EXPECT_EQ(t.chart.axisRange(c.axis), c.range);
    EXPECT_DOUBLE_EQ(t.chart.axisSpan(c.axis).min, c.span.min);
    EXPECT_DOUBLE_EQ(t.chart.axisSpan(c.axis).max, c.span.max);
  }
  // The band's ends: the maximum at its top, the minimum at its bottom.
  EXPECT_DOUBLE_EQ(t.chart.valueToScreen(leftAxisId, 20), plot.top);
  EXPECT_DOUBLE_EQ(t.chart.valueToScreen(leftAxisId, 10), plot.top + 0.68 * plot.height);
  EXPECT_DOUBLE_EQ(t.chart.valueToScreen(t.indicator, 70), plot.top + 0.72 * plot.height);
  EXPECT_DOUBLE_EQ(t.chart.valueToScreen(t.indicator, 30), plot.bottom());
  // An axis without values converts finitely.
  EXPECT_TRUE(std::isfinite(t.chart.screenToValue(topAxisId, plot.left)));
}

TEST(ChartRanges, DrawnAxes) {
  TwoBands t;
  EXPECT_TRUE(t.chart.axisDrawn(leftAxisId));
  EXPECT_TRUE(t.chart.axisDrawn(bottomAxisId));
  EXPECT_TRUE(t.chart.axisDrawn(t.indicator));
  EXPECT_FALSE(t.chart.axisDrawn(topAxisId));  // used by no series
  t.chart.axis(t.indicator).setVisible(false);
  EXPECT_FALSE(t.chart.axisDrawn(t.indicator));
  const AxisId unused = t.chart.addVerticalAxis();
  EXPECT_FALSE(t.chart.axisDrawn(unused));
}

TEST(ChartRanges, BarsSpanZeroAndHalfACategory) {
  Chart chart;
  Series& bars = chart.addSeries("ACF", SeriesKind::Bar, colors::blue);
  for (int lag = 1; lag <= 5; ++lag) bars.add(lag, 0.2 + 0.1 * lag, std::to_string(lag));
  EXPECT_EQ(chart.axisRange(bottomAxisId), (Range{0.5, 5.5}));
  EXPECT_EQ(chart.axisRange(leftAxisId).min, 0.0);
  Series& band = chart.addSeries("bounds", SeriesKind::Band, colors::silver.withAlpha(80));
  band.addRange(1, -0.9, 1.1);
  EXPECT_EQ(chart.axisRange(leftAxisId), (Range{-0.9, 1.1}));
}

TEST(ChartConversions, ScreenValueRoundTrips) {
  TwoBands t;
  const struct {
    AxisId axis;
    double value;
  } cases[] = {{leftAxisId, 10},    {leftAxisId, 17.25},     {leftAxisId, -3},
               {t.indicator, 55.5}, {bottomAxisId, 36530.5}, {bottomAxisId, 36626}};
  for (const auto& c : cases) {
    const double px = t.chart.valueToScreen(c.axis, c.value);
    EXPECT_NEAR(t.chart.screenToValue(c.axis, px), c.value, 1e-9) << c.axis.value;
  }
  // A set range of equal ends converts as [v - 1, v + 1].
  t.chart.left().setRange(5, 5);
  EXPECT_DOUBLE_EQ(t.chart.valueToScreen(leftAxisId, 6), t.chart.plotRect().top);
}

TEST(ChartLayout, MarginsFrameAndTitle) {
  Chart chart;
  chart.frame() = {Bevel::Raised, Bevel::Lowered, 4.0};
  chart.margins() = {5.0, 4.0, 3.0, 4.0};
  chart.title().lines = {"one", "two"};
  FixedTextMeasure m;
  chart.layout({1000, 600}, m);
  const RectF panel = chart.panelRect();
  EXPECT_EQ(panel, (RectF{6, 6, 988, 588}));
  EXPECT_DOUBLE_EQ(chart.titleRect().top, 6 + 588 * 0.04);
  EXPECT_DOUBLE_EQ(chart.titleRect().height, 2 * m.height(Font{}));
  const RectF plot = chart.plotRect();
  EXPECT_GT(plot.left, 6 + 988 * 0.05);  // room for the left labels
  EXPECT_DOUBLE_EQ(plot.right(), 6 + 988 * 0.97);
  EXPECT_GT(plot.top, chart.titleRect().bottom());
  EXPECT_LT(plot.bottom(), 6 + 588 * 0.96);  // room for the bottom labels
  chart.layout({3, 3}, m);                   // too small: an empty rectangle, no negative size
  EXPECT_GE(chart.plotRect().width, 0.0);
  EXPECT_GE(chart.plotRect().height, 0.0);
}

TEST(ChartZoom, ZoomThenUnZoomKeepsAboutEightyEightPercent) {
  TwoBands t;
  const Range before[] = {t.chart.axisRange(leftAxisId), t.chart.axisRange(bottomAxisId)};
  t.chart.zoomPercent(115);
  EXPECT_NEAR(t.chart.axisRange(leftAxisId).max - t.chart.axisRange(leftAxisId).min, 0.70 * 10, 1e-9);
  t.chart.zoomPercent(100 / 1.15);
  int k = 0;
  for (const AxisId id : {leftAxisId, bottomAxisId}) {
    const Range r = t.chart.axisRange(id);
    const Range b = before[k++];
    EXPECT_NEAR((r.max - r.min) / (b.max - b.min), 0.8826, 1e-4);
    EXPECT_NEAR((r.max + r.min) / 2, (b.max + b.min) / 2, 1e-9);
  }
  // The extra axis is not part of the percentage zoom.
  EXPECT_TRUE(t.chart.axis(t.indicator).automatic());
  t.chart.undoZoom();
  EXPECT_TRUE(t.chart.left().automatic());
  EXPECT_TRUE(t.chart.bottom().automatic());
  EXPECT_EQ(t.chart.axisRange(leftAxisId), (Range{10, 20}));
  EXPECT_FALSE(t.chart.zoomed());
}

TEST(ChartZoom, PercentThatWouldInvertARangeLeavesIt) {
  TwoBands t;
  t.chart.zoomPercent(250);  // d = 1.5 (b - a): [a + d, b - d] is reversed
  EXPECT_EQ(t.chart.axisRange(leftAxisId), (Range{10, 20}));
  t.chart.zoomPercent(nan);
  EXPECT_EQ(t.chart.axisRange(leftAxisId), (Range{10, 20}));
}

TEST(ChartZoom, UndoRestoresASetRange) {
  TwoBands t;
  t.chart.axis(t.indicator).setRange(0, 100);
  t.chart.zoomPercent(115);
  t.chart.zoomRect({200, 100, 200, 200});
  EXPECT_NE(t.chart.axisRange(t.indicator), (Range{0, 100}));
  t.chart.undoZoom();
  EXPECT_EQ(t.chart.axisRange(t.indicator), (Range{0, 100}));
  EXPECT_FALSE(t.chart.axis(t.indicator).automatic());
  EXPECT_TRUE(t.chart.left().automatic());
}

TEST(ChartZoom, RectangleAndItsAnimationFrames) {
  TwoBands t;
  t.chart.zoomSettings().animated = true;
  t.chart.zoomSettings().steps = 12;
  const RectF rect{300, 120, 200, 100};
  const double x0 = t.chart.screenToValue(bottomAxisId, 300), x1 = t.chart.screenToValue(bottomAxisId, 500);
  const double y0 = t.chart.screenToValue(leftAxisId, 220), y1 = t.chart.screenToValue(leftAxisId, 120);
  const Range bottomBefore = t.chart.axisRange(bottomAxisId);

  const auto frames = t.chart.zoomFrames(rect);
  ASSERT_EQ(frames.size(), 12u);
  const auto rangeIn = [](const RangeSet& set, AxisId id) {
    for (const auto& a : set) {
      if (a.axis == id) return a.range;
    }
    return Range{nan, nan};
  };
  EXPECT_NEAR(rangeIn(frames[0], bottomAxisId).min, bottomBefore.min + (x0 - bottomBefore.min) / 12, 1e-9);
  EXPECT_EQ(rangeIn(frames[11], bottomAxisId), (Range{x0, x1}));

  t.chart.zoomRect(rect);
  EXPECT_EQ(t.chart.axisRange(bottomAxisId), (Range{x0, x1}));
  EXPECT_NEAR(t.chart.axisRange(leftAxisId).min, y0, 1e-9);
  EXPECT_NEAR(t.chart.axisRange(leftAxisId).max, y1, 1e-9);
  t.chart.undoZoom();
  EXPECT_EQ(t.chart.axisRange(bottomAxisId), bottomBefore);
}

TEST(ChartZoom, DragDirections) {
  Chart chart;
  const struct {
    PointF from, to;
    DragAction action;
  } cases[] = {
      {{10, 10}, {100, 80}, DragAction::Zoom},      // to the lower right
      {{100, 80}, {10, 10}, DragAction::UndoZoom},  // to the upper left
      {{10, 80}, {100, 10}, DragAction::UndoZoom},  // upwards
      {{10, 10}, {12, 13}, DragAction::None},       // a click, not a drag
      {{10, 10}, {100, 10}, DragAction::None},      // no height
  };
  for (const auto& c : cases) EXPECT_EQ(chart.dragAction(c.from, c.to), c.action) << c.to.x << "," << c.to.y;
}

TEST(ChartVisibleIndex, LastAndFirstAfterAZoom) {
  Chart chart;
  Series& s = chart.addSeries("S", SeriesKind::FastLine, colors::black);
  Series& empty = chart.addSeries("E", SeriesKind::FastLine, colors::black);
  for (int i = 1; i <= 100; ++i) s.add(i, i * 2.0);
  EXPECT_EQ(chart.lastVisibleIndex(s), 99);
  EXPECT_EQ(chart.lastVisibleIndex(empty), -1);
  const struct {
    Range bottom;
    long first, last;
  } cases[] = {
      {{10.5, 50.2}, 10, 49}, {{50, 50.5}, 49, 49}, {{0, 0.5}, -1, -1}, {{100.5, 200}, -1, -1}, {{-5, 500}, 0, 99}};
  for (const auto& c : cases) {
    chart.applyRanges({{bottomAxisId, c.bottom}});
    EXPECT_EQ(chart.firstVisibleIndex(s), c.first) << c.bottom.min;
    EXPECT_EQ(chart.lastVisibleIndex(s), c.last) << c.bottom.min;
  }
  s.add(nan, 1.0);  // a point without a place is never visible
  EXPECT_EQ(chart.lastVisibleIndex(s), 99);
}

TEST(ChartLabels, Texts) {
  Chart chart;
  Series& dated = chart.addSeries("OBSY", SeriesKind::FastLine, colors::black);
  dated.setXDateTime(true);
  chart.bottom().setDateTimeFormat("M/d/yy");
  chart.left().setValueFormat("####.00");
  const AxisId extra = chart.addVerticalAxis();  // the default picture "#,##0.###"
  const struct {
    AxisId axis;
    double value;
    const char* text;
  } cases[] = {
      {bottomAxisId, 36526, "1/1/00"},
      {bottomAxisId, 36526.75, "1/1/00"},
      {bottomAxisId, 0, "12/30/99"},
      {bottomAxisId, -0.5, ""},  // left of the date origin
      {bottomAxisId, -1, ""},
      {bottomAxisId, 2958465.5, "12/31/99"},  // the last day of year 9999
      {bottomAxisId, 2958466, ""},
      {bottomAxisId, nan, ""},
      {bottomAxisId, inf, ""},
      {leftAxisId, 1234.5, "1234.50"},
      {leftAxisId, 0.5, ".50"},
      {leftAxisId, -3.14159, "-3.14"},
      {leftAxisId, nan, ""},
      {extra, 1234567.8916, "1,234,567.892"},
      {extra, 2, "2"},
      {extra, -0.25, "-0.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(chart.labelText(c.axis, c.value), c.text) << c.value;
  // Plain x values: the bottom axis uses its value format.
  dated.setXDateTime(false);
  EXPECT_EQ(chart.labelText(bottomAxisId, 1234.5), "1,234.5");
  // Separators follow the chart's text settings.
  text::LocaleSettings comma;
  comma.decimalSeparator = ',';
  comma.thousandsSeparator = '.';
  chart.setTextSettings(comma);
  EXPECT_EQ(chart.labelText(extra, 1234.5), "1.234,5");
}

TEST(ChartLabels, NeverOverlapAndSitInsideTheAxis) {
  FixedTextMeasure m;
  for (const SizeF size : {SizeF{825, 520}, SizeF{300, 200}, SizeF{1600, 1000}, SizeF{120, 90}}) {
    for (const bool dates : {true, false}) {
      TwoBands t;
      t.obsy.setXDateTime(dates);
      t.rsi.setXDateTime(dates);
      t.chart.layout(size, m);
      for (const AxisId id : {leftAxisId, t.indicator, bottomAxisId}) {
        const Axis& a = t.chart.axis(id);
        const auto labels = t.chart.axisLabels(id, m);
        const Range span = t.chart.axisSpan(id);
        for (std::size_t i = 0; i < labels.size(); ++i) {
          EXPECT_GE(labels[i].position, std::min(span.min, span.max) - 1e-9);
          EXPECT_LE(labels[i].position, std::max(span.min, span.max) + 1e-9);
          if (i == 0) continue;
          const double gap = std::abs(labels[i].position - labels[i - 1].position);
          const double need =
              a.horizontal() ? (m.width(labels[i].text, a.labelFont()) + m.width(labels[i - 1].text, a.labelFont())) / 2
                             : m.height(a.labelFont());
          EXPECT_GE(gap, need) << size.width << " axis " << id.value << " " << labels[i].text;
        }
        if (size.width >= 825) {
          EXPECT_GE(labels.size(), 2u) << "axis " << id.value;
        }
      }
    }
  }
}

TEST(ChartLabels, StepsAndFirstLabel) {
  Chart chart;
  Series& s = chart.addSeries("S", SeriesKind::FastLine, colors::black);
  s.add(0.3, 12.34);
  s.add(10.0, 97.0);
  FixedTextMeasure m;
  chart.layout({825, 520}, m);
  const auto rounded = chart.axisLabels(leftAxisId, m);
  ASSERT_GE(rounded.size(), 3u);
  const double step = rounded[1].value - rounded[0].value;
  for (const auto& l : rounded) EXPECT_NEAR(std::remainder(l.value, step), 0.0, 1e-9) << l.value;
  chart.left().setRoundFirstLabel(false);
  EXPECT_DOUBLE_EQ(chart.axisLabels(leftAxisId, m).front().value, 12.34);

  // Dates over a year: labels on the first day of months.
  Series& d = chart.addSeries("D", SeriesKind::FastLine, colors::black);
  chart.bottom().setDateTimeFormat("yyyy-MM-dd");
  d.setXDateTime(true);
  s.clear();
  d.add(45292, 1);  // 2024-01-01
  d.add(45657, 2);  // 2024-12-31
  chart.layout({825, 520}, m);
  const auto dateLabels = chart.axisLabels(bottomAxisId, m);
  ASSERT_GE(dateLabels.size(), 3u);
  for (const auto& l : dateLabels) EXPECT_EQ(l.text.substr(8), "01") << l.text;
}

// Date labels of daily series: four-digit years when the span crosses a century (200,000 days
// from 1900 once read "1/1/00, 1/1/50, 1/1/00"), two otherwise; dates before 1900 labelled as
// any other.
TEST(ChartLabels, DatesAcrossCenturiesAndBefore1900) {
  struct Case {
    const char* name;
    double first;  // day serial of the first point
    int days;
    bool fourDigits;
  };
  const double jan1900 = 2.0, jan1800 = -36522.0, jan2001 = 36892.0, jan1995 = 34700.0;
  const Case cases[] = {
      {"200,000 days from 1900", jan1900, 200000, true},
      {"1995 to 2005", jan1995, 3650, true},
      {"2001 to 2010", jan2001, 3650, false},
      {"100 days of 1800", jan1800, 100, false},
      {"100 days of 2001", jan2001, 100, false},
      {"1890 to 1910", jan1900 - 3652, 7305, true},
  };
  FixedTextMeasure m;
  std::vector<std::vector<std::string>> dayAndMonth;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chart chart;
    chart.bottom().setDateTimeFormat("M/d/yy");
    Series& s = chart.addSeries("S", SeriesKind::FastLine, colors::black);
    s.setXDateTime(true);
    const int stride = std::max(1, c.days / 2000);
    for (int i = 0; i < c.days; i += stride) s.add(c.first + i, 1.0 + i % 7);
    chart.layout({825, 520}, m);
    const auto labels = chart.axisLabels(bottomAxisId, m);
    ASSERT_GE(labels.size(), 3u);
    std::vector<std::string> withoutYears;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const std::string& text = labels[i].text;
      const std::size_t slash = text.rfind('/');
      ASSERT_NE(slash, std::string::npos) << text;
      EXPECT_EQ(text.size() - slash - 1, c.fourDigits ? 4u : 2u) << text;
      if (i > 0) {
        EXPECT_NE(text, labels[i - 1].text);
      }
      withoutYears.push_back(text.substr(0, slash));
    }
    dayAndMonth.push_back(withoutYears);
  }
  // As many labels in 1800 as in 2001 (weekly steps fall on other days of the month).
  EXPECT_EQ(dayAndMonth[3].size(), dayAndMonth[4].size());
}

TEST(ChartLabels, CategoriesFromPointLabels) {
  Chart chart;
  Series& bars = chart.addSeries("ACF", SeriesKind::Bar, colors::blue);
  chart.bottom().setLabelStyle(AxisLabelStyle::PointLabels);
  for (int lag = 1; lag <= 4; ++lag) bars.add(lag, 0.5, "lag " + std::to_string(lag));
  FixedTextMeasure m;
  chart.layout({825, 520}, m);
  const auto labels = chart.axisLabels(bottomAxisId, m);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[2].text, "lag 3");
  EXPECT_DOUBLE_EQ(labels[2].position, chart.valueToScreen(bottomAxisId, 3));
  // A narrow chart shows every other category rather than overlapping ones.
  for (int lag = 5; lag <= 36; ++lag) bars.add(lag, 0.1, "lag " + std::to_string(lag));
  chart.layout({300, 200}, m);
  const auto fewer = chart.axisLabels(bottomAxisId, m);
  ASSERT_GE(fewer.size(), 2u);
  EXPECT_LT(fewer.size(), 36u);
}

TEST(ChartSeries, PointsStayInAscendingX) {
  Series s("S", SeriesKind::FastLine, colors::black);
  s.add(1, 10);
  s.add(3, 30, "c", colors::red);
  EXPECT_EQ(s.add(2, 20), 1u);
  EXPECT_EQ(s.add(nan, 99), 3u);
  EXPECT_EQ(s.add(2, 21), 2u);  // after the equal x
  EXPECT_EQ(s.add(4, 40), 4u);  // before the NaN x
  const std::vector<double> ys(s.yValues().begin(), s.yValues().end());
  EXPECT_EQ(ys, (std::vector<double>{10, 20, 21, 30, 40, 99}));
  EXPECT_EQ(s.label(3), "c");
  EXPECT_EQ(s.pointColor(3), colors::red);
  EXPECT_EQ(s.label(0), "");
  EXPECT_EQ(s.xExtent().max, 4);
  EXPECT_THROW((void)s.y(6), std::out_of_range);
  s.clear();
  EXPECT_EQ(s.count(), 0u);
  EXPECT_TRUE(s.xExtent().empty());
  EXPECT_THROW((void)s.x(0), std::out_of_range);
}

TEST(ChartAxis, RangeChecks) {
  Chart chart;
  chart.left().setRange(5, 1);
  EXPECT_EQ(chart.axisRange(leftAxisId), (Range{1, 5}));
  EXPECT_THROW(chart.left().setRange(nan, 1), std::invalid_argument);
  EXPECT_THROW((void)chart.axis(AxisId{9}), std::out_of_range);
}

TEST(ChartColor, WindowsByteOrder) {
  const struct {
    std::uint32_t bgr;
    Color rgb;
  } cases[] = {{0x00FFFF, Color::fromRgb(255, 255, 0)}, {0x000080, Color::fromRgb(128, 0, 0)},
               {0x808000, Color::fromRgb(0, 128, 128)}, {0x0000FF, Color::fromRgb(255, 0, 0)},
               {0xFF0000, Color::fromRgb(0, 0, 255)},   {0x12345678, Color::fromRgb(0x78, 0x56, 0x34)}};
  for (const auto& c : cases) {
    EXPECT_EQ(Color::fromBgr(c.bgr), c.rgb) << std::hex << c.bgr;
    EXPECT_EQ(c.rgb.toBgr(), c.bgr & 0xFFFFFFu);
  }
  EXPECT_EQ(colors::yellow.toRgb(), 0xFFFF00u);
  EXPECT_EQ(xorRgb(colors::white, colors::yellow), colors::blue);
}

}  // namespace
}  // namespace orlenta::chart
