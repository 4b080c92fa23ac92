// Chart colours, read from and written to the $00BBGGRR byte order in which colour constants of the
// chart settings are given ($00FFFF is yellow, $000080 maroon).
#pragma once

#include <cstdint>

namespace orlenta::chart {

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;  // 255 opaque; used for shaded bands

  // From $00BBGGRR: the low byte is red, the next green, the next blue; the top byte is ignored.
  static constexpr Color fromBgr(std::uint32_t bgr) {
    return {static_cast<std::uint8_t>(bgr & 0xFFu), static_cast<std::uint8_t>((bgr >> 8) & 0xFFu),
            static_cast<std::uint8_t>((bgr >> 16) & 0xFFu), 255};
  }
  static constexpr Color fromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r, g, b, a};
  }
  // $00BBGGRR of the colour (alpha dropped).
  [[nodiscard]] constexpr std::uint32_t toBgr() const {
    return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
           (static_cast<std::uint32_t>(blue) << 16);
  }
  // 0xRRGGBB of the colour (alpha dropped).
  [[nodiscard]] constexpr std::uint32_t toRgb() const {
    return (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
           static_cast<std::uint32_t>(blue);
  }
  [[nodiscard]] constexpr Color withAlpha(std::uint8_t a) const { return {red, green, blue, a}; }

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The opaque colour whose red, green and blue are those of a XOR those of b (the XOR pen).
constexpr Color xorRgb(Color a, Color b) {
  return {static_cast<std::uint8_t>(a.red ^ b.red), static_cast<std::uint8_t>(a.green ^ b.green),
          static_cast<std::uint8_t>(a.blue ^ b.blue), 255};
}

namespace colors {
inline constexpr Color black = Color::fromBgr(0x000000);
inline constexpr Color white = Color::fromBgr(0xFFFFFF);
inline constexpr Color red = Color::fromBgr(0x0000FF);
inline constexpr Color blue = Color::fromBgr(0xFF0000);
inline constexpr Color maroon = Color::fromBgr(0x000080);
inline constexpr Color teal = Color::fromBgr(0x808000);
inline constexpr Color yellow = Color::fromBgr(0x00FFFF);
inline constexpr Color gray = Color::fromBgr(0x808080);
inline constexpr Color silver = Color::fromBgr(0xC0C0C0);
}  // namespace colors

}  // namespace orlenta::chart
