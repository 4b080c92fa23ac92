// The one-line chart titles and result labels the indicator and transformation dialogs write.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app {

// "Red  Moving Average : 10  Blue  Moving Average : 30  PAST PROFIT : " + "%8.2f".
std::string movingAverageTitle(std::int32_t l1, std::int32_t l2, double profit, const text::LocaleSettings& s = {});
// "RSI Length : 9  TOP Level : 70  BOTTOM Level : 30  PAST PROFIT : " + "%8.2f".
std::string rsiTitle(std::int32_t length, std::int32_t top, std::int32_t bottom, double profit,
                     const text::LocaleSettings& s = {});
// "MACD  : 10,26 ENVELOPE : 10  PAST PROFIT : " + "%8.2f".
std::string macdTitle(std::int32_t first, std::int32_t second, std::int32_t envelope, double profit,
                      const text::LocaleSettings& s = {});

// Titles of the transformations: "SMOOTH:7P ", "ZZG:3.5% ", "DETREND :2P ", "DIFF ORDER:1",
// "LOG TRANSFORMATION".
std::string smoothTitle(std::int32_t order);
std::string zigZagTitle(double percent, const text::LocaleSettings& s = {});
std::string detrendTitle(std::int32_t degree);
std::string differenceTitle(std::int32_t lag);
std::string logTitle();

// The search's best-profit label: "%8.2f" for moving averages and RSI, "%8.3F" for MACD.
std::string searchProfitLabel(double profit, const text::LocaleSettings& s = {});
std::string macdSearchProfitLabel(double profit, const text::LocaleSettings& s = {});
// The MACD search's announcement: "Running 4704 tests Now Testing ".
std::string macdSearchAnnouncement(std::int64_t total);

}  // namespace orlenta::app
