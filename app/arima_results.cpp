#include "app/arima_results.hpp"

#include "app/results_to_excel.hpp"
#include "arima/reports/identification_table.hpp"
#include "toolkit/text/conversion.hpp"

namespace orlenta::app {

namespace {

void sendIdentification(const host::HostApplication& host, const ArimaPanels& panels, const arima::SeriesInput& series,
                        arima::ReportSink& report, MessageSink& messages, const text::LocaleSettings& locale) {
  try {
    static_cast<void>(text::strToInt(panels.identification.lagsText));
  } catch (const text::ConversionError& error) {
    // The lag count is read after the title is written: the sheet keeps its title.
    const std::vector<arima::CellWrite> title{{1, 1, std::string(arima::identificationTableTitle), {}}};
    sendCellWrites(host, title);
    messages.showMessage(error.what());
    return;
  }
  const arima::IdentificationTable table =
      arima::buildIdentificationTable(panels.identification, series, report, messages, locale);
  if (table.status == arima::CommandStatus::completed) sendCellWrites(host, table.cells);
}

}  // namespace

void sendArimaResults(const host::HostApplication* host, const ArimaPanels& panels, const arima::SeriesInput& series,
                      const arima::SeriesDates& dates, arima::ReportSink& report, MessageSink& messages,
                      const text::LocaleSettings& locale) {
  if (panels.shown == ArimaPanel::none) {
    messages.showMessage(arima::nothingToExportMessage);
    return;
  }
  if (host == nullptr) {
    messages.showMessage(noHostMessage);
    return;
  }
  arima::ResultsTable table;
  switch (panels.shown) {
    case ArimaPanel::identification:
      sendIdentification(*host, panels, series, report, messages, locale);
      return;
    case ArimaPanel::estimation:
      table = arima::buildEstimationTable(panels.estimation, series, messages, locale);
      break;
    case ArimaPanel::forecasting:
      table = arima::buildForecastTable(panels.forecast, panels.estimation.model, series, dates, messages, locale);
      break;
    case ArimaPanel::none:
      return;
  }
  if (table.status == arima::CommandStatus::completed) sendCellWrites(*host, table.cells);
}

std::string firstCellNumberFormat(const host::HostRange& selection) {
  try {
    const host::Variant format =
        selection.cells(1, 1).object()->invoke("NumberFormat", host::CallKind::propertyGet, {});
    if (format.type() != host::Variant::Type::text) return {};
    const std::string& text = format.asText();
    return host::isMember(text, "general") ? std::string() : text;
  } catch (const host::HostError&) {
    return {};
  }
}

}  // namespace orlenta::app
