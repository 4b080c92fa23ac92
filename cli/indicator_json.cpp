#include "cli/indicator_json.hpp"

namespace orlenta::cli {

void writeRangesJson(JsonWriter& json, const std::vector<SearchRange>& ranges) {
  json.key("ranges").beginArray();
  for (const auto& r : ranges) json.beginArray().value(r.from).value(r.to).endArray();
  json.endArray();
}

}  // namespace orlenta::cli
