#include "app/chart_titles.hpp"

#include "toolkit/text/format.hpp"
#include "toolkit/text/number_format.hpp"

namespace orlenta::app {

namespace {

std::string money(double profit, const text::LocaleSettings& s) { return text::formatText("%8.2f", {profit}, s); }

}  // namespace

std::string movingAverageTitle(std::int32_t l1, std::int32_t l2, double profit, const text::LocaleSettings& s) {
  return "Red  Moving Average : " + std::to_string(l1) + "  Blue  Moving Average : " + std::to_string(l2) +
         "  PAST PROFIT : " + money(profit, s);
}

std::string rsiTitle(std::int32_t length, std::int32_t top, std::int32_t bottom, double profit,
                     const text::LocaleSettings& s) {
  return "RSI Length : " + std::to_string(length) + "  TOP Level : " + std::to_string(top) +
         "  BOTTOM Level : " + std::to_string(bottom) + "  PAST PROFIT : " + money(profit, s);
}

std::string macdTitle(std::int32_t first, std::int32_t second, std::int32_t envelope, double profit,
                      const text::LocaleSettings& s) {
  return "MACD  : " + std::to_string(first) + "," + std::to_string(second) + " ENVELOPE : " + std::to_string(envelope) +
         "  PAST PROFIT : " + money(profit, s);
}

std::string smoothTitle(std::int32_t order) { return "SMOOTH:" + std::to_string(order) + "P "; }

std::string zigZagTitle(double percent, const text::LocaleSettings& s) {
  return "ZZG:" + text::formatGeneral(percent, s) + "% ";
}

std::string detrendTitle(std::int32_t degree) { return "DETREND :" + std::to_string(degree) + "P "; }

std::string differenceTitle(std::int32_t lag) { return "DIFF ORDER:" + std::to_string(lag); }

std::string logTitle() { return "LOG TRANSFORMATION"; }

std::string searchProfitLabel(double profit, const text::LocaleSettings& s) { return money(profit, s); }

std::string macdSearchProfitLabel(double profit, const text::LocaleSettings& s) {
  return text::formatText("%8.3F", {profit}, s);
}

std::string macdSearchAnnouncement(std::int64_t total) {
  return text::formatText("Running %d tests", {total}) + " Now Testing ";
}

}  // namespace orlenta::app
