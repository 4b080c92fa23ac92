// The indicator commands' parameters in the JSON and their search ranges, shared by the search,
// the graph and the walk-forward output.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "app/indicators.hpp"
#include "cli/json_writer.hpp"
#include "cli/options.hpp"
#include "indicators/search_types.hpp"

namespace orlenta::cli {

// The parameters by their keys: {"first", "second"}, {"length", "top", "bottom"},
// {"first", "second", "envelope"}.
template <class Combination>
void writeCombination(JsonWriter& json, const Combination& combination) {
  const auto& indicator = app::indicatorOf<Combination>();
  json.beginObject();
  for (std::size_t i = 0; i < indicator.parameterCount; ++i) {
    json.field(indicator.parameters[i].key, indicator.value(combination, i));
  }
  json.endObject();
}

// "ranges": [[from, to], ...] as given on the command line.
void writeRangesJson(JsonWriter& json, const std::vector<SearchRange>& ranges);

// The first N ranges of the command line in the dialog's order (missing ones left empty).
template <std::size_t N>
std::array<IntRange, N> searchRanges(const std::vector<SearchRange>& ranges) {
  std::array<IntRange, N> out{};
  for (std::size_t i = 0; i < N && i < ranges.size(); ++i) out[i] = {ranges[i].from, ranges[i].to};
  return out;
}

}  // namespace orlenta::cli
