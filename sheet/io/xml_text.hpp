// Writing XML text and attribute values, and the helpers the XML readers share.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace orlenta::sheet::io {

// Appends text as element content. Characters XML cannot carry (controls, invalid UTF-8)
// and text that looks like such an escape are written in the _xHHHH_ form of spreadsheet XML.
void appendXmlText(std::string& out, std::string_view text);
// Appends text as a double-quoted attribute value.
void appendXmlAttribute(std::string& out, std::string_view text);
// Undoes the _xHHHH_ escapes of spreadsheet XML text.
[[nodiscard]] std::string decodeXmlEscapes(std::string_view text);

// The element name without its namespace prefix.
[[nodiscard]] std::string_view localName(const pugi::xml_node& node);
[[nodiscard]] std::string_view localName(const pugi::xml_attribute& attribute);
// The first child element with that local name.
[[nodiscard]] pugi::xml_node child(const pugi::xml_node& node, std::string_view name);
// The attribute with that local name, or an empty attribute.
[[nodiscard]] pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name);

// Parses a part in place (the text must outlive the document); malformed XML is a FormatProblem.
// compactText stores an element's leading text in the element itself (less memory for big
// sheets); only for readers that take element text through text(), never as child nodes.
void parseXmlPart(pugi::xml_document& document, std::string& text, const std::string& partName,
                  bool compactText = false);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);
// Length of the valid UTF-8 sequence at text[i] (i < text.size()) and its code point; 0 when the
// bytes there are not one (overlong forms, surrogates and code points beyond U+10FFFF included).
[[nodiscard]] std::size_t utf8Sequence(std::string_view text, std::size_t i, char32_t& codePoint);

}  // namespace orlenta::sheet::io
