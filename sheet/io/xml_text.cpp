#include "sheet/io/xml_text.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "sheet/io/format_problem.hpp"
#include "sheet/io/text_decoding.hpp"

namespace orlenta::sheet::io {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

void appendEscapeForm(std::string& out, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "_x%04X_", value);
  out += buffer;
}

bool looksLikeEscape(std::string_view text, std::size_t i) {
  return i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && isHex(text[i + 2]) && isHex(text[i + 3]) &&
         isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == '_';
}

}  // namespace

std::size_t utf8Sequence(std::string_view text, std::size_t i, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t value = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  const bool overlong =
      (length == 2 && value < 0x80) || (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  codePoint = value;
  return length;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void appendXmlText(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '&':
        out += "&amp;";
        ++i;
        continue;
      case '<':
        out += "&lt;";
        ++i;
        continue;
      case '>':
        out += "&gt;";
        ++i;
        continue;
      case '\t':
      case '\n':
        out += c;
        ++i;
        continue;
      default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      appendEscapeForm(out, byte);
      ++i;
    } else if (c == '_' && looksLikeEscape(text, i)) {
      out += "_x005F_";
      ++i;
    } else if (byte < 0x80) {
      out += c;
      ++i;
    } else {
      char32_t cp = 0;
      const std::size_t length = utf8Sequence(text, i, cp);
      if (length == 0) {
        appendUtf8(out, replacementCharacter);
        ++i;
      } else if (cp == 0xFFFE || cp == 0xFFFF) {
        appendEscapeForm(out, static_cast<unsigned>(cp));
        i += length;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
    }
  }
}

void appendXmlAttribute(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\t') {
      out += "&#9;";
    } else if (c == '\n') {
      out += "&#10;";
    } else if (c == '\r') {
      out += "&#13;";
    } else if (byte < 0x20) {
      appendUtf8(out, replacementCharacter);
    } else if (byte < 0x80) {
      out += c;
    } else {
      char32_t cp = 0;
      const std::size_t length = utf8Sequence(text, i, cp);
      if (length == 0 || cp == 0xFFFE || cp == 0xFFFF) {
        appendUtf8(out, replacementCharacter);
        i += length == 0 ? 1 : length;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    ++i;
  }
  out += '"';
}

std::string decodeXmlEscapes(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (looksLikeEscape(text, i)) {
      char32_t value = 0;
      for (std::size_t k = 2; k < 6; ++k) value = (value << 4) | static_cast<char32_t>(hexValue(text[i + k]));
      i += 7;
      if (value >= 0xD800 && value <= 0xDBFF && looksLikeEscape(text, i)) {
        char32_t low = 0;
        for (std::size_t k = 2; k < 6; ++k) low = (low << 4) | static_cast<char32_t>(hexValue(text[i + k]));
        if (low >= 0xDC00 && low <= 0xDFFF) {
          i += 7;
          value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
        }
      }
      if (value >= 0xD800 && value <= 0xDFFF) value = replacementCharacter;
      appendUtf8(out, value);
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string_view localName(const pugi::xml_node& node) {
  const char* name = node.name();
  const char* colon = std::strchr(name, ':');
  return colon == nullptr ? std::string_view(name) : std::string_view(colon + 1);
}

std::string_view localName(const pugi::xml_attribute& attribute) {
  const char* name = attribute.name();
  const char* colon = std::strchr(name, ':');
  return colon == nullptr ? std::string_view(name) : std::string_view(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && localName(c) == name) return c;
  return {};
}

pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (localName(a) == name) return a;
  return {};
}

namespace {

// True when the parser reads the text as UTF-8: no UTF-16 or UTF-32 form, no other declared encoding.
bool declaresUtf8(std::string_view text) {
  if (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0')) return false;
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return false;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (!text.starts_with("<?xml")) return true;
  const std::string_view declaration = text.substr(0, text.find("?>"));
  const std::size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return true;
  const std::size_t quote = declaration.find_first_of("\"'", key);
  if (quote == std::string_view::npos) return true;
  std::string name(declaration.substr(quote + 1, declaration.find(declaration[quote], quote + 1) - quote - 1));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf-8" || name == "utf8";
}

}  // namespace

void parseXmlPart(pugi::xml_document& document, std::string& text, const std::string& partName, bool compactText) {
  if (declaresUtf8(text)) {
    const std::size_t invalid = firstInvalidUtf8(text);
    if (invalid != std::string::npos)
      throw FormatProblem("the part '" + partName + "' is not valid UTF-8 text at " + placeOfByte(text, invalid));
  }
  const unsigned options =
      pugi::parse_default | pugi::parse_ws_pcdata_single | (compactText ? pugi::parse_embed_pcdata : 0u);
  const pugi::xml_parse_result result =
      document.load_buffer_inplace(text.data(), text.size(), options, pugi::encoding_auto);
  if (!result) {
    throw FormatProblem("malformed XML in part '" + partName + "' (" + result.description() + " at byte " +
                        std::to_string(result.offset) + ")");
  }
}

}  // namespace orlenta::sheet::io
