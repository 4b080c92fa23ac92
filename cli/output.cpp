#include "cli/output.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace orlenta::cli {

namespace {

constexpr const char* red = "\x1b[31m";
constexpr const char* reset = "\x1b[0m";

void appendCsvNumber(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? "Infinity" : "-Infinity";
    return;
  }
  std::array<char, 32> buffer{};
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
  out.append(buffer.data(), r.ptr);
}

}  // namespace

void appendReportText(std::string& text, const arima::RecordingReportSink& report, bool colour) {
  for (const auto& line : report.lines) {
    const bool isRed = colour && line.colour == arima::ReportColour::red;
    if (isRed) text += red;
    text += line.text;
    if (isRed) text += reset;
    text += '\n';
  }
}

void writeReportJson(JsonWriter& json, const arima::RecordingReportSink& report) {
  if (!json.enabled()) return;
  json.key("report").beginArray();
  for (const auto& line : report.lines) {
    json.beginObject().field("text", line.text).field("red", line.colour == arima::ReportColour::red).endObject();
  }
  json.endArray();
}

void writeCorrelogramJson(JsonWriter& json, std::string_view key, const std::vector<arima::CorrelogramRow>& rows) {
  if (!json.enabled()) return;
  json.key(key).beginArray();
  for (const auto& row : rows) {
    json.beginObject()
        .field("lag", row.lag)
        .field("acf", row.acf)
        .field("se", row.acfStdErr)
        .field("q", row.qStat)
        .field("pacf", row.pacf)
        .field("sePacf", row.pacfStdErr)
        .field("red", row.colour == arima::ReportColour::red)
        .endObject();
  }
  json.endArray();
}

void writeSlotsJson(JsonWriter& json, const app::SeriesSlots& slots) {
  if (!json.enabled()) return;
  json.key("lines").beginObject();
  for (const app::Slot slot : slots.nonEmptySlots()) {
    json.key(app::slotName(slot)).beginArray();
    for (const auto& p : slots.points(slot)) json.beginArray().value(p.x).value(p.y).endArray();
    json.endArray();
  }
  json.endObject();
}

std::string slotsCsv(const app::SeriesSlots& slots, std::int32_t nobs, std::int32_t columnCount) {
  const auto plotted = slots.nonEmptySlots();
  const auto& obsy = slots.points(app::Slot::OBSY);
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(nobs, 0)), obsy.size());
  std::string out = columnCount >= 2 ? "Date" : "OBS#";
  for (const app::Slot slot : plotted) {
    out += ',';
    out += app::slotName(slot);
  }
  out += '\n';
  for (std::size_t i = 0; i < n; ++i) {
    appendCsvNumber(out, obsy[i].x);
    for (const app::Slot slot : plotted) {
      out += ',';
      const auto& points = slots.points(slot);
      // Bottom-aligned: the slot's last point belongs to the last row.
      const std::size_t missing = n > points.size() ? n - points.size() : 0;
      if (i >= missing) appendCsvNumber(out, points[points.size() - (n - i)].y);
    }
    out += '\n';
  }
  return out;
}

void writeNumbers(JsonWriter& json, std::string_view key, const std::vector<double>& numbers) {
  if (!json.enabled()) return;
  json.key(key).beginArray();
  for (const double v : numbers) json.value(v);
  json.endArray();
}

const char* parameterKindName(char kind) { return kind == 'A' ? "AR" : kind == 'M' ? "MA" : "CONSTANT"; }

}  // namespace orlenta::cli
