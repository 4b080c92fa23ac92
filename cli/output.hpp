// Pieces of the batch tool's text and JSON output shared by the commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/series_slots.hpp"
#include "arima/autocorrelation.hpp"
#include "arima/report_sink.hpp"
#include "cli/json_writer.hpp"

namespace orlenta::cli {

// The report's lines, one per line; red rows wrapped in terminal colour codes when colour is on.
void appendReportText(std::string& text, const arima::RecordingReportSink& report, bool colour);

// "report": [{"text": ..., "red": ...}, ...]
void writeReportJson(JsonWriter& json, const arima::RecordingReportSink& report);

// key: [{"lag", "acf", "se", "q", "pacf", "sePacf", "red"}, ...]
void writeCorrelogramJson(JsonWriter& json, std::string_view key, const std::vector<arima::CorrelogramRow>& rows);

// "lines": {"OBSY": [[x, y], ...], ...} for every slot that holds points.
void writeSlotsJson(JsonWriter& json, const app::SeriesSlots& slots);

// The plotted slots as CSV: the horizontal value ("Date" or "OBS#"), then one column per
// non-empty slot aligned at the bottom as the sheet export aligns them; numbers in full precision.
std::string slotsCsv(const app::SeriesSlots& slots, std::int32_t nobs, std::int32_t columnCount);

// A fitted parameter's kind ('A', 'M' or the constant) as the JSON names it: "AR", "MA", "CONSTANT".
const char* parameterKindName(char kind);

// A list of doubles as a JSON array.
void writeNumbers(JsonWriter& json, std::string_view key, const std::vector<double>& numbers);

}  // namespace orlenta::cli
