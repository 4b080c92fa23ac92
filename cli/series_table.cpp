/*
 * Turns the JSON document of one analysed series into a flat row of named cells, and a list of
 * such rows into one CSV or JSON table. summaryRow parses the document, starts from the fixed
 * leading cells that failedRow lays down, and lets the helpers for the command append their
 * figures. Those helpers skip sections the document lacks, so rows may differ in their columns.
 * tableCsv evens that out with empty fields, while tableJson leaves the absent names out.
 */
#include "cli/series_table.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace orlenta::cli {

namespace {

using Json = nlohmann::ordered_json;

// The integer test comes first because is_number() is also true for integers, and 12 would
// otherwise become a double. Null, arrays and objects end as monostate, the empty cell.
TableValue valueOf(const Json& j) {
  if (j.is_number_integer()) return j.get<std::int64_t>();
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_string()) return j.get<std::string>();
  return std::monostate{};
}

// A missing key adds no cell, whereas a key holding null adds an empty one. The test is also
// needed because operator[] on a const document requires the key to exist.
void addIf(TableRow& row, const Json& doc, const char* key, const std::string& column) {
  if (doc.contains(key)) row.add(column, valueOf(doc[key]));
}

void addIf(TableRow& row, const Json& doc, const char* key) { addIf(row, doc, key, key); }

// The fitted model: its parameters by kind, factor and lag ("MA_2_12"), then the fit's figures.
void addFit(TableRow& row, const Json& doc) {
  if (!doc.contains("params")) return;
  // Renamed because the row already has a "status" cell, ok or failed. Under the same name
  // tableCsv would show only the first of the two and tableJson only the last.
  addIf(row, doc, "status", "fitStatus");
  for (const auto& p : doc["params"]) {
    const std::string kind = p["kind"].get<std::string>();
    const std::string column = kind == "CONSTANT" ? kind
                                                  : kind + "_" + std::to_string(p["factor"].get<std::int64_t>()) + "_" +
                                                        std::to_string(p["lag"].get<std::int64_t>());
    row.add(column, p["value"].get<double>());
  }
  for (const char* key : {"rss", "variance", "sd", "obsCount", "iterations", "logLikelihood", "aic", "bic"}) {
    addIf(row, doc, key);
  }
}

void addForecasts(TableRow& row, const Json& doc) {
  if (!doc.contains("forecasts")) return;
  const auto& rows = doc["forecasts"];
  // Three passes keep the columns grouped: two forecasts give f_1, f_2, lower_1, lower_2, upper_1,
  // upper_2.
  for (std::size_t i = 0; i < rows.size(); ++i) row.add("f_" + std::to_string(i + 1), valueOf(rows[i]["forecast"]));
  for (std::size_t i = 0; i < rows.size(); ++i) row.add("lower_" + std::to_string(i + 1), valueOf(rows[i]["lower"]));
  for (std::size_t i = 0; i < rows.size(); ++i) row.add("upper_" + std::to_string(i + 1), valueOf(rows[i]["upper"]));
}

void addSelection(TableRow& row, const Json& doc) {
  if (!doc.contains("models")) return;
  addIf(row, doc, "modelCount");
  addIf(row, doc, "modelsFitted");
  if (!doc.contains("best")) return;
  const auto& best = doc["best"];
  row.add("ar", best["ar"].get<std::string>());
  row.add("ma", best["ma"].get<std::string>());
  const auto& model = doc["models"][best["index"].get<std::size_t>()];
  for (const char* key : {"aic", "bic", "k", "n", "q", "qPValue"}) addIf(row, model, key);
  // "estimation" can be null, when the best model has no coefficients; the lookups on it then find
  // no key and add nothing.
  if (doc.contains("estimation")) {
    const auto& e = doc["estimation"];
    for (const char* key : {"sd", "rss", "logLikelihood"}) addIf(row, e, key);
  }
}

void addRule(TableRow& row, const Json& doc) {
  if (doc.contains("search") && doc["search"]["best"].is_object()) {
    addIf(row, doc["search"], "bestProfit");
    addIf(row, doc["search"], "tests");
  }
  if (doc.contains("parameters")) {
    for (const auto& [key, value] : doc["parameters"].items()) row.add(key, valueOf(value));
  }
  addIf(row, doc, "profit");
  if (!doc.contains("backtest")) return;
  const auto& b = doc["backtest"];
  for (const char* key : {"tradeCount", "winners", "losers", "winRate", "profitFactor", "totalProfit"}) {
    addIf(row, b, key);
  }
  // Adds the cell in both cases, empty when there is no drawdown object, so a back-test keeps its
  // column.
  row.add("maxDrawdown", b["maxDrawdown"].is_object() ? valueOf(b["maxDrawdown"]["depth"]) : TableValue{});
}

