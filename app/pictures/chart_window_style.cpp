#include "app/pictures/chart_window_style.hpp"

namespace orlenta::pictures {

using app::Slot;

void applyChartWindowStyle(chart::Chart& chart) {
  chart.setColor(chart::colors::white);
  chart.setBackColor(std::nullopt);
  chart.frame() = {chart::Bevel::Raised, chart::Bevel::Lowered, 4.0};
  chart.margins() = {5.0, 4.0, 3.0, 4.0};
  chart.title().alignment = chart::Alignment::Left;
  chart.title().font = chart::Font{"Arial", 8.0, false, chart::colors::black};
  chart.title().lines = {std::string{}};
  chart.bottom().setDateTimeFormat("M/d/yy");
  chart.bottom().setLabelSeparation(5);
  chart::Axis& left = chart.left();
  left.setValueFormat("####.00");
  left.grid().style = chart::LineStyle::Solid;
  left.setLabelSeparation(2);
  left.setRoundFirstLabel(false);
  left.minorTicks() = {10, 1.0};
  left.ticks() = {1.0, 2.0};
  chart.right().setVisible(false);
  chart.right().setLabelSeparation(5);
  chart.top().setLabelSeparation(5);
}

chart::Color slotColor(Slot slot) {
  switch (slot) {
    case Slot::XMA1:
    case Slot::XMACDSIG:
      return chart::colors::red;
    case Slot::XMA2:
    case Slot::XRSI:
    case Slot::XROC:
    case Slot::XMACD:
      return chart::colors::blue;
    case Slot::XRSIHIGH:
    case Slot::XRSILOW:
      return chart::colors::maroon;
    default:
      return chart::colors::black;
  }
}

bool slotHasDateTimes(Slot slot, bool observationsHaveDates) {
  switch (slot) {
    case Slot::OBSY:
      return observationsHaveDates;
    case Slot::XMA1:
    case Slot::XMA2:
    case Slot::XZIG:
    case Slot::XRSI:
    case Slot::XLOG:
    case Slot::XROC:
      return true;
    default:
      return false;
  }
}

bool slotOnLowerBand(Slot slot) {
  return slot == Slot::XRSI || slot == Slot::XRSIHIGH || slot == Slot::XRSILOW || slot == Slot::XMACD ||
         slot == Slot::XMACDSIG;
}

}  // namespace orlenta::pictures
