// Helpers of the Box-Jenkins tests: sample series from the test data, small vectors, prepared models.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "arima/model_definition.hpp"
#include "arima/reports/panel_reading.hpp"
#include "arima/reports/panel_texts.hpp"
#include "arima/series_preparation.hpp"
#include "numeric/arrays.hpp"

namespace orlenta::arima::testing {

// Column `column` (0-based) of a CSV file in the test data, header skipped.
inline std::vector<double> readDataColumn(const std::string& file, int column) {
  std::ifstream in(std::string(ORLENTA_TEST_DATA) + "/" + file);
  std::vector<double> values;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string field;
    for (int c = 0; c <= column; ++c) std::getline(fields, field, ',');
    if (!field.empty()) values.push_back(std::stod(field));
  }
  return values;
}

inline RealVector toVector(const std::vector<double>& values) {
  RealVector v;
  allocRealVector(v, static_cast<std::int64_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) v[static_cast<std::int64_t>(i) + 1] = values[i];
  return v;
}

inline RealVector toVector(std::initializer_list<double> values) { return toVector(std::vector<double>(values)); }

inline std::vector<double> toStd(const RealVector& v, std::int64_t n) {
  std::vector<double> out;
  for (std::int64_t i = 1; i <= n; ++i) out.push_back(v[i]);
  return out;
}

// The model of a panel's texts (readModelTexts).
inline ModelDefinition definitionOf(const ModelPanelTexts& panel) { return readModelTexts(panel); }

// A model prepared for definition from all of y.
inline ArimaModel preparedFromDefinition(const RealVector& y, const ModelDefinition& definition) {
  ArimaModel model = makeArimaModel(y, static_cast<std::int32_t>(y.size()));
  prepareArimaModel(model, definition);
  return model;
}

// A model prepared as the panel says from all of y.
inline ArimaModel preparedModel(const RealVector& y, const ModelPanelTexts& panel) {
  return preparedFromDefinition(y, definitionOf(panel));
}

// The natural logarithms of the airline passengers series (144 months).
inline RealVector logAirline() {
  RealVector y = toVector(readDataColumn("airline-passengers.csv", 1));
  for (std::int64_t i = 1; i <= y.size(); ++i) y[i] = std::log(y[i]);
  return y;
}

}  // namespace orlenta::arima::testing