void addIdentification(TableRow& row, const Json& doc) {
  for (const char* key : {"n", "mean", "variance", "sd", "tMean"}) addIf(row, doc, key);
  if (!doc.contains("lags")) return;
  for (const auto& lag : doc["lags"])
    row.add("acf_" + std::to_string(lag["lag"].get<std::int64_t>()), valueOf(lag["acf"]));
}

std::string number(double v) {
  // to_chars writes the shortest digits that read back as the same double, with a point whatever
  // the locale. It adds no terminating zero, so the string is built from the end pointer.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return {buffer, end};
}

std::string csvField(const TableValue& v) {
  if (const auto* d = std::get_if<double>(&v)) return number(*d);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* s = std::get_if<std::string>(&v)) {
    // Only text holding a comma, a quote or a line break is quoted, with inner quotes doubled:
    // a,"b" becomes "a,""b""".
    if (s->find_first_of(",\"\r\n") == std::string::npos) return *s;
    std::string quoted = "\"";
    for (const char c : *s) {
      if (c == '"') quoted += '"';
      quoted += c;
    }
    return quoted + '"';
  }
  return {};
}

Json jsonOf(const TableValue& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return nullptr;
}

}  // namespace

// The order of these four cells is fixed: summaryRow overwrites status as cells[2] and message as
// cells[3], so a cell inserted before them would break it.
TableRow failedRow(const std::string& name, std::int64_t nobs, const std::string& message) {
  TableRow row;
  row.add("series", name);
  row.add("nobs", nobs);
  row.add("status", std::string("failed"));
  row.add("message", message);
  return row;
}

TableRow summaryRow(Command command, const std::string& name, const std::string& document,
                    const std::string& forecastDocument) {
  const Json doc = Json::parse(document);
  const std::string error = doc.contains("error") ? doc["error"].get<std::string>() : std::string();
  TableRow row = failedRow(name, doc.value("nobs", std::int64_t{0}), error);
  // The message cell stays in place as an empty text. A document with an error still goes through
  // the switch and contributes whatever figures it holds.
  if (error.empty()) row.cells[2].second = std::string("ok");
  switch (command) {
    case Command::identify:
      addIdentification(row, doc);
      break;
    case Command::estimate:
      addFit(row, doc);
      break;
    case Command::forecast:
      addFit(row, doc);
      addForecasts(row, doc);
      break;
    case Command::select:
      addSelection(row, doc);
      if (!forecastDocument.empty()) {
        const Json f = Json::parse(forecastDocument);
        // A failed forecast turns the row to failed, but an error of the selection itself comes
        // first and keeps its own message.
        if (f.contains("error") && error.empty()) {
          row.cells[2].second = std::string("failed");
          row.cells[3].second = f["error"].get<std::string>();
        }
        addForecasts(row, f);
      }
      break;
    case Command::movavg:
    case Command::rsi:
    case Command::macd:
      addRule(row, doc);
      break;
    case Command::transform:
      break;
  }
  return row;
}

std::string tableCsv(const std::vector<TableRow>& rows) {
  std::vector<std::string> columns;
  // Collects the union of the names before writing, since series can have different models. If one
  // row has AR_1_1 and the next MA_1_1, both become columns and each row leaves the other's field
  // empty.
  for (const auto& row : rows) {
    for (const auto& [column, value] : row.cells) {
      if (std::find(columns.begin(), columns.end(), column) == columns.end()) columns.push_back(column);
    }
  }
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) out += ',';
    out += csvField(columns[i]);
  }
  out += '\n';
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i) out += ',';
      // The first cell of that name is taken. Without a match nothing is written, but the comma is
      // already out, so the fields stay aligned with the header.
      for (const auto& [column, value] : row.cells) {
        if (column == columns[i]) {
          out += csvField(value);
          break;
        }
      }
    }
    out += '\n';
  }
  return out;
}

std::string tableJson(Command command, const std::string& file, const std::vector<TableRow>& rows) {
  Json doc;
  doc["command"] = std::string(commandName(command));
  doc["file"] = file;
  // Starts as an array so that an empty list of rows is written as [] and not as null.
  Json list = Json::array();
  for (const auto& row : rows) {
    Json r = Json::object();
    for (const auto& [column, value] : row.cells) r[column] = jsonOf(value);
    list.push_back(std::move(r));
  }
  doc["rows"] = std::move(list);
  return doc.dump() + '\n';
}

}  // namespace orlenta::cli
