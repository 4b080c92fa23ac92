#include "cli/indicator_json.hpp"

namespace orlenta::cli {

void writeCombination(JsonWriter& json, const MovingAverageLengths& m) {
  json.beginObject().field("first", m.first).field("second", m.second).endObject();
}
void writeCombination(JsonWriter& json, const RsiParameters& p) {
  json.beginObject().field("length", p.length).field("top", p.top).field("bottom", p.bottom).endObject();
}
void writeCombination(JsonWriter& json, const MacdLengths& m) {
  json.beginObject().field("first", m.first).field("second", m.second).field("envelope", m.envelope).endObject();
}

void writeRangesJson(JsonWriter& json, const std::vector<SearchRange>& ranges) {
  json.key("ranges").beginArray();
  for (const auto& r : ranges) json.beginArray().value(r.from).value(r.to).endArray();
  json.endArray();
}

}  // namespace orlenta::cli
