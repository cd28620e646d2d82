#include "base/test/libxml/libxml_utils.h"

#include <libxml/xmlreader.h>

std::string XmlStringToStdString(const xmlChar* xmlstring) {
  if (xmlstring)
    return std::string(reinterpret_cast<const char*>(xmlstring));
  return std::string();
}

XmlReader::XmlReader() : reader_(nullptr) {}

XmlReader::~XmlReader() {
  if (reader_)
    xmlFreeTextReader(reader_);
}

bool XmlReader::Load(const std::string& input) {
  const int kParseOptions = XML_PARSE_RECOVER |  // recover on errors
                            XML_PARSE_NONET;     // never touch the network
  // libxml2 takes a 32-bit length.
  reader_ = xmlReaderForMemory(input.data(), static_cast<int>(input.size()), nullptr,
                               nullptr, kParseOptions);
  return reader_ != nullptr;
}

bool XmlReader::NodeAttribute(const char* name, std::string* out) {
  xmlChar* value = xmlTextReaderGetAttribute(reader_, reinterpret_cast<const xmlChar*>(name));
  if (!value)
    return false;
  *out = XmlStringToStdString(value);
  xmlFree(value);
  return true;
}

bool XmlReader::IsClosingElement() {
  return xmlTextReaderNodeType(reader_) == XML_READER_TYPE_END_ELEMENT;
}

bool XmlReader::ReadElementContent(std::string* content) {
  const int start_depth = xmlTextReaderDepth(reader_);

  if (xmlTextReaderIsEmptyElement(reader_)) {
    // Self-closing: no content, and nothing to skip but the element.
    *content = std::string();
    return Read();
  }

  if (!Read())
    return false;

  // Gather the text of every node until this element's own end.
  while (xmlTextReaderDepth(reader_) > start_depth) {
    const xmlChar* text = xmlTextReaderConstValue(reader_);
    if (text)
      content->append(reinterpret_cast<const char*>(text));
    if (!Read())
      return false;
  }

  // Past the end tag.
  return Read();
}

bool XmlReader::SkipToElement() {
  do {
    switch (xmlTextReaderNodeType(reader_)) {
      case XML_READER_TYPE_ELEMENT:
        return true;
      case XML_READER_TYPE_END_ELEMENT:
        return false;
      default:
        // Text, comments and the like.
        break;
    }
  } while (Read());
  return false;
}
