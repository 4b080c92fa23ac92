// Between the chart model's colours and fonts and the toolkit's.
#pragma once

#include <QColor>
#include <QFont>

#include "chart/model/color.hpp"
#include "chart/model/text_measure.hpp"

namespace orlenta::chart {

inline QColor toQColor(Color c) { return QColor(c.red, c.green, c.blue, c.alpha); }

inline Color fromQColor(const QColor& c) {
  return Color::fromRgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                        static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.alpha()));
}

// Sized in pixels, so text keeps its size relative to the drawing on every device and scale.
QFont toQFont(const Font& font);

}  // namespace orlenta::chart
