#include <charconv>
#include <cmath>
#include <string>

#include "indicators/walk_forward.hpp"
#include "numeric/invalid_argument.hpp"

namespace orlenta {
namespace {

// The share as typed: the shortest text that reads back as the same double.
std::string percentText(double percent) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, percent).ptr;
  return std::string(text, end);
}

}  // namespace

std::vector<WalkForwardSpan> walkForwardSpans(std::int32_t first, std::int32_t last,
                                              const WalkForwardOptions& options) {
  const std::int64_t k = options.windows;
  requireAtLeast(k, 1, "Number of walk-forward windows");
  const double percent = options.inSamplePercent;
  if (!(percent > 0.0 && percent < 100.0))
    throw InvalidArgument("In-sample share must be above 0 and below 100 percent (got " + percentText(percent) + ")");
  requireAtLeast(first, 1, "First walk-forward position");
  const std::int64_t n = static_cast<std::int64_t>(last) - first + 1;
  const double p = percent / 100.0;
  const auto inSample = n > 0 ? static_cast<std::int64_t>(
                                    std::llround(static_cast<double>(n) * p / (p + static_cast<double>(k) * (1.0 - p))))
                              : 0;
  const std::int64_t rest = n - inSample;
  if (inSample < 1 || rest < k)
    throw InvalidArgument("Positions " + std::to_string(first) + " to " + std::to_string(last) + " are too few for " +
                          std::to_string(k) + " walk-forward windows with an in-sample share of " +
                          percentText(percent) + " percent");

  std::vector<WalkForwardSpan> spans;
  spans.reserve(static_cast<std::size_t>(k));
  const std::int64_t outStart = first + inSample;
  for (std::int64_t w = 0; w < k; ++w) {
    const std::int64_t from = outStart + w * rest / k;
    const std::int64_t to = outStart + (w + 1) * rest / k - 1;
    spans.push_back({static_cast<std::int32_t>(options.anchored ? first : from - inSample),
                     static_cast<std::int32_t>(from - 1), static_cast<std::int32_t>(from),
                     static_cast<std::int32_t>(to)});
  }
  return spans;
}

}  // namespace orlenta
