#include "toolkit/text/number_format.hpp"

#include <cmath>
#include <vector>

#include "toolkit/text/decimal_digits.hpp"
#include "toolkit/text/number_text.hpp"

namespace orlenta::text {
namespace {

struct PictureItem {
  enum class Kind { literal, digitZero, digitHash, point } kind;
  std::string text;  // literal text only
};

struct Picture {
  std::vector<PictureItem> items;
  bool grouping = false;
  int integerSlots = 0;
  int maxDecimals = 0;
  int minDecimals = 0;
};

// Splits at ';' outside quotes and escapes (positive;negative;zero sections).
std::vector<std::string_view> splitSections(std::string_view picture) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '\\') {
      ++i;
    } else if (c == ';') {
      sections.push_back(picture.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(picture.substr(start));
  return sections;
}

void addLiteral(Picture& picture, std::string_view text) {
  if (!picture.items.empty() && picture.items.back().kind == PictureItem::Kind::literal) {
    picture.items.back().text.append(text);
  } else {
    picture.items.push_back({PictureItem::Kind::literal, std::string(text)});
  }
}

Picture parsePicture(std::string_view section) {
  Picture picture;
  bool afterPoint = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = section.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? section.size() : close;
      addLiteral(picture, section.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '\\') {
      if (i + 1 < section.size()) addLiteral(picture, section.substr(++i, 1));
    } else if (c == '0' || c == '#') {
      picture.items.push_back({c == '0' ? PictureItem::Kind::digitZero : PictureItem::Kind::digitHash, {}});
      if (afterPoint) {
        ++picture.maxDecimals;
        if (c == '0') picture.minDecimals = picture.maxDecimals;
      } else {
        ++picture.integerSlots;
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      picture.items.push_back({PictureItem::Kind::point, {}});
    } else if (c == ',') {
      if (!afterPoint) picture.grouping = true;
    } else {
      addLiteral(picture, section.substr(i, 1));
    }
  }
  return picture;
}

std::string applyPicture(const Picture& picture, const DecimalDigits& exact, bool showSign,
                         const LocaleSettings& settings) {
  const DecimalDigits rounded = roundToDecimals(exact, picture.maxDecimals);
  std::string fraction = fractionPartText(rounded, picture.maxDecimals);
  while (static_cast<int>(fraction.size()) > picture.minDecimals && fraction.back() == '0') fraction.pop_back();

  // Integer digits right-aligned on the integer slots; padding zeros are "leading".
  std::string integer = rounded.pointPos > 0 ? integerPartText(rounded) : "";
  const std::size_t significantStart =
      integer.size() < static_cast<std::size_t>(picture.integerSlots) ? picture.integerSlots - integer.size() : 0;
  integer.insert(0, significantStart, '0');
  const std::size_t extraDigits = integer.size() - static_cast<std::size_t>(picture.integerSlots);

  std::string text = showSign && rounded.negative && !rounded.isZero() ? "-" : "";
  std::size_t nextDigit = 0;
  bool zeroSlotSeen = false;
  const auto emitDigit = [&](bool shown) {
    if (shown) {
      text.push_back(integer[nextDigit]);
      const std::size_t fromRight = integer.size() - 1 - nextDigit;
      if (picture.grouping && fromRight > 0 && fromRight % 3 == 0) text.push_back(settings.thousandsSeparator);
    }
    ++nextDigit;
  };
  int integerSlot = 0;
  std::size_t fractionSlot = 0;
  bool afterPoint = false;
  for (const PictureItem& item : picture.items) {
    switch (item.kind) {
      case PictureItem::Kind::literal:
        text += item.text;
        break;
      case PictureItem::Kind::point:
        if (picture.integerSlots == 0) {
          while (nextDigit < integer.size()) emitDigit(true);
        }
        if (!fraction.empty()) text.push_back(settings.decimalSeparator);
        afterPoint = true;
        break;
      case PictureItem::Kind::digitZero:
      case PictureItem::Kind::digitHash:
        if (afterPoint) {
          if (fractionSlot < fraction.size()) text.push_back(fraction[fractionSlot]);
          ++fractionSlot;
          break;
        }
        if (integerSlot++ == 0) {
          while (nextDigit < extraDigits) emitDigit(true);
        }
        if (item.kind == PictureItem::Kind::digitZero) zeroSlotSeen = true;
        emitDigit(zeroSlotSeen || nextDigit >= significantStart);
        break;
    }
  }
  return text;
}

}  // namespace

std::string formatPicture(std::string_view picture, double value, const LocaleSettings& settings) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  const std::vector<std::string_view> sections = splitSections(picture);
  std::string_view section = sections[0];
  bool showSign = true;
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    showSign = false;
  } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
  }
  if (section.empty()) return formatGeneral(value, settings);
  return applyPicture(parsePicture(section), exactDigits(value), showSign, settings);
}

}  // namespace orlenta::text
