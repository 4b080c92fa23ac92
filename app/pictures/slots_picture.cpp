#include "app/pictures/slots_picture.hpp"

#include "app/pictures/chart_window_style.hpp"

namespace orlenta::pictures {

void buildSlotsPicture(chart::Chart& chart, const app::SeriesSlots& slots, const SlotsPictureOptions& options) {
  applyChartWindowStyle(chart);
  chart.title().lines = {options.title};
  chart::AxisId lower = chart.addVerticalAxis();
  chart::Axis& band = chart.axis(lower);
  band.setValueFormat("#,##0.###");
  band.setVisible(options.lowerBand);
  const double scale = options.bottomPercent / 100.0;
  if (options.lowerBand) {
    band.setPositions(lowerBandStart * scale, options.bottomPercent);
    chart.left().setPositions(0.0, upperBandEnd * scale);
  } else if (options.bottomPercent < 100.0) {
    chart.left().setPositions(0.0, options.bottomPercent);
  }
  for (const app::Slot slot : app::allSlots) {
    chart::Series& series =
        chart.addSeries(std::string(app::slotName(slot)), chart::SeriesKind::FastLine, slotColor(slot));
    series.setXDateTime(slotHasDateTimes(slot, options.observationsHaveDates));
    if (options.lowerBand && slotOnLowerBand(slot)) series.setVerticalAxis(lower);
    for (const app::SlotPoint& p : slots.points(slot)) series.add(p.x, p.y);
  }
}

}  // namespace orlenta::pictures
