#include "app/series_slots.hpp"

namespace orlenta::app {

namespace {

constexpr std::array<std::string_view, slotCount> slotNames{"OBSY",   "XMA1",  "XMA2",     "XZIG",     "XDTR",
                                                            "XSMO",   "XRSI",  "XLOG",     "XROC",     "XDIF",
                                                            "XCYCLE", "XMACD", "XMACDSIG", "XRSIHIGH", "XRSILOW"};

}  // namespace

std::string_view slotName(Slot slot) { return slotNames[static_cast<std::size_t>(slot)]; }

std::optional<Slot> slotFromName(std::string_view name) {
  for (const Slot slot : allSlots) {
    if (slotName(slot) == name) return slot;
  }
  return std::nullopt;
}

void SeriesSlots::clearAll() {
  for (auto& points : slots_) points.clear();
}

void SeriesSlots::clearIndicatorSlots() {
  for (const Slot slot : allSlots) {
    if (slotName(slot).starts_with('X')) clear(slot);
  }
}

std::vector<Slot> SeriesSlots::nonEmptySlots() const {
  std::vector<Slot> out;
  for (const Slot slot : allSlots) {
    if (!points(slot).empty()) out.push_back(slot);
  }
  return out;
}

}  // namespace orlenta::app
