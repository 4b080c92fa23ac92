// The indicator commands' parameters in the JSON and their search ranges, shared by the search,
// the graph and the walk-forward output.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "cli/json_writer.hpp"
#include "cli/options.hpp"
#include "indicators/search_types.hpp"

namespace orlenta::cli {

// {"first", "second"}, {"length", "top", "bottom"}, {"first", "second", "envelope"}.
void writeCombination(JsonWriter& json, const MovingAverageLengths& lengths);
void writeCombination(JsonWriter& json, const RsiParameters& parameters);
void writeCombination(JsonWriter& json, const MacdLengths& lengths);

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
