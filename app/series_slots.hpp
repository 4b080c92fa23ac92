// The chart's fifteen series slots as plain data: names in chart order, each a list of points.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace orlenta::app {

enum class Slot {
  OBSY,
  XMA1,
  XMA2,
  XZIG,
  XDTR,
  XSMO,
  XRSI,
  XLOG,
  XROC,
  XDIF,
  XCYCLE,
  XMACD,
  XMACDSIG,
  XRSIHIGH,
  XRSILOW
};

inline constexpr std::size_t slotCount = 15;

// All slots in chart order (the order of the export's columns).
inline constexpr std::array<Slot, slotCount> allSlots{
    Slot::OBSY, Slot::XMA1, Slot::XMA2,   Slot::XZIG,  Slot::XDTR,     Slot::XSMO,     Slot::XRSI,   Slot::XLOG,
    Slot::XROC, Slot::XDIF, Slot::XCYCLE, Slot::XMACD, Slot::XMACDSIG, Slot::XRSIHIGH, Slot::XRSILOW};

std::string_view slotName(Slot slot);
std::optional<Slot> slotFromName(std::string_view name);

struct SlotPoint {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const SlotPoint&, const SlotPoint&) = default;
};

// The points of every slot, in the order they were added.
class SeriesSlots {
 public:
  [[nodiscard]] const std::vector<SlotPoint>& points(Slot slot) const { return slots_[index(slot)]; }
  void add(Slot slot, double x, double y) { slots_[index(slot)].push_back({x, y}); }
  void clear(Slot slot) { slots_[index(slot)].clear(); }
  // Empties every slot, OBSY included.
  void clearAll();
  // Empties every slot whose name begins with X, that is all but OBSY.
  void clearIndicatorSlots();
  // The slots that hold at least one point, in chart order.
  [[nodiscard]] std::vector<Slot> nonEmptySlots() const;

 private:
  static std::size_t index(Slot slot) { return static_cast<std::size_t>(slot); }
  std::array<std::vector<SlotPoint>, slotCount> slots_{};
};

}  // namespace orlenta::app
