// The "Results to Excel" worksheet of the Box-Jenkins window, as an ordered list of cell writes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "arima/identification.hpp"
#include "arima/report_sink.hpp"
#include "arima/reports/panel_texts.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

using CellValue = std::variant<std::string, std::int32_t, double>;

// One cell of the new worksheet (row and column from 1). The host sets the number format first
// when it is not empty, then the value (text cells get strings, number cells numbers).
struct CellWrite {
  std::int32_t row = 0;
  std::int32_t column = 0;
  CellValue value;
  std::string numberFormat;
};

struct IdentificationTable {
  CommandStatus status = CommandStatus::completed;
  std::string message;  // the message shown when refused
  IdentificationResult identification;
  std::vector<CellWrite> cells;  // empty when refused: add no worksheet
};

// Recomputes the identification from the panel's current settings (every conversion error
// and refusal is shown through messages before any cell is listed) and lists the table: title,
// rows 3–6, 8–11, 14, the headings of row 16 and one row per lag from row 17, each number cell
// with its format. Appends two empty lines to report (which is not cleared) when it succeeds.
IdentificationTable buildIdentificationTable(const IdentificationPanelValues& panel, const SeriesInput& series,
                                             ReportSink& report, MessageSink& messages,
                                             const text::LocaleSettings& locale = {});

// The other exports: the window finds which panel is visible; with none it shows
// nothingToExportMessage and adds no sheet; for estimation or forecasting it writes only the
// title cell (titleOnlyTable) and then shows underConstructionMessage.
enum class ExportKind { estimation, forecasting };
std::vector<CellWrite> titleOnlyTable(ExportKind kind);

inline constexpr const char* identificationTableTitle = "SORVANE BOX-JENKINS IDENTIFICATION RESULTS.";
inline constexpr const char* estimationTableTitle = "SORVANE BOX-JENKINS ESTIMATION RESULTS.";
inline constexpr const char* forecastingTableTitle = "SORVANE BOX-JENKINS FORECASTING RESULTS.";
inline constexpr const char* nothingToExportMessage = "NO ANALYSIS HAS BEEN DONE!\nNOTHING TO SEND TO EXCEL";
inline constexpr const char* underConstructionMessage = "UNDER CONSTRUCTION!";

}  // namespace orlenta::arima
